#!/usr/bin/env python3
"""Draws the watering event's tree into assets/sprites/UI/Event/Wasteland/: five stages from a
sprout in cracked earth to a full tree hung with golden fruit, each on the same floating mound; the
milestone chest closed and open; and the splash of water shown while the tree is watered. Edit this
file and run it again rather than editing its output.

    python3 tools/art/wasteland_tree.py
"""
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Event", "Wasteland")
OUTLINE = "#0b0e1f"
STROKE = 8
EARTH, EARTH_DARK, CRACK = "#a8734a", "#7a4f33", "#4e3322"
BARK, BARK_DARK = "#8a5a3a", "#5e3b25"
LEAF, LEAF_DARK, LEAF_LIGHT = "#5fd35f", "#3aa845", "#9df08a"
GOLD, GOLD_LIGHT = "#ffc233", "#ffe28a"
WATER, WATER_LIGHT = "#3fb6ff", "#bfe9ff"
W, H = 700, 760


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def write(name, text):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def mound(wet):
    """The floating island of dry earth the tree grows on; darker and less cracked as it is watered."""
    top = 600
    body = f'<ellipse cx="{W / 2}" cy="{H - 24}" rx="250" ry="18" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<path d="M90 {top}Q{W / 2} {top - 60} {W - 90} {top}L{W / 2 + 120} {H - 50}Q{W / 2} {H - 20} '
             f'{W / 2 - 120} {H - 50}Z" fill="{EARTH_DARK}" stroke="{OUTLINE}" stroke-width="{STROKE}" '
             'stroke-linejoin="round"/>')
    body += (f'<ellipse cx="{W / 2}" cy="{top}" rx="{W / 2 - 90}" ry="56" fill="{EARTH}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}"/>')
    if wet:
        body += f'<ellipse cx="{W / 2}" cy="{top + 6}" rx="{120 + 30 * wet}" ry="{22 + 4 * wet}" fill="{EARTH_DARK}" opacity=".7"/>'
    cracks = max(0, 3 - wet)
    for i in range(cracks):
        x = 170 + i * 150
        body += (f'<path d="M{x} {top - 20}l18 14l-10 12l16 12" fill="none" stroke="{CRACK}" stroke-width="6" '
                 'stroke-linecap="round" stroke-linejoin="round"/>')
    return body


def trunk(height, width):
    base = 600
    x = W / 2
    return (f'<path d="M{x - width} {base}C{x - width * 0.6} {base - height * 0.5} {x - width * 0.45} '
            f'{base - height * 0.8} {x - width * 0.3} {base - height}L{x + width * 0.3} {base - height}C{x + width * 0.45} '
            f'{base - height * 0.8} {x + width * 0.6} {base - height * 0.5} {x + width} {base}Z" fill="{BARK}" '
            f'stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
            f'<path d="M{x - width * 0.2} {base - 20}L{x - width * 0.1} {base - height * 0.7}" stroke="{BARK_DARK}" '
            'stroke-width="8" stroke-linecap="round" fill="none"/>')


def leaf(cx, cy, length, degrees):
    a = math.radians(degrees)
    tx, ty = cx + length * math.sin(a), cy - length * math.cos(a)
    nx, ny = math.cos(a) * length * 0.35, math.sin(a) * length * 0.35
    mx, my = (cx + tx) / 2, (cy + ty) / 2
    return (f'<path d="M{cx:.1f} {cy:.1f}Q{mx + nx:.1f} {my + ny:.1f} {tx:.1f} {ty:.1f}Q{mx - nx:.1f} {my - ny:.1f} '
            f'{cx:.1f} {cy:.1f}Z" fill="{LEAF}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')


def crown(cy, rx, ry, blobs):
    """A leafy crown of overlapping round clumps, lit from the top left."""
    body = ""
    for i in range(blobs):
        a = math.pi * (i / max(blobs - 1, 1))
        x = W / 2 - rx * math.cos(a) * 0.75
        y = cy + ry * 0.35 - ry * math.sin(a) * 0.6
        r = ry * 0.55
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{LEAF_DARK}" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<ellipse cx="{W / 2}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{LEAF}" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<ellipse cx="{W / 2 - rx * 0.35:.1f}" cy="{cy - ry * 0.4:.1f}" rx="{rx * 0.3:.1f}" ry="{ry * 0.18:.1f}" fill="{LEAF_LIGHT}" opacity=".8"/>'
    return body


def fruit(x, y, r=26):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.3:.1f}" fill="{GOLD_LIGHT}"/>'
            f'<path d="M{x} {y - r}l6 -14" stroke="{BARK_DARK}" stroke-width="6" stroke-linecap="round"/>')


def stage(index):
    body = mound(index)
    if index == 0:  # a sprout
        body += f'<path d="M{W / 2} 600V520" stroke="{LEAF_DARK}" stroke-width="14" stroke-linecap="round"/>'
        body += leaf(W / 2, 530, 70, -55) + leaf(W / 2, 520, 80, 50)
    elif index == 1:  # a sapling
        body += trunk(170, 24)
        body += leaf(W / 2, 450, 110, -60) + leaf(W / 2, 440, 120, 55) + leaf(W / 2, 430, 100, 0)
        body += leaf(W / 2 - 10, 520, 80, -80)
    elif index == 2:  # a young tree
        body += trunk(250, 40)
        body += crown(330, 170, 120, 4)
    elif index == 3:  # a grown tree in blossom
        body += trunk(300, 56)
        body += crown(270, 230, 170, 5)
        for x, y in [(220, 230), (330, 170), (460, 220), (400, 320), (270, 330)]:
            body += f'<circle cx="{x}" cy="{y}" r="14" fill="#ffd1e8" stroke="{OUTLINE}" stroke-width="4"/>'
    else:  # the full tree with its golden fruit
        body += trunk(320, 66)
        body += crown(250, 270, 200, 6)
        for x, y in [(200, 240), (310, 160), (450, 190), (520, 290), (380, 300), (250, 340), (430, 380)]:
            body += fruit(x, y)
    return svg(W, H, body)


def chest(open_):
    w, h = 200, 180
    body = f'<rect x="20" y="80" width="160" height="90" rx="14" fill="#c98a3c" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<rect x="20" y="112" width="160" height="16" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="5"/>'
    if open_:
        body += f'<path d="M24 84L40 20H160L176 84Z" fill="#3a2a1a" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
        body += f'<circle cx="100" cy="72" r="34" fill="{GOLD_LIGHT}" opacity=".9"/>'
        body += f'<path d="M60 30l8 16M100 14v18M140 30l-8 16" stroke="{GOLD_LIGHT}" stroke-width="8" stroke-linecap="round"/>'
    else:
        body += f'<path d="M20 86Q20 30 100 30Q180 30 180 86Z" fill="#d99a48" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
        body += f'<rect x="86" y="96" width="28" height="36" rx="6" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="5"/>'
    return svg(w, h, body)


def splash():
    """Drops falling from a watering can's spout, with a ring where they land."""
    w, h = 500, 600
    body = ""
    for i, (x, y, s) in enumerate([(150, 90, 1.0), (250, 60, 1.2), (350, 100, 0.9), (200, 220, 0.8), (310, 240, 1.1),
                                   (250, 360, 0.9), (160, 380, 0.7), (360, 390, 0.8)]):
        r = 22 * s
        body += (f'<path d="M{x} {y - r * 2.2:.1f}Q{x + r:.1f} {y - r * 0.4:.1f} {x + r:.1f} {y:.1f}A{r:.1f} {r:.1f} 0 0 1 '
                 f'{x - r:.1f} {y:.1f}Q{x - r:.1f} {y - r * 0.4:.1f} {x} {y - r * 2.2:.1f}Z" fill="{WATER}" '
                 f'stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
        body += f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.2:.1f}" r="{r * 0.25:.1f}" fill="{WATER_LIGHT}"/>'
    body += f'<ellipse cx="{w / 2}" cy="{h - 60}" rx="190" ry="34" fill="none" stroke="{WATER_LIGHT}" stroke-width="10" opacity=".8"/>'
    body += f'<ellipse cx="{w / 2}" cy="{h - 60}" rx="110" ry="18" fill="none" stroke="{WATER}" stroke-width="8" opacity=".8"/>'
    return svg(w, h, body)


if __name__ == "__main__":
    for i in range(5):
        write(f"tree_{i}", stage(i))
    write("chest_closed", chest(False))
    write("chest_open", chest(True))
    write("water_splash", splash())
