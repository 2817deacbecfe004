#!/usr/bin/python3
"""Writes the web page, one file: the nine controls as HTML elements in CSS pixels at their
designed places, sizes, colours, bevels and font heights from the form's layout, the page's own
style and script, the design's face as a WOFF2 subset, and the core: emcc's script and its
WebAssembly, which the page hands it.

Usage: assembler_page.py page|temoin --disposition kaldun.ui --modele kaldun.html.in
           --style page.css --script A.js [--script B.js ...] --icone ICON.svg --face FACE.ttf
           --licence-face COPYRIGHT --version VERSION --esbuild ESBUILD --sortie kaldun.html
           [--noyau-script noyau.js --noyau-wasm noyau.wasm] [--mise-en-page disposition.json]

The page's scripts go in the order given. `page` needs the core (`--noyau-script`,
`--noyau-wasm`); `temoin` writes the benchmark's yardstick: the same page with its operands
written in and no script at all. `--mise-en-page` also writes the layout as read here (the
window's size, each control's place, size, fill and bevels), for the tests to compare the page
with, so that they read the form file no other way.
What a browser reads is built smaller than what is written: the style and the scripts go in
minified by esbuild, without their comments and spaces, their local names shortened; what the
page leaves global keeps its name.
Needs Debian's python3-fonttools and python3-brotli, and its esbuild.
"""
import argparse
import base64
import html
import io
import json
import subprocess
import xml.etree.ElementTree as ET

from fontTools import subset

# What the page can show in its face: Latin-1. Anything else a pupil types falls back to the
# browser's own sans-serif.
UNICODES = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
FAMILLE = "kaldun"
# The yardstick's operands, as the window shows a question.
QUESTION_TEMOIN = {"PanelEntier1": "42", "PanelEntier2": "(-15)"}


def proprietes(widget):
    return {p.get("name"): p for p in widget.findall("property")}


def rectangle(p):
    r = p["geometry"].find("rect")
    return tuple(int(r.find(k).text) for k in ("x", "y", "width", "height"))


def composantes(element):
    c = element if element.tag == "color" else element.find(".//color")
    return [int(c.find(k).text) for k in ("red", "green", "blue")]


def couleur(element):
    return "rgb(%d %d %d)" % tuple(composantes(element))


def role_palette(p, groupe, role):
    if "palette" not in p:
        return None
    noeud = p["palette"].find("palette/%s/colorrole[@role='%s']" % (groupe, role))
    return couleur(noeud) if noeud is not None else None


def texte(p, nom):
    return (p[nom].find("string").text or "") if nom in p else ""


def enumeration(p, nom, defaut):
    return p[nom].find("enum").text.split("::")[-1] if nom in p else defaut


def anneaux(p):
    """A panel's bevels from the outside in, those drawn."""
    return [b for b in (enumeration(p, "BevelOuter", "bvRaised"),
                        enumeration(p, "BevelInner", "bvNone")) if b != "bvNone"]


def biseaux(p):
    """The panel's rings from the outside in, as inset shadows a bevel's width apart: the bottom
    and right colour over the top and left one, so that the corner pixels bottom-left and
    top-right belong to it."""
    ombres = []
    for profondeur, biseau in enumerate(anneaux(p)):
        haut, bas = ("var(--clair)", "var(--sombre)") if biseau == "bvRaised" else \
            ("var(--sombre)", "var(--clair)")
        n = profondeur + 1
        ombres += ["inset calc(-%d * var(--biseau)) calc(-%d * var(--biseau)) %s" % (n, n, bas),
                   "inset calc(%d * var(--biseau)) calc(%d * var(--biseau)) %s" % (n, n, haut)]
    # The first shadow is drawn on top: each deeper ring lies under the one outside it.
    return ", ".join(ombres)


def legende_bouton(legende):
    """'&Vérification': the letter after the ampersand is the accelerator, underlined."""
    i = legende.find("&")
    if i < 0 or i + 1 >= len(legende):
        return html.escape(legende), ""
    lettre = legende[i + 1]
    return (html.escape(legende[:i]) + '<span class="accelerateur">%s</span>' % html.escape(lettre)
            + html.escape(legende[i + 2:])), lettre.lower()


def controles(forme, temoin):
    """Markup and style of the controls, in the order a reader reads the window: top to bottom,
    left to right. The answer box comes before the button, as their tab order has it."""
    widgets = forme.findall("widget")
    balisage, style = [], []
    for w in sorted(widgets, key=lambda w: rectangle(proprietes(w))[1::-1]):
        p = proprietes(w)
        nom, classe = w.get("name"), w.get("class")
        x, y, largeur, hauteur = rectangle(p)
        regles = ["left: %dpx" % x, "top: %dpx" % y, "width: %dpx" % largeur,
                  "height: %dpx" % hauteur,
                  "font-size: %spx" % p["hauteurPolice"].find("number").text]
        if "policeGrasse" in p and p["policeGrasse"].find("bool").text == "true":
            regles.append("font-weight: bold")
        nom_accessible = texte(p, "accessibleName")
        if classe == "Panneau":
            regles += ["background: %s" % couleur(p["Color"]), "color: %s" % couleur(p["FontColor"]),
                       "box-shadow: %s" % biseaux(p)]
            legende = QUESTION_TEMOIN.get(nom, "") if temoin else texte(p, "Caption")
            balisage.append('<div id="%s" class="panneau">%s</div>' % (nom, html.escape(legende)))
        elif classe == "SaisieEleve":
            regles += ["background: %s" % role_palette(p, "active", "Base"),
                       "color: %s" % role_palette(p, "active", "Text")]
            # The keyboard a tablet brings up must have the minus sign: a plain text box. The
            # focus is there when the window first shows, as the first control in tab order.
            balisage.append(
                '<input id="%s" type="text" aria-label="%s" aria-describedby="question" '
                'autocomplete="off" autocapitalize="off" autocorrect="off" spellcheck="false" '
                'enterkeyhint="done" autofocus>' % (nom, html.escape(nom_accessible, quote=True)))
        elif classe == "Memo":
            regles.append("color: %s" % role_palette(p, "disabled", "Text"))
            balisage.append('<div id="%s" class="consigne" role="note" aria-label="%s">%s</div>'
                            % (nom, html.escape(nom_accessible, quote=True),
                               html.escape(texte(p, "plainText"))))
        elif classe == "QPushButton":
            regles.append("color: %s" % role_palette(p, "active", "ButtonText"))
            legende, touche = legende_bouton(texte(p, "text"))
            balisage.append('<button id="%s" type="button"%s>%s</button>'
                            % (nom, ' accesskey="%s"' % touche if touche else "", legende))
        else:
            raise SystemExit("assembler_page: no web element for a %s (%s)" % (classe, nom))
        # A page element may take a control's place: class remplace-NAME.
        style.append("#%s, .remplace-%s { %s; }" % (nom, nom, "; ".join(regles)))
    return "\n".join(balisage), "\n".join(style)


def face(chemin):
    """The face, cut down to what the page can show, as a WOFF2 data: URL."""
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # FontForge's own timestamps, which no browser reads.
    options.drop_tables += ["FFTM"]
    police = subset.load_font(chemin, options)
    decoupe = subset.Subsetter(options)
    decoupe.populate(unicodes=UNICODES)
    decoupe.subset(police)
    tampon = io.BytesIO()
    subset.save_font(police, tampon, options)
    return "data:font/woff2;base64," + base64.b64encode(tampon.getvalue()).decode("ascii")


def minifier(esbuild, texte, chargeur):
    """The same code, smaller: no comment, no space a browser does not need, local names short.
    Texts stay in UTF-8 as written."""
    return subprocess.run([esbuild, "--minify", "--loader=" + chargeur, "--charset=utf8",
                           "--log-level=warning"], input=texte, capture_output=True, text=True,
                          check=True).stdout.strip()


def donnees(type_mime, chemin):
    with open(chemin, "rb") as f:
        return "data:%s;base64,%s" % (type_mime, base64.b64encode(f.read()).decode("ascii"))


def licence_face(chemin):
    """The font's copyright and licence, which must travel with it: the stanza of Debian's
    copyright file that covers the font files."""
    with open(chemin, encoding="utf-8") as f:
        strophes = f.read().split("\n\n")
    strophe = next(s for s in strophes if s.startswith("Files: *"))
    return strophe.replace("--", "- -")


def mise_en_page(forme):
    """The layout as this script reads it: the window's size and each control, in the form
    file's order."""
    _, _, largeur, hauteur = rectangle(proprietes(forme))
    liste = []
    for w in forme.findall("widget"):
        p = proprietes(w)
        x, y, l, h = rectangle(p)
        liste.append({"classe": w.get("class"), "nom": w.get("name"), "x": x, "y": y,
                      "largeur": l, "hauteur": h,
                      "fond": composantes(p["Color"]) if "Color" in p else None,
                      "anneaux": anneaux(p) if w.get("class") == "Panneau" else []})
    return {"forme": {"largeur": largeur, "hauteur": hauteur}, "controles": liste}


def arguments():
    a = argparse.ArgumentParser(description="Writes the web page, one file.")
    a.add_argument("mode", choices=("page", "temoin"))
    for nom in ("disposition", "modele", "style", "icone", "face", "licence-face", "version",
                "esbuild", "sortie"):
        a.add_argument("--" + nom, required=True)
    a.add_argument("--script", action="append", required=True,
                   help="a script of the page, in the order they go in")
    a.add_argument("--noyau-script")
    a.add_argument("--noyau-wasm")
    a.add_argument("--mise-en-page")
    options = a.parse_args()
    if options.mode == "page" and not (options.noyau_script and options.noyau_wasm):
        a.error("a page needs its core: --noyau-script and --noyau-wasm")
    return options


def main():
    o = arguments()
    temoin = o.mode == "temoin"
    donnees_noyau = noyau = ""
    if not temoin:
        with open(o.noyau_wasm, "rb") as f:
            # Data the browser does not run: the page decodes it for the core.
            donnees_noyau = '<script id="noyau" type="application/wasm;base64">%s</script>' % (
                base64.b64encode(f.read()).decode("ascii"))
        with open(o.noyau_script, encoding="utf-8") as f:
            # emcc's script works on the page's Module and leaves its own names global: in a
            # function of its own, given that Module, they are local, and minified too.
            noyau = "<script>%s</script>" % minifier(
                o.esbuild, "((Module) => {\n%s\n})(Module);\n" % f.read(), "js")
    forme = ET.parse(o.disposition).getroot().find("widget")
    p = proprietes(forme)
    _, _, largeur, hauteur = rectangle(p)
    balisage, style_controles = controles(forme, temoin)
    with open(o.style, encoding="utf-8") as f:
        style = f.read()
    code = ""
    for chemin in o.script:
        with open(chemin, encoding="utf-8") as f:
            code += f.read()
    with open(o.modele, encoding="utf-8") as f:
        page = f.read()
    remplacements = {
        "@TITRE@": html.escape(texte(p, "windowTitle")),
        "@VERSION@": o.version,
        "@ICONE@": donnees("image/svg+xml", o.icone),
        "@LICENCE_FACE@": licence_face(o.licence_face),
        "@STYLE@": minifier(o.esbuild, style.replace("@FACE@", face(o.face))
                            .replace("@FAMILLE@", FAMILLE).replace("@LARGEUR@", str(largeur))
                            .replace("@HAUTEUR@", str(hauteur))
                            .replace("@STYLE_CONTROLES@", style_controles), "css"),
        "@CONTROLES@": balisage,
        "@SCRIPT_PAGE@": "" if temoin else "<script>%s</script>" % minifier(o.esbuild, code, "js"),
        "@NOYAU_DONNEES@": donnees_noyau,
        "@NOYAU@": noyau,
    }
    for cle, valeur in remplacements.items():
        if cle not in page:
            raise SystemExit("assembler_page: %s missing from %s" % (cle, o.modele))
        page = page.replace(cle, valeur)
    with open(o.sortie, "w", encoding="utf-8") as f:
        f.write(page)
    if o.mise_en_page:
        with open(o.mise_en_page, "w", encoding="utf-8") as f:
            json.dump(mise_en_page(forme), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
