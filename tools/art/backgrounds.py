#!/usr/bin/env python3
"""Draws the battle fields and the lobby backdrop into assets/sprites/Battle/ and Lobby/. The
scattered stones, tufts and crystals are placed from a fixed seed, so the output is the same on
every run; edit this file and run it again rather than editing its output.

    python3 tools/art/backgrounds.py
"""
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites")
W, H = 1440, 3040
OUTLINE = "#0b0e1f"

# name: top colour, bottom colour, crystal colour, tuft colour
FIELDS = {
    "field_night": ("#2a2357", "#6b4a7a", "#3fd0ff", "#4a3f86"),
    "field_frost": ("#1d2f5e", "#4f7fae", "#c9f7ff", "#3d5f94"),
    "field_ember": ("#3a1f3f", "#8a4a4a", "#ffb02e", "#5e2f48"),
    "field_moss": ("#1c3340", "#3f6b5a", "#7ed957", "#2f5448"),
    "field_dune": ("#3b2846", "#a0704c", "#ffd866", "#7a4f3c"),
    "field_reef": ("#0f2c48", "#2f7488", "#ff8fb5", "#1f5066"),
}


def svg(w, h, body, extra=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{extra}>'
            f"{body}</svg>\n")


def crystal(x, y, scale, colour, flip=False):
    sx = -scale if flip else scale
    return (f'<path transform="translate({x} {y}) scale({sx:.2f} {scale:.2f})" '
            f'd="M-50 40L-34-50-6-10 14-90 40-14 58-40 62 40Z" fill="{colour}" stroke="{OUTLINE}" '
            f'stroke-width="{8 / scale:.1f}" stroke-linejoin="round"/>'
            f'<path transform="translate({x} {y}) scale({sx:.2f} {scale:.2f})" d="M14-90L20-20 40-14Z" '
            f'fill="#ffffff" opacity=".35"/>')


def mushroom(x, y, scale, _colour, flip=False):
    """A red toadstool; the field's own colour is for its glow-worms, not the caps."""
    colour = "#ff5468"
    t = f'transform="translate({x} {y}) scale({-scale if flip else scale:.2f} {scale:.2f})"'
    return (f'<g {t}><path d="M-14 0L-10-40H10L14 0Z" fill="#f4f6ff" stroke="{OUTLINE}" stroke-width="7"/>'
            f'<path d="M-56-34C-56-84 56-84 56-34Z" fill="{colour}" stroke="{OUTLINE}" stroke-width="7" '
            'stroke-linejoin="round"/><circle cx="-22" cy="-52" r="8" fill="#f4f6ff"/>'
            '<circle cx="16" cy="-60" r="6" fill="#f4f6ff"/><circle cx="30" cy="-44" r="5" fill="#f4f6ff"/></g>')


def cactus(x, y, scale, colour, flip=False):
    t = f'transform="translate({x} {y}) scale({-scale if flip else scale:.2f} {scale:.2f})"'
    o = f'fill="{colour}" stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"'
    return (f'<g {t}><path d="M-14 0V-96C-14-112 14-112 14-96V0Z" {o}/>'
            f'<path d="M-14-40H-34C-44-40-44-50-44-56V-74C-44-84-30-84-30-74V-58H-14" {o}/>'
            f'<path d="M14-56H32V-80C32-90 46-90 46-80V-52C46-44 40-42 34-42H14" {o}/>'
            '<path d="M-4-96V-10" stroke="#ffffff" stroke-opacity=".3" stroke-width="6" stroke-linecap="round"/></g>')


def basalt(x, y, scale, colour, flip=False):
    t = f'transform="translate({x} {y}) scale({-scale if flip else scale:.2f} {scale:.2f})"'
    return (f'<g {t}><path d="M-52 0L-40-60-8-84 30-70 54-20 48 0Z" fill="#2a1e33" stroke="{OUTLINE}" '
            'stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M-30-40L-8-58 6-30 24-44" fill="none" stroke="{colour}" stroke-width="7" '
            'stroke-linecap="round" stroke-linejoin="round"/></g>')


def coral(x, y, scale, colour, flip=False):
    t = f'transform="translate({x} {y}) scale({-scale if flip else scale:.2f} {scale:.2f})"'
    return (f'<g {t}><path d="M0 0V-50M0-50L-26-86M0-50L22-92M-14-68L-40-70M10-72L36-66" fill="none" '
            f'stroke="{OUTLINE}" stroke-width="22" stroke-linecap="round"/>'
            f'<path d="M0 0V-50M0-50L-26-86M0-50L22-92M-14-68L-40-70M10-72L36-66" fill="none" '
            f'stroke="{colour}" stroke-width="10" stroke-linecap="round"/></g>')


def shell(x, y, r, colour):
    return (f'<path transform="translate({x} {y})" d="M{-r} 0A{r} {r} 0 0 1 {r} 0Z" fill="{colour}" '
            f'stroke="{OUTLINE}" stroke-width="5" opacity=".85"/>'
            f'<path transform="translate({x} {y})" d="M0 0L{-r * .6:.0f} {-r * .7:.0f}M0 0V{-r}M0 0L{r * .6:.0f} '
            f'{-r * .7:.0f}" stroke="{OUTLINE}" stroke-width="3" opacity=".5"/>')


# What stands along each field's edges, where no snake passes, and what lies scattered over it.
PROPS = {
    "field_night": crystal, "field_frost": crystal, "field_moss": mushroom, "field_dune": cactus,
    "field_ember": basalt, "field_reef": coral,
}


def ground_marks(name, rnd, colour):
    """Each landscape's faint ground: dune ripples, glowing cracks, snow, water rings, or nothing."""
    body = ""
    if name == "field_dune":
        for _ in range(22):
            x, y = rnd.randint(0, W), rnd.randint(300, 2600)
            body += (f'<path d="M{x - 160} {y}Q{x} {y - 40} {x + 160} {y}" fill="none" stroke="#ffe9b8" '
                     'stroke-width="6" stroke-linecap="round" opacity=".16"/>')
    elif name == "field_ember":
        for _ in range(12):
            x, y = rnd.randint(80, W - 80), rnd.randint(400, 2500)
            body += (f'<path d="M{x} {y}l{rnd.randint(30, 60)} {rnd.randint(-30, 30)}l{rnd.randint(20, 50)} '
                     f'{rnd.randint(10, 40)}l{rnd.randint(30, 60)} {rnd.randint(-20, 20)}" fill="none" '
                     f'stroke="{colour}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" opacity=".35"/>')
    elif name == "field_frost":
        for _ in range(16):
            x, y = rnd.randint(0, W), rnd.randint(300, 2600)
            body += (f'<ellipse cx="{x}" cy="{y}" rx="{rnd.randint(60, 140)}" ry="{rnd.randint(14, 30)}" '
                     'fill="#f4f6ff" opacity=".12"/>')
    elif name == "field_reef":
        for _ in range(10):
            x, y, r = rnd.randint(100, W - 100), rnd.randint(400, 2500), rnd.randint(50, 110)
            body += (f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.35:.0f}" fill="none" stroke="#8ff3ff" '
                     'stroke-width="5" opacity=".18"/>')
        for _ in range(8):
            body += shell(rnd.randint(60, W - 60), rnd.randint(500, 2400), rnd.randint(14, 22), colour)
    return body


def field(name, top, bottom, crystal_colour, tuft):
    rnd = random.Random(name)
    body = (f'<defs><linearGradient id="ground" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#ground)"/>')
    # Soft dark patches: the field's texture, kept faint so that numbers stay readable over it.
    for _ in range(60):
        x, y = rnd.randint(0, W), rnd.randint(300, 2500)
        body += (f'<ellipse cx="{x}" cy="{y}" rx="{rnd.randint(30, 95)}" ry="{rnd.randint(10, 26)}" '
                 f'fill="{OUTLINE}" opacity=".13"/>')
    # Tufts of grass.
    for _ in range(26):
        x, y = rnd.randint(40, W - 40), rnd.randint(400, 2450)
        body += (f'<path d="M{x - 18} {y}Q{x - 14} {y - 26} {x - 6} {y - 34}Q{x - 4} {y - 14} {x} {y - 6}'
                 f'Q{x + 6} {y - 30} {x + 16} {y - 36}Q{x + 14} {y - 12} {x + 18} {y}Z" fill="{tuft}" opacity=".8"/>')
    # Pebbles with the one highlight.
    for _ in range(14):
        x, y, r = rnd.randint(40, W - 40), rnd.randint(400, 2450), rnd.randint(10, 20)
        body += (f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.4:.0f}" ry="{r}" fill="{tuft}" stroke="{OUTLINE}" '
                 f'stroke-width="5"/><ellipse cx="{x - r * 0.4:.0f}" cy="{y - r * 0.3:.0f}" rx="{r * 0.5:.0f}" '
                 f'ry="{r * 0.3:.0f}" fill="#ffffff" opacity=".2"/>')
    body += ground_marks(name, rnd, crystal_colour)
    # The landscape's props along both edges, where no snake passes.
    prop = PROPS[name]
    for i, y in enumerate((700, 1150, 1750, 2150, 450, 1450)):
        left = i % 2 == 0
        x = rnd.randint(10, 70) if left else rnd.randint(W - 70, W - 10)
        body += prop(x, y, rnd.uniform(0.9, 1.4), crystal_colour, flip=not left)
    return svg(W, H, body)


def ground_front():
    """The bunker's ground across the bottom of the battle, two bands like a hill's rim."""
    h = 520
    body = (f'<path d="M-10 150C300 0 1140 0 1450 150V{h + 10}H-10Z" fill="#48558f" stroke="{OUTLINE}" stroke-width="8"/>'
            f'<path d="M-10 250C300 110 1140 110 1450 250V{h + 10}H-10Z" fill="#2c3566" stroke="{OUTLINE}" stroke-width="8"/>'
            f'<path d="M120 96C400 30 1040 30 1320 96" fill="none" stroke="#ffffff" stroke-opacity=".12" stroke-width="14" stroke-linecap="round"/>')
    for x in range(90, 1400, 180):
        body += f'<rect x="{x}" y="300" width="80" height="26" rx="13" fill="#232c54" stroke="{OUTLINE}" stroke-width="5"/>'
    return svg(W, h, body)


def path_strip():
    """A soft trodden track, stretched along the snake's road by a polyline."""
    body = ('<rect x="0" y="0" width="128" height="64" rx="32" fill="#0b0e1f" opacity=".16"/>'
            '<rect x="16" y="10" width="96" height="44" rx="22" fill="#0b0e1f" opacity=".1"/>')
    return svg(128, 64, body, ' data-slice="0 48 0 48"')


def lobby_sky():
    rnd = random.Random("sky")
    body = ('<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#141a33"/>'
            '<stop offset="1" stop-color="#34407a"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#sky)"/>')
    for _ in range(90):
        x, y, r = rnd.randint(0, W), rnd.randint(0, H), rnd.choice((2, 3, 3, 4, 6))
        body += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#f4f6ff" opacity="{rnd.uniform(.25, .8):.2f}"/>'
    for _ in range(6):
        x, y = rnd.randint(80, W - 80), rnd.randint(300, 2400)
        body += (f'<path transform="translate({x} {y})" d="M0-18L5-5 18 0 5 5 0 18-5 5-18 0-5-5Z" '
                 f'fill="#f4f6ff" opacity=".8"/>')
    return svg(W, H, body)


def lobby_island():
    body = ('<ellipse cx="450" cy="160" rx="440" ry="130" fill="#8a5ba8" stroke="#0b0e1f" stroke-width="8"/>'
            '<path d="M10 170L180 430 450 540 720 430 890 170C760 260 140 260 10 170Z" fill="#3b2f63" stroke="#0b0e1f" '
            'stroke-width="8" stroke-linejoin="round"/>'
            '<path d="M450 290V540M180 430L300 270M720 430L600 270" stroke="#2a2150" stroke-width="6"/>'
            '<ellipse cx="450" cy="150" rx="380" ry="96" fill="#a277c4"/>'
            '<path d="M140 110C260 70 420 60 560 70" fill="none" stroke="#ffffff" stroke-opacity=".25" '
            'stroke-width="16" stroke-linecap="round"/>')
    return svg(900, 560, body)


def write(rel, text):
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    for name, colours in FIELDS.items():
        write(f"Battle/{name}", field(name, *colours))
    write("Battle/ground_front", ground_front())
    write("Battle/path_strip", path_strip())
    write("Lobby/sky", lobby_sky())
    write("Lobby/island", lobby_island())


if __name__ == "__main__":
    main()
