"""tools/report DIR... [--out FILE.html] [--content DIR]

Reads players' analytics lines (a folder per player, as the game and `letterloft --headless
--simulate-players` write them, or collected line files) and writes one static HTML page: the
funnel, time, swaps and hints per level, where players stop, coins against room prices, when rooms
complete, sessions per player, and findings worked out from them. Run it as
`python3 tools/report ...` with Debian's python3 and python3-matplotlib.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"

try:
    import matplotlib  # noqa: F401
except ImportError:
    # Another python3 on the PATH (a user's own) may lack Debian's matplotlib: use the system's.
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, HERE] + sys.argv[1:])
    sys.exit("report: needs matplotlib (Debian: apt-get install python3-matplotlib, or scripts/setup --tools)")

sys.path.insert(0, HERE)
from read import read_cohort  # noqa: E402
import page  # noqa: E402
from cohort import Economy  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(prog="tools/report", description=__doc__.split("\n\n")[1].replace("\n", " "))
    parser.add_argument("sources", nargs="+", metavar="DIR", help="a folder of player folders, a player's folder, or a line file")
    parser.add_argument("--out", default="report.html", metavar="FILE.html", help="the page to write (default: report.html)")
    parser.add_argument("--content", default=os.path.join(HERE, "..", "..", "content"), metavar="DIR",
                        help="the game's content folder, for the words per level and the room prices (default: the tree's)")
    args = parser.parse_args(argv)
    try:
        economy = Economy(args.content)
    except (OSError, ValueError, KeyError, StopIteration) as e:
        sys.exit(f"report: cannot read the content in {args.content}: {e}")
    try:
        cohort, skipped = read_cohort(args.sources, economy)
    except OSError as e:
        sys.exit(f"report: {e}")
    text = page.render(cohort, args.sources, skipped)
    temporary = args.out + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, args.out)
    print(f"report: {cohort.players} players, {cohort.lines} lines -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
