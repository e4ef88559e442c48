"""Reading a cohort from its sources, one player at a time."""

import os

from cohort import Cohort, Player
from lines import LineReader, find_sources, progression_files


def read_cohort(paths, economy):
    """The cohort of every player found under `paths`, and the damaged lines that were skipped."""
    cohort = Cohort(economy)
    reader = LineReader()
    for kind, path in find_sources(paths):
        if kind == "folder":
            player = Player(os.path.basename(os.path.normpath(path)), economy)
            for line in reader.read(progression_files(path)):
                player.feed(line)
            cohort.add(player)
        else:
            # Collected lines: each session's lines in the order they came, told apart by their id.
            players = {}
            for line in reader.read([path]):
                key = line.get("session", "")
                if key not in players:
                    players[key] = Player(key or os.path.basename(path), economy)
                players[key].feed(line)
            for player in players.values():
                cohort.add(player)
    cohort.lines = reader.count
    return cohort, reader.skipped
