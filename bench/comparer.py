#!/usr/bin/env python3
"""kaldun against the yardstick of a bare Qt window with the same nine standard widgets, then
against the same yardstick drawing its widgets in the exercise's faces, and the exercise core
against the standard library: one table of medians and ratios.

Usage: comparer.py BUILD_DIRECTORY [RUNS]

Start-up and answer run under an Xvfb of their own with a session bus, as on a desktop, the
programs alternating after a warm-up. The ratios, not the times, are what to compare: the times
depend on the machine and on what else it is doing."""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "x11"))
from kaldun_x11 import TITRE, ServeurX, bus_de_session  # noqa: E402


def bootstrap(a, b, tirages=2000):
    """The 95 % interval of median(a) / median(b), by resampling both."""
    hasard = random.Random(1)
    rapports = sorted(statistics.median(hasard.choices(a, k=len(a)))
                      / statistics.median(hasard.choices(b, k=len(b))) for _ in range(tirages))
    return rapports[int(0.025 * tirages)], rapports[int(0.975 * tirages)]


def mesurer(suivre, mode, programme, env):
    """programme: the command, a list."""
    sortie = subprocess.run([suivre, mode, TITRE, *programme], env=env, capture_output=True,
                            text=True, timeout=60)
    if sortie.returncode != 0:
        raise RuntimeError("%s %s: %s" % (" ".join(programme), mode, sortie.stderr.strip()))
    temps, memoire = sortie.stdout.split()
    return float(temps), int(memoire) / 1024


def fenetres(construction, essais, env):
    suivre = os.path.join(construction, "bench", "suivre_fenetre")
    temoin = os.path.join(construction, "bench", "temoin")
    # The yardstick again with each widget in the face the exercise gives its control: how much
    # of what remains is the design's face rather than the exercise's own work.
    programmes = {"kaldun": [os.path.join(construction, "app", "kaldun")],
                  "temoin": [temoin], "faces": [temoin, "faces"]}
    resultats = {}
    for mode, n in (("demarrage", essais), ("reponse", essais)):
        for p in programmes.values():  # warm the caches
            for _ in range(3):
                mesurer(suivre, mode, p, env)
        series = {nom: [] for nom in programmes}
        for _ in range(n):
            for nom, p in programmes.items():
                series[nom].append(mesurer(suivre, mode, p, env))
        resultats[mode] = series
    return resultats


def noyau(construction):
    sortie = subprocess.run([os.path.join(construction, "bench", "bench_noyau"),
                             "--benchmark_format=json", "--benchmark_repetitions=15",
                             "--benchmark_min_time=0.1",
                             # interleaved, so that a slow spell of the shared host falls on both
                             "--benchmark_enable_random_interleaving=true",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True, timeout=600).stdout
    medianes = {}
    for b in json.loads(sortie)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medianes[b["run_name"]] = b
    return medianes


def ligne(mesure, a, b, unite, intervalle=None):
    rapport = a / b
    texte = "| %-56s | %10.2f | %10.2f | %5.2f |" % (mesure + " (" + unite + ")", a, b, rapport)
    return texte + (" %.2f to %.2f |" % intervalle if intervalle else " |")


def main():
    construction = os.path.abspath(sys.argv[1])
    essais = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    with ServeurX() as serveur:
        env = dict(os.environ, DISPLAY=serveur.affichage, XDG_RUNTIME_DIR=tempfile.mkdtemp())
        env.pop("QT_QPA_PLATFORM", None)
        bus = bus_de_session(env)
        try:
            x = fenetres(construction, essais, env)
        finally:
            os.kill(bus, 15)
    c = noyau(construction)

    print("| measure | kaldun | yardstick | ratio | 95 % interval of the ratio |")
    print("|---|---|---|---|---|")
    for temoin, suffixe in (("temoin", ""), ("faces", ", yardstick in the faces")):
        for mode, titre in (("demarrage", "start-up to window drawn"),
                            ("reponse", "Return to box drawn")):
            k = [t for t, _ in x[mode]["kaldun"]]
            t = [t for t, _ in x[mode][temoin]]
            print(ligne(titre + suffixe, statistics.median(k), statistics.median(t), "ms",
                        bootstrap(k, t)))
        km = [m for _, m in x["demarrage"]["kaldun"]]
        tm = [m for _, m in x["demarrage"][temoin]]
        print(ligne("peak memory at start" + suffixe, statistics.median(km),
                    statistics.median(tm), "MiB", bootstrap(km, tm)))
    par_texte = lambda nom: 1e9 / c[nom]["items_per_second"]
    print(ligne("LireEntier vs std::from_chars, per text", par_texte("LireEntierDecimaux"),
                par_texte("FromCharsDecimaux"), "ns"))
    print(ligne("TexteDecimal vs std::to_chars + string", c["TexteDecimalNombres"]["real_time"],
                c["ToCharsNombres"]["real_time"], "ns"))
    long_ = c["LireEntierLong/zeros/1048576"]["real_time"] / 1000
    court = c["LireEntierLong/zeros/65536"]["real_time"] / 1000
    print(ligne("1 MiB of leading zeros vs 64 KiB, x16 length", long_, court, "µs"))
    print("| %-56s | %10.2f | %10s | %5s | |" % ("1 MiB of digits, refused (µs)",
                                                c["LireEntierLong/chiffres/1048576"]["real_time"] / 1000, "", ""))
    print("| %-56s | %10.2f | %10s | %5s | |" % ("hostile texts, per text (ns)",
                                                par_texte("LireEntierHostiles"), "", ""))
    print("| %-56s | %10.2f | %10s | %5s | |" % ("whole exercise, no window (µs)",
                                                c["ExerciceComplet"]["real_time"] / 1000, "", ""))
    print("\n%d start-ups and %d answers of each program, alternating, after 3 of warm-up."
          % (len(x["demarrage"]["kaldun"]), len(x["reponse"]["kaldun"])))


if __name__ == "__main__":
    main()
