#!/usr/bin/python3
"""The play every face replays (partie.json), read: each step with what is typed and what the
boxes say worked out for the question on show. The question moves on after each counted answer.

Usage: partie.py --en-tete OUTPUT    writes the play as a C++ header, for the core's tests
       partie.py --json                prints the play at its own time of day, every text worked
                                       out, for the page's tests
"""
import json
import os
import sys

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "partie.json"),
          encoding="utf-8") as f:
    PARTIE = json.load(f)

HEURE = PARTIE["heure"]
# Its hours, minutes, seconds and milliseconds, and the same time in milliseconds since
# midnight, which seeds the draws.
_h, _m, _s = HEURE.split(":")
HEURE_DU_JOUR = (int(_h), int(_m), int(float(_s)), round(float(_s) * 1000) % 1000)
MILLISECONDES = ((HEURE_DU_JOUR[0] * 60 + HEURE_DU_JOUR[1]) * 60 + HEURE_DU_JOUR[2]) * 1000 + \
    HEURE_DU_JOUR[3]


def comptee(boites):
    """Whether a step whose boxes are these counts an answer: its first box is a verdict."""
    return bool(boites) and boites[0][0] == "Information"


# How many questions the play asks: its counted answers.
QUESTIONS = sum(comptee(e["boites"]) for e in PARTIE["etapes"])


def questions(millisecondes, nombre):
    """The questions a run seeded at this millisecond of the day asks, worked out here from the
    generator's definition rather than taken from the program."""
    etat = millisecondes

    def tirer(borne):
        nonlocal etat
        etat = (etat * 134775813 + 1) % 2**32
        return (etat * borne) >> 32
    liste = []
    for _ in range(nombre):
        a = tirer(50)
        a = -a if tirer(2) else a
        b = tirer(50)
        b = -b if tirer(2) else b
        liste.append((a, b))
    return liste


def realiser(modele, somme):
    """A step's text for a question whose sum is `somme`."""
    zeros = ("-00%d" % -somme) if somme < 0 else ("+00%d" % somme)
    hexa = ("$%x" % somme) if somme >= 0 else str(somme)
    return (modele.replace("{somme}", str(somme)).replace("{faux}", str(somme + 1))
            .replace("{zeros}", zeros).replace("{hexa}", hexa))


def deroulement(question):
    """Each step for a run whose n-th question is question(n) (an operand pair): a dict with the
    question, the text typed, the key, the boxes as (caption, text), the score after, and
    whether the answer is counted. question(n) is asked when the step comes: a face that reads
    the question off its window may read it then."""
    n = 0
    for etape in PARTIE["etapes"]:
        a, b = question(n)
        boites = [(titre, realiser(PARTIE["textes"][nom], a + b)) for titre, nom in etape["boites"]]
        yield {"question": (a, b), "tape": realiser(etape["tape"], a + b), "touche": etape["touche"],
               "boites": boites, "note": etape["note"], "comptee": comptee(boites)}
        n += comptee(boites)


def etapes():
    """The play at its own time of day: each step for the questions the generator draws then."""
    return list(deroulement(questions(MILLISECONDES, QUESTIONS).__getitem__))


def resolue():
    """The play at its own time of day as JSON: its time, its texts as partie.json writes them,
    its questions and its steps."""
    return json.dumps({"heure": HEURE, "millisecondes": MILLISECONDES, "textes": PARTIE["textes"],
                       "questions": questions(MILLISECONDES, QUESTIONS), "etapes": etapes()},
                      ensure_ascii=False)


def _cpp(texte):
    return '"%s"' % "".join("\\%03o" % o if o < 0x20 or o > 0x7e or chr(o) in '"\\?' else chr(o)
                            for o in texte.encode("utf-8"))


def en_tete():
    """The play at its own time of day as C++ constants, every text worked out, for the core's
    tests."""
    lignes = ["// Written by tests/partie.py from tests/partie.json: edit that file.", "#pragma once",
              "", "#include <string_view>", "", "namespace partie {", "",
              "struct Boite {", "    std::string_view titre, texte;", "};",
              "struct Etape {", "    std::string_view tape, touche;", "    Boite boites[2];",
              "    int nombreBoites;", "    std::string_view note;", "};", "",
              "// The time of day the play starts at: hours, minutes, seconds, milliseconds.",
              "inline constexpr int Heure[4] = {%d, %d, %d, %d};" % HEURE_DU_JOUR, "",
              "inline constexpr Etape Etapes[] = {"]
    for e in etapes():
        boites = ", ".join("{%s, %s}" % (_cpp(t), _cpp(x)) for t, x in e["boites"]) or "{}"
        lignes.append("    {%s, %s, {%s}, %d, %s}," % (_cpp(e["tape"]), _cpp(e["touche"]), boites,
                                                      len(e["boites"]), _cpp(e["note"])))
    lignes += ["};", "", "} // namespace partie", ""]
    return "\n".join(lignes)


if __name__ == "__main__":
    if sys.argv[1:] == ["--json"]:
        print(resolue())
    elif sys.argv[1:2] == ["--en-tete"] and len(sys.argv) == 3:
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            f.write(en_tete())
    else:
        sys.exit(__doc__)
