#!/usr/bin/env python3
"""The set-up run by a user who is not root: through sudo when the machine has it; without it,
one line saying what to do, and nothing changed.

Usage: installation.py [unittest arguments]
"""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# What scripts/setup calls for its base group, from the machine; dpkg-query, apt-get and sudo
# are the test's own.
PROGRAMMES = ["bash", "env", "dirname", "basename", "id", "dpkg", "grep", "cmp"]
# A dpkg-query that knows every package or none; an apt-get and a sudo that note their call, and
# the front end apt-get would ask debconf's questions through. The sudo starts its command with
# an environment of its own, as Debian's does.
DPKG_QUERY = '#!/bin/sh\n[ -e "$(dirname "$0")/tout-installe" ] && echo "%s installed"\nexit 0\n'
NOTEUR = ('#!/bin/sh\necho "$(basename "$0") $* [${DEBIAN_FRONTEND:-questions}]" >> '
          '"$(dirname "$0")/appels"\n')
SUDO = NOTEUR + 'exec env -i PATH="$PATH" "$@"\n'


def utilisateur_ordinaire():
    """Run as nobody when the test runs as root; as the user running it otherwise."""
    if os.getuid():
        return []
    return [shutil.which("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"]


class SansRoot(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="kaldun-installation-")
        self.addCleanup(shutil.rmtree, self.dossier)
        os.chmod(self.dossier, 0o755)
        self.bin = os.path.join(self.dossier, "bin")
        os.makedirs(self.bin)
        os.chmod(self.bin, 0o777)
        for programme in PROGRAMMES:
            os.symlink(shutil.which(programme), os.path.join(self.bin, programme))
        architecture = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                      capture_output=True, text=True).stdout.strip()
        self.ecrire("dpkg-query", DPKG_QUERY % architecture)
        self.ecrire("apt-get", NOTEUR)

    def ecrire(self, nom, texte):
        chemin = os.path.join(self.bin, nom)
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(texte)
        os.chmod(chemin, stat.S_IRWXU | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH | stat.S_IXOTH)

    def installer(self):
        fin = subprocess.run(utilisateur_ordinaire() + [os.path.join(RACINE, "scripts", "setup")],
                             capture_output=True, text=True, env={"PATH": self.bin}, timeout=60)
        appels = os.path.join(self.bin, "appels")
        if os.path.exists(appels):
            with open(appels, encoding="utf-8") as f:
                return fin, f.read().splitlines()
        return fin, []

    def test_without_sudo_one_line_says_what_to_do_and_nothing_is_changed(self):
        fin, appels = self.installer()
        self.assertEqual(fin.returncode, 1)
        self.assertEqual(appels, [])
        self.assertEqual(fin.stdout, "")
        lignes = fin.stderr.splitlines()
        self.assertEqual(len(lignes), 1, fin.stderr)
        self.assertNotIn("not found", lignes[0])
        moi = subprocess.run(utilisateur_ordinaire() + ["id", "-un"], check=True,
                             capture_output=True, text=True).stdout.strip()
        for attendu in ["needs root", "no sudo", "run make as root",
                        "apt-get install sudo && adduser %s sudo" % moi]:
            self.assertIn(attendu, lignes[0])

    def test_with_sudo_the_packages_are_installed_through_it_asking_nothing(self):
        self.ecrire("sudo", SUDO)
        fin, appels = self.installer()
        self.assertEqual(fin.returncode, 0, fin.stderr)
        self.assertEqual(len(appels), 4, appels)
        self.assertEqual(appels[:2], ["sudo apt-get update -qq [questions]",
                                      "apt-get update -qq [questions]"])
        self.assertRegex(appels[2], r"^sudo env DEBIAN_FRONTEND=noninteractive apt-get install ")
        self.assertRegex(appels[3], r"^apt-get install -y -qq --no-install-recommends "
                         r".*\bqt6-base-dev\b.* \[noninteractive\]$")

    def test_without_sudo_nothing_is_asked_when_nothing_is_missing(self):
        self.ecrire("tout-installe", "")
        fin, appels = self.installer()
        self.assertEqual((fin.returncode, fin.stdout, fin.stderr, appels), (0, "", "", []))


if __name__ == "__main__":
    unittest.main(verbosity=2)
