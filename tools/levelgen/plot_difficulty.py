#!/usr/bin/python3
"""Draws the level generator's difficulty table (docs/difficulty.tsv) as docs/difficulty.png.

Usage: tools/levelgen/plot_difficulty.py [TABLE [PNG]]   (Debian's python3 with python3-matplotlib)
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BAND_LEVELS = 20  # the generator's band: difficulty never falls within one


def main():
    table = sys.argv[1] if len(sys.argv) > 1 else "docs/difficulty.tsv"
    png = sys.argv[2] if len(sys.argv) > 2 else "docs/difficulty.png"
    with open(table, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    if not rows:
        sys.exit(f"plot_difficulty: {table} holds no levels")
    level = [int(r["level"]) for r in rows]
    difficulty = [int(r["difficulty"]) for r in rows]
    swaps = [float(r["swaps_mean"]) for r in rows]
    letters = [int(r["letters"]) for r in rows]
    words = [int(r["words"]) for r in rows]
    others = [int(r["other_sets"]) > 0 for r in rows]

    bands = range(0, len(rows), BAND_LEVELS)
    band_x = [level[b] + BAND_LEVELS / 2 for b in bands]
    band_mean = [sum(difficulty[b:b + BAND_LEVELS]) / len(difficulty[b:b + BAND_LEVELS]) for b in bands]

    fig, (top, middle, bottom) = plt.subplots(3, 1, figsize=(11, 8.5), sharex=True)
    top.plot(level, difficulty, lw=0.6, color="#9ab", label="difficulty of each level")
    top.plot(band_x, band_mean, lw=2, color="#c44", label=f"mean of each band of {BAND_LEVELS}")
    top.set_ylabel("difficulty\n4 a word + letters + 3 if mixed")
    top.legend(loc="lower right")
    middle.plot(level, swaps, lw=0.6, color="#484", label="solver's swaps, mean of the seeded deals")
    middle.plot(level, letters, lw=0.6, color="#aa7", label="letters")
    middle.set_ylabel("count")
    middle.legend(loc="lower right")
    bottom.step(level, words, lw=0.8, color="#558", where="mid", label="words")
    bottom.scatter([l for l, o in zip(level, others) if o], [0.5] * sum(others), s=2, color="#c84",
                   label="letters also spell another set of common words")
    bottom.set_ylabel("words")
    bottom.set_xlabel("level")
    bottom.set_ylim(0, max(words) + 1)
    bottom.legend(loc="lower right")
    fig.suptitle(f"Letterloft word levels: difficulty through the pack ({len(rows)} levels)")
    fig.tight_layout()
    fig.savefig(png, dpi=90)
    print(f"plot_difficulty: wrote {png}")


if __name__ == "__main__":
    main()
