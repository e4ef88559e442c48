#!/usr/bin/python3
"""Draws the level generator's difficulty table (docs/difficulty.tsv) as docs/difficulty.png, or
the tables of every language's pack in one picture (docs/difficulty-languages.png).

Usage: tools/levelgen/plot_difficulty.py [TABLE [PNG]]   (Debian's python3 with python3-matplotlib)
       tools/levelgen/plot_difficulty.py --languages PNG CODE=TABLE...
"""
import csv
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

BAND_LEVELS = 20  # the generator's band: difficulty never falls within one


def read_rows(table):
    with open(table, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    if not rows:
        sys.exit(f"plot_difficulty: {table} holds no levels")
    return rows


def band_means(values):
    return [sum(values[b:b + BAND_LEVELS]) / len(values[b:b + BAND_LEVELS]) for b in range(0, len(values), BAND_LEVELS)]


def plot_languages(png, tables):
    """Every language's difficulty and band means on one axis, and below them the share of each band
    whose letters spell no other set of that language's common words."""
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11, 7.5), sharex=True)
    for code, table in tables:
        rows = read_rows(table)
        level = [int(r["level"]) for r in rows]
        difficulty = [int(r["difficulty"]) for r in rows]
        none = [100 if int(r["other_sets"]) == 0 and r.get("searched", "all") == "all" else 0 for r in rows]
        band_x = [level[b] + BAND_LEVELS / 2 for b in range(0, len(rows), BAND_LEVELS)]
        line, = top.plot(band_x, band_means(difficulty), lw=1.2, marker="o", ms=2, label=code)
        top.plot(level, difficulty, lw=0.3, color=line.get_color(), alpha=0.35)
        bottom.plot(band_x, band_means(none), lw=1.2, marker="o", ms=2, color=line.get_color(), label=code)
    top.set_ylabel("difficulty, and its mean\nof each band of %d" % BAND_LEVELS)
    top.legend(loc="lower right", ncol=6)
    bottom.set_ylabel(f"% of each band whose letters\nspell no other set of common words")
    bottom.set_ylim(0, 100)
    bottom.set_xlabel("level")
    bottom.legend(loc="upper right", ncol=6)
    fig.suptitle("Letterloft word levels in every language: level N is as hard in each, so their difficulty curves lie on one another")
    fig.tight_layout()
    fig.savefig(png, dpi=90)
    print(f"plot_difficulty: wrote {png}")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--languages":
        if len(sys.argv) < 4:
            sys.exit("usage: plot_difficulty.py --languages PNG CODE=TABLE...")
        plot_languages(sys.argv[2], [arg.split("=", 1) for arg in sys.argv[3:]])
        return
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
    others = [int(r["other_sets"]) for r in rows]
    searched_all = [r.get("searched", "all") == "all" for r in rows]

    bands = range(0, len(rows), BAND_LEVELS)
    band_x = [level[b] + BAND_LEVELS / 2 for b in bands]
    band_mean = [sum(difficulty[b:b + BAND_LEVELS]) / len(difficulty[b:b + BAND_LEVELS]) for b in bands]
    # Per band: the share of levels whose letters spell no other set (searched through), the share
    # whose search gave up with none found, and the median count of other sets.
    band_none = [100 * sum(1 for o, a in zip(others[b:b + BAND_LEVELS], searched_all[b:b + BAND_LEVELS]) if o == 0 and a)
                 / len(others[b:b + BAND_LEVELS]) for b in bands]
    band_unknown = [100 * sum(1 for o, a in zip(others[b:b + BAND_LEVELS], searched_all[b:b + BAND_LEVELS]) if o == 0 and not a)
                    / len(others[b:b + BAND_LEVELS]) for b in bands]
    band_median = [statistics.median(others[b:b + BAND_LEVELS]) for b in bands]
    counted_up_to = max(others)

    fig, (top, middle, bottom) = plt.subplots(3, 1, figsize=(11, 9.5), sharex=True)
    top.plot(level, difficulty, lw=0.6, color="#9ab", label="difficulty of each level")
    top.plot(band_x, band_mean, lw=2, color="#c44", marker="o", ms=3, label=f"mean of each band of {BAND_LEVELS}")
    top.set_ylabel("difficulty\n4 a word + letters + 3 if mixed")
    top.legend(loc="lower right")
    middle.plot(level, swaps, lw=0.6, color="#484", label="solver's swaps, mean of the seeded deals")
    middle.plot(level, letters, lw=0.6, color="#aa7", label="letters")
    middle.step(level, words, lw=1.2, color="#558", where="mid", label="words")
    middle.set_ylabel("count")
    middle.legend(loc="upper left", ncol=3)
    middle.set_ylim(0, max(max(letters), max(swaps)) * 1.25)

    width = BAND_LEVELS * 0.8
    bottom.bar(band_x, band_none, width=width, color="#7a9", label="levels whose letters spell no other set")
    bottom.bar(band_x, band_unknown, width=width, bottom=band_none, color="#ccc",
               label="none found, too many ways to search them all")
    bottom.set_ylim(0, 100)
    bottom.set_ylabel(f"% of each band of {BAND_LEVELS}")
    bottom.set_xlabel("level")
    median_axis = bottom.twinx()
    median_axis.plot(band_x, band_median, color="#c84", marker="o", ms=3, lw=1.2,
                     label=f"median count of other sets of common words (counted up to {counted_up_to})")
    median_axis.set_yscale("symlog", linthresh=1)
    median_axis.set_ylim(0, counted_up_to * 1.5)
    median_axis.set_ylabel("other sets, median of the band")
    handles, labels = bottom.get_legend_handles_labels()
    more_handles, more_labels = median_axis.get_legend_handles_labels()
    bottom.legend(handles + more_handles, labels + more_labels, loc="center right", fontsize="small")
    bottom.set_title("the letters also spell another set of common words in the same slot lengths", fontsize="medium")
    fig.suptitle(f"Letterloft word levels: difficulty through the pack ({len(rows)} levels)")
    fig.tight_layout()
    fig.savefig(png, dpi=90)
    print(f"plot_difficulty: wrote {png}")


if __name__ == "__main__":
    main()
