#!/usr/bin/env python3
"""Drives the built kaldun on an Xvfb server of its own, the way a pupil would.

Usage: kaldun_x11.py PATH_TO_KALDUN [unittest arguments]

KALDUN_LANCEUR, when set, is a command that starts the program given to it: an emulator, say.
"""
import ctypes
import json
import os
import re
import shlex
import subprocess
import sys
import sysconfig
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import partie  # noqa: E402
from partie import questions  # noqa: E402

KALDUN = None
LANCEUR = shlex.split(os.environ.get("KALDUN_LANCEUR", ""))
TITRE = "Somme de deux entiers relatifs"
# The machine's own libfaketime (Debian's Python knows the machine's multiarch folder).
FAKETIME = "/usr/lib/%s/faketime/libfaketime.so.1" % sysconfig.get_config_var("MULTIARCH")


def horloge_figee(heure_utc):
    """Environment that freezes the clock at this time of day (UTC), so the questions are known.
    Use a fraction of a second that converts exactly (.500): libfaketime truncates."""
    return dict(LD_PRELOAD=FAKETIME, FAKETIME="2026-03-01 " + heure_utc, TZ="UTC",
                FAKETIME_DONT_FAKE_MONOTONIC="1", NO_FAKE_STAT="1")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def demander_fermeture(affichage, fenetre):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(affichage.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + affichage)
    ev = _XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = fenetre
    ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.l[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, fenetre, 0, 0, ctypes.byref(ev))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def bus_de_session(env):
    """Starts a D-Bus session bus, as a desktop has one, and names it in env; returns its PID."""
    sortie = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, check=True,
                            capture_output=True, text=True).stdout
    for nom, valeur in re.findall(r"^(DBUS_\w+)='?([^';]*)'?;", sortie, re.M):
        env[nom] = valeur
    return int(env["DBUS_SESSION_BUS_PID"])


class ServeurX:
    """An Xvfb on a display number it picks itself, stopped by its own PID. It must not reset
    when its last client leaves: a program connecting just then would be refused."""

    def __enter__(self):
        lecture, ecriture = os.pipe()
        self.processus = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        with os.fdopen(lecture) as f:
            numero = f.readline().strip()
        if not numero:
            raise RuntimeError("Xvfb did not start")
        self.affichage = ":" + numero
        return self

    def __exit__(self, *exc):
        self.processus.terminate()
        self.processus.wait(timeout=10)


class KaldunTestCase(unittest.TestCase):
    def setUp(self):
        self.serveur = ServeurX().__enter__()
        self.addCleanup(self.serveur.__exit__)
        self.env = dict(os.environ, DISPLAY=self.serveur.affichage, XDG_RUNTIME_DIR=tempfile.mkdtemp())
        self.env.pop("QT_QPA_PLATFORM", None)
        self.kaldun = None
        self.gestionnaire = False

    def tearDown(self):
        self.arreter()

    def processus(self):
        """The PID of the program's own process."""
        return self.kaldun.pid

    def temps_processeur(self):
        """The processor time the program has used so far, in seconds."""
        with open("/proc/%d/stat" % self.processus()) as f:
            champs = f.read().rsplit(")", 1)[1].split()
        return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")

    def verifier_au_repos(self, duree=2.0, delai=15.0):
        """Once what it was asked is done, the program waits for the pupil: it does not keep a
        core busy. What it was asked may take a while in a slow build, so it has a few spans of
        waiting to be seen quiet in."""
        fin = time.monotonic() + delai
        while True:
            debut = self.temps_processeur()
            time.sleep(duree)
            occupe = self.temps_processeur() - debut
            if occupe < duree / 4 or time.monotonic() >= fin:
                break
        self.assertLess(occupe, duree / 4, "the program used %.1f s of processor in %.1f s of "
                        "waiting" % (occupe, duree))

    def arreter(self):
        """Ends the program started by lancer, if it still runs."""
        if self.kaldun:
            if self.kaldun.poll() is None:
                self.kaldun.kill()
                self.kaldun.wait()
            self.kaldun.stderr.close()
            self.kaldun = None

    def lancer_gestionnaire(self):
        """openbox, a small reparenting window manager, as on a pupil's desktop."""
        self.journal_gestionnaire = tempfile.TemporaryFile()
        self.addCleanup(self.journal_gestionnaire.close)
        gestionnaire = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=self.journal_gestionnaire)
        self.addCleanup(gestionnaire.wait)
        self.addCleanup(gestionnaire.terminate)
        self.gestionnaire = gestionnaire
        fin = time.monotonic() + 15
        while "window id" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True, text=True).stdout:
            self.assertLess(time.monotonic(), fin, "openbox did not start")
            time.sleep(0.05)

    def commande(self):
        """How the program is started: by its launcher, if it has one."""
        return LANCEUR + [KALDUN]

    def lancer(self, heure_utc=None):
        env = dict(self.env, **(horloge_figee(heure_utc) if heure_utc else {}))
        self.kaldun = subprocess.Popen(self.commande(), env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE)
        return self.attendre_fenetre("^" + TITRE + "$")

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, check=True,
                              capture_output=True, text=True, timeout=20).stdout

    def fenetres(self, motif):
        resultat = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", motif],
                                  env=self.env, capture_output=True, text=True, timeout=20)
        return [int(w) for w in resultat.stdout.split()]

    def attendre_fenetre(self, motif, delai=15):
        fin = time.monotonic() + delai
        while time.monotonic() < fin:
            trouvees = self.fenetres(motif)
            if trouvees:
                return trouvees[0]
            if self.kaldun.poll() is not None:
                self.fail("kaldun ended: " + self.kaldun.stderr.read().decode())
            time.sleep(0.05)
        self.fail("no window named %s; %s" % (motif, self.ce_qui_est_la()))

    @staticmethod
    def ou_il_attend(pid):
        """Each thread of a process, by name, and the kernel function it sleeps in; then the
        same for the processes it started."""
        def lire(nom):
            try:
                with open("/proc/%d/%s" % (pid, nom)) as f:
                    return f.read().strip()
            except OSError:
                return "?"
        try:
            taches = sorted(os.listdir("/proc/%d/task" % pid))
        except OSError:
            taches = []
        fils = ", ".join("%s:%s" % (lire("task/%s/comm" % t), lire("task/%s/wchan" % t))
                         for t in taches)
        enfants = [int(e) for e in lire("task/%d/children" % pid).split() if e.isdigit()]
        return "; ".join(["%d %s [%s]" % (pid, lire("cmdline").replace("\0", " "), fils)] +
                         [KaldunTestCase.ou_il_attend(e) for e in enfants])

    def ce_qui_est_la(self):
        """For a window that does not come: the windows the display has, mapped or not, and
        what the program said, once it is stopped."""
        noms = []
        for fenetre in subprocess.run(["xdotool", "search", "--name", "."], env=self.env,
                                      capture_output=True, text=True, timeout=20).stdout.split():
            nom = subprocess.run(["xdotool", "getwindowname", fenetre], env=self.env,
                                 capture_output=True, text=True, timeout=20).stdout.strip()
            etat = subprocess.run(["xwininfo", "-id", fenetre], env=self.env,
                                  capture_output=True, text=True, timeout=20).stdout
            vue = re.search(r"Map State: (\w+)", etat)
            noms.append("%s %r (%s)" % (fenetre, nom, vue.group(1) if vue else "?"))
        dit = ""
        attend = ""
        if self.kaldun:
            if self.kaldun.poll() is None:
                attend = "; where it waits: %s" % self.ou_il_attend(self.kaldun.pid)
                self.kaldun.kill()
            dit = self.kaldun.communicate(timeout=20)[1].decode(errors="replace")
        texte = "the display's windows: %s; the program said: %r%s" % (
            ", ".join(noms) or "none", dit[-2000:], attend)
        if self.gestionnaire:
            self.journal_gestionnaire.seek(0)
            texte += "; openbox %s, said: %r" % (
                "runs" if self.gestionnaire.poll() is None else
                "ended with %s" % self.gestionnaire.returncode,
                self.journal_gestionnaire.read().decode(errors="replace")[-2000:])
        return texte

    def attendre_disparition(self, fenetre, motif, delai=15):
        fin = time.monotonic() + delai
        while time.monotonic() < fin:
            if fenetre not in self.fenetres(motif):
                return
            time.sleep(0.05)
        self.fail("window %s stayed" % motif)

    def attendre_focus(self, fenetre, autres=lambda: [], delai=15):
        """Keys typed before the window has the keyboard focus would be lost."""
        fin = time.monotonic() + delai
        while time.monotonic() < fin:
            focus = int(self.xdotool("getwindowfocus").strip())
            if focus == fenetre or focus in autres():
                return
            time.sleep(0.02)
        self.fail("window %s never got the focus (%s has it)" % (fenetre, self.xdotool("getwindowfocus").strip()))

    def geometrie(self, fenetre):
        sortie = subprocess.run(["xwininfo", "-id", str(fenetre)], env=self.env, check=True,
                                capture_output=True, text=True).stdout
        valeur = lambda nom: int(re.search(nom + r":\s+(-?\d+)", sortie).group(1))
        return (valeur("Absolute upper-left X"), valeur("Absolute upper-left Y"),
                valeur("Width"), valeur("Height"))

    def bords(self, fenetre):
        """The window manager's frame around a window (left, right, top, bottom); None until it
        has one, and always without a window manager."""
        sortie = subprocess.run(["xprop", "-id", str(fenetre), "_NET_FRAME_EXTENTS"],
                                env=self.env, capture_output=True, text=True).stdout
        return tuple(int(v) for v in sortie.split("=")[1].split(",")) if "=" in sortie else None

    def cadre(self, fenetre):
        """The window's outer rectangle, frame included."""
        x, y, largeur, hauteur = self.geometrie(fenetre)
        gauche, droite, haut, bas = self.bords(fenetre) or (0, 0, 0, 0)
        return x - gauche, y - haut, largeur + gauche + droite, hauteur + haut + bas

    def ecart_au_centre(self, fenetre):
        """How far the centre of the window's frame is from the screen's (1280 x 1024)."""
        x, y, largeur, hauteur = self.cadre(fenetre)
        return abs(x + largeur / 2 - 640), abs(y + hauteur / 2 - 512)

    def verifier_centree(self, fenetre, delai=5):
        """Without a window manager the box must be centred as soon as it shows. A window
        manager frames it after it maps, and the box then centres the frame once."""
        fin = time.monotonic() + (delai if self.gestionnaire else 0)
        while True:
            ecart = self.ecart_au_centre(fenetre)
            if max(ecart) <= 1 and (not self.gestionnaire or self.bords(fenetre)):
                return
            if time.monotonic() >= fin:
                self.fail("box frame %s is off the screen's centre by %s" % (self.cadre(fenetre), ecart))
            time.sleep(0.05)

    def taper(self, texte):
        self.xdotool("type", "--delay", "30", "--", texte)

    def touche(self, *noms):
        self.xdotool("key", *noms)

    def boite(self, titre, derniere=False):
        """Waits for the box, closes it with Return and waits until it is gone and the window
        has the focus back (after the last box the program ends instead); returns the box's
        height."""
        boite = self.attendre_fenetre("^%s$" % titre)
        self.assertEqual(len(self.fenetres("^(Avertissement|Information)$")), 1)
        hauteur = self.geometrie(boite)[3]
        self.verifier_centree(boite)
        self.attendre_focus(boite)
        self.touche("Return")
        self.attendre_disparition(boite, "^%s$" % titre)
        if not derniere:
            # The focus goes back to the window, or on to the next box.
            self.attendre_focus(self.fenetre, lambda: self.fenetres("^(Avertissement|Information)$"))
        return hauteur

    def cliquer_bouton(self):
        # The check button spans x 20..409, y 165..194 of the client area.
        x, y, _, _ = self.geometrie(self.fenetre)
        self.xdotool("mousemove", str(x + 200), str(y + 180), "click", "1")

    def jouer(self, etape, effacer=True):
        """A step of the play (tests/partie.json) up to its boxes: what the answer box holds
        replaced (cleared first unless told it is selected already), the text typed, the key
        pressed; a step with no box checks that none comes."""
        if effacer:
            self.touche("ctrl+a", "BackSpace")
        if etape["tape"]:
            self.taper(etape["tape"])
        self.verifier(etape["touche"])
        if not etape["boites"]:
            time.sleep(0.5)
            self.assertEqual(self.fenetres("^(Avertissement|Information)$"), [])

    def verifier(self, touche):
        """Checks the answer by a key of the play (tests/partie.json)."""
        if touche == "Clic":
            self.cliquer_bouton()
        else:
            self.touche({"Entree": "Return", "EntreePave": "KP_Enter", "CtrlM": "ctrl+m",
                         "CtrlEntree": "ctrl+Return"}[touche])

    def attendre_fin(self, delai=15):
        try:
            code = self.kaldun.wait(timeout=delai)
        except subprocess.TimeoutExpired:
            self.fail("kaldun did not end")
        if code != 0:
            sys.stderr.write(self.kaldun.stderr.read().decode(errors="replace"))
        return code


class Demarrage(KaldunTestCase):
    def test_window_opens_at_its_place_and_closes_with_code_zero(self):
        fenetre = self.lancer()
        self.assertEqual(self.geometrie(fenetre), (83, 57, 434, 293))
        self.assertEqual(self.xdotool("getwindowname", str(fenetre)).strip(), TITRE)
        self.assertEqual(self.fenetres("^(Avertissement|Information)$"), [])
        icone = subprocess.run(["xprop", "-id", str(fenetre), "_NET_WM_ICON"], env=self.env,
                               capture_output=True, text=True).stdout
        self.assertIn("Icon (32 x 32)", icone)

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)


class Exercice(KaldunTestCase):
    HEURE = partie.HEURE
    MILLISECONDES = partie.MILLISECONDES

    def test_whole_exercise_like_a_pupil(self):
        """The play every face replays. A right verdict is one line, a wrong one three: the boxes'
        heights tell them apart."""
        fenetre = self.fenetre = self.lancer(self.HEURE)
        self.attendre_focus(fenetre)
        etapes = partie.etapes()
        hauteurs = {True: set(), False: set()}
        fermeture_essayee = False
        for i, etape in enumerate(etapes, start=1):
            with self.subTest(etape=i, tape=etape["tape"], touche=etape["touche"]):
                # Sent by a click, a refused text comes back selected: the next keys replace it,
                # with nothing else pressed.
                precedente = etapes[i - 2] if i > 1 else None
                self.jouer(etape, effacer=not (precedente and precedente["touche"] == "Clic" and
                                               not precedente["comptee"]))
                for j, (titre, texte) in enumerate(etape["boites"]):
                    if titre == "Information" and not fermeture_essayee:
                        # While a box is open the window's close request is refused.
                        fermeture_essayee = True
                        boite = self.attendre_fenetre("^Information$")
                        demander_fermeture(self.serveur.affichage, fenetre)
                        time.sleep(0.3)
                        self.assertIsNone(self.kaldun.poll())
                        self.assertIn(boite, self.fenetres("^Information$"))
                        self.attendre_focus(boite)
                        self.touche("Return")
                        self.attendre_disparition(boite, "^Information$")
                        self.attendre_focus(fenetre)
                        continue
                    derniere = i == len(etapes) and j == len(etape["boites"]) - 1
                    hauteur = self.boite(titre, derniere=derniere)
                    if titre == "Information" and j == 0:
                        hauteurs["CALCUL FAUX" not in texte].add(hauteur)
        self.assertEqual(len(hauteurs[True]), 1)
        self.assertEqual(len(hauteurs[False]), 1)
        self.assertLess(max(hauteurs[True]), min(hauteurs[False]))
        self.assertEqual(self.attendre_fin(), 0)


class ExerciceAzerty(Exercice):
    """The same exercise on a French keyboard, where the digits of the main row need Shift."""

    def setUp(self):
        super().setUp()
        subprocess.run(["setxkbmap", "fr"], env=self.env, check=True, timeout=20)
        disposition = subprocess.run(["setxkbmap", "-query"], env=self.env, check=True,
                                     capture_output=True, text=True).stdout
        self.assertRegex(disposition, r"layout:\s+fr")


class CollageEnorme(KaldunTestCase):
    """A megabyte pasted from another program through the X clipboard, then checked."""

    def coller(self, contenu):
        with tempfile.NamedTemporaryFile("w", delete=False) as f:
            f.write(contenu)
        self.addCleanup(os.unlink, f.name)
        # xclip serves one paste of any size, then ends.
        serveur = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1", f.name],
                                   env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (serveur.kill(), serveur.wait()))
        time.sleep(0.2)  # xclip owns the selection
        self.touche("ctrl+a")
        self.touche("ctrl+v")
        self.assertEqual(serveur.wait(timeout=20), 0, "the paste was never asked for")
        # A megabyte in the box costs its layout once, not at every blink of the cursor.
        self.verifier_au_repos()

    def test_megabyte_pastes_are_refused_then_the_question_is_still_there(self):
        fenetre = self.fenetre = self.lancer(Exercice.HEURE)
        self.attendre_focus(fenetre)
        for contenu in ("7" * 2**20, " " * 2**20):
            self.coller(contenu)
            self.touche("Return")
            self.boite("Avertissement")
        # The first question is still on show: its right answer is a one-line verdict, shorter
        # than the three lines of a wrong one.
        (a, b), (c, d) = questions(Exercice.MILLISECONDES, 2)
        self.touche("ctrl+a")
        self.taper(str(a + b))
        self.touche("Return")
        juste = self.boite("Information")
        self.taper(str(c + d + 1))
        self.touche("Return")
        self.assertLess(juste, self.boite("Information"))

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)


class AvecGestionnaireDeFenetres(KaldunTestCase):
    """The same program under a reparenting window manager, as on a pupil's desktop."""

    def setUp(self):
        super().setUp()
        self.lancer_gestionnaire()

    def attendre_cadre(self, fenetre):
        fin = time.monotonic() + 15
        while not self.bords(fenetre):
            self.assertLess(time.monotonic(), fin, "no frame")
            time.sleep(0.05)

    def test_frame_opens_at_its_place(self):
        fenetre = self.fenetre = self.lancer()
        self.attendre_cadre(fenetre)
        x, y, _, _ = self.cadre(fenetre)
        self.assertEqual((x, y) + self.geometrie(fenetre)[2:], (83, 57, 434, 293))

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)

    def test_boxes_are_centred_frame_included(self):
        fenetre = self.fenetre = self.lancer()
        self.attendre_cadre(fenetre)
        self.attendre_focus(fenetre)
        for reponse, titre in (("abc", "Avertissement"), ("99", "Information")):
            self.touche("ctrl+a")  # the refused text stays in the box
            self.taper(reponse)
            self.touche("Return")
            boite = self.attendre_fenetre("^%s$" % titre)
            self.verifier_centree(boite)
            self.assertEqual(self.cadre(fenetre)[:2], (83, 57))
            self.attendre_focus(boite)
            self.touche("Return")
            self.attendre_disparition(boite, "^%s$" % titre)
            self.attendre_focus(fenetre)

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)

    def test_refused_answer_sent_by_a_click_comes_back_selected(self):
        fenetre = self.fenetre = self.lancer()
        self.attendre_focus(fenetre)
        self.taper("abc")
        self.cliquer_bouton()
        self.boite("Avertissement")
        # "7" replaces the selected text: a number, so a verdict and no second warning.
        self.taper("7")
        self.touche("Return")
        self.boite("Information")

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)


class Image:
    """A window's pixels, as ImageMagick's import reads them off the X server."""

    def __init__(self, env, fenetre, largeur, hauteur):
        self.largeur, self.hauteur = largeur, hauteur
        self.octets = subprocess.run(["import", "-window", str(fenetre), "-depth", "8", "rgb:-"],
                                     env=env, check=True, capture_output=True, timeout=20).stdout
        assert len(self.octets) == largeur * hauteur * 3, (len(self.octets), largeur, hauteur)

    def __call__(self, x, y):
        i = (y * self.largeur + x) * 3
        return tuple(self.octets[i:i + 3])


def replier(couleurs):
    """The colours met along a line, each run of one colour counted once."""
    suite = []
    for c in couleurs:
        if not suite or suite[-1] != c:
            suite.append(c)
    return suite


class GrandeDensite(KaldunTestCase):
    """At the scale factors of common laptops every fill, every panel's bevels and the frame of
    the instructions stay whole: each 1-pixel line covers at least one screen pixel."""

    MARINE, NOIR, GRIS, POURPRE = (0, 0, 128), (0, 0, 0), (128, 128, 128), (128, 0, 128)
    # Name, client rectangle, fill, rings from the outside in (True raised, False lowered).
    PANNEAUX = [
        ("PanelEntier1", (20, 120, 77, 33), MARINE, [True]),
        ("PanelPlus", (104, 120, 45, 33), NOIR, [True]),
        ("PanelEntier2", (156, 120, 77, 33), MARINE, [True]),
        ("PanelEgale", (240, 120, 45, 33), NOIR, [True]),
        ("PanelScore", (101, 231, 93, 29), GRIS, [True, False]),
        ("PanelNote", (208, 231, 93, 29), POURPRE, [False, True]),
    ]
    CONSIGNE = (20, 31, 389, 75)

    def image(self, facteur):
        self.env["QT_SCALE_FACTOR"] = str(facteur)
        fenetre = self.lancer(Exercice.HEURE)
        _, _, largeur, hauteur = self.geometrie(fenetre)
        time.sleep(0.3)  # the first frame drawn
        image = Image(self.env, fenetre, largeur, hauteur)
        self.arreter()
        return image

    def cotes(self, image, facteur, rectangle, anneaux):
        """For each side, the colours met from just outside the rectangle inwards."""
        x, y, l, h = (round(v * facteur) for v in rectangle)
        pas = 3 + anneaux * int(facteur + 0.999) + 3
        milieu_x, milieu_y = x + round(6 * facteur), y + h // 2
        return {
            "top": replier(image(milieu_x, y - 3 + i) for i in range(pas)),
            "left": replier(image(x - 3 + i, milieu_y) for i in range(pas)),
            "bottom": replier(image(milieu_x, y + h + 2 - i) for i in range(pas)),
            "right": replier(image(x + l + 2 - i, milieu_y) for i in range(pas)),
        }

    def test_fills_bevels_and_frames_stay_whole(self):
        reference = self.image(1)
        fond = reference(5, 5)
        clair, sombre = reference(58, 120), reference(58, 152)
        trait, dedans = reference(200, 31), reference(200, 33)
        self.assertEqual(len({fond, clair, sombre, trait}), 4)
        for facteur in (1, 1.25, 1.5, 2):
            with self.subTest(facteur=facteur):
                image = self.image(facteur) if facteur != 1 else reference
                for nom, rectangle, remplissage, anneaux in self.PANNEAUX:
                    haut_gauche = [clair if a else sombre for a in anneaux]
                    bas_droite = [sombre if a else clair for a in anneaux]
                    for cote, suite in self.cotes(image, facteur, rectangle, len(anneaux)).items():
                        attendu = haut_gauche if cote in ("top", "left") else bas_droite
                        self.assertEqual(suite[:len(attendu) + 2], [fond] + attendu + [remplissage],
                                         "%s, %s side" % (nom, cote))
                for cote, suite in self.cotes(image, facteur, self.CONSIGNE, 1).items():
                    self.assertEqual(suite[:3], [fond, trait, dedans], "instructions, %s side" % cote)
                x, y = round(400 * facteur), round(136 * facteur)
                self.assertEqual(image(x, y), (255, 0, 0), "answer box")


class SansAffichage(unittest.TestCase):
    """Started where there is no display at all, the program says so in French; where the display
    named is out of reach, it says which one and gives Qt's own reason. Both end with code 1,
    without Qt's abort."""

    def lancer(self, env):
        fin = subprocess.run(LANCEUR + [KALDUN], env=env, capture_output=True, timeout=20,
                             stdin=subprocess.DEVNULL)
        self.assertEqual(fin.returncode, 1, fin.stderr)
        return fin.stderr.decode()

    def test_no_display_named(self):
        sans = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        message = self.lancer(sans)
        self.assertIn("aucun affichage graphique n'a été trouvé", message)
        self.assertIn("xvfb-run kaldun", message)

    def test_display_named_but_out_of_reach(self):
        affichage = ":%d" % (900 + os.getpid() % 90)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        message = self.lancer(dict(env, DISPLAY=affichage))
        self.assertIn("la fenêtre n'a pas pu s'ouvrir sur l'affichage indiqué (DISPLAY=%s)" % affichage,
                      message)
        self.assertNotIn("aucun affichage graphique", message)
        # Qt's reason, after the French sentence.
        self.assertRegex(message, r"Raison donnée par Qt :\n(    .*\n)*    .*could not connect to display %s"
                         % re.escape(affichage))
        self.assertIn("no Qt platform plugin could be initialized", message)


def texte_operande(n):
    return "(%d)" % n if n < 0 else str(n)


class LecteurDEcran(KaldunTestCase):
    """What Debian's Orca screen reader says of the exercise, read from its debug log. Orca runs
    without a voice on the test's own X display, session bus and accessibility bus."""

    def setUp(self):
        super().setUp()
        self.lancer_gestionnaire()
        self.addCleanup(os.kill, bus_de_session(self.env), 15)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               env=self.env, start_new_session=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (os.killpg(bus.pid, 15), bus.wait()))
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.journal = self.lancer_orca()

    def lancer_orca(self):
        maison = tempfile.mkdtemp()
        reglages = os.path.join(maison, "orca")
        os.makedirs(reglages)
        # No speech server: with speech-dispatcher and no sound device Orca hangs.
        with open(os.path.join(reglages, "user-settings.conf"), "w") as f:
            json.dump({"general": {"speechServerFactory": ""}, "pronunciations": {},
                       "keybindings": {}, "profiles": {"default": {"profile": ["Default", "default"]}}}, f)
        # Orca's own hook: its log, line-buffered, can be read while it runs.
        with open(os.path.join(reglages, "orca-customizations.py"), "w") as f:
            f.write("import orca.debug\n"
                    "if orca.debug.debugFile:\n"
                    "    orca.debug.debugFile = open(orca.debug.debugFile.name, 'a', buffering=1)\n")
        # Orca refuses to start beside another Orca of the same user: this one sees none.
        outils = os.path.join(maison, "bin")
        os.makedirs(outils)
        with open(os.path.join(outils, "pgrep"), "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(outils, "pgrep"), 0o755)
        journal = os.path.join(maison, "orca.log")
        env = dict(self.env, HOME=maison, XDG_CONFIG_HOME=os.path.join(maison, "config"),
                   XDG_DATA_HOME=os.path.join(maison, "data"),
                   XDG_CACHE_HOME=os.path.join(maison, "cache"),
                   GSETTINGS_BACKEND="memory", LANG="C.UTF-8",
                   PATH=outils + ":/usr/bin:/bin")
        orca = subprocess.Popen(["orca", "-u", reglages, "--debug-file", journal], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (orca.kill(), orca.wait()))
        self.paroles_lues = 0
        self.attendre(lambda: "ORCA: Starting registry" in self.lire(journal), "Orca did not start")
        return journal

    def attendre(self, condition, message, delai=20):
        fin = time.monotonic() + delai
        while not condition():
            if time.monotonic() > fin:
                self.fail(message)
            time.sleep(0.05)

    @staticmethod
    def lire(journal):
        try:
            with open(journal, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def paroles(self):
        """Every string Orca has spoken so far, its blanks and line breaks folded."""
        return [" ".join(p.split())
                for p in re.findall(r"SPEECH OUTPUT: '(.*?)' ?\{", self.lire(self.journal), re.S)]

    def entendre(self, *attendues):
        """Waits until Orca has said these strings, in this order, after what was heard before."""
        def dites():
            suite = self.paroles()[self.paroles_lues:]
            position = 0
            for attendue in attendues:
                while position < len(suite) and suite[position] != attendue:
                    position += 1
                if position == len(suite):
                    return None
                position += 1
            return position
        fin = time.monotonic() + 20
        while dites() is None:
            if time.monotonic() > fin:
                self.fail("Orca did not say %s; it said %s"
                          % (attendues, self.paroles()[self.paroles_lues:]))
            time.sleep(0.05)
        self.paroles_lues += dites()

    def attendre_silence(self, calme=0.5):
        """Waits until Orca's log has not grown for a while: it has finished speaking."""
        taille, depuis = -1, time.monotonic()
        fin = depuis + 20
        while time.monotonic() - depuis < calme:
            self.assertLess(time.monotonic(), fin, "Orca never stopped")
            nouvelle = os.path.getsize(self.journal)
            if nouvelle != taille:
                taille, depuis = nouvelle, time.monotonic()
            time.sleep(0.05)

    def test_orca_reads_the_title_the_question_and_every_box(self):
        fenetre = self.fenetre = self.lancer(Exercice.HEURE)
        suite = questions(Exercice.MILLISECONDES, 2)
        question = lambda a, b: "%s + %s" % (texte_operande(a), texte_operande(b))

        self.entendre("Somme de deux entiers relatifs frame.", "Ta réponse text.",
                      question(*suite[0]))
        self.attendre_focus(fenetre)

        self.taper("abc")
        self.touche("Return")
        self.entendre("alert Avertissement.", "Saisie incorrecte. RECOMMENCE.", "OK push button.")
        self.touche("Return")
        self.entendre("Ta réponse text.")
        self.entendre(question(*suite[0]))

        a, b = suite[0]
        self.touche("ctrl+a")
        self.taper(str(a + b + 1))
        self.touche("Return")
        self.entendre("alert Information.",
                      "CALCUL FAUX ! La réponse correcte est %d" % (a + b), "OK push button.")
        self.touche("Return")
        self.entendre("Ta réponse text.", question(*suite[1]) + ".")

        # Orca's "read title"; pressed too soon after other keys it counts as a double press.
        self.attendre_silence()
        self.touche("Insert+KP_Enter")
        self.entendre("Somme de deux entiers relatifs")

        demander_fermeture(self.serveur.affichage, fenetre)
        self.assertEqual(self.attendre_fin(), 0)


if __name__ == "__main__":
    KALDUN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
