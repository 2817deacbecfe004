#!/usr/bin/env python3
"""What the Windows tests may not touch: the menus, entries and icons of the desktop of whoever
runs them. Noted before the tests, compared after them.

Usage: bureau_intact.py noter|comparer FILE
"""
import json
import os
import sys

DOSSIERS = [os.path.expanduser(d) for d in
            ("~/.local/share/applications", "~/.local/share/icons", "~/.config/menus")]


def etat():
    """Every file and folder under the desktop's folders, with its size and time of change."""
    vus = {}
    for racine in DOSSIERS:
        for dossier, sous, fichiers in os.walk(racine):
            for nom in [dossier] + [os.path.join(dossier, f) for f in fichiers]:
                try:
                    infos = os.lstat(nom)
                except OSError:
                    continue
                vus[nom] = [infos.st_size, infos.st_mtime_ns]
    return vus


def main():
    action, fichier = sys.argv[1:]
    if action == "noter":
        with open(fichier, "w", encoding="utf-8") as f:
            json.dump(etat(), f)
        return 0
    with open(fichier, encoding="utf-8") as f:
        avant = json.load(f)
    apres = etat()
    changes = sorted(n for n in set(avant) | set(apres) if avant.get(n) != apres.get(n))
    if changes:
        print("The Windows tests wrote into the desktop of whoever ran them:")
        print("\n".join("  " + n for n in changes))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
