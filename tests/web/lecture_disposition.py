#!/usr/bin/python3
"""The layout the page is built from and its tests compare it with, read from the form file as
Qt Designer may save it: however its elements are laid out in lines and indents, the same.

Usage: lecture_disposition.py ASSEMBLER FORM_FILE [unittest arguments]
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ET

ASSEMBLER, FORME = sys.argv[1:3]
sys.path.insert(0, os.path.dirname(os.path.abspath(ASSEMBLER)))
import assembler_page as assembler  # noqa: E402


def lue(texte):
    return assembler.mise_en_page(ET.fromstring(texte).find("widget"))


class Lecture(unittest.TestCase):
    def setUp(self):
        with open(FORME, encoding="utf-8") as f:
            self.texte = f.read()

    def test_the_form_file_as_it_stands(self):
        disposition = lue(self.texte)
        self.assertEqual(len(disposition["controles"]), 9)
        self.assertGreater(disposition["forme"]["largeur"], 0)
        panneaux = {c["nom"]: c for c in disposition["controles"] if c["classe"] == "Panneau"}
        self.assertIn("PanelNote", panneaux)
        for nom, c in panneaux.items():
            self.assertEqual(len(c["fond"]), 3, nom)
            self.assertTrue(c["anneaux"], nom)

    def test_the_same_layout_however_the_file_is_laid_out(self):
        attendue = lue(self.texte)
        racine = ET.fromstring(self.texte)
        for element in racine.iter():
            if element.text is not None and not element.text.strip():
                element.text = None
            element.tail = None
        tout_sur_une_ligne = ET.tostring(racine, encoding="unicode")
        ET.indent(racine, space="  ")
        # As Qt Designer saves it: every element on a line of its own, indented.
        indente = ET.tostring(racine, encoding="unicode")
        self.assertIn('<property name="geometry">\n', indente)
        for nom, texte in [("on one line", tout_sur_une_ligne), ("indented", indente)]:
            with self.subTest(nom):
                self.assertEqual(lue(texte), attendue)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
