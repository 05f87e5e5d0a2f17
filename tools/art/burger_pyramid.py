#!/usr/bin/env python3
"""Draws the BurgerPyramid floors into assets/sprites/UI/Event/BurgerPyramid/: four burger layers,
widest at the bottom, on which a floor's slots stand (a bun with seeds, lettuce, cheese and a
patty), and the plate at the top that holds the prize. Edit this file and run it again rather than
editing its output.

    python3 tools/art/burger_pyramid.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Event", "BurgerPyramid")
OUTLINE = "#0b0e1f"
STROKE = 8
BUN, BUN_DARK, SEED = "#f2a541", "#c97a26", "#fff1c9"
LETTUCE, LETTUCE_DARK = "#6ccf4f", "#3f9a36"
CHEESE = "#ffd23f"
PATTY, PATTY_DARK = "#7a4127", "#55291a"
PLATE, PLATE_DARK = "#e9ecf5", "#a9b0c9"
H = 190
# floor: width; the bottom floor is the widest, so the rows stand as a pyramid
WIDTHS = {1: 1160, 2: 1100, 3: 1040, 4: 980}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def write(name, text):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def lettuce(w, y):
    """A wavy green edge that peeks out under the bun."""
    waves = max(6, w // 90)
    step = (w - 40) / waves
    d = f"M20 {y}"
    for i in range(waves):
        x = 20 + step * (i + 1)
        d += f"Q{x - step / 2:.1f} {y + 26} {x:.1f} {y}"
    d += f"L{w - 20} {y - 18}L20 {y - 18}Z"
    return (f'<path d="{d}" fill="{LETTUCE}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M40 {y - 8}H{w - 40}" stroke="{LETTUCE_DARK}" stroke-width="6" stroke-linecap="round"/>')


def floor(w, level):
    """One burger layer: the patty below, cheese dripping over it, lettuce and the bun on top."""
    body = f'<ellipse cx="{w / 2}" cy="{H - 10}" rx="{w / 2 - 40}" ry="9" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<rect x="30" y="{H - 74}" width="{w - 60}" height="58" rx="29" fill="{PATTY}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}"/>')
    body += f'<path d="M60 {H - 34}H{w - 60}" stroke="{PATTY_DARK}" stroke-width="8" stroke-linecap="round"/>'
    drips = ""
    for i in range(5):
        x = 80 + (w - 160) * (i + 0.5) / 5
        drips += f"L{x - 30:.0f} {H - 78}L{x:.0f} {H - 48}L{x + 30:.0f} {H - 78}"
    body += (f'<path d="M40 {H - 92}H{w - 40}L{w - 40} {H - 78}{drips.replace("L", "L", 1)}L40 {H - 78}Z" '
             f'fill="{CHEESE}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    body += lettuce(w, H - 92)
    body += (f'<rect x="16" y="14" width="{w - 32}" height="{H - 118}" rx="{(H - 118) / 2}" fill="{BUN}" '
             f'stroke="{OUTLINE}" stroke-width="{STROKE}"/>')
    body += (f'<rect x="48" y="24" width="{w - 96}" height="16" rx="8" fill="#ffffff" opacity=".35"/>')
    body += f'<path d="M40 {H - 112}H{w - 40}" stroke="{BUN_DARK}" stroke-width="6" stroke-linecap="round" opacity=".7"/>'
    seeds = 6 + 2 * level
    for i in range(seeds):
        x = 70 + (w - 140) * (i + 0.5) / seeds
        y = 48 if i % 2 else 60
        body += (f'<ellipse cx="{x:.0f}" cy="{y}" rx="11" ry="6" fill="{SEED}" stroke="{OUTLINE}" stroke-width="3" '
                 f'transform="rotate({-20 if i % 2 else 15} {x:.0f} {y})"/>')
    return svg(w, H, body)


def plate():
    """The top: a round plate under the prize, lit from the top left."""
    w, h = 520, 160
    body = f'<ellipse cx="{w / 2}" cy="{h - 20}" rx="{w / 2 - 30}" ry="14" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<ellipse cx="{w / 2}" cy="{h / 2 + 10}" rx="{w / 2 - 16}" ry="{h / 2 - 24}" fill="{PLATE_DARK}" '
             f'stroke="{OUTLINE}" stroke-width="{STROKE}"/>')
    body += (f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w / 2 - 60}" ry="{h / 2 - 44}" fill="{PLATE}" '
             f'stroke="{OUTLINE}" stroke-width="5"/>')
    body += f'<ellipse cx="{w / 2 - 90}" cy="{h / 2 - 12}" rx="90" ry="12" fill="#ffffff" opacity=".5"/>'
    return svg(w, h, body)


if __name__ == "__main__":
    for level, width in WIDTHS.items():
        write(f"floor_{level}", floor(width, level))
    write("plate", plate())
