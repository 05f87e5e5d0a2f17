#!/usr/bin/env python3
"""Draws the walking enemies that are made from code into assets/sprites/Enemy/<name>.svg, in the
hand-drawn ones' manner: a shadow, a dark outline, one body colour with its shade, one big eye.
Edit this file and run it again rather than editing its output.

    python3 tools/art/enemies.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "Enemy")
OUTLINE = "#0b0e1f"
LINE = f'stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<ellipse cx="128" cy="234" rx="84" ry="14" fill="{OUTLINE}" opacity=".3"/>{body}</svg>\n')


def eye(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#f4f6ff" {LINE}/>'
            f'<circle cx="{cx}" cy="{cy + r * 0.2:.0f}" r="{r * 0.48:.0f}" fill="{OUTLINE}"/>'
            f'<circle cx="{cx - r * 0.18:.0f}" cy="{cy - r * 0.05:.0f}" r="{max(3, r * 0.15):.0f}" fill="#fff"/>')


def nest():
    """A mound of woven twigs with dark holes, from which bats come when it breaks."""
    body = (f'<path d="M28 222C32 150 70 84 128 84S224 150 228 222Z" fill="#b07a4a" {LINE}/>'
            '<path d="M40 200C80 214 176 214 216 200L222 222H34Z" fill="#7d5232"/>')
    for y, x0, x1 in ((118, 78, 178), (150, 54, 202), (182, 40, 216)):
        body += (f'<path d="M{x0} {y}C{x0 + 30} {y + 12} {x1 - 30} {y + 12} {x1} {y}" fill="none" '
                 f'stroke="#7d5232" stroke-width="7" stroke-linecap="round"/>')
    for cx, cy, rx, ry in ((78, 196, 16, 12), (178, 196, 16, 12)):
        body += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{OUTLINE}"/>'
    # A bat's wing tips show at the top, where the next one waits.
    body += (f'<path d="M96 92L78 58 106 74 128 50 150 74 178 58 160 92Z" fill="#8f6bff" {LINE}/>')
    body += eye(128, 150, 26)
    body += ('<path d="M62 130C70 112 84 100 100 94" stroke="#fff" stroke-opacity=".35" stroke-width="10" '
             'stroke-linecap="round" fill="none"/>')
    return svg(body)


def droplet():
    """A small drop split off a blob: a teardrop with one eye, lighter than its parent."""
    body = (f'<path d="M128 36C150 84 206 132 206 172A78 60 0 0 1 50 172C50 132 106 84 128 36Z" '
            f'fill="#8ff3e0" {LINE}/>'
            '<path d="M60 190C86 222 170 222 196 190 190 212 160 228 128 228S66 212 60 190Z" fill="#3fd6c6"/>')
    body += eye(128, 160, 30)
    body += ('<path d="M92 120C100 100 110 84 120 70" stroke="#fff" stroke-opacity=".55" stroke-width="12" '
             'stroke-linecap="round" fill="none"/>')
    return svg(body)


def main():
    for name, draw in (("nest", nest), ("droplet", droplet)):
        with open(os.path.join(ROOT, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
