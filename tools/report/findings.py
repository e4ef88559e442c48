"""The page's findings: a few sentences worked out from the cohort's numbers, each with the figure
behind it, so that they change when the levels or the economy do."""

import statistics

# Levels started by fewer players than this are too thin to judge.
ENOUGH = 20


def steepest_drop(cohort):
    """(level, share of its starters who did not start the next one), over levels with enough players."""
    worst = None
    least = max(ENOUGH, cohort.players // 20)  # a figure of a handful of players is noise
    for level in cohort.levels():
        here, after = cohort.started[level], cohort.started.get(level + 1, 0)
        if here < least or level + 1 > max(cohort.started):
            continue
        lost = 1 - after / here
        if worst is None or lost > worst[1]:
            worst = (level, lost)
    return worst


def median_last_level(cohort):
    return statistics.median(level for level, _ in cohort.last_level) if cohort.last_level else None


def slowest_level(cohort):
    """(level, its median seconds, the median of all levels' medians) for the level furthest above
    the levels' typical median."""
    least = max(ENOUGH, cohort.players // 20)
    medians = {level: statistics.median(v) for level, v in cohort.seconds.items() if len(v) >= least and level >= 2}
    if len(medians) < 3:
        return None
    typical = statistics.median(medians.values())
    level = max(medians, key=medians.get)
    return level, medians[level], typical


def coins_against_prices(cohort):
    """(median balance at a level's start, median price of the next part, median coins a win pays),
    over the levels with enough players, or None."""
    balances, prices = [], []
    for level in sorted(cohort.next_price):
        if len(cohort.next_price[level]) >= ENOUGH:
            balances.append(statistics.median(cohort.balance[level]))
            prices.append(statistics.median(cohort.next_price[level]))
    wins = [cohort.economy.coins_per_word * cohort.economy.words_of(level) for level in cohort.completed if level >= 2]
    if not balances or not wins:
        return None
    return statistics.median(balances), statistics.median(prices), statistics.median(wins)


def quartiles_span(values):
    """The distance between the 25th and 75th percentiles."""
    if len(values) < 2:
        return 0
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[2] - q[0]


def levels_per_room(cohort):
    """(room, median level at completion, players who completed it) for each room completed by enough players."""
    rows = []
    for room in cohort.economy.room_order:
        done = cohort.room_levels.get(room, [])
        if len(done) >= ENOUGH:
            rows.append((room, statistics.median(done), len(done)))
    return rows


def compute(cohort):
    """The findings, most telling first, as plain sentences."""
    out = []
    if not cohort.players:
        return ["No player's lines were found."]
    one_session = sum(1 for s in cohort.sessions if s <= 1) / cohort.players
    out.append(f"Half the players stop by level {median_last_level(cohort):g}; "
               f"{one_session:.0%} never come back after their first session "
               f"(a median of {statistics.median(cohort.sessions):g} session(s) a player).")
    drop = steepest_drop(cohort)
    if drop:
        out.append(f"The steepest drop is after level {drop[0]}: {drop[1]:.0%} of the {cohort.started[drop[0]]} "
                   f"players who started it did not start level {drop[0] + 1}.")
    slow = slowest_level(cohort)
    if slow:
        out.append(f"Level {slow[0]} is the slowest: a median of {slow[1]:.0f} s at the board, "
                   f"{slow[1] / slow[2]:.1f} times the typical level's {slow[2]:.0f} s.")
    money = coins_against_prices(cohort)
    if money:
        balance, price, win = money
        verdict = ("so a part waits for several wins" if balance < price else "so coins keep up with the rooms")
        out.append(f"The median player starts a level with {balance:g} coins while the next room part costs {price:g} "
                   f"(medians over the levels) and a win pays {win:g}, {verdict}.")
    rooms = levels_per_room(cohort)
    if len(rooms) >= 2:
        gaps = [b[1] - a[1] for a, b in zip(rooms, rooms[1:])]
        names = cohort.economy.room_names
        out.append(f"{names[rooms[0][0]]} completes at a median level of {rooms[0][1]:g}; each following room takes "
                   f"{min(gaps):g} to {max(gaps):g} more levels (median over the players who complete it).")
        spread = [quartiles_span(cohort.room_levels[room]) for room, _, _ in rooms]
        if max(spread) == 0:
            out.append("The middle half of the players complete each room at the very same level: coins come only "
                       "from wins, so the levels set the rooms' pace, whatever the player does.")
    elif len(rooms) == 1:
        out.append(f"Only {cohort.economy.room_names[rooms[0][0]]} is completed by {ENOUGH} players or more, "
                   f"at a median level of {rooms[0][1]:g}.")
    plays = sum(len(v) for v in cohort.hints.values())
    hinted = sum(1 for v in cohort.hints.values() for h in v if h > 0)
    if plays:
        out.append(f"{hinted / plays:.1%} of won levels used a hint.")
    return out
