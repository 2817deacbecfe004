#!/usr/bin/env python3
"""Runs a command as a client of its own headless Weston compositor, on Qt's wayland platform.

Usage: sous_weston.py COMMAND [ARGUMENTS...]

The headless compositor has no seat: no keyboard focus, so no window is ever activated, and Qt's
Wayland input method must be left out (with no seat it spins on every key)."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time


@contextlib.contextmanager
def compositeur():
    """A headless Weston of its own; yields the environment its clients run in."""
    dossier = tempfile.mkdtemp()
    os.chmod(dossier, 0o700)
    prise = "wl-kaldun-%d" % os.getpid()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=dossier)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman",
                               "--socket=" + prise, "--idle-time=0"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        fin = time.monotonic() + 20
        while not os.path.exists(os.path.join(dossier, prise)):
            if weston.poll() is not None or time.monotonic() > fin:
                sys.exit("weston did not start")
            time.sleep(0.05)
        env.update(WAYLAND_DISPLAY=prise, QT_QPA_PLATFORM="wayland", QT_IM_MODULE="none")
        yield env
    finally:
        weston.terminate()
        weston.wait(timeout=10)
        shutil.rmtree(dossier, ignore_errors=True)


# Far beyond what a run takes (seconds): the tests name a step that does not come well before.
LIMITE = 120


def piles(pid):
    """Where every thread of the process stands, as gdb sees it, when gdb is there."""
    if not shutil.which("gdb"):
        return "(no gdb to show where it stands)"
    return subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                          capture_output=True, text=True, timeout=60).stdout


def main():
    with compositeur() as env:
        commande = subprocess.Popen(sys.argv[1:], env=env)
        try:
            return commande.wait(timeout=LIMITE)
        except subprocess.TimeoutExpired:
            print("sous_weston: %s still running after %d s; where it stands:\n%s"
                  % (os.path.basename(sys.argv[1]), LIMITE, piles(commande.pid)), file=sys.stderr)
            commande.kill()
            commande.wait()
            return 1


if __name__ == "__main__":
    sys.exit(main())
