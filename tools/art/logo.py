#!/usr/bin/env python3
"""Draws the title logo and the app icon into assets/sprites/Title/. The word is built from thick
rounded strokes on a small grid, since the game's SVG reader draws no text; edit this file and run
it again rather than editing its output.

    python3 tools/art/logo.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "Title")
OUTLINE = "#0b0e1f"
UNIT = 30          # one grid step of a letter
STROKE = 34        # the letter's stroke
RIM = 18           # outline around it
ADVANCE_GAP = 26

# Each letter: its width in grid steps and its strokes as point lists (x right, y down, 0..4 high).
LETTERS = {
    "C": (3, [[(3, 0.6), (2.2, 0), (0.8, 0), (0, 0.9), (0, 3.1), (0.8, 4), (2.2, 4), (3, 3.4)]]),
    "O": (3, [[(0.9, 0), (2.1, 0), (3, 0.9), (3, 3.1), (2.1, 4), (0.9, 4), (0, 3.1), (0, 0.9), (0.9, 0)]]),
    "I": (0, [[(0, 0), (0, 4)]]),
    "L": (2.4, [[(0, 0), (0, 4), (2.4, 4)]]),
    "B": (2.8, [[(0, 2), (0, 0), (1.9, 0), (2.6, 0.5), (2.6, 1.5), (1.9, 2), (0, 2), (0, 4), (2.1, 4), (2.8, 3.5),
                 (2.8, 2.5), (2.1, 2), (1.9, 2)]]),
    "R": (2.8, [[(0, 4), (0, 0), (1.9, 0), (2.6, 0.5), (2.6, 1.5), (1.9, 2), (0, 2)], [(1.5, 2), (2.8, 4)]]),
    "E": (2.4, [[(2.4, 0), (0, 0), (0, 4), (2.4, 4)], [(0, 2), (1.9, 2)]]),
    "A": (3, [[(0, 4), (1.5, 0), (3, 4)], [(0.6, 2.6), (2.4, 2.6)]]),
    "K": (2.7, [[(0, 0), (0, 4)], [(2.6, 0), (0.2, 2.2)], [(0.9, 1.6), (2.7, 4)]]),
}


def path_of(points, x0, y0):
    return "M" + " ".join(f"{x0 + x * UNIT:.1f} {y0 + y * UNIT:.1f}" for x, y in points)


def word(text, x0, y0, fill, shade, tilt=0):
    """The word as three passes: the dark rim, the shade offset downward, then the face."""
    rims, shades, faces, shines = [], [], [], []
    x = x0
    for i, ch in enumerate(text):
        width, strokes = LETTERS[ch]
        dy = tilt * (i % 2)
        for s in strokes:
            d = path_of(s, x, y0 + dy)
            rims.append(f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="{STROKE + 2 * RIM}" '
                        'stroke-linecap="round" stroke-linejoin="round"/>')
            shades.append(f'<path d="{path_of(s, x, y0 + dy + 8)}" fill="none" stroke="{shade}" '
                          f'stroke-width="{STROKE}" stroke-linecap="round" stroke-linejoin="round"/>')
            faces.append(f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{STROKE}" '
                         'stroke-linecap="round" stroke-linejoin="round"/>')
            shines.append(f'<path d="{path_of(s, x - 4, y0 + dy - 7)}" fill="none" stroke="#ffffff" '
                          'stroke-opacity=".35" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
        x += width * UNIT + STROKE + ADVANCE_GAP
    return "".join(rims + shades + faces + shines), x


def snake_head(cx, cy, s):
    o = f'stroke="{OUTLINE}" stroke-width="{8 / s:.1f}" stroke-linejoin="round"'
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M-70-40L-96-112-30-70ZM70-40L96-112 30-70Z" fill="#ffe9b8" {o}/>'
            f'<path d="M-92-10C-92-100 92-100 92-10 92 50 50 96 0 96-50 96-92 50-92-10Z" fill="#7ed957" {o}/>'
            f'<path d="M-86 20C-70 80 70 80 86 20 80 64 44 92 0 92S-80 64-86 20Z" fill="#56c271"/>'
            f'<path d="M-14 4L-66-26C-72 22-36 36-14 4Z" fill="#fff36b" {o}/>'
            f'<path d="M14 4L66-26C72 22 36 36 14 4Z" fill="#fff36b" {o}/>'
            f'<circle cx="-40" cy="2" r="7" fill="{OUTLINE}"/><circle cx="40" cy="2" r="7" fill="{OUTLINE}"/>'
            f'<path d="M-38 62L-28 112-14 68ZM38 62L28 112 14 68Z" fill="#fff" {o}/>'
            f'<path d="M-60-52C-44-70-20-78 6-78" fill="none" stroke="#fff" stroke-opacity=".35" '
            f'stroke-width="{14 / s:.1f}" stroke-linecap="round"/></g>')


def body_segments(points, r):
    out = ""
    for x, y in points:
        out += (f'<circle cx="{x}" cy="{y + 8}" r="{r}" fill="{OUTLINE}" opacity=".25"/>'
                f'<circle cx="{x}" cy="{y}" r="{r}" fill="#7ed957" stroke="{OUTLINE}" stroke-width="8"/>'
                f'<circle cx="{x - r * 0.3:.0f}" cy="{y - r * 0.3:.0f}" r="{r * 0.4:.0f}" fill="#fff" opacity=".22"/>')
    return out


def logo():
    w, h = 1300, 620
    # A snake coils behind the word: a row of segments sweeping up into a head at the right.
    p0, p1, p2 = (70, 360), (720, 600), (1130, 250)
    steps = 22
    segs = []
    for i in range(steps):
        t = i / (steps - 1)
        segs.append((round((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]),
                     round((1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])))
    body = body_segments(segs, 46)
    top, end1 = word("COIL", 120, 120, "#ffc233", "#d08a14")
    bottom, end2 = word("BREAK", 250, 330, "#3fd0ff", "#1b84b8", tilt=0)
    body += top + bottom
    body += snake_head(1150, 175, 0.95)
    return svg(w, h, body)


def app_icon():
    s = 512
    body = (f'<rect x="8" y="8" width="{s - 16}" height="{s - 16}" rx="110" fill="#2a2357" stroke="{OUTLINE}" stroke-width="12"/>'
            f'<path d="M8 340C120 300 392 300 504 340V394C504 456 456 504 394 504H118C56 504 8 456 8 394Z" fill="#48558f"/>'
            f'<rect x="8" y="8" width="{s - 16}" height="{s - 16}" rx="110" fill="none" stroke="{OUTLINE}" stroke-width="12"/>'
            + snake_head(256, 250, 1.55))
    return svg(s, s, body)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def main():
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, "logo.svg"), "w") as f:
        f.write(logo())
    with open(os.path.join(ROOT, "app_icon.svg"), "w") as f:
        f.write(app_icon())


if __name__ == "__main__":
    main()
