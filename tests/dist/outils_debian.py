"""Debian's own tools on the release's Debian packages: pbuilder's clean chroot, autopkgtest in a
throw-away testbed, reprotest and lintian, each run as a distribution runs it. The chroots are
made once by scripts/chroot-debian and kept in the cache."""
import glob
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REGLAGES = os.path.join(RACINE, "tests", "dist", "pbuilderrc")
# reprotest's variations, all but another user: this machine's check runs as one user alone.
# Build path, file order (disorderfs), time (faketime), time zone, locale, umask, home, number
# of processors, kernel personality, address layout, host and domain names, environment and
# PATH vary between the two builds.
VARIATIONS = "+all,-user_group"
# What lintian says of a package made for schools' distributions and repositories rather than
# uploaded to Debian, where a first upload closes the bug that announced it.
HORS_DEBIAN = ["initial-upload-closes-no-bugs"]


def chroot(genre, controle=None):
    """The tarball of a chroot: "base", or "construction" with the build dependencies a control
    file names already in."""
    return subprocess.run([os.path.join(RACINE, "scripts", "chroot-debian"), genre] +
                          ([controle] if controle else []), check=True, capture_output=True,
                          text=True).stdout.strip()


def sans_date():
    """The environment without make's SOURCE_DATE_EPOCH: a distribution's build dates the package
    with debian/changelog, as scripts/paquet does."""
    return {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}


def construire_en_chroot(dsc, resultat, chroot_construction, options=()):
    """Builds the source package in a fresh copy of the chroot, its network cut, as pbuilder
    builds for a distribution: (exit code, output). The packages land in `resultat`."""
    os.makedirs(resultat, exist_ok=True)
    env = dict(sans_date(), DEB_BUILD_OPTIONS=" ".join(["parallel=%d" % os.cpu_count(), *options]))
    commande = ["pbuilder", "build", "--configfile", REGLAGES, "--basetgz", chroot_construction,
                "--buildresult", resultat, dsc]
    if os.getuid():
        commande = ["sudo", "-E"] + commande
    fin = subprocess.run(commande, env=env, capture_output=True, text=True, timeout=3600)
    with open(os.path.join(resultat, "pbuilder.log"), "w", encoding="utf-8") as f:
        f.write(fin.stdout + fin.stderr)
    return fin.returncode, fin.stdout + fin.stderr


def resume_construction(sortie):
    """What a failed build says of its failure: the tests that failed and the build's last
    lines."""
    lignes = sortie.splitlines()
    echecs = [ligne for ligne in lignes if "***Failed" in ligne or "(Failed)" in ligne or
              ligne.startswith("CMake Error")]
    return "\n".join(echecs + lignes[-60:])


def deballer_source(dsc, dossier):
    """The source package unpacked as dpkg-source unpacks it: the folder it made."""
    cible = os.path.join(dossier, "source")
    os.makedirs(dossier, exist_ok=True)
    subprocess.run(["dpkg-source", "--no-check", "-x", dsc, cible], check=True,
                   capture_output=True)
    return cible


def refaire_source(source, dossier):
    """The source package made again from an unpacked and changed folder: its .dsc, beside the
    original archive, which must already be in `dossier`."""
    subprocess.run(["dpkg-source", "-b", os.path.basename(source)], cwd=dossier, check=True,
                   capture_output=True)
    [dsc] = glob.glob(os.path.join(dossier, "*.dsc"))
    return dsc


def installation_vierge():
    """The project's set-up, as the README gives it, run in a fresh copy of Debian 12 as
    debootstrap makes it (the base chroot), with the network; then every program the tests call
    looked for (tests/dist/installation_vierge.sh): (whether it all went, its record: what the
    set-up installed, what was missing). Made once for a given set-up: its record is kept beside
    the chroot, under the hash of what it depends on."""
    lus = ["scripts/setup", "tests/web/package.json", "tests/web/package-lock.json",
           "tests/dist/installation_vierge.sh", "debian/control"]
    empreinte = hashlib.sha256()
    for nom in lus:
        with open(os.path.join(RACINE, nom), "rb") as f:
            empreinte.update(nom.encode() + b"\0" + f.read())
    base = chroot("base")
    enregistrement = os.path.join(os.path.dirname(base),
                                  "installation-%s.txt" % empreinte.hexdigest()[:16])
    if os.path.exists(enregistrement):
        with open(enregistrement, encoding="utf-8") as f:
            return True, f.read()
    with tempfile.TemporaryDirectory(prefix="kaldun-installation-") as dossier:
        source, resultat = os.path.join(dossier, "source"), os.path.join(dossier, "resultat")
        for nom in lus:
            os.makedirs(os.path.dirname(os.path.join(source, nom)), exist_ok=True)
            shutil.copy2(os.path.join(RACINE, nom), os.path.join(source, nom))
        if os.path.exists("/etc/ssl/certs/ca-certificates.crt"):
            shutil.copy("/etc/ssl/certs/ca-certificates.crt", os.path.join(source, ".autorites.crt"))
        os.makedirs(resultat)
        commande = ["pbuilder", "execute", "--configfile", REGLAGES, "--basetgz", base,
                    "--use-network", "yes", "--bindmounts", "%s %s" % (source, resultat), "--",
                    os.path.join(source, "tests", "dist", "installation_vierge.sh"), source,
                    os.path.join(resultat, "installation.txt")]
        if os.getuid():
            commande = ["sudo", "-E"] + commande
        fin = subprocess.run(commande, capture_output=True, text=True, timeout=5400)
        texte = ""
        if os.path.exists(os.path.join(resultat, "installation.txt")):
            with open(os.path.join(resultat, "installation.txt"), encoding="utf-8") as f:
                texte = f.read()
        if fin.returncode:
            return False, texte + "\n" + (fin.stdout + fin.stderr)[-4000:]
    with open(enregistrement, "w", encoding="utf-8") as f:
        f.write(texte)
    return True, texte


# What decides whether the README's commands pass on a new machine: the build (make, CMake and
# its presets), the scripts, the Debian packaging, the web tests' npm packages and the check
# itself.
DECIDE_DU_PREMIER_ESSAI = re.compile(
    r"^(Makefile|CMakePresets\.json|(.*/)?CMakeLists\.txt|.*\.cmake|scripts/.*|debian/.*|"
    r"tests/web/package(-lock)?\.json|tests/dist/(nouveau_venu(_dedans)?\.sh|make_run\.py))$")
# The file this machine's own run of it leaves: the run inside skips the check of itself.
DANS_LE_PREMIER_ESSAI = "/etc/kaldun-nouveau-venu"


def cle_du_premier_essai(arbre):
    """The hash of what decides the newcomer's run, in the tree as a build reads it."""
    noms = subprocess.run([os.path.join(arbre, "scripts", "fichiers-source"), arbre], check=True,
                          capture_output=True).stdout.decode().split("\0")
    empreinte = hashlib.sha256()
    for nom in sorted(n for n in noms if DECIDE_DU_PREMIER_ESSAI.match(n)):
        with open(os.path.join(arbre, nom), "rb") as f:
            empreinte.update(nom.encode() + b"\0" + f.read() + b"\0")
    return empreinte.hexdigest()[:16]


def nouveau_venu(arbre):
    """The README's commands as a newcomer runs them (tests/dist/nouveau_venu.sh): in a Debian 12
    made afresh by debootstrap, a user without sudo, then a user with sudo who runs make test in
    a fresh clone of the tree's last commit and make run in another: (whether it all went, its
    record). Made once for what decides it: its record is kept beside the chroots, with the
    commands' output in a folder of the same name. The set-up's own run as root comes first, so
    that the run inside finds its record among what is lent."""
    installation_vierge()
    cle = cle_du_premier_essai(arbre)
    base = chroot("base")
    cache = os.path.dirname(os.path.dirname(base))
    enregistrement = os.path.join(os.path.dirname(base), "nouveau-venu-%s.txt" % cle)
    if os.path.exists(enregistrement):
        with open(enregistrement, encoding="utf-8") as f:
            return True, f.read()
    revision = subprocess.run(["git", "-C", arbre, "rev-parse", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
    journaux = enregistrement[:-len(".txt")]
    shutil.rmtree(journaux, ignore_errors=True)
    commande = [os.path.join(RACINE, "tests", "dist", "nouveau_venu.sh"), arbre, revision, cache,
                journaux]
    if os.getuid():
        commande = ["sudo"] + commande
    debut = time.monotonic()
    fin = subprocess.run(commande, capture_output=True, text=True, timeout=8 * 3600)
    texte = ""
    if os.path.exists(os.path.join(journaux, "enregistrement.txt")):
        with open(os.path.join(journaux, "enregistrement.txt"), encoding="utf-8") as f:
            texte = f.read()
    texte += "whole run, debootstrap included: %d min\n" % ((time.monotonic() - debut) // 60)
    if fin.returncode:
        return False, texte + (fin.stdout + fin.stderr)[-4000:]
    with open(enregistrement, "w", encoding="utf-8") as f:
        f.write(texte)
    return True, texte


class Autopkgtest:
    """debian/tests run on the installed package in a testbed unpacked afresh from the tarball,
    in a user namespace, and thrown away after. It starts at once and runs beside what comes
    next (it mostly waits for apt); `fin()` waits for it: (exit code, output), 0 is every test
    passed."""

    def __init__(self, paquet, source, testbed, sortie):
        # Unpacked into a folder it makes itself, readable by the testbed's own user (a folder
        # of mkdtemp's is not, and the tarball, pbuilder's, does not give its root's
        # permissions).
        os.makedirs(sortie)
        self.journal = open(os.path.join(sortie, "sortie.txt"), "w+", encoding="utf-8")
        self.processus = subprocess.Popen(
            ["autopkgtest", "--output-dir", os.path.join(sortie, "journal"), paquet, source, "--",
             "unshare", "--tarball", testbed, "--unpack-dir", os.path.join(sortie, "testbed")],
            stdout=self.journal, stderr=subprocess.STDOUT, text=True)

    def fin(self):
        if not self.journal.closed:
            code = self.processus.wait(timeout=1800)
            self.journal.seek(0)
            self.resultat = code, self.journal.read()
            self.journal.close()
        return self.resultat


def reprotest(source, commande, motif, variations, sortie):
    """The build run twice by reprotest, the second under its variations, in copies of `source`:
    (exit code, output). 0 is the same bytes for every file the pattern names; 1 is not. The
    builds and what differs between them stay in `sortie`."""
    fin = subprocess.run(["reprotest", "--verbosity", "1", "--store-dir", sortie,
                          "--variations", variations, "-c", commande, source, motif, "--",
                          "null"],
                         capture_output=True, text=True, timeout=3600, env=sans_date())
    return fin.returncode, fin.stdout + fin.stderr


def variations_omises(sortie):
    """The variations reprotest said it could not make here."""
    return [ligne for ligne in sortie.splitlines() if "IGNORING" in ligne]


def lintian(*fichiers):
    """lintian at its pedantic level on the files: (exit code, output); 0 is nothing found at
    the level of a warning or a pedantic note, overrides and what does not apply apart."""
    fin = subprocess.run(["lintian", "--pedantic", "--fail-on", "error,warning,pedantic",
                          "--suppress-tags", ",".join(HORS_DEBIAN), *fichiers],
                         capture_output=True, text=True, timeout=600)
    return fin.returncode, fin.stdout + fin.stderr
