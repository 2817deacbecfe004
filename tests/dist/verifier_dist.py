#!/usr/bin/python3
"""A release checked as a school's IT service checks it, then built again as a distribution
does: from a clone of the same source at another path, later, in another time zone and language,
under another umask. Every file must be the same bytes; diffoscope shows what is not.

Usage: verifier_dist.py DIST [unittest arguments]
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIST = None


def version():
    with open(os.path.join(RACINE, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(kaldun VERSION ([0-9.]+)", f.read(), re.M).group(1)


def fichiers(dossier):
    """Every file below the folder, by its path inside it."""
    return sorted(os.path.relpath(os.path.join(d, f), dossier)
                  for d, _, noms in os.walk(dossier) for f in noms)


@contextlib.contextmanager
def dossier_de_reconstruction():
    """A folder for the second build, left in place when the check fails, for a closer look."""
    dossier = tempfile.mkdtemp(prefix="kaldun-reconstruction-")
    yield dossier
    shutil.rmtree(dossier, ignore_errors=True)


class Dist(unittest.TestCase):
    def setUp(self):
        self.version = version()
        self.dossier = os.path.join(DIST, "kaldun-" + self.version)

    def test_every_file_is_listed_and_checks_out(self):
        v = self.version
        attendus = ["kaldun_%s_amd64.deb" % v, "kaldun_%s_arm64.deb" % v, "kaldun-%s-x64.msi" % v,
                    "kaldun-%s-x64.exe" % v, "kaldun.html", "kaldun-scorm.zip",
                    "kaldun-%s.tar.gz" % v, "LISEZMOI.txt", "source-qt/Qt-source.txt"]
        presents = fichiers(self.dossier)
        for nom in attendus:
            self.assertIn(nom, presents)
        # The Qt inside the Windows program: Debian's source package, whole.
        self.assertTrue([f for f in presents if f.startswith("source-qt/") and f.endswith(".dsc")])
        self.assertTrue([f for f in presents if f.endswith(".orig.tar.xz")])
        verification = subprocess.run(["sha256sum", "-c", "--strict", "SHA256SUMS"],
                                      cwd=self.dossier, capture_output=True, text=True)
        self.assertEqual(verification.returncode, 0, verification.stdout + verification.stderr)
        with open(os.path.join(self.dossier, "SHA256SUMS"), encoding="utf-8") as f:
            listes = sorted(ligne.split("  ", 1)[1] for ligne in f.read().splitlines())
        self.assertEqual(listes, [f for f in presents if f != "SHA256SUMS"])

    def test_french_guide_names_every_way_in(self):
        with open(os.path.join(self.dossier, "LISEZMOI.txt"), encoding="utf-8") as f:
            guide = f.read()
        v = self.version
        for attendu in ["sudo apt install ./kaldun_%s_amd64.deb" % v,
                        "sudo apt install ./kaldun_%s_arm64.deb" % v,
                        "msiexec /i kaldun-%s-x64.msi /qn" % v, "stratégie de groupe",
                        "kaldun-%s-x64.exe" % v, "kaldun.html", "navigateur", "kaldun-scorm.zip",
                        "Moodle", "Paquet SCORM", "sha256sum -c SHA256SUMS",
                        "certutil -hashfile", "kaldun-%s.tar.gz" % v, "source-qt"]:
            self.assertIn(attendu, guide)
        self.assertNotIn("@", guide.replace("https://", ""))

    def test_french_guide_tells_a_teacher_what_to_set_and_what_a_pupil_sees(self):
        with open(os.path.join(self.dossier, "LISEZMOI.txt"), encoding="utf-8") as f:
            guide = " ".join(f.read().split())
        for attendu in ["« Note maximale » à 100", "« Moyenne des notes »",
                        "N'activez pas « Achèvement forcé »", "« Forcer une nouvelle tentative »",
                        "« Révision : cet exercice n'est pas enregistré. Ton résultat enregistré : "
                        "7 / 10 »", "« Interactions »", "« Ton résultat a été enregistré. »",
                        "« Ton résultat n'a pas pu être enregistré. »"]:
            self.assertIn(attendu, guide)

    def test_same_bytes_when_built_again_elsewhere(self):
        with dossier_de_reconstruction() as temporaire:
            clone = os.path.join(temporaire, "ailleurs", "kaldun")
            subprocess.run(["git", "clone", "-q", RACINE, clone], check=True)
            # The same source: what is not committed yet goes along.
            ecart = subprocess.run(["git", "diff", "HEAD", "--binary"], cwd=RACINE, check=True,
                                   capture_output=True).stdout
            if ecart:
                subprocess.run(["git", "apply", "--index"], cwd=clone, input=ecart, check=True)
            nouveaux = subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "-z"],
                                      cwd=RACINE, check=True, capture_output=True).stdout
            for nom in filter(None, nouveaux.decode().split("\0")):
                os.makedirs(os.path.dirname(os.path.join(clone, nom)), exist_ok=True)
                shutil.copy2(os.path.join(RACINE, nom), os.path.join(clone, nom))
            env = {k: v for k, v in os.environ.items()
                   if k not in ("SOURCE_DATE_EPOCH", "MAKEFLAGS", "MAKELEVEL", "MFLAGS")}
            env.update(TZ="Pacific/Kiritimati", LC_ALL="C.UTF-8", LANG="C.UTF-8")
            construction = subprocess.run(
                ["make", "--no-print-directory", "dist", "SANS_TESTS=1"], cwd=clone, env=env,
                preexec_fn=lambda: os.umask(0o077), capture_output=True, text=True)
            self.assertEqual(construction.returncode, 0,
                             construction.stdout[-3000:] + construction.stderr[-3000:])
            autre = os.path.join(clone, "dist", "kaldun-" + self.version)
            self.assertEqual(fichiers(autre), fichiers(self.dossier))
            differents = []
            for nom in fichiers(self.dossier):
                a, b = os.path.join(self.dossier, nom), os.path.join(autre, nom)
                with open(a, "rb") as fa, open(b, "rb") as fb:
                    if fa.read() != fb.read():
                        differents.append(nom)
            self.assertEqual(differents, [], "\n".join(self.ecarts(differents, autre, clone)) +
                             "\nThe second build is left in " + clone)

    def ecarts(self, noms, autre, clone):
        """What diffoscope says differs, file by file, shortened. A package's program is stripped,
        so that only its build id may show a difference in what was stripped: the programs as
        linked are compared too."""
        paires = []
        for nom in noms:
            paires.append((os.path.join(self.dossier, nom), os.path.join(autre, nom)))
            construction = {"amd64.deb": "build", "arm64.deb": "build-arm64"}.get(nom[-9:])
            if construction:
                programme = os.path.join(construction, "app", "kaldun")
                paires.append((os.path.join(RACINE, programme), os.path.join(clone, programme)))
        for a, b in paires:
            sortie = subprocess.run(
                ["diffoscope", "--text", "-", "--max-report-size", "200000", a, b],
                capture_output=True, text=True, timeout=600).stdout
            yield "\n".join(sortie.splitlines()[:120])


if __name__ == "__main__":
    DIST = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
