#!/usr/bin/env python3
"""Draws the battle screens' own sprites: the four faces of the speed button (its speed
written in strokes, warmer as the battle gets faster), the white bar fill that the HUD tints by
health, the five selection markers of a unit row (0 to 3 of four pips towards the next rank, and
all four in gold at the top) a lit and an unlit star, the chosen-cards button's fan of cards, and the
night shade behind the HUD's top rows, under which the field's enemies pass."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Battle")
OUTLINE = "#0b0e1f"

# (name, label, colour): the label is drawn with the stroke font below, warmer as it gets faster.
FACES = [
    ("speed_x1", "x1", "#f4f6ff"),
    ("speed_x1_5", "x1.5", "#4cd964"),
    ("speed_x2", "x2", "#ffc233"),
    ("speed_x2_8", "x2.8", "#ff5468"),
]

# A tiny stroke font on a 10 x 16 cell (y down): each glyph is polylines, circles (cx, cy, r) and
# its advance.
FONT = {
    "x": ([[(1, 7), (8, 15)], [(8, 7), (1, 15)]], [], 10),
    "1": ([[(2, 4), (6, 1), (6, 15)], [(2, 15), (9, 15)]], [], 11),
    "2": ([[(1, 4), (3, 1), (7, 1), (9, 4), (9, 6), (1, 15), (9, 15)]], [], 11),
    "5": ([[(9, 1), (2, 1), (1, 7), (6, 6), (9, 9), (9, 12), (6, 15), (2, 15), (1, 13)]], [], 11),
    "8": ([], [(5, 4.5, 3.5), (5, 11.5, 3.8)], 11),
    ".": ([], [(2, 14.5, 0.6)], 5),
}


def label_svg(text, colour):
    advance = sum(FONT[c][2] for c in text)
    scale = min(4.6, 116 / advance)
    width = advance * scale
    x0 = (128 - width) / 2
    y0 = 64 - 8 * scale
    outline, body = [], []
    x = x0
    for c in text:
        lines, circles, advance = FONT[c]
        for line in lines:
            pts = " ".join(f"{x + px * scale:.1f},{y0 + py * scale:.1f}" for px, py in line)
            for width_, colour_, out in ((13, OUTLINE, outline), (7, colour, body)):
                out.append(f'<polyline points="{pts}" fill="none" stroke="{colour_}" stroke-width="{width_}" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>')
        for cx, cy, r in circles:
            for width_, colour_, out in ((13, OUTLINE, outline), (7, colour, body)):
                out.append(f'<circle cx="{x + cx * scale:.1f}" cy="{y0 + cy * scale:.1f}" r="{r * scale:.1f}" '
                           f'fill="none" stroke="{colour_}" stroke-width="{width_}"/>')
        x += advance * scale
    return "".join(outline + body)


def face(text, colour):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">'
            f'{label_svg(text, colour)}</svg>\n')


def white_fill(w=200, h=48):
    r = h / 2
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
        f'data-slice="0 {r:g} 0 {r:g}"><rect x="0" y="0" width="{w}" height="{h}" rx="{r:g}" fill="#ffffff"/>'
        f'<rect x="{r:g}" y="6" width="{w - 2 * r:g}" height="12" rx="6" fill="#ffffff" opacity=".55"/>'
        f'<rect x="0" y="{h * 0.7:g}" width="{w}" height="{h * 0.3:g}" rx="{h * 0.15:g}" fill="{OUTLINE}" '
        f'opacity=".22"/></svg>\n'
    )


def pips(lit, full=False):
    body = []
    for i in range(4):
        cx = 22 + i * 36
        on = full or i < lit
        fill = "#ffc233" if full else ("#3fd0ff" if on else "#1a2040")
        body.append(f'<circle cx="{cx}" cy="20" r="14" fill="{fill}" stroke="{OUTLINE}" stroke-width="5"/>')
        if on:
            body.append(f'<circle cx="{cx - 4}" cy="15" r="4" fill="#ffffff" opacity=".5"/>')
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="152" height="40" viewBox="0 0 152 40">{"".join(body)}</svg>\n'


def star(on):
    pts = []
    for i in range(10):
        r = 26 if i % 2 == 0 else 11
        a = math.pi / 2 + i * math.pi / 5
        pts.append(f"{32 + r * math.cos(a):.1f},{33 - r * math.sin(a):.1f}")
    fill = "#ffc233" if on else "#34407a"
    shine = '<ellipse cx="26" cy="24" rx="4" ry="6" fill="#ffffff" opacity=".45"/>' if on else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
            f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>{shine}</svg>\n')


def chosen_cards():
    # Three cards fanned out, in the colours of the upgrade cards.
    cards = [(-18, "#3fa2ff"), (0, "#b565ff"), (18, "#ffb02e")]
    body = []
    for angle, colour in cards:
        body.append(f'<g transform="rotate({angle} 64 110)"><rect x="38" y="22" width="52" height="76" rx="10" '
                    f'fill="{colour}" stroke="{OUTLINE}" stroke-width="7"/><rect x="47" y="32" width="34" height="38" '
                    f'rx="6" fill="#232c54"/><rect x="46" y="30" width="8" height="50" rx="4" fill="#ffffff" '
                    f'opacity=".3"/></g>')
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">{"".join(body)}</svg>\n'


def hud_shade(w=1440, h=460, solid=300):
    # Night, nearly opaque behind the title and the level bar, fading out below them. As wide as
    # the canvas it spans: a narrow picture stretched across it was rasterised for its height at
    # the width's scale (725 x 4,096 pixels).
    stop = solid / h
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">'
            f'<stop offset="0" stop-color="#141a33" stop-opacity=".94"/>'
            f'<stop offset="{stop:.3f}" stop-color="#141a33" stop-opacity=".86"/>'
            f'<stop offset="1" stop-color="#141a33" stop-opacity="0"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#g)"/></svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text, colour in FACES:
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(face(text, colour))
    with open(os.path.join(OUT, "bar_fill_tint.svg"), "w") as f:
        f.write(white_fill())
    for lit in range(4):
        with open(os.path.join(OUT, f"selection_{lit}.svg"), "w") as f:
            f.write(pips(lit))
    with open(os.path.join(OUT, "selection_full.svg"), "w") as f:
        f.write(pips(4, full=True))
    with open(os.path.join(OUT, "chosen_cards.svg"), "w") as f:
        f.write(chosen_cards())
    with open(os.path.join(OUT, "hud_shade.svg"), "w") as f:
        f.write(hud_shade())
    for on, name in ((True, "star_on"), (False, "star_off")):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(star(on))


if __name__ == "__main__":
    main()
