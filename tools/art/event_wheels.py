#!/usr/bin/env python3
"""Draws the live events' prize machines into assets/sprites/UI/Event/: the eight-slot prize wheel
with its pins, its pointer and hub, and the capsule machine with its levers and capsules. Edit this
file and run it again rather than editing its output.

    python3 tools/art/event_wheels.py
"""
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Event")
OUTLINE = "#0b0e1f"
STROKE = 8
# The wedges take turns in two tones of the theme, with the jackpot's wedge in act yellow.
WEDGES = ("#34407a", "#283263")
PIN = "#f4f6ff"
ACT = "#ffc233"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def write(name, text):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def point(c, r, degrees):
    """A point at `degrees` clockwise from the top."""
    a = math.radians(degrees)
    return c + r * math.sin(a), c - r * math.cos(a)


def wheel(slots=8, size=1000, wedges=WEDGES, rim=ACT):
    """The disc: one wedge a slot centred on its slot's angle, a rim, and a pin on every border; the
    wedges take turns in the two tones given."""
    c = size / 2
    r = c - 40
    arc = 360 / slots
    body = f'<circle cx="{c}" cy="{c + 10}" r="{c - 8}" fill="{OUTLINE}" opacity=".35"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="#1a2040" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    for i in range(slots):
        x0, y0 = point(c, r, arc * (i - 0.5))
        x1, y1 = point(c, r, arc * (i + 0.5))
        body += (f'<path d="M{c} {c}L{x0:.1f} {y0:.1f}A{r} {r} 0 0 1 {x1:.1f} {y1:.1f}Z" fill="{wedges[i % 2]}" '
                 f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    body += f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="{rim}" stroke-width="18"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r + 12}" fill="none" stroke="{OUTLINE}" stroke-width="6"/>'
    for i in range(slots):
        x, y = point(c, r - 4, arc * (i + 0.5))
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="16" fill="{PIN}" stroke="{OUTLINE}" stroke-width="5"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{r * 0.36:.1f}" fill="#141a33" stroke="{OUTLINE}" stroke-width="6"/>'
    return svg(size, size, body)


def pointer(w=120, h=160):
    """A drop that points down at the slot under it, pivoting at its round top."""
    c = w / 2
    body = (f'<path d="M{c} {h - 8}L{w - 14} {c}A{c - 14} {c - 14} 0 1 0 14 {c}Z" fill="#ff5468" '
            f'stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<circle cx="{c}" cy="{c}" r="{c * 0.35:.1f}" fill="#f4f6ff" stroke="{OUTLINE}" stroke-width="5"/>'
    return svg(w, h, body)


def hub_ring(size=360):
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 10}" fill="none" stroke="{ACT}" stroke-width="14"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{c - 22}" fill="none" stroke="{OUTLINE}" stroke-width="5" opacity=".6"/>'
    return svg(size, size, body)


def machine(w=900, h=1000):
    """The capsule machine: a glass dome full of capsules over a body with its chute."""
    body = f'<rect x="120" y="470" width="{w - 240}" height="{h - 500}" rx="60" fill="#c2304a" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<rect x="150" y="500" width="{w - 300}" height="40" rx="20" fill="#ffffff" opacity=".25"/>'
    body += f'<rect x="{w / 2 - 130}" y="{h - 260}" width="260" height="170" rx="40" fill="#141a33" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<circle cx="{w / 2}" cy="300" r="300" fill="#9ed8ff" opacity=".35" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    colours = ("#ffc233", "#3fd0ff", "#4cd964", "#b565ff", "#ff5468", "#f4f6ff")
    spots = [(300, 420), (400, 450), (510, 440), (610, 410), (350, 340), (460, 360), (570, 330),
             (260, 300), (420, 270), (650, 300), (520, 250), (330, 220)]
    for i, (x, y) in enumerate(spots):
        colour = colours[i % len(colours)]
        body += (f'<circle cx="{x}" cy="{y}" r="52" fill="{colour}" stroke="{OUTLINE}" stroke-width="6"/>'
                 f'<path d="M{x - 52} {y}A52 52 0 0 0 {x + 52} {y}Z" fill="#f4f6ff" opacity=".8"/>')
    body += f'<path d="M{w / 2 - 200} 120A300 300 0 0 1 {w / 2 + 60} 40" stroke="#ffffff" stroke-width="26" fill="none" stroke-linecap="round" opacity=".6"/>'
    return svg(w, h, body)


def lever(w=200, h=360):
    """A lever on its round base, pulled down when the capsule drops."""
    c = w / 2
    body = f'<rect x="{c - 18}" y="90" width="36" height="{h - 170}" rx="18" fill="#9aa5d6" stroke="{OUTLINE}" stroke-width="6"/>'
    body += f'<circle cx="{c}" cy="80" r="64" fill="#ffc233" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<circle cx="{c - 20}" cy="60" r="18" fill="#ffffff" opacity=".6"/>'
    body += f'<rect x="16" y="{h - 100}" width="{w - 32}" height="84" rx="36" fill="#34407a" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    return svg(w, h, body)


def capsule(size=220):
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="#ffc233" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<path d="M8 {c}A{c - 8} {c - 8} 0 0 0 {size - 8} {c}Z" fill="#f4f6ff" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<circle cx="{c - 40}" cy="{c - 45}" r="20" fill="#ffffff" opacity=".7"/>'
    return svg(size, size, body)


if __name__ == "__main__":
    write("wheel_8", wheel())
    write("wheel_pointer", pointer())
    write("wheel_hub_ring", hub_ring())
    write("capsule_machine", machine())
    write("capsule_lever", lever())
    write("capsule", capsule())
