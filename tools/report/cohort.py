"""What a cohort of players did, folded from their lines one player at a time.

`Player` follows one player's progression lines in order and keeps only that player's small state;
`Cohort` takes each finished player and keeps, per level and per room, the numbers the page shows.
No line is kept once it has been read.

The lines: the designed ones ("initialize"; "progression" with status start or complete and the
level number in "progression01"; "design" events "Enter:Room N", "Exit:Room N: PurchasesDone :K",
"Completed:Room N", "Used:Hint : LevelNumber :S") and, where the game writes them, the added ones
("session_start", "session_end", "resource", "level_result", "level_quit", and "session" on every
line). Each scene load sends two starts with the stored level number, a room's load included, so
a level counts as started once per player, and only starts outside a room (between "Exit:Room"
and the next "Enter:Room") start a level.
"""

import json
import os
import re
import statistics
from collections import defaultdict
from datetime import datetime

ROOM_EVENT = re.compile(r"^(Enter|Exit|Completed):Room (\d+)(?:: PurchasesDone :(\d+))?$")
HINT_EVENT = re.compile(r"^Used:Hint : LevelNumber :(-?\d+)$")


class Economy:
    """What the content says about coins: the start amount, the awards and the room prices."""

    def __init__(self, content_dir):
        def load(name):
            with open(os.path.join(content_dir, name), encoding="utf-8") as f:
                return json.load(f)

        tuning = load("tuning.json")
        economy = tuning.get("economy", {})
        cash = next(c for c in tuning["currency"]["currencies"] if c["id"] == "Cash")
        self.start = cash.get("startAmount", 0)
        self.coins_per_word = economy.get("coinsPerWord", 1)
        self.tutorial_coins = economy.get("tutorialCoins", 3)
        self.hint_price = economy.get("hintPrice", 1)
        self.words = [len(level["words"]) for level in load("levels.json")["levels"]]
        rooms = sorted(load("rooms.json")["rooms"], key=lambda r: r["roomNumber"])
        # Room number -> its parts' prices in the room's order, and its name.
        self.prices = {r["roomNumber"]: [p["price"] for p in sorted(r["parts"], key=lambda p: p["index"])] for r in rooms}
        self.room_names = {r["roomNumber"]: r.get("title", r["roomID"]) for r in rooms}
        self.room_order = [r["roomNumber"] for r in rooms]

    def words_of(self, level):
        """Words of the level as the player counts it: level 1 is the tutorial, 2 the first word level,
        and after the last word level they start again from the first."""
        if level < 2 or not self.words:
            return 0
        return self.words[(level - 2) % len(self.words)]


def parse_time(text):
    try:
        return datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()
    except (AttributeError, ValueError):
        return None


def as_level(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return None


class Player:
    def __init__(self, name, economy):
        self.name = name
        self.economy = economy
        self.launches = 0           # "initialize" lines
        self.sessions = set()       # "session" ids, where the lines carry them
        self.started = set()
        self.completed = set()
        self.level = None           # the level under way or last played
        self.level_start = None     # its latest start, seconds since the epoch
        self.in_room = False
        self.seconds = {}           # level -> seconds at the board in the won attempt
        self.swaps = {}             # level -> swaps (from the level's result line)
        self.hints = defaultdict(int)
        self.result_hints = {}      # level -> hints, from the result line
        self.quits = []             # levels left at a session's end after at least one swap (level_quit)
        self.booked = None          # the balance the last resource line gave
        self.reckoned = economy.start  # the balance worked out from the designed lines alone
        self.resources = 0
        self.bought = defaultdict(int)  # room -> parts bought
        self.room_done = {}         # room -> level at which it completed
        self.room_hours = {}         # room -> hours from the player's first line to its completion
        self.first_time = None
        self.at_start = {}          # level -> (balance, next part's price, price left in the room)

    @property
    def balance(self):
        return self.booked if self.booked is not None else self.reckoned

    def current_room(self):
        for room in self.economy.room_order:
            if room not in self.room_done and self.bought[room] < len(self.economy.prices[room]):
                return room
        return None

    def feed(self, line):
        event = line.get("event")
        when = parse_time(line.get("time"))
        if self.first_time is None:
            self.first_time = when
        if "session" in line:
            self.sessions.add(line["session"])
        if event == "initialize":
            self.launches += 1
            self.in_room = False
        elif event == "progression":
            level = as_level(line.get("progression01"))
            if level is None:
                return
            if line.get("status") == "start" and not self.in_room:
                self.start_level(level, when)
            elif line.get("status") == "complete":
                self.complete_level(level, when)
        elif event == "design":
            self.design(str(line.get("eventId", "")), when)
        elif event == "resource":
            self.resources += 1
            if isinstance(line.get("balance"), (int, float)):
                self.booked = line["balance"]
        elif event == "level_result":
            level = as_level(line.get("level"))
            if level is not None:
                if isinstance(line.get("seconds"), (int, float)):
                    self.seconds[level] = float(line["seconds"])
                if isinstance(line.get("swaps"), int):
                    self.swaps[level] = line["swaps"]
                if isinstance(line.get("hints"), int):
                    self.result_hints[level] = line["hints"]
        elif event == "level_quit":
            # A session that ends between levels has the next one loaded, untouched: no quit of it.
            level = as_level(line.get("level"))
            if level is not None and isinstance(line.get("swaps"), int) and line["swaps"] > 0:
                self.quits.append(level)

    def start_level(self, level, when):
        if level not in self.at_start:
            room = self.current_room()
            prices = self.economy.prices.get(room, [])
            left = prices[self.bought[room]:] if room is not None else []
            self.at_start[level] = (self.balance, left[0] if left else None, sum(left) if left else None)
        self.started.add(level)
        self.level = level
        self.level_start = when

    def complete_level(self, level, when):
        if level not in self.completed:
            self.reckoned += self.economy.coins_per_word * self.economy.words_of(level)
        self.completed.add(level)
        if level not in self.seconds and when is not None and self.level_start is not None and self.level == level:
            self.seconds[level] = when - self.level_start

    def design(self, name, when):
        hint = HINT_EVENT.match(name)
        if hint:
            # The event carries the scene's index; the level under way is the player's number.
            if self.level is not None:
                self.hints[self.level] += 1
            self.reckoned -= self.economy.hint_price
            return
        room_event = ROOM_EVENT.match(name)
        if not room_event:
            return
        kind, room = room_event.group(1), int(room_event.group(2))
        if kind == "Enter":
            self.in_room = True
            # The tutorial's win leads straight to a room and writes no complete line.
            if self.level == 1 and 1 not in self.completed:
                self.completed.add(1)
                self.reckoned += self.economy.tutorial_coins
                if when is not None and self.level_start is not None:
                    self.seconds.setdefault(1, when - self.level_start)
        elif kind == "Exit":
            self.in_room = False
            bought = int(room_event.group(3) or 0)
            prices = self.economy.prices.get(room, [])
            self.reckoned -= sum(prices[self.bought[room]:self.bought[room] + bought])
            self.bought[room] = min(len(prices), self.bought[room] + bought)
        elif kind == "Completed":
            self.room_done.setdefault(room, self.level)
            if when is not None and self.first_time is not None:
                self.room_hours.setdefault(room, (when - self.first_time) / 3600)

    def hints_in(self, level):
        return self.result_hints.get(level, self.hints.get(level, 0))

    def session_count(self):
        return len(self.sessions) if self.sessions else self.launches


def quartiles(values):
    """(10th, 25th, 50th, 75th, 90th percentile) of the values, by the inclusive method."""
    values = sorted(values)
    if len(values) == 1:
        return (values[0],) * 5
    q = statistics.quantiles(values, n=20, method="inclusive")
    return (q[1], q[4], statistics.median(values), q[14], q[17])


class Cohort:
    def __init__(self, economy):
        self.economy = economy
        self.players = 0
        self.lines = 0
        self.started = defaultdict(int)
        self.completed = defaultdict(int)
        self.seconds = defaultdict(list)
        self.swaps = defaultdict(list)
        self.hints = defaultdict(list)
        self.balance = defaultdict(list)
        self.next_price = defaultdict(list)
        self.room_left = defaultdict(list)
        self.last_level = []        # (last level started, left it unfinished)
        self.room_levels = defaultdict(list)
        self.room_hours = defaultdict(list)
        self.sessions = []
        self.quits = defaultdict(int)
        self.with_resources = 0
        self.with_results = 0
        self.with_sessions = 0

    def add(self, player):
        if not player.started:
            return
        self.players += 1
        for level in player.started:
            self.started[level] += 1
        for level in player.completed:
            self.completed[level] += 1
            self.hints[level].append(player.hints_in(level))
        for level, seconds in player.seconds.items():
            self.seconds[level].append(seconds)
        for level, swaps in player.swaps.items():
            self.swaps[level].append(swaps)
        for level, (balance, next_price, left) in player.at_start.items():
            self.balance[level].append(balance)
            if next_price is not None:
                self.next_price[level].append(next_price)
                self.room_left[level].append(left)
        last = max(player.started)
        self.last_level.append((last, last not in player.completed))
        for room, level in player.room_done.items():
            self.room_levels[room].append(level)
        for room, days in player.room_hours.items():
            self.room_hours[room].append(days)
        self.sessions.append(player.session_count())
        for level in player.quits:
            self.quits[level] += 1
        self.with_resources += player.resources > 0
        self.with_results += bool(player.swaps)
        self.with_sessions += bool(player.sessions)

    def levels(self):
        return sorted(self.started)

    def per_level(self, table, least=1):
        """(levels, rows of quartiles) for the levels with at least `least` values."""
        levels = [level for level in sorted(table) if len(table[level]) >= least]
        return levels, [quartiles(table[level]) for level in levels]
