#!/usr/bin/python3
"""The SCORM package as a platform reads it: its manifest (SCORM 1.2, one organisation, one item,
one SCO whose page is in the zip), the page in it the very page `make web` makes, the licence's
text beside it, and the same bytes from two builds.

Usage: paquet_scorm.py PACKAGER PAGE LICENCE PACKAGE ID VERSION [unittest arguments]
"""
import calendar
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

EMPAQUETEUR = PAGE = LICENCE = PAQUET = IDENTIFIANT = VERSION = None
CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
TITRE = "Somme de deux entiers relatifs"


def empaqueter(sortie, **env):
    subprocess.run([sys.executable, EMPAQUETEUR, PAGE, LICENCE, IDENTIFIANT, VERSION, sortie],
                   env=dict(os.environ, **env), check=True)
    with open(sortie, "rb") as f:
        return f.read()


class PaquetScorm(unittest.TestCase):
    def setUp(self):
        self.paquet = zipfile.ZipFile(PAQUET)
        self.addCleanup(self.paquet.close)

    def test_manifest_declares_one_sco_whose_page_is_in_the_package(self):
        self.assertEqual(self.paquet.namelist(), ["imsmanifest.xml", "kaldun.html", "COPYING"])
        manifeste = ET.fromstring(self.paquet.read("imsmanifest.xml"))
        self.assertEqual(manifeste.tag, CP + "manifest")
        self.assertEqual(manifeste.get("identifier"), "%s-%s" % (IDENTIFIANT, VERSION))
        self.assertEqual(manifeste.findtext(CP + "metadata/" + CP + "schema"), "ADL SCORM")
        self.assertEqual(manifeste.findtext(CP + "metadata/" + CP + "schemaversion"), "1.2")
        organisations = manifeste.find(CP + "organizations")
        [organisation] = organisations.findall(CP + "organization")
        self.assertEqual(organisations.get("default"), organisation.get("identifier"))
        self.assertEqual(organisation.findtext(CP + "title"), TITRE)
        [item] = organisation.findall(CP + "item")
        self.assertEqual(item.findtext(CP + "title"), TITRE)
        [ressource] = manifeste.findall(CP + "resources/" + CP + "resource")
        self.assertEqual(item.get("identifierref"), ressource.get("identifier"))
        self.assertEqual(ressource.get(ADLCP + "scormtype"), "sco")
        self.assertEqual(ressource.get("href"), "kaldun.html")
        self.assertIn(ressource.get("href"), self.paquet.namelist())
        self.assertEqual([f.get("href") for f in ressource.findall(CP + "file")],
                         ["kaldun.html", "COPYING"])
        for element in manifeste.iter():
            self.assertTrue(element.get("identifier", IDENTIFIANT).startswith(IDENTIFIANT))
        # The exercise has no pass mark: no mastery score for the platform to judge by.
        self.assertFalse([e for e in manifeste.iter() if e.tag.endswith("masteryscore")])

    def test_page_is_the_web_build_s_own(self):
        with open(PAGE, "rb") as f:
            self.assertEqual(self.paquet.read("kaldun.html"), f.read())

    def test_says_its_licence_and_where_its_source_is(self):
        with open(LICENCE, "rb") as f:
            self.assertEqual(self.paquet.read("COPYING"), f.read())
        manifeste = self.paquet.read("imsmanifest.xml").decode("utf-8")
        self.assertIn("GNU General Public License", manifeste)
        self.assertRegex(manifeste, r"source:\s+https://")

    def test_same_bytes_from_two_builds(self):
        # Every member dated alike: with the build's SOURCE_DATE_EPOCH, debian/changelog's.
        [date] = {info.date_time for info in self.paquet.infolist()}
        epoque = str(calendar.timegm(date + (0, 0, 0)))
        if "SOURCE_DATE_EPOCH" in os.environ:
            # A zip dates to the even second.
            self.assertEqual(int(epoque), int(os.environ["SOURCE_DATE_EPOCH"]) // 2 * 2)
        for info in self.paquet.infolist():
            self.assertEqual(info.external_attr >> 16, 0o100644, info.filename)
        with tempfile.TemporaryDirectory() as dossier:
            # At another time of day, in another zone, under another mask.
            ancien = os.umask(0o077)
            try:
                premier = empaqueter(os.path.join(dossier, "a.zip"), TZ="America/Montreal",
                                     SOURCE_DATE_EPOCH=epoque)
            finally:
                os.umask(ancien)
            second = empaqueter(os.path.join(dossier, "b.zip"), TZ="Asia/Tokyo",
                                SOURCE_DATE_EPOCH=epoque)
        with open(PAQUET, "rb") as f:
            self.assertEqual(premier, f.read())
        self.assertEqual(premier, second)


if __name__ == "__main__":
    EMPAQUETEUR, PAGE, LICENCE, PAQUET, IDENTIFIANT, VERSION = sys.argv[1:7]
    del sys.argv[1:7]
    unittest.main()
