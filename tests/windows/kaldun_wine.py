#!/usr/bin/env python3
"""The Windows build under Wine, on an Xvfb of its own: the whole exercise as a pupil plays it,
and the installer as a school's technician deploys it. Each case makes a fresh 64-bit prefix.

Usage: kaldun_wine.py BUILD_DIRECTORY [unittest arguments]
"""
import glob
import os
import re
import shutil
import subprocess
import struct
import sys
import tempfile
import time
import unittest
import uuid

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "x11"))
from kaldun_x11 import (CollageEnorme as CollageEnormeX11, Exercice as ExerciceX11,  # noqa: E402
                        GrandeDensite, Image, KaldunTestCase, demander_fermeture, partie,
                        questions, TITRE)

SOUS_WINE = os.path.join(ICI, "sous_wine")
CONSTRUCTION = None
TIRETS = "-" * 27
DESINSTALLATION = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"


def proprietes_msi(msi):
    """The package's Property table, name to value."""
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                           capture_output=True, text=True).stdout
    return dict(ligne.split("\t", 1) for ligne in table.splitlines()[3:])


def texte_boite(titre, texte):
    """What Windows' message box puts on the clipboard on Ctrl+C: title, text and button, each
    part between lines of dashes."""
    parties = [TIRETS, titre, TIRETS, texte.replace("\r", "\n"), TIRETS, "OK   ", TIRETS]
    return "".join(partie + "\n" for partie in parties)


class SousWine(KaldunTestCase):
    """Wine on the case's own X display under openbox: with no window manager at all, Wine gives
    no window the keyboard focus."""

    def setUp(self):
        super().setUp()
        self.lancer_gestionnaire()
        self.prefixe = tempfile.mkdtemp(prefix="kaldun-wine-")
        self.addCleanup(shutil.rmtree, self.prefixe, True)
        self.addCleanup(subprocess.run, ["wineserver", "-k"],
                        env=dict(self.env, WINEPREFIX=self.prefixe))
        self.wine("cmd", "/c", "ver")  # the prefix is made on first use

    def wine(self, *arguments):
        fin = subprocess.run([SOUS_WINE, self.prefixe, *arguments], env=self.env,
                             capture_output=True, text=True, errors="replace", timeout=180)
        self.assertEqual(fin.returncode, 0, "%s: %s" % (arguments, fin.stderr))
        return fin.stdout

    def chemin_windows(self, chemin):
        return self.wine("winepath", "-w", chemin).strip()

    def chemin_unix(self, chemin):
        return self.wine("winepath", "-u", chemin).strip()

    def raccourcis(self):
        """Windows puts a per-machine shortcut in the menu of all users; Wine 8 puts it in the
        installing user's."""
        return [os.path.join(self.chemin_unix(menu), TITRE + ".lnk") for menu in (
            "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
            "C:\\users\\%s\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
            % self.wine("cmd", "/c", "echo %USERNAME%").strip())]

    def commande(self):
        """Started as Windows starts a program: Wine still draws through X, but the program's own
        environment has no DISPLAY."""
        return [SOUS_WINE, self.prefixe, "cmd", "/c", "set", "DISPLAY=&&", self.programme]

    def processus(self):
        """Wine runs the Windows program as a process of its own, in the case's prefix."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/comm" % pid) as f:
                    nom = f.read().strip()
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environnement = f.read().split(b"\0")
            except OSError:
                continue
            if nom == "kaldun.exe" and b"WINEPREFIX=" + self.prefixe.encode() in environnement:
                return int(pid)
        self.fail("no kaldun.exe in " + self.prefixe)

    def lancer_windows(self, programme, heure_utc=None):
        self.programme = programme
        return self.lancer(heure_utc)

    def boite_windows(self, titre, texte, derniere=False):
        """Waits for the box, copies it with Ctrl+C as Windows lets one, compares, closes it."""
        boite = self.attendre_fenetre("^%s$" % titre)
        self.attendre_focus(boite)
        copie = None
        fin = time.monotonic() + 10
        while copie != texte_boite(titre, texte) and time.monotonic() < fin:
            self.touche("ctrl+c")
            time.sleep(0.1)
            copie = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                                   capture_output=True, text=True, timeout=10,
                                   stdin=subprocess.DEVNULL).stdout.replace("\r\n", "\n")
        self.assertEqual(copie, texte_boite(titre, texte))
        self.touche("Return")
        self.attendre_disparition(boite, "^%s$" % titre)
        if not derniere:
            self.attendre_focus(self.fenetre)


class Exercice(SousWine):
    def test_whole_exercise_like_a_pupil(self):
        fenetre = self.fenetre = self.lancer_windows(
            self.chemin_windows(os.path.join(CONSTRUCTION, "kaldun.exe")), ExerciceX11.HEURE)
        self.attendre_focus(fenetre)
        # The design's face measures its 13 pixels here too: the window keeps its designed size.
        self.assertEqual(self.geometrie(fenetre)[2:], (434, 293))
        self.verifier_dessin(fenetre)
        etapes = partie.etapes()
        for i, etape in enumerate(etapes, start=1):
            with self.subTest(etape=i, tape=etape["tape"], touche=etape["touche"]):
                # Return, the keypad's Enter and Ctrl+M each type a carriage return; with Ctrl,
                # Enter checks nothing.
                self.jouer(etape)
                for titre, texte in etape["boites"]:
                    self.boite_windows(titre, texte, derniere=i == len(etapes))
        self.assertEqual(self.attendre_fin(), 0)

    def verifier_dessin(self, fenetre):
        """Each panel's fill and bevels, the instructions' frame and the red answer box, painted
        by the program as on Linux, in the colours of Windows' own palette."""
        time.sleep(0.5)  # the first frame drawn
        image = Image(self.env, fenetre, 434, 293)
        fond, clair, sombre = image(5, 5), image(58, 120), image(58, 152)
        trait, dedans = image(200, 31), image(200, 33)
        self.assertEqual(len({fond, clair, sombre, trait}), 4)
        self.assertNotEqual(dedans, fond)  # the instructions on the text-box colour
        for nom, rectangle, remplissage, anneaux in GrandeDensite.PANNEAUX:
            haut_gauche = [clair if a else sombre for a in anneaux]
            bas_droite = [sombre if a else clair for a in anneaux]
            for cote, suite in GrandeDensite.cotes(self, image, 1, rectangle, len(anneaux)).items():
                attendu = haut_gauche if cote in ("top", "left") else bas_droite
                self.assertEqual(suite[:len(attendu) + 2], [fond] + attendu + [remplissage],
                                 "%s, %s side" % (nom, cote))
        for cote, suite in GrandeDensite.cotes(self, image, 1, GrandeDensite.CONSIGNE, 1).items():
            self.assertEqual(suite[:3], [fond, trait, dedans], "instructions, %s side" % cote)
        self.assertEqual(image(400, 136), (255, 0, 0), "answer box")


class CollageEnorme(SousWine, CollageEnormeX11):
    """The same megabyte pastes in the Windows program, through Wine's clipboard."""

    def test_megabyte_pastes_are_refused_then_the_question_is_still_there(self):
        fenetre = self.fenetre = self.lancer_windows(
            self.chemin_windows(os.path.join(CONSTRUCTION, "kaldun.exe")), ExerciceX11.HEURE)
        self.attendre_focus(fenetre)
        for contenu in ("7" * 2**20, " " * 2**20):
            self.coller(contenu)
            self.touche("Return")
            self.boite_windows("Avertissement", "     Saisie incorrecte.     \r\r     RECOMMENCE.")
        # The first question is still on show, and keys are answered at once.
        (a, b), = questions(ExerciceX11.MILLISECONDES, 1)
        self.touche("ctrl+a")
        self.taper(str(a + b))
        self.touche("Return")
        self.boite_windows("Information", "   Calcul exact !  ")
        self.verifier_au_repos()
        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)


class Installateur(SousWine):
    """Installed and removed silently, as a school deploys it to a room by group policy."""

    def test_silent_install_start_and_uninstall(self):
        paquets = glob.glob(os.path.join(CONSTRUCTION, "kaldun-*-x64.msi"))
        self.assertEqual(len(paquets), 1, paquets)
        msi = self.chemin_windows(paquets[0])
        programmes = self.chemin_unix("C:\\Program Files\\kaldun")
        raccourcis = self.raccourcis()

        self.wine("msiexec", "/i", msi, "/qn")
        self.assertEqual(sorted(os.listdir(programmes)),
                         ["LICENCE-GPL-3.0.txt", "LICENCE-LGPL-3.0.txt", "Qt-source.txt",
                          "kaldun.exe"])
        self.assertEqual(sum(os.path.isfile(r) for r in raccourcis), 1, raccourcis)
        # The entry of Apps & features (Add or Remove Programs), for the whole machine.
        cles = self.wine("reg", "query", DESINSTALLATION, "/s").split("HKEY_")
        entree = next(c for c in cles if "DisplayName    REG_SZ    " + TITRE in c)
        self.assertIn("DisplayVersion    REG_SZ    1.0.0", entree)
        self.assertRegex(entree, r"Publisher    REG_SZ    L'.quipe kaldun")

        self.fenetre = self.lancer_windows("C:\\Program Files\\kaldun\\kaldun.exe")
        demander_fermeture(self.serveur.affichage, self.fenetre)
        self.assertEqual(self.attendre_fin(), 0)

        self.wine("msiexec", "/x", msi, "/qn")
        self.assertFalse(os.path.exists(programmes))
        self.assertFalse(any(os.path.exists(r) for r in raccourcis))
        self.assertNotIn(TITRE, self.wine("reg", "query", DESINSTALLATION, "/s"))


class MiseAJour(SousWine):
    """A later version installed silently over the first, as a school updates a room: Apps &
    features keeps one entry, the later one, and the folder holds the later version's files
    only. The later package is the built one's contents with the version raised and its file
    set changed: Qt-source.txt left out, LISEZMOI.txt added."""

    SUIVANTE = "1.0.1"
    LISEZMOI = "Nouveautés de la version 1.0.1.\r\n"

    def setUp(self):
        super().setUp()
        paquets = glob.glob(os.path.join(CONSTRUCTION, "kaldun-*-x64.msi"))
        self.assertEqual(len(paquets), 1, paquets)
        self.premier = paquets[0]
        self.proprietes = proprietes_msi(self.premier)
        self.code_mise_a_jour = self.proprietes["UpgradeCode"].strip("{}")
        # Each version's product code is named after the version in the upgrade code's
        # namespace, as packaging/windows/CMakeLists.txt names it.
        self.assertEqual(self.code_produit(self.proprietes["ProductVersion"]),
                         self.proprietes["ProductCode"])
        self.programmes = self.chemin_unix("C:\\Program Files\\kaldun")

    def code_produit(self, version, code_mise_a_jour=None):
        espace = uuid.UUID(code_mise_a_jour or self.code_mise_a_jour)
        return "{%s}" % str(uuid.uuid5(espace, version)).upper()

    def paquet_suivant(self, code_mise_a_jour):
        """The later version's MSI, made by wixl from the built package's contents."""
        dossier = tempfile.mkdtemp(prefix="kaldun-suivante-")
        self.addCleanup(shutil.rmtree, dossier, True)
        contenu = os.path.join(CONSTRUCTION, "packaging", "windows", "contenu")
        for nom in os.listdir(contenu):
            shutil.copy(os.path.join(contenu, nom), dossier)
        with open(os.path.join(dossier, "LISEZMOI.txt"), "w", encoding="utf-8", newline="") as f:
            f.write(self.LISEZMOI)
        with open(os.path.join(dossier, "kaldun.wxs"), encoding="utf-8") as f:
            wxs = f.read()
        version = self.proprietes["ProductVersion"]
        for avant, apres in [
                ('Id="%s"' % self.proprietes["ProductCode"].strip("{}"),
                 'Id="%s"' % self.code_produit(self.SUIVANTE, code_mise_a_jour).strip("{}")),
                ('Version="%s"' % version, 'Version="%s"' % self.SUIVANTE),
                ('relatifs %s"' % version, 'relatifs %s"' % self.SUIVANTE),
                ('UpgradeCode="%s"' % self.code_mise_a_jour,
                 'UpgradeCode="%s"' % (code_mise_a_jour or self.code_mise_a_jour)),
                ('<File Id="SourceQt" Name="Qt-source.txt" Source="Qt-source.txt"/>',
                 '<File Id="Lisezmoi" Name="LISEZMOI.txt" Source="LISEZMOI.txt"/>')]:
            self.assertEqual(wxs.count(avant), 1, avant)
            wxs = wxs.replace(avant, apres)
        with open(os.path.join(dossier, "kaldun.wxs"), "w", encoding="utf-8") as f:
            f.write(wxs)
        msi = os.path.join(dossier, "kaldun-%s-x64.msi" % self.SUIVANTE)
        subprocess.run(["wixl", "-a", "x64", "-o", msi, "kaldun.wxs"], cwd=dossier, check=True,
                       capture_output=True)
        self.assertEqual(proprietes_msi(msi)["ProductVersion"], self.SUIVANTE)
        return msi

    def entrees(self):
        """The program's entries in Apps & features: each Uninstall key named TITRE, by its key
        (the product code), with its version."""
        entrees = {}
        for bloc in self.wine("reg", "query", DESINSTALLATION, "/s").split("HKEY_")[1:]:
            lignes = bloc.splitlines()
            valeurs = dict(re.findall(r"^    (.+?)    REG_\w+    (.*)$", bloc, re.M))
            if valeurs.get("DisplayName") == TITRE:
                entrees[lignes[0].rsplit("\\", 1)[1]] = valeurs.get("DisplayVersion")
        return entrees

    def installer_par_dessus(self, code_mise_a_jour=None):
        """Installs the built package, then the later one over it; returns the later one."""
        suivant = self.chemin_windows(self.paquet_suivant(code_mise_a_jour))
        self.wine("msiexec", "/i", self.chemin_windows(self.premier), "/qn")
        self.assertEqual(self.entrees(), {self.proprietes["ProductCode"]:
                                          self.proprietes["ProductVersion"]})
        self.assertIn("Qt-source.txt", os.listdir(self.programmes))
        self.wine("msiexec", "/i", suivant, "/qn")
        return suivant

    def test_later_version_replaces_the_first(self):
        raccourcis = self.raccourcis()
        suivant = self.installer_par_dessus()
        self.assertEqual(self.entrees(), {self.code_produit(self.SUIVANTE): self.SUIVANTE})
        self.assertEqual(sorted(os.listdir(self.programmes)),
                         ["LICENCE-GPL-3.0.txt", "LICENCE-LGPL-3.0.txt", "LISEZMOI.txt",
                          "kaldun.exe"])
        with open(os.path.join(self.programmes, "LISEZMOI.txt"), encoding="utf-8",
                  newline="") as f:
            self.assertEqual(f.read(), self.LISEZMOI)
        self.assertEqual(sum(os.path.isfile(r) for r in raccourcis), 1, raccourcis)

        self.wine("msiexec", "/x", suivant, "/qn")
        self.assertEqual(self.entrees(), {})
        self.assertFalse(os.path.exists(self.programmes))
        self.assertFalse(any(os.path.exists(r) for r in raccourcis))

    def test_another_upgrade_code_is_another_program_beside_the_first(self):
        # What the upgrade code does, and what the test above would see without it.
        self.installer_par_dessus("0A9E2D55-5C4B-4F2E-9B1D-6F3C8A7E4B21")
        self.assertEqual(self.entrees(), {
            self.proprietes["ProductCode"]: self.proprietes["ProductVersion"],
            self.code_produit(self.SUIVANTE, "0A9E2D55-5C4B-4F2E-9B1D-6F3C8A7E4B21"):
                self.SUIVANTE})


class ProprietesMsi(unittest.TestCase):
    """What Apps & features and a deployment tool read of the package."""

    def test_msiinfo_shows_name_version_publisher_and_upgrade_code(self):
        valeurs = proprietes_msi(glob.glob(os.path.join(CONSTRUCTION, "kaldun-*-x64.msi"))[0])
        self.assertEqual(valeurs["ProductName"], TITRE)
        self.assertEqual(valeurs["ProductVersion"], "1.0.0")
        self.assertEqual(valeurs["Manufacturer"], "L'équipe kaldun")
        self.assertEqual(valeurs["UpgradeCode"], "{3837F548-B47D-49FF-B4F8-A4E01B9D5803}")
        self.assertEqual(valeurs["ARPPRODUCTICON"], "kaldun.ico")


class Versions(unittest.TestCase):
    """The version Windows reads in the program (its manifest, its version resource) and in its
    package is the project's: a release cannot ship a stale one."""

    def test_manifest_resource_and_msi_carry_the_project_version(self):
        with open(os.path.join(CONSTRUCTION, "CMakeCache.txt"), encoding="utf-8") as f:
            projet = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M).group(1)
        with open(os.path.join(CONSTRUCTION, "kaldun.exe"), "rb") as f:
            programme = f.read()
        # The manifest is stored as it was written, in UTF-8.
        manifeste = re.search(rb'<assemblyIdentity[^>]*\sversion="([0-9.]+)"', programme)
        self.assertIsNotNone(manifeste, "no manifest in kaldun.exe")
        # The version resource: its fixed part, after the signature 0xFEEF04BD, then its texts
        # in UTF-16.
        debut = programme.index(struct.pack("<I", 0xFEEF04BD))
        fichier_ms, fichier_ls, produit_ms, produit_ls = struct.unpack_from("<4I", programme,
                                                                            debut + 8)
        en_quatre = lambda ms, ls: "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        textes = {}
        for cle in ("FileVersion", "ProductVersion"):
            trouve = re.search(re.escape(cle.encode("utf-16-le")) + rb"\0\0(?:\0\0)?((?:[0-9.]\0)+)",
                               programme)
            textes[cle] = trouve.group(1).decode("utf-16-le") if trouve else None
        proprietes = subprocess.run(["msiinfo", "export", os.path.join(
            CONSTRUCTION, "kaldun-%s-x64.msi" % projet), "Property"], check=True,
            capture_output=True, text=True).stdout
        msi = re.search(r"^ProductVersion\t(.+)$", proprietes, re.M).group(1)

        attendu = projet + ".0" * (3 - projet.count("."))
        self.assertEqual({
            "manifest": manifeste.group(1).decode("ascii"),
            "fixed file version": en_quatre(fichier_ms, fichier_ls),
            "fixed product version": en_quatre(produit_ms, produit_ls),
            "FileVersion": textes["FileVersion"] + ".0",
            "ProductVersion": textes["ProductVersion"] + ".0",
            "MSI": msi + ".0",
        }, dict.fromkeys(["manifest", "fixed file version", "fixed product version",
                          "FileVersion", "ProductVersion", "MSI"], attendu))


if __name__ == "__main__":
    CONSTRUCTION = os.path.abspath(sys.argv.pop(1))
    unittest.main()
