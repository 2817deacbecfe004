#!/usr/bin/env python3
"""`make run` as the README gives it, in the current folder, on an Xvfb of its own: the program
set up, built and started; its window waited for, pictured, then closed as a window manager's
close button does. Prints what it saw on lines starting with "make_run:" and exits with make's
code, or 1 when no window came.

Usage: make_run.py PICTURE.png
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "x11"))
from kaldun_x11 import TITRE, ServeurX, demander_fermeture  # noqa: E402

# make run sets up and builds before it starts anything: from a fresh clone, minutes.
ATTENTE_FENETRE = 3600


def fenetre(affichage):
    trouvees = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITRE],
                              env=dict(os.environ, DISPLAY=affichage), capture_output=True,
                              text=True).stdout.split()
    return int(trouvees[0]) if trouvees else None


def main():
    image = sys.argv[1]
    debut = time.monotonic()
    with ServeurX() as serveur:
        make = subprocess.Popen(["make", "run"], env=dict(os.environ, DISPLAY=serveur.affichage))
        trouvee = None
        while make.poll() is None and time.monotonic() - debut < ATTENTE_FENETRE:
            trouvee = fenetre(serveur.affichage)
            if trouvee:
                break
            time.sleep(1)
        if not trouvee:
            make.kill()
            print("make_run: no window « %s » (make run: %s)" % (TITRE, make.wait()), flush=True)
            return 1
        print("make_run: window « %s » shown %d s after make run began" %
              (TITRE, time.monotonic() - debut), flush=True)
        # The window once drawn.
        time.sleep(2)
        subprocess.run(["import", "-display", serveur.affichage, "-window", "root", image],
                       check=False)
        demander_fermeture(serveur.affichage, trouvee)
        try:
            code = make.wait(timeout=60)
        except subprocess.TimeoutExpired:
            make.kill()
            print("make_run: the window was asked to close; make run still ran a minute later",
                  flush=True)
            return 1
        print("make_run: closed; make run: exit %d" % code, flush=True)
        return code


if __name__ == "__main__":
    sys.exit(main())
