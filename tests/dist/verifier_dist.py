#!/usr/bin/python3
"""A release made from a committed tree and checked as a school's IT service checks it, then
built again as a distribution does, with the variations Debian's reprotest makes: from the
release's own source archive unpacked at another path, on a file system that lists each folder in
another order (disorderfs), by a user with another home, one build job at a time, later, in
another time zone and language, under another umask. Every file must be the same bytes but
Debian's records of each build (.buildinfo), which name the packages' bytes; diffoscope shows
what is not. No file of the release may hold a path of the machine that built it.

The release is made from this tree when nothing in it is left uncommitted, as `make dist` asks;
otherwise from a clone in which its changes are committed on a branch of their own. Either way
the source archive is the commit the programs were built from, and that is checked.

Usage: verifier_dist.py [unittest arguments]
"""
import base64
import contextlib
import functools
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "paquet"))
import outils_debian as debian  # noqa: E402
import verifier_paquet  # noqa: E402

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The tree the release was built from, its folder, and where Qt for Windows was found.
ARBRE = DIST = CACHE_QT = None


def version():
    with open(os.path.join(RACINE, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(kaldun VERSION ([0-9.]+)", f.read(), re.M).group(1)


def fichiers(dossier):
    """Every file below the folder, by its path inside it."""
    return sorted(os.path.relpath(os.path.join(d, f), dossier)
                  for d, _, noms in os.walk(dossier) for f in noms)


def git(arbre, *arguments, **options):
    return subprocess.run(["git", "-C", arbre, *arguments], check=True, capture_output=True,
                          **options).stdout


def non_commis(arbre):
    """What the tree holds that its last commit does not, as git status says it."""
    return git(arbre, "status", "--porcelain", "--untracked-files=all", text=True).splitlines()


def instantane(racine, clone):
    """A clone of the tree with its uncommitted changes and new files committed on a branch of
    their own: the committed state a release can be made from."""
    subprocess.run(["git", "clone", "-q", racine, clone], check=True)
    ecart = git(racine, "diff", "HEAD", "--binary")
    if ecart:
        subprocess.run(["git", "-C", clone, "apply", "--index"], input=ecart, check=True)
    nouveaux = git(racine, "ls-files", "--others", "--exclude-standard", "-z").decode()
    for nom in filter(None, nouveaux.split("\0")):
        os.makedirs(os.path.dirname(os.path.join(clone, nom)), exist_ok=True)
        shutil.copy2(os.path.join(racine, nom), os.path.join(clone, nom))
    git(clone, "add", "-A")
    git(clone, "checkout", "-q", "-b", "verification-de-la-publication")
    git(clone, "-c", "user.name=kaldun", "-c", "user.email=kaldun@kaldun.fr", "commit", "-q",
        "--allow-empty", "-m", "What the tree held, uncommitted, for a release check")
    return clone


def ecarts_source(archive, arbre):
    """Where the source archive and the tree differ: files in one and not the other, or with
    other bytes. The tree's files are those git tracks and those it neither tracks nor ignores,
    as they stand: what a build reads."""
    dans_l_arbre = set(filter(None, git(arbre, "ls-files", "--cached", "--others",
                                        "--exclude-standard", "-z").decode().split("\0")))
    ecarts = []
    with tarfile.open(archive) as tar:
        dans_l_archive = {}
        for membre in tar.getmembers():
            if membre.isfile():
                dans_l_archive[membre.name.split("/", 1)[1]] = tar.extractfile(membre).read()
    for nom in sorted(dans_l_arbre | set(dans_l_archive)):
        chemin = os.path.join(arbre, nom)
        if nom not in dans_l_archive:
            ecarts.append("not in the archive: " + nom)
        elif nom not in dans_l_arbre or not os.path.isfile(chemin):
            ecarts.append("not in the tree: " + nom)
        else:
            with open(chemin, "rb") as f:
                if f.read() != dans_l_archive[nom]:
                    ecarts.append("differs: " + nom)
    return ecarts


def contenus(chemin, dossier):
    """A release file's bytes and, for a package, those of every file it holds (a Debian package
    or an MSI unpacked into the folder): (name, bytes) pairs. The page's WebAssembly is read out
    of its base64 too."""
    nom = os.path.basename(chemin)
    with open(chemin, "rb") as f:
        yield nom, f.read()
    if nom.endswith(".zip"):
        with zipfile.ZipFile(chemin) as z:
            for membre in z.namelist():
                yield nom + ":" + membre, z.read(membre)
    elif nom.endswith(".tar.gz"):
        with tarfile.open(chemin) as tar:
            for membre in tar.getmembers():
                if membre.isfile():
                    yield nom + ":" + membre.name, tar.extractfile(membre).read()
    elif nom.endswith((".deb", ".msi")):
        deballe = os.path.join(dossier, nom)
        os.makedirs(deballe)
        commande = (["dpkg-deb", "-R", chemin, deballe] if nom.endswith(".deb") else
                    ["msiextract", "-C", deballe, chemin])
        subprocess.run(commande, check=True, capture_output=True)
        for interne in fichiers(deballe):
            with open(os.path.join(deballe, interne), "rb") as f:
                yield nom + ":" + interne, f.read()
    if nom.endswith(".html"):
        with open(chemin, encoding="utf-8") as f:
            noyau = re.search(r'<script id="noyau" type="application/wasm;base64">([^<]*)</script>',
                              f.read())
        yield nom + ":noyau.wasm", base64.b64decode(noyau.group(1))


@functools.lru_cache(maxsize=None)
def publication(dossier):
    """Every file of the release and every file inside its packages, unpacked once for the checks
    that read them all: (name, bytes) pairs."""
    with tempfile.TemporaryDirectory() as deballage:
        return [paire for nom in fichiers(dossier)
                for paire in contenus(os.path.join(dossier, nom), deballage)]


def flux_gzip_dates(octets):
    """The gzip streams the bytes carry whose header holds a date (not 0): (offset, date). What
    merely looks like a gzip header is passed over unless it inflates."""
    dates = []
    debut = octets.find(b"\x1f\x8b\x08")
    while debut >= 0:
        try:
            if len(zlib.decompressobj(31).decompress(octets[debut:debut + 65536], 4096)) >= 1024:
                date = int.from_bytes(octets[debut + 4:debut + 8], "little")
                if date:
                    dates.append((debut, date))
        except zlib.error:
            pass
        debut = octets.find(b"\x1f\x8b\x08", debut + 1)
    return dates


def ce_que_diffoscope_voit(a, b):
    """What diffoscope says differs between two files, shortened."""
    sortie = subprocess.run(["diffoscope", "--text", "-", "--max-report-size", "200000", a, b],
                            capture_output=True, text=True, timeout=600).stdout
    return "\n".join(sortie.splitlines()[:120])


def sans_enregistrements(nom, octets):
    """A release file's bytes, SHA256SUMS's without its lines for the .buildinfo files."""
    if nom != "SHA256SUMS":
        return octets
    return b"".join(ligne for ligne in octets.splitlines(keepends=True)
                    if not ligne.rstrip().endswith(b".buildinfo"))


@contextlib.contextmanager
def desordre(reel, vu):
    """The clone at `reel` seen at `vu` through disorderfs, which lists each folder in another
    order; where FUSE cannot be used, the clone itself, and a word to say so."""
    os.makedirs(vu)
    monte = shutil.which("disorderfs") and subprocess.run(
        ["disorderfs", "--quiet", "--shuffle-dirents=yes", "--reverse-dirents=no", reel, vu],
        capture_output=True).returncode == 0
    if not monte:
        print("verifier_dist: disorderfs could not mount here: the second build lists folders in "
              "the file system's own order", file=sys.stderr)
        yield reel
        return
    try:
        yield vu
    finally:
        for demontage in (["fusermount3", "-u", vu], ["fusermount", "-u", vu], ["umount", vu]):
            if shutil.which(demontage[0]) and subprocess.run(demontage).returncode == 0:
                break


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
        debian_v = "kaldun_" + verifier_paquet.VERSION
        attendus = ["%s_amd64.deb" % debian_v, "%s_arm64.deb" % debian_v,
                    "%s_amd64.buildinfo" % debian_v, "%s_arm64.buildinfo" % debian_v,
                    "kaldun-%s-x64.msi" % v, "kaldun-%s-x64.exe" % v, "kaldun.html",
                    "kaldun-scorm.zip", "kaldun-%s.tar.gz" % v, "COPYING", "LISEZMOI.txt",
                    "source-qt/Qt-source.txt", "%s.dsc" % debian_v, "kaldun_%s.orig.tar.gz" % v,
                    "%s.debian.tar.xz" % debian_v]
        presents = fichiers(self.dossier)
        for nom in attendus:
            self.assertIn(nom, presents)
        # The Debian source package's upstream archive is the release's source archive.
        with open(os.path.join(self.dossier, "kaldun-%s.tar.gz" % v), "rb") as a, \
                open(os.path.join(self.dossier, "kaldun_%s.orig.tar.gz" % v), "rb") as b:
            self.assertEqual(a.read(), b.read())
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
        for attendu in ["sudo apt install ./kaldun_%s_amd64.deb" % verifier_paquet.VERSION,
                        "sudo apt install ./kaldun_%s_arm64.deb" % verifier_paquet.VERSION,
                        "msiexec /i kaldun-%s-x64.msi /qn" % v, "stratégie de groupe",
                        "kaldun-%s-x64.exe" % v, "kaldun.html", "navigateur", "kaldun-scorm.zip",
                        "Moodle", "Paquet SCORM", "sha256sum -c SHA256SUMS",
                        "certutil -hashfile", "kaldun-%s.tar.gz" % v, "source-qt",
                        "dépôt de paquets", "dpkg-source -x kaldun_%s.dsc" % verifier_paquet.VERSION,
                        "dpkg-buildpackage", "reprepro includedsc"]:
            self.assertIn(attendu, guide)
        self.assertNotIn("@", guide.replace("https://", ""))

    def test_french_guide_tells_a_teacher_what_to_set_and_what_a_pupil_sees(self):
        with open(os.path.join(self.dossier, "LISEZMOI.txt"), encoding="utf-8") as f:
            guide = " ".join(f.read().split())
        # Each setting as Moodle 4.5 names it in French.
        for attendu in ["« Note maximale » : gardez 100", "« Moyenne des notes »",
                        "« Évaluation des tentatives » : « Meilleure tentative »",
                        "« Imposer de terminer » : laissez « Non »",
                        "« Imposer une nouvelle tentative »", "« Prévisualiser »",
                        "« Rapport d'interactions »", "« Résumé de la réponse correcte »",
                        "« Détails du parcours »",
                        "« Révision : cet exercice n'est pas enregistré. Ton résultat enregistré : "
                        "7 / 10 »", "« Ton résultat a été enregistré. »",
                        "« Ton résultat n'a pas pu être enregistré. Ouvre à nouveau "
                        "l'activité : l'exercice reprendra là où il a été enregistré. »",
                        "deuxième onglet", "« Cette fenêtre n'est plus "
                        "enregistrée : l'exercice continue dans une autre. »",
                        "Une plateforme lente ne fait pas attendre l'élève, même s'il tape la "
                        "première somme", "« Affichage de la structure du contenu dans le "
                        "lecteur » sur « Désactivé »", "Dans Chamilo",
                        "la question perdue est reposée"]:
            self.assertIn(attendu, guide)

    def test_french_guide_says_what_the_checksums_prove_and_what_they_cannot(self):
        with open(os.path.join(self.dossier, "LISEZMOI.txt"), encoding="utf-8") as f:
            guide = " ".join(f.read().split())
        for attendu in ["arrivé entier", "là où la version est publiée", "reconstruire",
                        "liste signée"]:
            self.assertIn(attendu, guide)
        # A list beside the files it describes cannot show that one was changed on purpose.
        self.assertNotIn("abîmé ou modifié", guide)

    def test_the_licence_goes_with_every_form_the_program_ships_in(self):
        # The GPL's text: in the source, beside the programs, in the MSI and the SCORM package.
        with open("/usr/share/common-licenses/GPL-3", "rb") as f:
            gpl = f.read()
        contenu = dict(publication(self.dossier))
        for nom in ["COPYING", "kaldun-%s.tar.gz:kaldun-%s/COPYING" % ((self.version,) * 2),
                    "kaldun-scorm.zip:COPYING"]:
            self.assertEqual(contenu.get(nom), gpl, nom)
        self.assertIn(gpl, [o for n, o in contenu.items() if n.startswith("kaldun-%s-x64.msi:"
                                                                          % self.version)])
        # The page says its licence and where its source is.
        self.assertRegex(contenu["kaldun.html"].decode("utf-8"),
                         r"GNU General Public License[^<]*version 3[^<]*(or \(at your option\) any later|or later)"
                         r"[\s\S]*Its source[^<]*https://")

    def test_each_debian_package_comes_with_the_record_of_its_build(self):
        for architecture in ["amd64", "arm64"]:
            nom = "kaldun_%s_%s" % (verifier_paquet.VERSION, architecture)
            with open(os.path.join(self.dossier, nom + ".buildinfo"), encoding="utf-8") as f:
                enregistrement = f.read()
            with open(os.path.join(self.dossier, nom + ".deb"), "rb") as f:
                empreinte = hashlib.sha256(f.read()).hexdigest()
            self.assertRegex(enregistrement, r"\n %s \d+ %s\.deb\n" % (empreinte, re.escape(nom)))
            self.assertIn("\nInstalled-Build-Depends:\n", enregistrement)
            self.assertIn("\nBuild-Architecture: amd64\n", enregistrement)

    def test_source_archive_is_the_tree_the_programs_were_built_from(self):
        archive = os.path.join(self.dossier, "kaldun-%s.tar.gz" % self.version)
        self.assertEqual(ecarts_source(archive, ARBRE), [])
        self.assertEqual(non_commis(ARBRE), [])

    def test_no_file_holds_a_path_of_the_machine_that_built_it(self):
        # The builder's home, the tree and the Qt cache, each as a program keeps a path: in
        # bytes, and in UTF-16 as Qt keeps its strings.
        chemins = {os.path.expanduser("~"), ARBRE, os.path.dirname(CACHE_QT)}
        motifs = [m for c in chemins for m in (c.encode(), c.encode("utf-16-le"))]
        trouves = ["%s holds %r" % (nom, m) for nom, octets in publication(self.dossier)
                   for m in motifs if m in octets]
        self.assertEqual(trouves, [])
        # Qt records an install prefix of its own in QtCore, not one on the builder's machine.
        with open(os.path.join(self.dossier, "kaldun-%s-x64.exe" % self.version), "rb") as f:
            prefixe = re.search(rb"qt_prfxpath=([^\0]*)", f.read()).group(1).decode()
        self.assertRegex(prefixe, r"^/opt/qt-[0-9.]+-mingw$")

    def test_the_windows_program_carries_no_date_of_a_build(self):
        # Qt's MIME database, inside QtCore, is a gzip stream: dated with the time Qt was built,
        # the program would differ for whoever builds Qt again.
        seul = "kaldun-%s-x64.exe" % self.version
        programmes = [(nom, octets) for nom, octets in publication(self.dossier)
                      if nom == seul or ".msi:" in nom and os.path.basename(nom) == "kaldun.exe"]
        self.assertEqual(len(programmes), 2, [nom for nom, _ in programmes])
        for nom, octets in programmes:
            self.assertEqual(flux_gzip_dates(octets), [], nom)

    def test_same_bytes_when_built_again_elsewhere(self):
        with dossier_de_reconstruction() as temporaire:
            # The release's source archive, unpacked as a distribution unpacks it.
            archive = os.path.join(self.dossier, "kaldun-%s.tar.gz" % self.version)
            os.makedirs(os.path.join(temporaire, "reel"))
            with tarfile.open(archive) as tar:
                tar.extractall(os.path.join(temporaire, "reel"))
            reel = os.path.join(temporaire, "reel", "kaldun-" + self.version)
            maison = os.path.join(temporaire, "maison")
            os.makedirs(maison)
            env = {k: v for k, v in os.environ.items()
                   if k not in ("SOURCE_DATE_EPOCH", "MAKEFLAGS", "MAKELEVEL", "MFLAGS",
                                "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME")}
            # Another user's home; Qt for Windows is the one already built, which records no
            # path of where it was built (checked above), not built again.
            env.update(HOME=maison, KALDUN_CACHE=os.path.dirname(CACHE_QT), KALDUN_ARCHIVE=archive,
                       TZ="Pacific/Kiritimati", LC_ALL="C.UTF-8", LANG="C.UTF-8")
            with desordre(reel, os.path.join(temporaire, "ailleurs", "kaldun")) as clone:
                construction = subprocess.run(
                    ["make", "--no-print-directory", "dist", "SANS_TESTS=1", "JOBS=1"], cwd=clone,
                    env=env, preexec_fn=lambda: os.umask(0o077), capture_output=True, text=True)
                self.assertEqual(construction.returncode, 0,
                                 construction.stdout[-3000:] + construction.stderr[-3000:])
                autre = os.path.join(clone, "dist", "kaldun-" + self.version)
                self.assertEqual(fichiers(autre), fichiers(self.dossier))
                differents = []
                # A .buildinfo records when and how its build was made: it names the package's
                # bytes, which are compared, and so does SHA256SUMS but for it.
                for nom in [f for f in fichiers(self.dossier) if not f.endswith(".buildinfo")]:
                    a, b = os.path.join(self.dossier, nom), os.path.join(autre, nom)
                    with open(a, "rb") as fa, open(b, "rb") as fb:
                        if (sans_enregistrements(nom, fa.read()) !=
                                sans_enregistrements(nom, fb.read())):
                            differents.append(nom)
                self.assertEqual(differents, [],
                                 "\n".join(self.ecarts(differents, autre, clone)) +
                                 "\nThe second build is left in " + reel)

    def ecarts(self, noms, autre, clone):
        """What diffoscope says differs, file by file, shortened. A package's program is stripped,
        so that only its build id may show a difference in what was stripped: the programs as
        linked are compared too."""
        paires = []
        for nom in noms:
            paires.append((os.path.join(self.dossier, nom), os.path.join(autre, nom)))
            # Where dpkg-buildpackage built each package's program (scripts/paquet).
            construction = {"amd64.deb": ("build", "x86_64"),
                            "arm64.deb": ("build-arm64", "aarch64")}.get(nom[-9:])
            if construction:
                programme = os.path.join(construction[0], "paquet", "kaldun-" + self.version,
                                         "obj-%s-linux-gnu" % construction[1], "app", "kaldun")
                paires.append((os.path.join(ARBRE, programme), os.path.join(clone, programme)))
        for a, b in paires:
            yield ce_que_diffoscope_voit(a, b)


def paquet_de_la_publication(architecture):
    return os.path.join(DIST, "kaldun-" + version(),
                        "kaldun_%s_%s.deb" % (verifier_paquet.VERSION, architecture))


class PaquetPC(verifier_paquet.PaquetDebian):
    """The PC package of the release: what it installs, its architecture, its window."""

    @classmethod
    def setUpClass(cls):
        cls.paquet = paquet_de_la_publication("amd64")
        super().setUpClass()


class PaquetRaspberryPi(verifier_paquet.PaquetDebian):
    """The arm64 package of the release, cross-built: the same, its program under qemu."""

    @classmethod
    def setUpClass(cls):
        cls.paquet = paquet_de_la_publication("arm64")
        super().setUpClass()

    def lanceur(self):
        return [os.path.join(RACINE, "tests", "arm64", "sous_qemu")]


class OutilsDebian(unittest.TestCase):
    """The release's Debian source package and binary packages judged by Debian's own tools, as
    a distribution that takes them judges them."""

    @classmethod
    def setUpClass(cls):
        cls.version = version()
        cls.dossier = os.path.join(DIST, "kaldun-" + cls.version)
        cls.dsc = os.path.join(cls.dossier, "kaldun_%s.dsc" % verifier_paquet.VERSION)
        cls.temporaire = tempfile.mkdtemp(prefix="kaldun-debian-")
        cls.addClassCleanup(shutil.rmtree, cls.temporaire, ignore_errors=True)
        # autopkgtest mostly waits for apt: it runs beside the builds.
        source = debian.deballer_source(cls.dsc, os.path.join(cls.temporaire, "autopkgtest"))
        cls.autopkgtest = debian.Autopkgtest(paquet_de_la_publication("amd64"), source,
                                             debian.chroot("base"),
                                             os.path.join(cls.temporaire, "autopkgtest-sortie"))
        cls.addClassCleanup(cls.autopkgtest.fin)

    def test_lintian_finds_nothing_on_the_source_package_and_both_binaries(self):
        code, sortie = debian.lintian(self.dsc, paquet_de_la_publication("amd64"),
                                      paquet_de_la_publication("arm64"))
        self.assertEqual(code, 0, sortie)

    def test_a_clean_debian_12_builds_the_very_package_of_the_release(self):
        # Every build dependency must be named: the chroot holds Debian 12 and them alone, and
        # its network is cut while it builds (the program's own tests run there too).
        resultat = os.path.join(self.temporaire, "pbuilder")
        code, sortie = debian.construire_en_chroot(self.dsc, resultat,
                                                   debian.chroot("construction"))
        self.assertEqual(code, 0, debian.resume_construction(sortie))
        construit = os.path.join(resultat, "kaldun_%s_amd64.deb" % verifier_paquet.VERSION)
        with open(construit, "rb") as a, open(paquet_de_la_publication("amd64"), "rb") as b:
            self.assertTrue(a.read() == b.read(),
                            ce_que_diffoscope_voit(construit, paquet_de_la_publication("amd64")))

    def test_autopkgtest_plays_the_installed_package_in_a_throwaway_testbed(self):
        code, sortie = self.autopkgtest.fin()
        self.assertEqual(code, 0, sortie[-5000:])
        # The test ran, and played the whole exercise through the window.
        self.assertRegex(sortie, r"\nbureau\s+PASS")
        self.assertIn("test_whole_exercise_like_a_pupil", sortie)

    def test_reprotest_builds_the_same_bytes_under_its_variations(self):
        source = os.path.join(self.temporaire, "reprotest")
        os.makedirs(source)
        for nom in os.listdir(self.dossier):
            if nom.startswith("kaldun_") and not nom.endswith(".deb"):
                shutil.copy(os.path.join(self.dossier, nom), source)
        dsc = os.path.basename(self.dsc)
        code, sortie = debian.reprotest(
            source, 'dpkg-source --no-check -x %s "$(basename "$PWD")" && cd "$(basename "$PWD")" '
            '&& DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage --no-sign -b '
            '-Pnocheck' % dsc, "*.deb", debian.VARIATIONS,
            os.path.join(self.temporaire, "reprotest-sortie"))
        self.assertEqual(code, 0, sortie[-8000:])
        # Every variation asked for was made.
        self.assertEqual(debian.variations_omises(sortie), [])


class InstallationDebian(unittest.TestCase):
    """The README's two commands start with the set-up: it must install everything on a Debian 12
    with nothing else, where Node.js and npm are Debian's own and npm a package of its own."""

    def test_the_set_up_installs_every_program_the_tests_call_on_a_plain_debian_12(self):
        reussi, enregistrement = debian.installation_vierge()
        self.assertTrue(reussi, enregistrement)
        self.assertIn("setup exit code: 0", enregistrement)
        self.assertIn("missing: nothing", enregistrement)
        # npm came from Debian, with its Node.js.
        self.assertRegex(enregistrement, r"installed: .*\bnpm\b")
        self.assertRegex(enregistrement, r"node v18\.")


class NouveauVenu(unittest.TestCase):
    """The README's two commands as a newcomer runs them, on a Debian 12 with nothing else, run
    there once for what decides them (tests/dist/nouveau_venu.sh)."""

    def test_the_readme_commands_pass_the_first_time_for_a_user_with_sudo(self):
        if os.path.exists(debian.DANS_LE_PREMIER_ESSAI):
            self.skipTest("this machine is that run: it cannot hold its own record")
        reussi, enregistrement = debian.nouveau_venu(ARBRE)
        self.assertTrue(reussi, enregistrement)
        for attendu in [r"\ninvite: make run: exit 2, ",
                        r"\ninvite: make run said: setup: .*no sudo: run make as root, or as root "
                        r"install sudo and put invite in its group",
                        r"\neleve: git clone: exit 0, ",
                        r"\neleve: make test: exit 0, ",
                        r"\neleve: make run \(another clone\): exit 0, ",
                        r"\neleve: make run: window « Somme de deux entiers relatifs » shown",
                        r"\neleve: make run: closed; make run: exit 0\n",
                        r"\nend: exit 0\n"]:
            self.assertRegex(enregistrement, attendu)
        self.assertNotIn("command not found", enregistrement)


class VerificationDebian(unittest.TestCase):
    """Each of Debian's checks fails on the fault it is there for."""

    @classmethod
    def setUpClass(cls):
        cls.dossier = os.path.join(DIST, "kaldun-" + version())
        cls.dsc = os.path.join(cls.dossier, "kaldun_%s.dsc" % verifier_paquet.VERSION)

    def setUp(self):
        self.temporaire = tempfile.mkdtemp(prefix="kaldun-verification-debian-")
        self.addCleanup(shutil.rmtree, self.temporaire, ignore_errors=True)

    def test_a_build_dependency_removed_from_control_fails_the_clean_build(self):
        source = debian.deballer_source(self.dsc, self.temporaire)
        shutil.copy(os.path.join(self.dossier, "kaldun_%s.orig.tar.gz" % version()), self.temporaire)
        controle = os.path.join(source, "debian", "control")
        with open(controle, encoding="utf-8") as f:
            texte = f.read()
        sans = re.sub(r"\n +extra-cmake-modules:native,\n", "\n", texte)
        self.assertNotEqual(sans, texte)
        with open(controle, "w", encoding="utf-8") as f:
            f.write(sans)
        dsc = debian.refaire_source(source, self.temporaire)
        # The chroot for this control: Debian 12 with every other build dependency.
        code, sortie = debian.construire_en_chroot(
            dsc, os.path.join(self.temporaire, "resultat"), debian.chroot("construction", controle),
            options=["nocheck"])
        self.assertNotEqual(code, 0)
        self.assertIn("ECM", sortie)

    def test_a_file_dropped_from_the_install_is_seen(self):
        deballe = os.path.join(self.temporaire, "deballe")
        subprocess.run(["dpkg-deb", "-R", paquet_de_la_publication("amd64"), deballe], check=True)
        os.remove(os.path.join(deballe, "usr", "share", "metainfo", "fr.kaldun.kaldun.metainfo.xml"))
        amoindri = os.path.join(self.temporaire, "amoindri.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "-b", deballe, amoindri], check=True,
                       capture_output=True)
        self.assertEqual(verifier_paquet.ecarts_contenu(amoindri),
                         ([], ["usr/share/metainfo/fr.kaldun.kaldun.metainfo.xml"]))
        self.assertEqual(verifier_paquet.ecarts_contenu(paquet_de_la_publication("amd64")),
                         ([], []))

    def test_a_build_date_in_the_program_fails_reprotest(self):
        # A package of a few lines whose program says when it was built.
        source = os.path.join(self.temporaire, "datee")
        for nom, texte in [
                ("debian/source/format", "3.0 (native)\n"),
                ("debian/changelog", "datee (1) unstable; urgency=medium\n\n  * Essai.\n\n"
                 " -- Essai <essai@kaldun.fr>  Thu, 17 Dec 2026 12:00:00 +0000\n"),
                ("debian/control", "Source: datee\nSection: misc\nPriority: optional\n"
                 "Maintainer: Essai <essai@kaldun.fr>\nBuild-Depends: debhelper-compat (= 13)\n"
                 "Rules-Requires-Root: no\n\nPackage: datee\nArchitecture: all\n"
                 "Depends: ${misc:Depends}\nDescription: essai\n essai\n"),
                ("debian/rules", "#!/usr/bin/make -f\n%:\n\tdh $@\n\noverride_dh_auto_build:\n"
                 "\tprintf '#!/bin/sh\\necho \"construit le %s\"\\n' \"$$(date)\" > datee\n\n"
                 "override_dh_auto_install:\n\tinstall -D -m 755 datee debian/datee/usr/bin/datee\n")]:
            chemin = os.path.join(source, nom)
            os.makedirs(os.path.dirname(chemin), exist_ok=True)
            with open(chemin, "w", encoding="utf-8") as f:
                f.write(texte)
        os.chmod(os.path.join(source, "debian", "rules"), 0o755)
        commande = "dpkg-buildpackage --no-sign -b"
        code, sortie = debian.reprotest(source, commande, "../*.deb", debian.VARIATIONS,
                                        os.path.join(self.temporaire, "sortie"))
        self.assertEqual(code, 1, sortie[-3000:])
        self.assertIn("construit le", sortie)


class Verification(unittest.TestCase):
    """The check itself, on a small tree of its own: it sees a tree that is not its archive, and
    make dist's first step stops on one."""

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="kaldun-arbre-")
        self.addCleanup(shutil.rmtree, self.dossier, ignore_errors=True)
        self.arbre = os.path.join(self.dossier, "arbre")
        os.makedirs(os.path.join(self.arbre, "drill"))
        for nom, texte in [("drill/exercice.cpp", "int a;\n"), ("README.md", "kaldun\n"),
                           (".gitignore", "/build/\n")]:
            with open(os.path.join(self.arbre, nom), "w", encoding="utf-8") as f:
                f.write(texte)
        git(self.dossier, "init", "-q", "arbre")
        git(self.arbre, "add", "-A")
        git(self.arbre, "-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q", "-m", "t")
        self.archive = os.path.join(self.dossier, "source.tar.gz")
        git(self.arbre, "archive", "--format=tar.gz", "--prefix=kaldun/", "-o", self.archive,
            "HEAD")

    def ecrire(self, nom, texte):
        os.makedirs(os.path.dirname(os.path.join(self.arbre, nom)), exist_ok=True)
        with open(os.path.join(self.arbre, nom), "w", encoding="utf-8") as f:
            f.write(texte)

    def arbre_propre(self):
        return subprocess.run([os.path.join(RACINE, "scripts", "arbre-propre"), self.arbre],
                              capture_output=True, text=True)

    def test_an_archive_and_its_own_tree_agree(self):
        self.ecrire("build/kaldun", "a program")
        self.assertEqual(ecarts_source(self.archive, self.arbre), [])
        self.assertEqual(self.arbre_propre().returncode, 0)

    def test_a_tree_built_with_changes_its_archive_lacks_is_seen(self):
        self.ecrire("drill/exercice.cpp", "int b;\n")
        self.ecrire("drill/nouveau.cpp", "int c;\n")
        os.remove(os.path.join(self.arbre, "README.md"))
        self.assertEqual(ecarts_source(self.archive, self.arbre),
                         ["not in the tree: README.md", "differs: drill/exercice.cpp",
                          "not in the archive: drill/nouveau.cpp"])
        refus = self.arbre_propre()
        self.assertEqual(refus.returncode, 1)
        for attendu in ["drill/exercice.cpp", "drill/nouveau.cpp", "README.md", "Commit"]:
            self.assertIn(attendu, refus.stderr)

    def test_a_tree_unpacked_from_its_archive_is_checked_against_it(self):
        deballage = os.path.join(self.dossier, "deballage")
        with tarfile.open(self.archive) as tar:
            tar.extractall(deballage)
        arbre = os.path.join(deballage, "kaldun")
        verifier = lambda: subprocess.run(  # noqa: E731
            [os.path.join(RACINE, "scripts", "arbre-propre"), arbre], capture_output=True,
            text=True, env=dict(os.environ, KALDUN_ARCHIVE=self.archive))
        self.assertEqual(verifier().returncode, 0, verifier().stderr)
        with open(os.path.join(arbre, "drill", "exercice.cpp"), "w", encoding="utf-8") as f:
            f.write("int b;\n")
        os.remove(os.path.join(arbre, "README.md"))
        refus = verifier()
        self.assertEqual(refus.returncode, 1)
        for attendu in ["differs: drill/exercice.cpp", "missing: README.md"]:
            self.assertIn(attendu, refus.stderr)

    def test_a_dated_gzip_stream_is_seen(self):
        texte = b"kaldun " * 400
        for date, attendu in [(0, []), (1797483808, [(3, 1797483808)])]:
            flux = bytearray(gzip.compress(texte, mtime=date))
            octets = b"MZ\0" + bytes(flux) + b"\x1f\x8b\x08 not a stream"
            self.assertEqual(flux_gzip_dates(octets), attendu, date)

    def test_a_commit_of_the_changes_is_a_tree_its_archive_agrees_with(self):
        self.ecrire("drill/exercice.cpp", "int b;\n")
        self.ecrire("drill/nouveau.cpp", "int c;\n")
        clone = instantane(self.arbre, os.path.join(self.dossier, "instantane"))
        self.assertEqual(non_commis(clone), [])
        archive = os.path.join(self.dossier, "instantane.tar.gz")
        git(clone, "archive", "--format=tar.gz", "--prefix=kaldun/", "-o", archive, "HEAD")
        self.assertEqual(ecarts_source(archive, clone), [])
        self.assertEqual(ecarts_source(archive, self.arbre), [])
        self.assertNotEqual(ecarts_source(self.archive, clone), [])


def preparer():
    """The release, made from a committed tree: this one, or a clone of it with its changes
    committed. Returns the tree, the release's folder and the Qt for Windows it used."""
    arbre = RACINE
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    # The Debian package's own tests run where the clean chroot builds it (OutilsDebian).
    env["DEB_BUILD_OPTIONS"] = "nocheck"
    if non_commis(RACINE):
        arbre = instantane(RACINE, os.path.join(tempfile.mkdtemp(prefix="kaldun-instantane-"),
                                                "kaldun"))
        print("verifier_dist: the tree holds uncommitted changes: the release is made from a "
              "commit of them in " + arbre, file=sys.stderr)
    construction = subprocess.run(["make", "--no-print-directory", "dist"] +
                                  (["SANS_TESTS=1"] if arbre != RACINE else []),
                                  cwd=arbre, env=env)
    if construction.returncode:
        sys.exit("verifier_dist: make dist failed in " + arbre)
    qt = subprocess.run([os.path.join(arbre, "scripts", "qt-windows")], check=True,
                        capture_output=True, text=True, env=env).stdout.strip()
    return arbre, os.path.join(arbre, "dist"), qt


if __name__ == "__main__":
    ARBRE, DIST, CACHE_QT = preparer()
    unittest.main(verbosity=2)
