#!/usr/bin/python3
"""Writes the web page as a SCORM 1.2 package, the zip a school's platform (Moodle, an ENT)
takes as an activity: its manifest, the page itself, unchanged, and the licence's text. The
same page gives the same bytes: the members in a fixed order, with fixed dates
(SOURCE_DATE_EPOCH's, when it is set) and permissions.

Usage: empaqueter_scorm.py PAGE LICENCE ID VERSION OUTPUT
"""
import html
import os
import re
import sys
import time
import zipfile

# One organisation with one item, the page, which reports to the platform (a SCO), the licence
# beside it. No mastery score: the exercise has no pass mark.
MANIFESTE = """<?xml version="1.0" encoding="UTF-8"?>
<!-- {titre} {version}, by L'équipe kaldun: free software under the GNU General Public License,
     version 3 or (at your option) any later version ({licence}). Its source:
     https://kaldun.fr/ -->
<manifest identifier="{id}-{version}" version="{version}"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
          xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="{id}.organisation">
    <organization identifier="{id}.organisation">
      <title>{titre}</title>
      <item identifier="{id}.exercice" identifierref="{id}.page" isvisible="true">
        <title>{titre}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="{id}.page" type="webcontent" adlcp:scormtype="sco" href="{page}">
      <file href="{page}"/>
      <file href="{licence}"/>
    </resource>
  </resources>
</manifest>
"""


def membre(nom, date):
    info = zipfile.ZipInfo(nom, date_time=date)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, for the permissions below
    info.external_attr = 0o100644 << 16
    return info


def main():
    chemin_page, chemin_licence, identifiant, version, sortie = sys.argv[1:6]
    with open(chemin_page, "rb") as f:
        page = f.read()
    with open(chemin_licence, "rb") as f:
        licence = f.read()
    titre = html.unescape(re.search(rb"<title>(.*?)</title>", page).group(1).decode("utf-8"))
    nom_page = os.path.basename(chemin_page)
    manifeste = MANIFESTE.format(id=identifiant, version=version, page=nom_page, licence="COPYING",
                                 titre=html.escape(titre, quote=False))
    # The zip format's dates start in 1980; a date given empty is none.
    epoque = max(int(os.environ.get("SOURCE_DATE_EPOCH") or "315532800"), 315532800)
    date = time.gmtime(epoque)[:6]
    provisoire = sortie + ".tmp"
    with zipfile.ZipFile(provisoire, "w") as paquet:
        paquet.writestr(membre("imsmanifest.xml", date), manifeste.encode("utf-8"))
        paquet.writestr(membre(nom_page, date), page)
        paquet.writestr(membre("COPYING", date), licence)
    os.replace(provisoire, sortie)


if __name__ == "__main__":
    main()
