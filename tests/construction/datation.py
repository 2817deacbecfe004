#!/usr/bin/env python3
"""The date what is built carries: make reads it from debian/changelog as dpkg-parsechangelog
does, before the set-up has installed dpkg-dev, and the build keeps it in a file that is always
there.

Usage: datation.py CMAKE [unittest arguments]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATE_CHANGELOG = os.path.join(RACINE, "scripts", "date-changelog")
CMAKE = None
ENTREE = "kaldun (1.0.0-%d) unstable; urgency=medium\n\n  * Essai.\n\n -- L'équipe kaldun <equipe@kaldun.fr>%s\n\n"


class DateDuChangelog(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="kaldun-datation-")
        self.addCleanup(shutil.rmtree, self.dossier)

    def changelog(self, texte):
        chemin = os.path.join(self.dossier, "changelog")
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(texte)
        return chemin

    def test_the_same_date_as_dpkg_parsechangelog(self):
        with open(os.path.join(RACINE, "debian", "changelog"), encoding="utf-8") as f:
            projet = f.read()
        for nom, texte in [
                ("the project's", projet),
                ("another zone", ENTREE % (1, "  Fri, 18 Dec 2026 09:30:15 +0100")),
                ("the latest of two", ENTREE % (2, "  Sat, 19 Dec 2026 23:59:59 -0500") +
                 ENTREE % (1, "  Thu, 17 Dec 2026 12:00:00 +0000")),
                ("one space before the date", ENTREE % (1, " Mon, 01 Feb 2027 08:05:00 +0000")),
                ("spaces after it", ENTREE % (1, "  Mon, 01 Feb 2027 08:05:00 +0000  "))]:
            chemin = self.changelog(texte)
            attendu = subprocess.run(["dpkg-parsechangelog", "-l", chemin, "-S", "Timestamp"],
                                     check=True, capture_output=True, text=True).stdout.strip()
            lu = subprocess.run([DATE_CHANGELOG, chemin], check=True, capture_output=True,
                                text=True).stdout.strip()
            self.assertRegex(attendu, r"^\d+$", nom)
            self.assertEqual(lu, attendu, nom)

    def test_an_entry_without_a_date_is_refused(self):
        for nom, texte in [("no trailer", "kaldun (1) unstable; urgency=low\n\n  * Essai.\n"),
                           ("no date", ENTREE % (1, "")),
                           ("not a date", ENTREE % (1, "  le 17 décembre"))]:
            fin = subprocess.run([DATE_CHANGELOG, self.changelog(texte)], capture_output=True,
                                 text=True)
            self.assertNotEqual(fin.returncode, 0, nom)
            self.assertEqual(fin.stdout, "", nom)
            self.assertNotEqual(fin.stderr, "", nom)


class DateDeMake(unittest.TestCase):
    """What make hands every recipe, on a machine that has only what a plain Debian has before
    the set-up: no dpkg-parsechangelog."""

    @classmethod
    def setUpClass(cls):
        cls.dossier = tempfile.mkdtemp(prefix="kaldun-datation-make-")
        cls.addClassCleanup(shutil.rmtree, cls.dossier)
        cls.bin = os.path.join(cls.dossier, "bin")
        os.makedirs(cls.bin)
        for programme in ["sh", "make", "sed", "head", "date"]:
            os.symlink(shutil.which(programme), os.path.join(cls.bin, programme))
        cls.changelog = subprocess.run(["dpkg-parsechangelog", "-l",
                                        os.path.join(RACINE, "debian", "changelog"), "-S",
                                        "Timestamp"], check=True, capture_output=True,
                                       text=True).stdout.strip()

    def date_de_make(self, arguments=(), env=None):
        """The date a recipe sees, and the one a make it starts sees, as cmake's build does."""
        sous_make = 'y: ; @echo "[$$SOURCE_DATE_EPOCH]"'.replace("$", "$$")
        recette = ('date-montree: ; @echo "[$$SOURCE_DATE_EPOCH]"; '
                   "make -s -f /dev/null --eval '%s' y" % sous_make)
        fin = subprocess.run(["make", "-s", "--no-print-directory", *arguments, "--eval",
                              recette, "date-montree"],
                             cwd=RACINE, capture_output=True, text=True,
                             env=dict(env or {}, PATH=self.bin, HOME=self.dossier))
        self.assertEqual(fin.returncode, 0, fin.stderr)
        return fin.stdout.split()

    def test_without_dpkg_dev_the_date_is_the_changelogs(self):
        self.assertIsNone(shutil.which("dpkg-parsechangelog", path=self.bin))
        changelog = "[%s]" % self.changelog
        for nom, arguments, env, attendu in [
                ("none given", [], {}, changelog),
                ("given empty to make", ["SOURCE_DATE_EPOCH="], {}, changelog),
                ("given empty in the environment", [], {"SOURCE_DATE_EPOCH": ""}, changelog),
                ("given to make", ["SOURCE_DATE_EPOCH=1700000000"], {}, "[1700000000]"),
                ("given in the environment", [], {"SOURCE_DATE_EPOCH": "1600000000"},
                 "[1600000000]")]:
            self.assertEqual(self.date_de_make(arguments, env), [attendu, attendu], nom)


class FichierDeLaDate(unittest.TestCase):
    """build/epoque.txt: what carries the date depends on it, so it must exist whatever the
    date, and change only when the date does."""

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="kaldun-epoque-")
        self.addCleanup(shutil.rmtree, self.dossier)
        self.fichier = os.path.join(self.dossier, "epoque.txt")

    def ecrire(self, date):
        env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        if date is not None:
            env["SOURCE_DATE_EPOCH"] = date
        subprocess.run([CMAKE, "-DSORTIE=" + self.fichier, "-P",
                        os.path.join(RACINE, "cmake", "epoque.cmake")], check=True, env=env)
        with open(self.fichier, encoding="utf-8") as f:
            return f.read(), os.stat(self.fichier).st_mtime_ns

    def test_written_whatever_the_date_and_again_only_when_it_changes(self):
        for premiere in [None, "", "1797508800"]:
            if os.path.exists(self.fichier):
                os.remove(self.fichier)
            texte, _ = self.ecrire(premiere)
            self.assertEqual(texte, premiere or "", premiere)
        os.utime(self.fichier, ns=(0, 0))
        self.assertEqual(self.ecrire("1797508800"), ("1797508800", 0))
        texte, date = self.ecrire("1797582615")
        self.assertEqual(texte, "1797582615")
        self.assertNotEqual(date, 0)


if __name__ == "__main__":
    CMAKE = sys.argv.pop(1)
    unittest.main(verbosity=2)
