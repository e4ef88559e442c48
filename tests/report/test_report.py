"""The report's numbers against a hand-made cohort (tests/report/cohort) whose funnel, times, coins
and rooms are worked out below by hand, and its findings against a made-up cohort whose drop is
known.

The cohort's content: start 10 coins, 2 coins a word, 3 for the tutorial, 1 a hint; level 2 has 2
words, level 3 has 3; the Den's parts cost 4 and 6, the Yard's 5, 5 and 5.
- player-a (designed lines only, two launches): tutorial in 40 s, buys both Den parts (the Den
  completes at level 1), level 2 in 20 s with one hint, one Yard part, quits with level 3 loaded;
  five hours later wins level 3 in 30 s (timed from its reload), another Yard part, loads level 4.
- player-b (designed lines in a rotated pair, the newer ending in a torn line): tutorial in 60 s,
  buys one Den part, level 2 in 40 s.
- collected.jsonl (one session with the added members and lines, and a params line among them):
  the tutorial, one Den part paid in two instalments, level 2 in 12.5 s by its result (5 swaps),
  then level 3 left after two swaps.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "report"))

import findings  # noqa: E402
import page  # noqa: E402
from cohort import Economy, Player  # noqa: E402
from read import read_cohort  # noqa: E402

FIXTURE = os.path.join(HERE, "cohort")
REPORT = os.path.join(HERE, "..", "..", "tools", "report")


def fixture_cohort():
    economy = Economy(os.path.join(FIXTURE, "content"))
    return read_cohort([os.path.join(FIXTURE, "players")], economy)


class HandMadeCohort(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cohort, cls.skipped = fixture_cohort()

    def test_funnel_counts_each_level_once_per_player(self):
        c = self.cohort
        self.assertEqual(c.players, 3)
        self.assertEqual(dict(c.started), {1: 3, 2: 3, 3: 2, 4: 1})
        # The tutorial writes no complete line: its room's entry stands for it.
        self.assertEqual(dict(c.completed), {1: 3, 2: 3, 3: 1})
        self.assertEqual(sorted(c.last_level), [(2, False), (3, True), (4, True)])
        self.assertEqual(dict(c.quits), {3: 1})

    def test_time_per_level_from_stamps_or_from_the_result_line(self):
        c = self.cohort
        self.assertEqual(sorted(c.seconds[1]), [40, 50, 60])
        self.assertEqual(sorted(c.seconds[2]), [12.5, 20, 40])
        self.assertEqual(c.seconds[3], [30])
        self.assertEqual(c.per_level(c.seconds)[1][1][2], 20)  # level 2's median
        self.assertEqual(dict(c.swaps), {2: [5]})
        self.assertEqual(sorted(c.hints[2]), [0, 0, 1])

    def test_coin_balance_at_each_level_start(self):
        c = self.cohort
        # a: 10 +3 -4 -6 = 3 at level 2; -1 hint +4 -5 = 1 at level 3; +6 -5 = 2 at level 4.
        # b: 10 +3 -4 = 9. The collected player's booked balance after its instalments: 9.
        self.assertEqual(sorted(c.balance[1]), [10, 10, 10])
        self.assertEqual(sorted(c.balance[2]), [3, 9, 9])
        self.assertEqual(sorted(c.balance[3]), [1, 13])
        self.assertEqual(c.balance[4], [2])
        self.assertEqual(sorted(c.next_price[2]), [5, 6, 6])
        self.assertEqual(sorted(c.room_left[2]), [6, 6, 15])
        self.assertEqual(c.with_resources, 1)

    def test_a_session_ending_with_the_next_level_untouched_quits_nothing(self):
        player = Player("p", Economy(os.path.join(FIXTURE, "content")))
        player.feed({"event": "level_quit", "level": 4, "seconds": 0.5, "swaps": 0, "hints": 0})
        player.feed({"event": "level_quit", "level": 5, "seconds": 9.0, "swaps": 1, "hints": 0})
        self.assertEqual(player.quits, [5])

    def test_rooms_sessions_and_damaged_lines(self):
        c = self.cohort
        self.assertEqual(dict(c.room_levels), {1: [1]})
        self.assertEqual(dict(c.room_hours), {1: [48 / 3600]})
        self.assertEqual(sorted(c.sessions), [1, 1, 2])
        self.assertEqual(len(self.skipped), 1)
        self.assertTrue(self.skipped[0][0].endswith(os.path.join("player-b", "progression.jsonl")))


def write_player(folder, last_level):
    """A player of designed lines who wins every level up to `last_level` - 1 and loads `last_level`."""
    os.makedirs(folder)
    lines = ['{"time":"2026-12-01T00:00:00.000Z","event":"initialize"}']
    clock = 0
    for level in range(1, last_level + 1):
        start = f'{{"time":"2026-12-01T00:{clock // 60:02d}:{clock % 60:02d}.000Z","event":"progression","status":"start","progression01":"{level}"}}'
        lines += [start, start]
        if level == last_level:
            break
        clock += 20
        stamp = f"2026-12-01T00:{clock // 60:02d}:{clock % 60:02d}.000Z"
        if level > 1:
            lines.append(f'{{"time":"{stamp}","event":"progression","status":"complete","progression01":"{level}"}}')
        lines.append(f'{{"time":"{stamp}","event":"design","eventId":"Enter:Room 1"}}')
        lines.append(f'{{"time":"{stamp}","event":"design","eventId":"Exit:Room 1: PurchasesDone :0"}}')
    with open(os.path.join(folder, "progression.jsonl"), "w") as f:
        f.write("\n".join(lines) + "\n")


class FindingsFollowTheData(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="letterloft-report-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_the_steepest_drop_and_where_half_stop(self):
        # 100 players: 40 stop with level 4 loaded, 60 go on to level 9.
        for p in range(100):
            write_player(os.path.join(self.folder, f"player-{p:04d}"), 4 if p < 40 else 9)
        cohort, _ = read_cohort([self.folder], Economy(os.path.join(FIXTURE, "content")))
        self.assertEqual(findings.steepest_drop(cohort), (4, 0.4))
        self.assertEqual(findings.median_last_level(cohort), 9)
        text = " ".join(findings.compute(cohort))
        self.assertIn("after level 4: 40% of the 100 players", text)
        self.assertIn("stop by level 9", text)

    def test_the_page_shows_the_cohort(self):
        out = os.path.join(self.folder, "report.html")
        subprocess.run([sys.executable, REPORT, os.path.join(FIXTURE, "players"), "--content", os.path.join(FIXTURE, "content"),
                        "--out", out], check=True, capture_output=True)
        with open(out, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("3 players, 64 lines", text)
        self.assertIn("1 damaged line(s) skipped", text)
        # The funnel's table: level 2 started by all three, every one of them won it.
        self.assertIn("<tr><td>2</td><td>3</td><td>100%</td><td>3</td><td>100%</td></tr>", text)
        # The funnel, the stops, the rooms and the sessions; the per-level spreads need more players.
        self.assertEqual(text.count("<svg"), 4)

    def test_no_players(self):
        cohort, _ = read_cohort([self.folder], Economy(os.path.join(FIXTURE, "content")))
        self.assertIn("No player's lines were found", page.render(cohort, [self.folder], []))


if __name__ == "__main__":
    unittest.main()
