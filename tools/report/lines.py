"""Finding players' analytics lines and reading them one at a time.

A player is a folder holding the game's progression line files (progression.jsonl and the rotated
progression.N.jsonl, oldest first), as the game writes them into its save folder and the simulator
into DIR/player-0001/. A line file given by name holds collected lines of many players: they are
told apart by their "session" member (each session counts as a player of its own, since the lines
carry no install id). Only the progression-and-design client's file is read: every line the report
needs (level starts and completes, room and hint events, coins, results) goes through it.
"""

import json
import os
import re

ROTATED = re.compile(r"^progression(?:\.(\d+))?\.jsonl$")
# The game's own files of its other two clients, which the report does not need.
OTHER_CLIENTS = re.compile(r"^(?:params|attribution)(?:\.\d+)?\.jsonl$")


def progression_files(folder):
    """The folder's progression line files, oldest first (progression.3.jsonl ... progression.jsonl)."""
    found = []
    for name in os.listdir(folder):
        m = ROTATED.match(name)
        if m:
            found.append((int(m.group(1) or 0), os.path.join(folder, name)))
    return [path for _, path in sorted(found, reverse=True)]


def find_sources(paths):
    """Yields ("folder", path) for each player folder under the given paths, and ("file", path)
    for each collected line file: named directly, or a .jsonl file under them that is none of the
    game's own. Folders are walked in name order, so a run is repeatable."""
    for path in paths:
        if os.path.isfile(path):
            yield ("file", path)
            continue
        if not os.path.isdir(path):
            raise FileNotFoundError(f"{path}: no such folder or line file")
        for root, dirs, files in os.walk(path):
            dirs.sort()
            if progression_files(root):
                yield ("folder", root)
            for name in sorted(files):
                if name.endswith(".jsonl") and not ROTATED.match(name) and not OTHER_CLIENTS.match(name):
                    yield ("file", os.path.join(root, name))


class LineReader:
    """Reads line files one line at a time. A line that is not a JSON object with an "event" (a
    torn last line after a crash, say) is skipped and noted in `skipped` with its file and number."""

    def __init__(self):
        self.skipped = []  # (file, line number, why)
        self.count = 0

    def read(self, files):
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    text = text.strip()
                    if not text:
                        continue
                    try:
                        line = json.loads(text)
                    except json.JSONDecodeError as e:
                        self.skipped.append((path, number, f"not JSON: {e.msg}"))
                        continue
                    if not isinstance(line, dict) or "event" not in line:
                        self.skipped.append((path, number, 'no "event" member'))
                        continue
                    self.count += 1
                    yield line
