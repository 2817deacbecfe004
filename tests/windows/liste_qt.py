#!/usr/bin/env python3
"""scripts/qt-windows checks Qt for Windows against the list of its files' SHA-256 wherever it
finds it: a file changed, added or gone is named and stops the build; a list made for another
recipe stops it before Qt is built.

Each case runs the script from a copy of the clone's scripts and toolchain, on a copy of the
cache made of hard links to the real one, with one thing changed.

usage: liste_qt.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv.pop(1)).resolve()


def lancer(racine, cache):
    return subprocess.run([str(racine / 'scripts/qt-windows')], capture_output=True, text=True,
                          env={**os.environ, 'KALDUN_CACHE': str(cache)})


class ListeQt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        sortie = lancer(SOURCE, os.environ.get('KALDUN_CACHE',
                                               Path.home() / '.cache/kaldun'))
        if sortie.returncode != 0:
            raise AssertionError(f'Qt for Windows is not as listed:\n{sortie.stderr}')
        cls.prefixe = Path(sortie.stdout.strip())

    def setUp(self):
        # Beside the cache: hard links need the same file system.
        dossier = Path(tempfile.mkdtemp(prefix='liste-qt-', dir=self.prefixe.parent))
        self.addCleanup(shutil.rmtree, dossier)
        self.racine = dossier / 'source'
        for chemin in ('scripts/qt-windows', 'scripts/qt-windows.sha256', 'cmake/mingw-w64.cmake'):
            (self.racine / chemin).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(SOURCE / chemin, self.racine / chemin)
        self.cache = dossier / 'cache'
        self.qt = self.cache / self.prefixe.name
        # Hard links: 150 MB in no time, and the real cache left alone as long as no linked
        # file is written to in place.
        self.cache.mkdir()
        subprocess.run(['cp', '-al', str(self.prefixe), str(self.qt)], check=True)

    def remplacer(self, nom, contenu):
        fichier = self.qt / nom
        fichier.unlink()
        fichier.write_bytes(contenu)

    def test_the_installation_as_listed_is_taken(self):
        sortie = lancer(self.racine, self.cache)
        self.assertEqual(sortie.returncode, 0, sortie.stderr)
        self.assertEqual(sortie.stdout.strip(), str(self.qt))

    def test_a_file_that_differs_is_named(self):
        prl = (self.qt / 'lib/Qt6Core.prl').read_bytes()
        cas = [
            ('other bytes', lambda: self.remplacer('lib/Qt6Core.prl', prl + b'\n'),
             'lib/Qt6Core.prl (other bytes)'),
            ('added', lambda: (self.qt / 'lib/de-trop.a').write_bytes(b'!<arch>\n'),
             'lib/de-trop.a (not in the list)'),
            ('gone', lambda: (self.qt / 'lib/Qt6Core.prl').unlink(),
             'lib/Qt6Core.prl (missing)'),
        ]
        for nom, changer, attendu in cas:
            with self.subTest(nom):
                self.setUp()
                changer()
                sortie = lancer(self.racine, self.cache)
                self.assertEqual(sortie.returncode, 1)
                self.assertEqual(sortie.stdout, '')
                self.assertIn(f'  {attendu}\n', sortie.stderr)
                self.assertIn('is not the Qt that', sortie.stderr)

    def test_a_list_of_another_recipe_stops_before_any_build(self):
        liste = self.racine / 'scripts/qt-windows.sha256'
        lignes = liste.read_text().splitlines(keepends=True)
        liste.write_text(''.join(('0' * 64 + '  recette.txt\n') if l.endswith('  recette.txt\n')
                                 else l for l in lignes))
        shutil.rmtree(self.qt)
        sortie = lancer(self.racine, self.cache)
        self.assertEqual(sortie.returncode, 1)
        self.assertIn('is not the list of this recipe', sortie.stderr)
        self.assertEqual(list(self.cache.iterdir()), [], 'nothing built')


if __name__ == '__main__':
    unittest.main()
