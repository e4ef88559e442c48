"""The report page: one static HTML file, its plots drawn by matplotlib as inline SVG."""

import html
import io
import statistics

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# Text stays text in the SVG (a smaller page), and the same cohort draws the same page.
plt.rcParams.update({"svg.fonttype": "none", "svg.hashsalt": "letterloft", "font.size": 9})

from findings import ENOUGH, compute  # noqa: E402

STYLE = """
body { font-family: system-ui, sans-serif; margin: 2em auto; max-width: 1000px; color: #2a2233; line-height: 1.45; }
h1 { margin-bottom: 0.2em; } h2 { margin-top: 2em; border-bottom: 1px solid #ddd; }
table { border-collapse: collapse; margin: 1em 0; font-size: 0.92em; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: right; }
th { background: #f3eee6; } td:first-child, th:first-child { text-align: left; }
.note { color: #6b5f70; font-size: 0.92em; } .findings li { margin: 0.4em 0; }
svg { max-width: 100%; height: auto; }
"""

BAND = "#c9a227"
LINE = "#7a3e9d"


def svg(fig):
    out = io.StringIO()
    fig.savefig(out, format="svg", bbox_inches="tight", metadata={"Date": None})
    plt.close(fig)
    text = out.getvalue()
    return text[text.index("<svg"):]


def figure(title, xlabel, ylabel):
    fig, ax = plt.subplots(figsize=(9.5, 3.6))
    ax.set_title(title)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    return fig, ax


def spread_plot(cohort, table, title, ylabel):
    """Median per level with the 25-75 and 10-90 percentile bands, over levels with enough players."""
    levels, rows = cohort.per_level(table, least=ENOUGH)
    if not levels:
        return None
    fig, ax = figure(title, "level", ylabel)
    p10, p25, p50, p75, p90 = zip(*rows)
    ax.fill_between(levels, p10, p90, color=BAND, alpha=0.18, label="10-90 %", step="mid")
    ax.fill_between(levels, p25, p75, color=BAND, alpha=0.45, label="25-75 %", step="mid")
    ax.plot(levels, p50, color=LINE, drawstyle="steps-mid", label="median")
    ax.legend(loc="upper left")
    return svg(fig)


def spread_table(cohort, table, unit, every):
    levels, rows = cohort.per_level(table, least=ENOUGH)
    body = "".join(
        f"<tr><td>{level}</td><td>{len(table[level])}</td>" + "".join(f"<td>{v:.1f}</td>" for v in row[1:4]) + "</tr>"
        for level, row in zip(levels, rows) if level in every)
    return (f"<table><tr><th>level</th><th>players</th><th>25 % ({unit})</th><th>median</th><th>75 %</th></tr>{body}</table>")


def sample_levels(levels, count=12):
    if len(levels) <= count:
        return set(levels)
    step = max(1, len(levels) // count)
    return set(levels[::step]) | {levels[-1]}


def funnel(cohort):
    levels = cohort.levels()
    fig, ax = figure("Funnel: players who started and won each level", "level", "players")
    ax.plot(levels, [cohort.started[l] for l in levels], color=LINE, label="started")
    ax.plot(levels, [cohort.completed.get(l, 0) for l in levels], color=BAND, label="won")
    ax.set_ylim(bottom=0)
    ax.legend()
    rows = "".join(
        f"<tr><td>{l}</td><td>{cohort.started[l]}</td><td>{cohort.started[l] / cohort.players:.0%}</td>"
        f"<td>{cohort.completed.get(l, 0)}</td><td>{cohort.completed.get(l, 0) / cohort.started[l]:.0%}</td></tr>"
        for l in sorted(sample_levels(levels, 16)))
    table = ("<table><tr><th>level</th><th>started</th><th>of the cohort</th><th>won</th><th>of those who started</th></tr>"
             f"{rows}</table>")
    return svg(fig) + table


def stops(cohort):
    last = [level for level, _ in cohort.last_level]
    fig, ax = figure("Where players stop: the last level each one started", "level", "players")
    ax.hist(last, bins=range(1, max(last) + 2), color=LINE, align="left")
    quits = sum(cohort.quits.values())
    after = (f"{quits} level(s) were left mid-way at a session's end (level_quit lines)." if cohort.with_sessions else
             "These lines do not tell a level left mid-way from one that was only loaded: a player who stops between "
             "levels has already loaded the next one, and it counts as started.")
    rows = "".join(f"<tr><td>{level}</td><td>{count}</td><td>{count / cohort.players:.0%}</td></tr>"
                   for level, count in most_common(last, 8))
    return (svg(fig) + f"<p class=note>{after}</p><table><tr><th>level</th><th>players who stop there</th>"
            f"<th>of the cohort</th></tr>{rows}</table>")


def most_common(values, count):
    tally = {}
    for v in values:
        tally[v] = tally.get(v, 0) + 1
    return sorted(tally.items(), key=lambda kv: (-kv[1], kv[0]))[:count]


def hints(cohort):
    levels = [l for l in sorted(cohort.hints) if len(cohort.hints[l]) >= ENOUGH]
    if not levels:
        return "<p class=note>Too few won levels to show hints.</p>"
    fig, ax = figure("Hints per won level", "level", "hints")
    ax.plot(levels, [statistics.mean(cohort.hints[l]) for l in levels], color=LINE, label="mean hints a play")
    ax.plot(levels, [sum(h > 0 for h in cohort.hints[l]) / len(cohort.hints[l]) for l in levels], color=BAND,
            label="share of plays with a hint")
    ax.legend()
    rows = "".join(
        f"<tr><td>{l}</td><td>{len(cohort.hints[l])}</td><td>{sum(h > 0 for h in cohort.hints[l]) / len(cohort.hints[l]):.1%}</td>"
        f"<td>{statistics.mean(cohort.hints[l]):.2f}</td><td>{max(cohort.hints[l])}</td></tr>"
        for l in sorted(sample_levels(levels)))
    return svg(fig) + ("<table><tr><th>level</th><th>wins</th><th>with a hint</th><th>mean hints</th><th>most</th></tr>"
                       f"{rows}</table>")


def coins(cohort):
    levels, rows = cohort.per_level(cohort.balance, least=ENOUGH)
    if not levels:
        return "<p class=note>Too few players to show the coin balance.</p>"
    fig, ax = figure("Coins at the start of each level against the room being decorated", "level", "coins")
    p10, p25, p50, p75, p90 = zip(*rows)
    ax.fill_between(levels, p25, p75, color=BAND, alpha=0.45, label="balance 25-75 %", step="mid")
    ax.plot(levels, p50, color=LINE, drawstyle="steps-mid", label="median balance")
    priced = [l for l in levels if len(cohort.next_price[l]) >= ENOUGH]
    ax.plot(priced, [statistics.median(cohort.next_price[l]) for l in priced], color="#2c7a7b", drawstyle="steps-mid",
            label="median price of the next part")
    ax.plot(priced, [statistics.median(cohort.room_left[l]) for l in priced], color="#2c7a7b", linestyle="--",
            drawstyle="steps-mid", label="median price left in the room")
    ax.legend(loc="upper left")
    if cohort.with_resources:
        how = "<p class=note>Balances as the game booked them (its coin lines)"
        if cohort.with_resources < cohort.players:
            how += (f", for {cohort.with_resources} of {cohort.players} players; the others' worked out from their "
                    "level, hint and room lines")
        how += ".</p>"
    else:
        how = ("<p class=note>These lines carry no coin lines, so the balance is worked out from the designed events "
               "only, and roughly: the content's start amount, each win's coins per word, the tutorial's award, a "
               "hint's price per hint event, and the prices of the parts a room's exit line counts, taken in the "
               "room's order. Instalments show only once their part is bought.</p>")
    return svg(fig) + how


def median_text(values, form):
    return form.format(statistics.median(values)) if values else "-"


def rooms(cohort):
    economy = cohort.economy
    done = [r for r in economy.room_order if cohort.room_levels.get(r)]
    if not done:
        return "<p class=note>No player completed a room.</p>"
    fig, ax = figure("The level at which each room completes", "room", "level")
    ax.boxplot([cohort.room_levels[r] for r in done], labels=[economy.room_names[r] for r in done], showfliers=False)
    ax.tick_params(axis="x", rotation=30)
    rows = "".join(
        f"<tr><td>{html.escape(economy.room_names[r])}</td><td>{sum(economy.prices[r])}</td><td>{len(cohort.room_levels[r])}</td>"
        f"<td>{len(cohort.room_levels[r]) / cohort.players:.0%}</td><td>{statistics.median(cohort.room_levels[r]):g}</td>"
        f"<td>{median_text(cohort.room_hours.get(r), '{:.1f}')}</td></tr>"
        for r in done)
    table = ("<table><tr><th>room</th><th>price of its parts</th><th>players who completed it</th><th>of the cohort</th>"
             f"<th>median level</th><th>median hours after the first launch</th></tr>{rows}</table>")
    return svg(fig) + table


def sessions(cohort):
    counts = cohort.sessions
    top = max(counts)
    fig, ax = figure("Sessions per player", "sessions", "players")
    ax.hist(counts, bins=range(1, top + 2), color=LINE, align="left", rwidth=0.85)
    return svg(fig) + (f"<p class=note>A median of {statistics.median(counts):g} and a mean of {statistics.mean(counts):.1f} sessions a player; "
                       + ("counted by the lines' session ids." if cohort.with_sessions else
                          "counted by the game's launches (its \"initialize\" lines), as these lines carry no session ids.")
                       + "</p>")


def render(cohort, sources, skipped):
    """The whole page as one string."""
    if not cohort.players:
        body = "<p>No player's lines were found in " + html.escape(", ".join(sources)) + ".</p>"
        return f"<!doctype html><meta charset=utf-8><title>Players report</title><style>{STYLE}</style>{body}"
    parts = [
        "<h1>Players report</h1>",
        f"<p class=note>{cohort.players} players, {cohort.lines} lines read from {html.escape(', '.join(sources))}"
        + (f"; {len(skipped)} damaged line(s) skipped, the first in {html.escape(skipped[0][0])} line {skipped[0][1]}"
           if skipped else "") + ".</p>",
        "<h2>Findings</h2><ul class=findings>" + "".join(f"<li>{html.escape(f)}</li>" for f in compute(cohort)) + "</ul>",
        "<h2>Funnel</h2><p class=note>A level counts as started once per player however often it is loaded (each "
        "load sends two starts, and a room's load sends its level's again).</p>" + funnel(cohort),
        "<h2>Time at the board</h2>",
    ]
    times = spread_plot(cohort, cohort.seconds, "Seconds from a level's start to its win", "seconds")
    parts.append((times + spread_table(cohort, cohort.seconds, "s", sample_levels(sorted(cohort.seconds))))
                 if times else "<p class=note>Too few won levels.</p>")
    parts.append("<h2>Swaps</h2>")
    swaps = spread_plot(cohort, cohort.swaps, "Swaps to win a level", "swaps")
    parts.append((swaps + spread_table(cohort, cohort.swaps, "swaps", sample_levels(sorted(cohort.swaps)))) if swaps else
                 "<p class=note>These lines carry no level results, which is where the game counts swaps.</p>")
    parts += ["<h2>Hints</h2>", hints(cohort), "<h2>Where players stop</h2>", stops(cohort),
              "<h2>Coins and room prices</h2>", coins(cohort), "<h2>Rooms</h2>", rooms(cohort),
              "<h2>Sessions</h2>", sessions(cohort),
              f"<p class=note>Per-level figures leave out levels that fewer than {ENOUGH} players reached.</p>"]
    return (f"<!doctype html>\n<html lang=en><head><meta charset=utf-8><title>Players report</title><style>{STYLE}</style>"
            f"</head><body>\n" + "\n".join(parts) + "\n</body></html>\n")
