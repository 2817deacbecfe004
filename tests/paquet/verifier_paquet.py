#!/usr/bin/env python3
"""Judges a Debian package: what it installs, whom it depends on, the architecture its program
is for, and the program unpacked from it on an Xvfb of its own, up to its first window.

Usage: verifier_paquet.py PACKAGE.deb [unittest arguments]

KALDUN_LANCEUR, when set, starts the program (an emulator, for another architecture's).
"""
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from kaldun_x11 import LANCEUR, TITRE, ServeurX, demander_fermeture  # noqa: E402

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The package's version, as debian/changelog gives it.
VERSION = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(RACINE, "debian", "changelog"),
                          "-S", "Version"], check=True, capture_output=True, text=True).stdout.strip()
PAQUET = None
ID = "fr.kaldun.kaldun"
ATTENDUS = {
    "usr/bin/kaldun",
    "usr/share/applications/%s.desktop" % ID,
    "usr/share/metainfo/%s.metainfo.xml" % ID,
    "usr/share/man/man1/kaldun.1.gz",
    "usr/share/doc/kaldun/changelog.gz",
    "usr/share/doc/kaldun/changelog.Debian.gz",
    "usr/share/doc/kaldun/copyright",
    "usr/share/icons/hicolor/scalable/apps/%s.svg" % ID,
} | {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (t, t, ID) for t in (16, 22, 32, 48, 64, 128, 256)}


def ecarts_contenu(paquet):
    """What the package installs that it should not, and what it should and does not: two sorted
    lists of paths."""
    liste = subprocess.run(["dpkg-deb", "-c", paquet], check=True, capture_output=True,
                           text=True).stdout
    fichiers = {ligne.split()[-1].lstrip("./") for ligne in liste.splitlines()
                if not ligne.startswith("d")}
    return sorted(fichiers - ATTENDUS), sorted(ATTENDUS - fichiers)


class PaquetDebian(unittest.TestCase):
    paquet = None

    @classmethod
    def setUpClass(cls):
        cls.paquet = cls.paquet or PAQUET
        cls.dossier = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, cls.dossier, ignore_errors=True)

    def test_installs_the_program_its_desktop_files_and_documentation(self):
        self.assertEqual(ecarts_contenu(self.paquet), ([], []))
        champs = subprocess.run(["dpkg-deb", "-f", self.paquet, "Depends", "Recommends"],
                                check=True, capture_output=True, text=True).stdout
        for paquet in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "libstdc++6",
                       "fonts-dejavu-extra", "qt6-qpa-plugins", "qt6-translations-l10n",
                       "qt6-wayland"):
            self.assertIn(paquet, champs)

    def test_is_for_the_architecture_built_for(self):
        architecture = subprocess.run(["dpkg-deb", "-f", self.paquet, "Architecture"], check=True,
                                      capture_output=True, text=True).stdout.strip()
        programme = subprocess.run(["dpkg-deb", "--fsys-tarfile", self.paquet], check=True,
                                   capture_output=True).stdout
        with tempfile.TemporaryDirectory() as dossier:
            subprocess.run(["tar", "-x", "-C", dossier, "./usr/bin/kaldun"], input=programme,
                           check=True)
            elf = subprocess.run(["file", "-b", os.path.join(dossier, "usr", "bin", "kaldun")],
                                 check=True, capture_output=True, text=True).stdout
        machine = {"amd64": "x86-64", "arm64": "ARM aarch64"}[architecture]
        self.assertIn(machine, elf)
        self.assertTrue(os.path.basename(self.paquet).endswith("_%s.deb" % architecture))
        # The cross-built package too is what Debian builds for that architecture.
        self.assertEqual(subprocess.run(["dpkg-deb", "-f", self.paquet, "Version"], check=True,
                                        capture_output=True, text=True).stdout.strip(), VERSION)

    def test_unpacked_program_opens_its_window_of_the_class_its_entry_declares(self):
        racine = os.path.join(self.dossier, "racine")
        subprocess.run(["dpkg-deb", "-x", self.paquet, racine], check=True)
        entree = configparser.ConfigParser(interpolation=None)
        entree.optionxform = str
        entree.read(os.path.join(racine, "usr", "share", "applications", ID + ".desktop"),
                    encoding="utf-8")
        classe = entree["Desktop Entry"]["StartupWMClass"]
        with ServeurX() as serveur:
            env = dict(os.environ, DISPLAY=serveur.affichage, XDG_RUNTIME_DIR=tempfile.mkdtemp())
            env.pop("QT_QPA_PLATFORM", None)
            kaldun = subprocess.Popen(self.lanceur() + [os.path.join(racine, "usr", "bin", "kaldun")], env=env)
            try:
                fenetre = subprocess.run(
                    ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % TITRE],
                    env=env, capture_output=True, text=True, timeout=20).stdout.split()
                self.assertEqual(len(fenetre), 1)
                # WM_CLASS is the instance and the class; a desktop matches the class.
                wm_class = subprocess.run(["xprop", "-id", fenetre[0], "WM_CLASS"], env=env,
                                          check=True, capture_output=True, text=True).stdout
                self.assertEqual(re.findall(r'"([^"]*)"', wm_class)[1:], [classe])
                demander_fermeture(serveur.affichage, int(fenetre[0]))
                self.assertEqual(kaldun.wait(timeout=20), 0)
            finally:
                if kaldun.poll() is None:
                    kaldun.kill()
                    kaldun.wait()


    def lanceur(self):
        """How the unpacked program is started: by an emulator when it is for another
        architecture than the machine's."""
        return LANCEUR


if __name__ == "__main__":
    PAQUET = os.path.abspath(sys.argv.pop(1))
    unittest.main()
