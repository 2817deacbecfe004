#!/usr/bin/python3
"""The page in WebKit, the engine of every browser on an iPad: WebKitGTK's MiniBrowser, driven by
its WebDriver through Debian's python3-selenium, on an Xvfb of its own. WebDriver cannot run a
script before the page's own, so the clock stays the machine's: each question is read off the
page and answered from it.

Usage: webkit.py PAGE [unittest arguments]
"""
import os
import sys
import tempfile
import time
import unittest
import warnings

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import partie  # noqa: E402
from kaldun_x11 import TITRE, ServeurX  # noqa: E402

# Debian's selenium 4.8 warns of its own WebKitGTK driver's old ways.
warnings.filterwarnings("ignore", category=DeprecationWarning, module="selenium")

PAGE = None
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# The boxes' texts as the page lays them out, a line for each carriage return.
SAISIE_INCORRECTE, CALCUL_EXACT, EXERCICE_TERMINE = (
    partie.PARTIE["textes"][nom].replace("\r", "\n")
    for nom in ("saisie_incorrecte", "calcul_exact", "exercice_termine"))

# The box on show: one that is leaving the page is hidden already.
BOITE = "#boite[open]:not(.partie)"


def operande(texte):
    return int(texte.strip("()"))


class WebKit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.serveur = ServeurX().__enter__()
        os.environ["DISPLAY"] = cls.serveur.affichage
        # A home of its own for the browser: nothing is left in that of whoever runs the tests.
        cls.maison = tempfile.TemporaryDirectory(prefix="kaldun-webkit-")
        for nom, dossier in (("HOME", ""), ("XDG_CONFIG_HOME", "config"),
                             ("XDG_CACHE_HOME", "cache"), ("XDG_DATA_HOME", "donnees")):
            os.environ[nom] = os.path.join(cls.maison.name, dossier)
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        cls.navigateur = webdriver.WebKitGTK(options=options)

    @classmethod
    def tearDownClass(cls):
        cls.navigateur.quit()
        cls.serveur.__exit__()
        cls.maison.cleanup()

    def script(self, code, *arguments):
        return self.navigateur.execute_script(code, *arguments)

    def attendre(self, condition, message):
        WebDriverWait(self.navigateur, 10, 0.02).until(lambda _: condition(), message)

    def ouvrir(self):
        self.navigateur.get(PAGE)
        self.attendre(lambda: self.focus() == "EditSaisieEleve" and self.question()[0],
                      "no first question with the focus in the answer box")

    def focus(self):
        return self.script("return document.activeElement && document.activeElement.id")

    def legende(self, nom):
        """A panel's caption as painted."""
        return self.script("return document.getElementById(arguments[0]).textContent", nom)

    def question(self):
        return self.legende("PanelEntier1"), self.legende("PanelEntier2")

    def valeur(self):
        return self.script("return document.getElementById('EditSaisieEleve').value")

    def taper(self, texte):
        """Types into the answer box as a pupil would: focused, all of it replaced."""
        self.script("const e = document.getElementById('EditSaisieEleve'); e.focus(); e.select();")
        self.touche(texte or Keys.BACKSPACE)
        self.assertEqual(self.valeur(), texte)

    def touche(self, touches):
        """Keys pressed where the focus is, as on a keyboard."""
        ActionChains(self.navigateur).send_keys(touches).perform()

    def fermer_boite(self, titre, texte, touche=Keys.ENTER):
        """Waits for the box, checks its caption, sign, text and button, closes it by a key."""
        self.attendre(lambda: self.boite_ouverte(), "no box for " + repr(texte))
        lu = self.script("""const b = document.querySelector(arguments[0]);
            return [b.querySelector('#boite-titre').textContent,
                    [...b.querySelectorAll('.signe')]
                      .filter((s) => getComputedStyle(s).display !== 'none').map((s) => s.id),
                    b.querySelector('#boite-texte').textContent,
                    [...b.querySelectorAll('button')].map((o) => o.textContent),
                    document.activeElement.id]""", BOITE)
        signe = "signe-avertissement" if titre == "Avertissement" else "signe-information"
        self.assertEqual(lu, [titre, [signe], texte, ["OK"], "boite"])
        # Closed when hidden, before it leaves the page, or gone at once: the next box may
        # already be open (the end follows the tenth verdict).
        boite = self.navigateur.find_element(By.CSS_SELECTOR, BOITE)
        self.touche(touche)

        def fermee():
            try:
                return self.script("return arguments[0].classList.contains('partie')", boite)
            except StaleElementReferenceException:
                return True
        self.attendre(fermee, "the box did not close")

    def lignes(self, selecteur):
        """How many lines an element's text is laid out in."""
        return self.script("""const etendue = document.createRange();
            etendue.selectNodeContents(document.querySelector(arguments[0]));
            return new Set([...etendue.getClientRects()].filter((l) => l.width > 0)
              .map((l) => Math.round(l.top))).size""", selecteur)

    def boite_ouverte(self):
        return self.script("return document.querySelector(arguments[0]) !== null", BOITE)

    def note(self):
        self.script("return new Promise((fin) => requestAnimationFrame(() => fin()))")
        return self.legende("PanelNote")

    def verifier(self, touche):
        """Checks the answer by the play's key, as WebKit has it: Ctrl+M is the browser's."""
        if touche == "Clic":
            self.navigateur.find_element(By.ID, "BoutonVerification").click()
        elif touche == "CtrlEntree":
            ActionChains(self.navigateur).key_down(Keys.CONTROL).send_keys(Keys.ENTER) \
                .key_up(Keys.CONTROL).perform()
        else:
            self.touche(Keys.ENTER)

    def test_whole_exercise_like_a_pupil(self):
        """The play every face replays, each question read off the page; boxes closed by Enter
        and by Escape in turn."""
        self.ouvrir()
        self.assertEqual(self.navigateur.title, TITRE)
        self.assertEqual(self.note(), "")
        boites = 0
        # Each question is read when its step comes.
        etapes = partie.deroulement(lambda n: tuple(map(operande, self.question())))
        derniere = len(partie.PARTIE["etapes"])
        for i, etape in enumerate(etapes, start=1):
            with self.subTest(etape=i, tape=etape["tape"], touche=etape["touche"]):
                question = self.question()
                self.taper(etape["tape"])
                self.verifier(etape["touche"])
                for j, (titre, texte) in enumerate(etape["boites"]):
                    if i == derniere and j == 1:
                        # The end: operands blank behind the last box.
                        self.assertEqual(self.question(), ("", ""))
                        break
                    self.fermer_boite(titre, texte.replace("\r", "\n"),
                                      (Keys.ENTER, Keys.ESCAPE)[boites % 2])
                    boites += 1
                if not etape["boites"]:
                    time.sleep(0.3)
                    self.assertFalse(self.boite_ouverte())
                self.assertEqual(self.note(), etape["note"])
                if i < derniere:
                    self.assertEqual(self.focus(), "EditSaisieEleve")
                    self.assertEqual(self.valeur(), "" if etape["comptee"] else etape["tape"])
                    if not etape["comptee"]:
                        self.assertEqual(self.question(), question)
        justes = int(partie.PARTIE["etapes"][-1]["note"].split(" / ")[0])

        # The end: operands blank, the final score, nothing more to answer, a new exercise.
        self.fermer_boite("Information", EXERCICE_TERMINE)
        self.assertEqual(self.focus(), "BoutonNouvelExercice")
        self.assertEqual(self.note(), "%d / 10" % justes)
        self.assertEqual(self.script(
            "return document.getElementById('EditSaisieEleve').disabled"), True)
        self.touche(Keys.ENTER)
        self.attendre(lambda: self.focus() == "EditSaisieEleve" and self.question()[0],
                      "no new exercise")
        self.assertEqual(self.note(), "")
        a, b = map(operande, self.question())
        self.taper("%d" % (a + b))
        self.touche(Keys.ENTER)
        self.fermer_boite("Information", CALCUL_EXACT)
        self.assertEqual(self.note(), "1 / 1")

    def test_button_checks_and_selects_the_answer_when_the_focus_comes_back(self):
        self.ouvrir()
        self.taper("abc")
        self.script("document.getElementById('BoutonVerification').focus()")
        for touche in (Keys.ENTER, Keys.SPACE):
            self.script("document.getElementById('BoutonVerification').focus()")
            self.touche(touche)
            self.fermer_boite("Avertissement", SAISIE_INCORRECTE)
            self.assertEqual(self.focus(), "EditSaisieEleve")
            self.assertEqual(self.script("""const e = document.getElementById('EditSaisieEleve');
                return e.value.slice(e.selectionStart, e.selectionEnd)"""), "abc")
        # With Ctrl, Enter in the answer box checks nothing.
        ActionChains(self.navigateur).key_down(Keys.CONTROL).send_keys(Keys.ENTER) \
            .key_up(Keys.CONTROL).perform()
        self.assertFalse(self.boite_ouverte())
        self.assertEqual(self.valeur(), "abc")

    def test_narrow_frame_scales_the_whole_window_down(self):
        # MiniBrowser's window is never narrower than about 450 pixels: a phone's width comes from
        # a frame of 360 x 640, as a school's web space may embed the page.
        with tempfile.TemporaryDirectory() as dossier:
            cadre = os.path.join(dossier, "cadre.html")
            with open(cadre, "w", encoding="utf-8") as f:
                f.write('<!DOCTYPE html><iframe src="%s" width="360" height="640" '
                        'style="border: 0"></iframe>' % PAGE)
            self.navigateur.get("file://" + cadre)
            self.navigateur.switch_to.frame(0)
            try:
                self.attendre(lambda: self.question()[0], "no first question in the frame")
                mesures = self.script("""const r = document.getElementById('fenetre')
                    .getBoundingClientRect(); const d = document.scrollingElement;
                    return [r.left, r.right, d.clientWidth, d.scrollWidth - d.clientWidth]""")
                gauche, droite, largeur, defilement = mesures
                # Drawn smaller as laid out: the instructions keep their four lines.
                self.assertEqual(self.lignes("#MemoConsigne"), 4)
                self.assertEqual(largeur, 360, mesures)
                self.assertEqual(defilement, 0, mesures)
                self.assertTrue(0 <= gauche and droite <= largeur and droite - gauche > 300,
                                mesures)
                        # The frame takes the keys once the pupil has tapped into it.
                self.navigateur.find_element(By.ID, "EditSaisieEleve").click()
                self.taper("x")
                self.touche(Keys.ENTER)
                # The box within the frame less a margin, its lines unbroken.
                self.attendre(lambda: self.boite_ouverte(), "no box")
                gauche, droite = self.script("""const r = document.querySelector(arguments[0])
                    .getBoundingClientRect(); return [r.left, r.right]""", BOITE)
                self.assertTrue(gauche >= 8 and droite <= 360 - 8, (gauche, droite))
                self.assertEqual(self.lignes(BOITE + " #boite-texte"), 2)
                self.fermer_boite("Avertissement", SAISIE_INCORRECTE)
            finally:
                self.navigateur.switch_to.default_content()

if __name__ == "__main__":
    PAGE = "file://" + os.path.abspath(sys.argv.pop(1))
    unittest.main()
