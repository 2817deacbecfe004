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


def main():
    with compositeur() as env:
        return subprocess.run(sys.argv[1:], env=env, timeout=300).returncode


if __name__ == "__main__":
    sys.exit(main())
