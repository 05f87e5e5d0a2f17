#!/usr/bin/env python3
"""Draws the battle screens' own sprites: the four faces of the speed button (one to three
chevrons, cooler to hotter as the battle gets faster), the white bar fill that the HUD tints by
health, the five selection markers of a unit row (0 to 3 of four pips towards the next rank, and
all four in gold at the top) and a lit and an unlit star."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Battle")
OUTLINE = "#0b0e1f"

# (name, chevrons, colour, shade)
FACES = [
    ("speed_x1", 1, "#f4f6ff", "#9aa5d6"),
    ("speed_x1_5", 2, "#4cd964", "#2f9e4a"),
    ("speed_x2", 2, "#ffc233", "#d98f12"),
    ("speed_x2_8", 3, "#ff5468", "#c22c42"),
]


def chevron(cx, colour, shade):
    # A chunky right-pointing triangle with its outline, a shade along the bottom and a highlight.
    w, h = 34, 64
    x0, x1 = cx - w / 2, cx + w / 2
    pts = f"{x0},{64 - h / 2} {x1},64 {x0},{64 + h / 2}"
    shade_pts = f"{x0},64 {x1},64 {x0},{64 + h / 2}"
    return (
        f'<polygon points="{pts}" fill="{colour}" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>'
        f'<polygon points="{shade_pts}" fill="{shade}" opacity=".55"/>'
        f'<polygon points="{pts}" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>'
        f'<ellipse cx="{x0 + 9}" cy="{64 - h / 4}" rx="4" ry="8" fill="#ffffff" opacity=".45"/>'
    )


def face(count, colour, shade):
    step = 30
    start = 64 - step * (count - 1) / 2
    body = "".join(chevron(start + i * step, colour, shade) for i in range(count))
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">{body}</svg>\n'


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


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, count, colour, shade in FACES:
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(face(count, colour, shade))
    with open(os.path.join(OUT, "bar_fill_tint.svg"), "w") as f:
        f.write(white_fill())
    for lit in range(4):
        with open(os.path.join(OUT, f"selection_{lit}.svg"), "w") as f:
            f.write(pips(lit))
    with open(os.path.join(OUT, "selection_full.svg"), "w") as f:
        f.write(pips(4, full=True))
    for on, name in ((True, "star_on"), (False, "star_off")):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(star(on))


if __name__ == "__main__":
    main()
