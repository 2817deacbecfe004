#!/usr/bin/env python3
"""The application id kaldun gives its window on Wayland is its desktop entry's id, so that the
desktop shows the running exercise with the menu entry's name and icon.

Usage: identifiant_application.py PATH_TO_KALDUN PATH_TO_DESKTOP_ENTRY [unittest arguments]
"""
import os
import queue
import re
import subprocess
import sys
import threading
import time
import unittest

from sous_weston import compositeur

KALDUN = ENTREE = None


class IdentifiantApplication(unittest.TestCase):
    def test_window_carries_the_desktop_entry_id(self):
        with compositeur() as env:
            # Qt's Wayland client prints every request it sends.
            kaldun = subprocess.Popen([KALDUN], env=dict(env, WAYLAND_DEBUG="1"),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                      errors="replace")
            # Its lines are read beside the test, so that a client that says nothing more, or
            # hangs, fails the test at its time rather than holding it.
            lignes = queue.Queue()

            def lire():
                for ligne in kaldun.stderr:
                    lignes.put(ligne)
                lignes.put(None)
            threading.Thread(target=lire, daemon=True).start()
            try:
                identifiants = []
                fin = time.monotonic() + 30
                while not identifiants:
                    try:
                        ligne = lignes.get(timeout=max(0, fin - time.monotonic()))
                    except queue.Empty:
                        self.fail("no xdg_toplevel.set_app_id within 30 s")
                    if ligne is None:
                        self.fail("kaldun ended without setting its application id")
                    identifiants += re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', ligne)
            finally:
                kaldun.kill()
                kaldun.wait()
                kaldun.stderr.close()
        self.assertEqual(identifiants, [os.path.basename(ENTREE)[:-len(".desktop")]])


if __name__ == "__main__":
    KALDUN = os.path.abspath(sys.argv.pop(1))
    ENTREE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
