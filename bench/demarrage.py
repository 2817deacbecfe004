#!/usr/bin/env python3
"""Start-up of kaldun on an Xvfb of its own: time from launch to the window being mapped, and the
peak resident memory once it is up. Prints figures; judges nothing.

Usage: demarrage.py PATH_TO_KALDUN [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))
from kaldun_x11 import TITRE, ServeurX, demander_fermeture  # noqa: E402


def une_fois(kaldun, env):
    debut = time.perf_counter()
    processus = subprocess.Popen([kaldun], env=env, stdout=subprocess.DEVNULL)
    fenetre = None
    while fenetre is None and time.perf_counter() - debut < 20:
        sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITRE],
                                env=env, capture_output=True, text=True).stdout.split()
        fenetre = int(sortie[0]) if sortie else None
    ecoule = time.perf_counter() - debut
    if fenetre is None or processus.poll() is not None:
        processus.kill()
        raise RuntimeError("%s showed no window (exit code %s)" % (kaldun, processus.wait()))
    time.sleep(0.3)
    with open("/proc/%d/status" % processus.pid) as f:
        pic = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
    demander_fermeture(env["DISPLAY"], fenetre)
    code = processus.wait(timeout=10)
    return ecoule, pic, code


def main():
    kaldun = os.path.abspath(sys.argv[1])
    essais = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with ServeurX() as serveur:
        env = dict(os.environ, DISPLAY=serveur.affichage, XDG_RUNTIME_DIR=tempfile.mkdtemp())
        env.pop("QT_QPA_PLATFORM", None)
        une_fois(kaldun, env)  # warm the caches once
        mesures = [une_fois(kaldun, env) for _ in range(essais)]
    temps = [m[0] * 1000 for m in mesures]
    print("runs: %d (window mapped, polled with xdotool: a few ms of the figure are the polling)" % essais)
    print("start to window: median %.0f ms, min %.0f ms, max %.0f ms"
          % (statistics.median(temps), min(temps), max(temps)))
    print("peak resident memory: median %.1f MiB" % (statistics.median(m[1] for m in mesures) / 1024))
    print("exit codes: %s" % sorted({m[2] for m in mesures}))


if __name__ == "__main__":
    main()
