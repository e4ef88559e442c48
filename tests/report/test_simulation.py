"""The simulated cohort: the same seed writes the same lines, and every player's lines hold what
the report reads (level starts and completes, room events). Runs the game named by LETTERLOFT_GAME."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "report"))

from cohort import Economy  # noqa: E402
from read import read_cohort  # noqa: E402

GAME = os.environ.get("LETTERLOFT_GAME", "")
CONTENT = os.path.join(HERE, "..", "..", "content")
PLAYERS = 4


def simulate(out, seed, players=PLAYERS):
    subprocess.run([GAME, "--headless", "--simulate-players", str(players), "--seed", str(seed), "--out", out],
                   check=True, capture_output=True, timeout=240)


def lines_of(folder):
    """Every line file of every player, its lines as objects without the launch's random id."""
    found = {}
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), encoding="utf-8") as f:
                lines = [json.loads(text) for text in f]
            for line in lines:
                line.pop("session", None)
            found[os.path.relpath(os.path.join(root, name), folder)] = lines
    return found


@unittest.skipUnless(GAME, "LETTERLOFT_GAME names no game to run")
class SimulatedCohort(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="letterloft-simulation-")
        simulate(os.path.join(cls.folder, "first"), 11)
        # Again into a folder where a larger cohort played before: its extra players go.
        simulate(os.path.join(cls.folder, "again"), 12, players=PLAYERS + 2)
        simulate(os.path.join(cls.folder, "again"), 11)
        simulate(os.path.join(cls.folder, "other"), 12)
        cls.first = lines_of(os.path.join(cls.folder, "first"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_the_same_seed_writes_the_same_lines(self):
        self.assertEqual(len([k for k in self.first if k.endswith("progression.jsonl")]), PLAYERS)
        self.assertEqual(self.first, lines_of(os.path.join(self.folder, "again")))
        self.assertNotEqual(self.first, lines_of(os.path.join(self.folder, "other")))

    def test_every_player_starts_levels_and_visits_rooms(self):
        completes = 0
        for name, lines in self.first.items():
            if not name.endswith("progression.jsonl"):
                continue
            events = [(l["event"], l.get("status"), l.get("eventId", "")) for l in lines]
            self.assertIn(("progression", "start", ""), events, name)
            self.assertTrue(any(e[2].startswith("Enter:Room ") for e in events), name)
            self.assertTrue(any(e[2].startswith("Exit:Room ") for e in events), name)
            completes += ("progression", "complete", "") in events
        self.assertGreater(completes, 0)

    def test_the_report_reads_the_cohort(self):
        cohort, skipped = read_cohort([os.path.join(self.folder, "first")], Economy(CONTENT))
        self.assertEqual((cohort.players, skipped), (PLAYERS, []))
        self.assertEqual(cohort.started[1], PLAYERS)
        self.assertEqual(cohort.completed[1], PLAYERS)  # the tutorial


if __name__ == "__main__":
    unittest.main()
