#!/usr/bin/env python3
"""Draws the guild's pictures into assets/sprites/Guild/: the eight guild flags, a pennant on a
pole with its own emblem and colour, and the gift boxes of each grade (epic, legendary, mythic):
the box closed and sent, the opening box's bottom and lid, its lock, the slot behind a box and
the arrow that points at one to claim. Edit this file and run it again rather than its output.

    python3 tools/art/guild.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "Guild")
OUTLINE = "#0b0e1f"
SHINE = "#ffffff"
SIZE = 160

# Base and shade of each flag, and its emblem.
FLAGS = [
    ("#e8584a", "#a8352c", "star"),
    ("#3f8ef0", "#265fb0", "shield"),
    ("#4cc36d", "#2e8a48", "leaf"),
    ("#f2b736", "#b8821c", "crown"),
    ("#9a6cf0", "#6a45b8", "moon"),
    ("#2fc7c7", "#1c8a8a", "wave"),
    ("#f07ab8", "#b04f86", "heart"),
    ("#8a94a8", "#5c6478", "bolt"),
]

# The gift grades, as the gift table numbers them: 0 epic, 1 legendary, 2 mythic.
GRADES = [
    ("Epic", "#9a6cf0", "#6a45b8", "#d9c8ff"),
    ("Legendary", "#f2b736", "#b8821c", "#fff0b8"),
    ("Mythic", "#e8584a", "#a8352c", "#ffd0c8"),
]

EMBLEMS = {
    "star": "M0 -26 L8 -8 L27 -8 L12 4 L18 23 L0 12 L-18 23 L-12 4 L-27 -8 L-8 -8 Z",
    "shield": "M0 -26 L22 -18 L20 6 Q14 20 0 27 Q-14 20 -20 6 L-22 -18 Z",
    "leaf": "M-20 20 Q-24 -16 20 -24 Q24 14 -20 20 Z",
    "crown": "M-24 16 L-24 -14 L-12 0 L0 -22 L12 0 L24 -14 L24 16 Z",
    "moon": "M6 -24 A24 24 0 1 0 22 10 A18 18 0 1 1 6 -24 Z",
    "wave": "M-26 4 Q-13 -14 0 4 Q13 22 26 4 L26 16 Q13 32 0 16 Q-13 0 -26 16 Z",
    "heart": "M0 24 L-22 2 Q-30 -10 -20 -20 Q-10 -28 0 -14 Q10 -28 20 -20 Q30 -10 22 2 Z",
    "bolt": "M6 -28 L-16 4 L-2 4 L-8 28 L16 -6 L2 -6 Z",
}


def svg(body, size=SIZE, slice_=None):
    half = size // 2
    data = f' data-slice="{slice_} {slice_} {slice_} {slice_}"' if slice_ else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{-half} {-half} {size} {size}" '
            f'width="{size}" height="{size}"{data}>\n{body}</svg>\n')


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def flag(base, shade, emblem):
    cloth = "M-44 -58 L58 -58 L40 -22 L58 14 L-44 14 Z"
    return svg(
        f'<rect x="-60" y="-70" width="14" height="140" rx="7" fill="#c9a36a" stroke="{OUTLINE}" stroke-width="6"/>\n'
        f'<path d="{cloth}" fill="{base}" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"/>\n'
        f'<path d="M-44 -4 L48 -4 L58 14 L-44 14 Z" fill="{shade}"/>\n'
        f'<path d="M-40 -52 L50 -52 L46 -44 L-40 -44 Z" fill="{SHINE}" opacity="0.35"/>\n'
        f'<g transform="translate(4 -22) scale(0.9)"><path d="{EMBLEMS[emblem]}" fill="{SHINE}" '
        f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/></g>\n'
        f'<circle cx="-53" cy="-70" r="9" fill="#f2b736" stroke="{OUTLINE}" stroke-width="5"/>\n')


def box_bottom(base, shade):
    return (f'<rect x="-50" y="-14" width="100" height="62" rx="10" fill="{base}" stroke="{OUTLINE}" stroke-width="7"/>\n'
            f'<rect x="-50" y="24" width="100" height="24" rx="8" fill="{shade}"/>\n'
            f'<rect x="-10" y="-14" width="20" height="62" fill="#fff2c2" stroke="{OUTLINE}" stroke-width="5"/>\n')


def box_lid(base, light, dy=0):
    return (f'<g transform="translate(0 {dy})">\n'
            f'<rect x="-58" y="-40" width="116" height="30" rx="9" fill="{base}" stroke="{OUTLINE}" stroke-width="7"/>\n'
            f'<rect x="-50" y="-36" width="100" height="8" rx="4" fill="{light}" opacity="0.6"/>\n'
            f'<rect x="-11" y="-40" width="22" height="30" fill="#fff2c2" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'<path d="M0 -40 Q-26 -70 -34 -48 Q-30 -36 0 -40 Q30 -36 34 -48 Q26 -70 0 -40 Z" fill="#fff2c2" '
            f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n</g>\n')


def gift_sprites(base, shade, light):
    closed = svg(box_bottom(base, shade) + box_lid(base, light))
    sent = svg(f'<circle r="72" fill="{light}" opacity="0.35"/>\n' + box_bottom(base, shade) +
               box_lid(base, light, -14))
    lock = svg(f'<path d="M-18 -6 L-18 -22 Q-18 -42 0 -42 Q18 -42 18 -22 L18 -6" fill="none" stroke="{OUTLINE}" '
               f'stroke-width="16" stroke-linecap="round"/>\n'
               f'<path d="M-18 -6 L-18 -22 Q-18 -42 0 -42 Q18 -42 18 -22 L18 -6" fill="none" stroke="#c7cede" '
               f'stroke-width="7" stroke-linecap="round"/>\n'
               f'<rect x="-30" y="-8" width="60" height="48" rx="10" fill="{base}" stroke="{OUTLINE}" stroke-width="7"/>\n'
               f'<circle cx="0" cy="14" r="7" fill="{OUTLINE}"/>\n')
    # The card behind a gift line in the chat, stretched to the line's width: it fills its picture and
    # keeps its corners and its highlight band in the fixed borders.
    slot = svg(f'<rect x="-76" y="-76" width="152" height="152" rx="24" fill="{shade}" stroke="{OUTLINE}" stroke-width="7"/>\n'
               f'<rect x="-64" y="-64" width="128" height="20" rx="10" fill="{light}" opacity="0.3"/>\n', slice_=40)
    arrow = svg(f'<path d="M-20 -52 L20 -52 L20 0 L44 0 L0 52 L-44 0 L-20 0 Z" fill="{light}" stroke="{OUTLINE}" '
                f'stroke-width="7" stroke-linejoin="round"/>\n'
                f'<path d="M-12 -44 L-4 -44 L-4 6 L-12 6 Z" fill="{SHINE}" opacity="0.5"/>\n')
    return {
        "closed": closed,
        "sent": sent,
        "effect_box_bottom": svg(box_bottom(base, shade)),
        "effect_box_top": svg(box_lid(base, light)),
        "effect_lock": lock,
        "slot_background": slot,
        "arrow": arrow,
    }


def main():
    for n, (base, shade, emblem) in enumerate(FLAGS, start=1):
        write(f"Flags/flag_{n}.svg", flag(base, shade, emblem))
    for name, base, shade, light in GRADES:
        for part, text in gift_sprites(base, shade, light).items():
            write(f"Gift/{name}/{part}.svg", text)


if __name__ == "__main__":
    main()
