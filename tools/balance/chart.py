"""Draws the balance report's chart as one SVG: four panels, each with its target shaded.

    clears of the first and tenth stage   tries per stage of each climber
    battle clock of cleared battles       each unit's damage against the median unit's
"""
import math

import checks

WIDTH, HEIGHT = 1460, 1090
PANEL_W, PANEL_H = 600, 360
ORIGINS = [(110, 150), (840, 150), (110, 660), (840, 660)]
NIGHT, PANEL, RAISED, TEXT, MUTED = "#141a33", "#232c54", "#34407a", "#f4f6ff", "#9aa5d6"
ACT, CONFIRM, DANGER, ENERGY = "#ffc233", "#4cd964", "#ff5468", "#3fd0ff"
CLIMBER_COLOURS = [ENERGY, ACT, CONFIRM, "#b565ff", "#ff4d5e", "#4ff0e0", "#3fa2ff"]
FONT = "font-family='Quicksand, sans-serif'"
LEAST_BAR = 8


def mix(colour, under, share):
    """The colour laid over `under` at `share` opacity, mixed here so that every renderer agrees."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(under[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x * share + y * (1 - share)):02x}" for x, y in zip(a, b))


class Svg:
    def __init__(self):
        self.parts = []

    def rect(self, x, y, w, h, fill, opacity=1.0, rx=0):
        if opacity < 1:
            fill = mix(fill, NIGHT, opacity)
        self.parts.append(f"<rect x='{x:.1f}' y='{y:.1f}' width='{max(w, 0):.1f}' height='{max(h, 0):.1f}' "
                          f"rx='{rx}' fill='{fill}' stroke='none'/>")

    def line(self, x1, y1, x2, y2, colour, width=2, dash=None):
        extra = f" stroke-dasharray='{dash}'" if dash else ""
        self.parts.append(f"<line x1='{x1:.1f}' y1='{y1:.1f}' x2='{x2:.1f}' y2='{y2:.1f}' stroke='{colour}' "
                          f"stroke-width='{width}'{extra}/>")

    def polyline(self, points, colour, width=3):
        path = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
        self.parts.append(f"<polyline points='{path}' fill='none' stroke='{colour}' stroke-width='{width}' "
                          "stroke-linejoin='round'/>")

    def circle(self, x, y, r, fill):
        self.parts.append(f"<circle cx='{x:.1f}' cy='{y:.1f}' r='{r}' fill='{fill}' stroke='none'/>")

    def text(self, x, y, words, size=18, colour=TEXT, anchor="start", weight="normal"):
        words = str(words).replace("&", "&amp;").replace("<", "&lt;")
        self.parts.append(f"<text x='{x:.1f}' y='{y:.1f}' {FONT} font-size='{size}' fill='{colour}' "
                          f"text-anchor='{anchor}' font-weight='{weight}' stroke='none'>{words}</text>")

    def done(self):
        head = (f"<svg xmlns='http://www.w3.org/2000/svg' width='{WIDTH}' height='{HEIGHT}' "
                f"viewBox='0 0 {WIDTH} {HEIGHT}'>")
        return "\n".join([head, *self.parts, "</svg>"]) + "\n"


def frame(svg, origin, title, result):
    x, y = origin
    svg.rect(x - 90, y - 80, PANEL_W + 110, PANEL_H + 140, PANEL, rx=24)
    mark, colour = ("pass", CONFIRM) if result["passed"] else ("miss", DANGER)
    svg.text(x - 64, y - 36, title, size=22, weight="bold")
    svg.text(x + PANEL_W, y - 36, mark, size=22, colour=colour, anchor="end", weight="bold")
    svg.rect(x, y, PANEL_W, PANEL_H, NIGHT)


def y_axis(svg, origin, ticks, to_y, label):
    x, y = origin
    for value, text in ticks:
        ty = to_y(value)
        svg.line(x, ty, x + PANEL_W, ty, RAISED, 1)
        svg.text(x - 10, ty + 6, text, size=15, colour=MUTED, anchor="end")
    svg.text(x - 60, y - 8, label, size=15, colour=MUTED)


def clears_panel(svg, origin, first, tenth):
    x, y = origin
    frame(svg, origin, "Clears over the seeds", {"passed": first["passed"] and tenth["passed"]})
    seeds = max(first["seeds"], tenth["seeds"], 1)

    def to_y(n):
        return y + PANEL_H - n / seeds * PANEL_H

    y_axis(svg, origin, [(n, str(n)) for n in range(0, seeds + 1, max(1, seeds // 5))], to_y, "")
    bars = [("first stage, new account", first, checks.FIRST_CLEARS_AT_LEAST, True),
            ("tenth stage, no upgrades", tenth, checks.TENTH_CLEARS_AT_MOST, False)]
    for i, (label, result, bound, at_least) in enumerate(bars):
        bx = x + 90 + i * 270
        low, high = (bound * seeds, seeds) if at_least else (0, bound * seeds)
        svg.rect(bx - 20, to_y(high), 200, to_y(low) - to_y(high), CONFIRM, 0.18)
        colour = CONFIRM if result["passed"] else DANGER
        svg.rect(bx, to_y(result["clears"]), 160, to_y(0) - to_y(result["clears"]), colour, 0.9, rx=8)
        svg.text(bx + 80, to_y(result["clears"]) - 10, f"{result['clears']} of {result['seeds']}", size=20,
                 anchor="middle", weight="bold")
        svg.text(bx + 80, y + PANEL_H + 28, label, size=17, colour=MUTED, anchor="middle")


def stage_axis(svg, origin, ladder, to_x):
    x, y = origin
    step = max(1, len(ladder) // 10)
    for i in range(0, len(ladder), step):
        svg.text(to_x(i), y + PANEL_H + 24, str(i + 1), size=15, colour=MUTED, anchor="middle")
    svg.text(x + PANEL_W / 2, y + PANEL_H + 50, "normal stage", size=15, colour=MUTED, anchor="middle")


def stage_x(origin, ladder):
    x, _ = origin
    count = max(len(ladder), 1)
    return lambda i: x + (i + 0.5) * PANEL_W / count


def tries_panel(svg, origin, climbs, ladder, result):
    x, y = origin
    frame(svg, origin, "Tries per stage of a spending player", result)
    top = max([checks.MOST_TRIES + 1] + [b.get("try", 1) for b in climbs])
    to_x = stage_x(origin, ladder)

    def to_y(n):
        return y + PANEL_H - n / top * PANEL_H

    svg.rect(x, to_y(checks.MOST_TRIES + 0.5), PANEL_W, to_y(0.5) - to_y(checks.MOST_TRIES + 0.5), CONFIRM, 0.12)
    y_axis(svg, origin, [(n, str(n)) for n in range(1, top + 1)], to_y, "battles")
    stage_axis(svg, origin, ladder, to_x)
    for n, seed in enumerate(sorted({b["seed"] for b in climbs})):
        colour = CLIMBER_COLOURS[n % len(CLIMBER_COLOURS)]
        tries = {}
        for b in climbs:
            if b["seed"] == seed and b["stage"] in ladder:
                tries[b["stage"]] = max(tries.get(b["stage"], 0), b.get("try", 1))
        points = [(to_x(ladder.index(s)) + (n - 1) * 3, to_y(t)) for s, t in sorted(tries.items())]
        if points:
            svg.polyline(points, colour)
            for px, py in points:
                svg.circle(px, py, 4, colour)
        svg.text(x + 12 + 120 * n, y + 24, f"climber {seed}", size=15, colour=colour)


def duration_panel(svg, origin, battles, ladder, result):
    x, y = origin
    frame(svg, origin, "Battle clock of cleared battles", result)
    top = max([8] + [math.ceil(b["seconds"] / 60) for b in battles if b["cleared"] and "seconds" in b])
    to_x = stage_x(origin, ladder)

    def to_y(minutes):
        return y + PANEL_H - minutes / top * PANEL_H

    low, high = checks.SHORTEST_BATTLE / 60, checks.LONGEST_BATTLE / 60
    svg.rect(x, to_y(high), PANEL_W, to_y(low) - to_y(high), CONFIRM, 0.12)
    y_axis(svg, origin, [(m, f"{m} min") for m in range(0, top + 1, 2)], to_y, "")
    stage_axis(svg, origin, ladder, to_x)
    for b in battles:
        if not b["cleared"] or "seconds" not in b or b["stage"] not in ladder:
            continue
        minutes = b["seconds"] / 60
        colour = CONFIRM if low <= minutes <= high else DANGER
        svg.circle(to_x(ladder.index(b["stage"])), to_y(minutes), 5, colour)


def units_panel(svg, origin, result):
    x, y = origin
    frame(svg, origin, "Unit damage per second against the median unit", result)
    units = sorted(result["units"].items(), key=lambda item: -item[1]["ratio"])
    lowest, highest = 1 / 10, 10

    def to_x(ratio):
        ratio = min(max(ratio, lowest), highest)
        return x + (math.log10(ratio) - math.log10(lowest)) / (math.log10(highest) - math.log10(lowest)) * PANEL_W

    band_low, band_high = to_x(1 / checks.UNIT_SPREAD), to_x(checks.UNIT_SPREAD)
    svg.rect(band_low, y, band_high - band_low, PANEL_H, CONFIRM, 0.12)
    for ratio, label in [(0.1, "0.1x"), (1 / 3, "1/3"), (1, "median"), (3, "3x"), (10, "10x")]:
        svg.line(to_x(ratio), y, to_x(ratio), y + PANEL_H, RAISED, 1)
        svg.text(to_x(ratio), y + PANEL_H + 24, label, size=15, colour=MUTED, anchor="middle")
    row = PANEL_H / max(len(units), 1)
    for i, (unit, v) in enumerate(units):
        ry = y + i * row
        aside = unit in checks.NOT_UNITS
        inside = 1 / checks.UNIT_SPREAD <= v["ratio"] <= checks.UNIT_SPREAD
        colour = MUTED if aside else (CONFIRM if inside else DANGER)
        # A unit below the scale keeps a stub of its bar, so that its miss still shows in red.
        width = max(to_x(v["ratio"]) - to_x(lowest), LEAST_BAR)
        svg.rect(to_x(lowest), ry + row * 0.2, width, row * 0.6, colour, 0.85, rx=4)
        svg.text(x + 8, ry + row * 0.5 + 6, f"{checks.shown_name(unit)}{' (not compared)' if aside else ''}  {v['dps']:.0f}/s", size=15)


def draw(battles, results, ladder):
    by_key = {r["key"]: r for r in results}
    svg = Svg()
    svg.rect(0, 0, WIDTH, HEIGHT, NIGHT)
    svg.text(WIDTH / 2, 48, "Coilbreak balance: battles played by autoplay", size=26, anchor="middle",
             weight="bold")
    clears_panel(svg, ORIGINS[0], by_key["first"], by_key["tenth"])
    tries_panel(svg, ORIGINS[1], checks.of_kind(battles, "climb"), ladder, by_key["climb"])
    duration_panel(svg, ORIGINS[2], [b for b in battles if b.get("kind") in ("first", "tenth", "climb")], ladder,
                   by_key["duration"])
    units_panel(svg, ORIGINS[3], by_key["units"])
    return svg.done()
