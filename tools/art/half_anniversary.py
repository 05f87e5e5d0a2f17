#!/usr/bin/env python3
"""Draws the HalfAnniversary event into assets/sprites/UI/Event/HalfAnniversary/: the party cake of
the main screen with its glow and confetti, the flip board's card back and face, the mileage track's
gift box closed and open, and the two title ribbons of the mileage popup (a Korean one with a
hanging tassel, and one for every other language with stars). Edit this file and run it again
rather than editing its output.

    python3 tools/art/half_anniversary.py
"""
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "Event", "HalfAnniversary")
OUTLINE = "#0b0e1f"
STROKE = 8
NIGHT, PANEL, RAISED = "#141a33", "#232c54", "#34407a"
ACT, ACT_LIGHT, ACT_DARK = "#ffc233", "#ffe28a", "#d99a12"
PINK, PINK_DARK = "#ff7eb6", "#d9508e"
VIOLET, VIOLET_DARK, VIOLET_LIGHT = "#8a5cf0", "#5f3cc0", "#b89cff"
CREAM, CREAM_DARK = "#fff1d6", "#f0d2a0"
ENERGY = "#3fd0ff"
CONFETTI = [ACT, PINK, ENERGY, "#4cd964", VIOLET_LIGHT]


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def write(name, text):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def star(cx, cy, r, fill, stroke=True):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        a = math.radians(i * 36)
        points.append(f"{cx + radius * math.sin(a):.1f},{cy - radius * math.cos(a):.1f}")
    line = f' stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{" ".join(points)}" fill="{fill}"{line}/>'


# ---------------------------------------------------------------- the party cake

def cake():
    """Two tiers of cake with icing drips, half a candle's worth of flame: one candle lit, one not."""
    w, h = 600, 600
    body = f'<ellipse cx="300" cy="560" rx="230" ry="22" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<ellipse cx="300" cy="530" rx="250" ry="40" fill="{RAISED}" stroke="{OUTLINE}" stroke-width="{STROKE}"/>')
    # Lower tier.
    body += (f'<path d="M90 390L90 500Q300 550 510 500L510 390Z" fill="{PINK}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<path d="M98 470Q300 515 502 470L502 492Q300 540 98 492Z" fill="{PINK_DARK}"/>'
    body += (f'<path d="M86 392Q300 350 514 392L514 420Q480 440 460 418Q430 452 400 420Q360 455 330 422Q300 455 '
             f'270 422Q240 455 205 420Q170 452 140 418Q115 440 86 420Z" fill="{CREAM}" stroke="{OUTLINE}" '
             f'stroke-width="6" stroke-linejoin="round"/>')
    # Upper tier.
    body += (f'<path d="M160 260L160 370Q300 405 440 370L440 260Z" fill="{VIOLET}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<path d="M168 345Q300 378 432 345L432 362Q300 395 168 362Z" fill="{VIOLET_DARK}"/>'
    body += (f'<path d="M156 262Q300 230 444 262L444 286Q420 302 400 284Q370 310 340 286Q300 312 260 286Q230 310 '
             f'200 284Q180 302 156 286Z" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    for x in (200, 300, 400):
        body += f'<circle cx="{x}" cy="330" r="14" fill="{ACT}" stroke="{OUTLINE}" stroke-width="4"/>'
    for x in (150, 250, 350, 450):
        body += f'<circle cx="{x}" cy="455" r="12" fill="{CREAM}" stroke="{OUTLINE}" stroke-width="4"/>'
    # Candles: the lit one and the one that waits for the full anniversary.
    for x, lit in ((255, True), (345, False)):
        body += (f'<rect x="{x - 16}" y="150" width="32" height="100" rx="8" fill="{CREAM}" stroke="{OUTLINE}" '
                 f'stroke-width="6"/>')
        body += f'<path d="M{x - 12} 175L{x + 12} 160M{x - 12} 205L{x + 12} 190M{x - 12} 235L{x + 12} 220" stroke="{PINK}" stroke-width="6"/>'
        if lit:
            body += (f'<path d="M{x} 80Q{x + 30} 120 {x + 16} 140Q{x} 152 {x - 16} 140Q{x - 30} 120 {x} 80Z" '
                     f'fill="{ACT}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
            body += f'<path d="M{x} 108Q{x + 12} 128 {x} 138Q{x - 12} 128 {x} 108Z" fill="{ACT_LIGHT}"/>'
        else:
            body += f'<path d="M{x} 150L{x} 132" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
    return svg(w, h, body)


def confetti():
    """Scattered strips and dots around an empty middle, tinted in the theme's bright colours."""
    w = h = 800
    body = ""
    for i in range(36):
        a = math.radians(i * 137.5)
        r = 230 + (i * 53) % 150
        x, y = 400 + r * math.sin(a), 400 - r * math.cos(a)
        colour = CONFETTI[i % len(CONFETTI)]
        if i % 3 == 0:
            body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="12" fill="{colour}" stroke="{OUTLINE}" stroke-width="4"/>'
        else:
            turn = (i * 47) % 180
            body += (f'<rect x="{x - 9:.1f}" y="{y - 22:.1f}" width="18" height="44" rx="5" fill="{colour}" '
                     f'stroke="{OUTLINE}" stroke-width="4" transform="rotate({turn} {x:.1f} {y:.1f})"/>')
    return svg(w, h, body)


# ---------------------------------------------------------------- cards

def card_back():
    """The back of a flip card: a violet card with a gold frame, a star in the middle and a pattern."""
    w, h = 240, 320
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="30" fill="{VIOLET}" stroke="{OUTLINE}" '
            f'stroke-width="{STROKE}"/>')
    body += (f'<rect x="30" y="30" width="{w - 60}" height="{h - 60}" rx="18" fill="{VIOLET_DARK}" stroke="{ACT}" '
             f'stroke-width="6"/>')
    for row in range(5):
        for col in range(3):
            x, y = 66 + col * 54, 66 + row * 48
            if (row, col) in ((2, 1), (1, 1), (3, 1), (2, 0), (2, 2)):
                continue
            body += f'<circle cx="{x}" cy="{y}" r="6" fill="{VIOLET_LIGHT}" opacity=".55"/>'
    body += f'<circle cx="120" cy="160" r="58" fill="{VIOLET}" stroke="{OUTLINE}" stroke-width="6"/>'
    body += star(120, 160, 44, ACT)
    body += f'<path d="M22 60Q22 22 60 22L110 22Q40 40 22 110Z" fill="#ffffff" opacity=".18"/>'
    return svg(w, h, body)


def card_face():
    """The opened face: a cream card with a soft gold burst behind the reward."""
    w, h = 240, 320
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="30" fill="{CREAM}" stroke="{OUTLINE}" '
            f'stroke-width="{STROKE}"/>')
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = 120 + 40 * math.sin(a), 140 - 40 * math.cos(a)
        x2, y2 = 120 + 100 * math.sin(a + 0.13), 140 - 100 * math.cos(a + 0.13)
        x3, y3 = 120 + 100 * math.sin(a - 0.13), 140 - 100 * math.cos(a - 0.13)
        body += f'<polygon points="{x1:.1f},{y1:.1f} {x2:.1f},{y2:.1f} {x3:.1f},{y3:.1f}" fill="{ACT_LIGHT}" opacity=".7"/>'
    body += f'<rect x="26" y="240" width="{w - 52}" height="56" rx="16" fill="{CREAM_DARK}"/>'
    return svg(w, h, body)


# ---------------------------------------------------------------- mileage

def gift(open_):
    """The tier's gift: a pink box with a gold ribbon; open, its lid tipped back and empty."""
    w, h = 220, 220
    body = f'<ellipse cx="110" cy="204" rx="80" ry="10" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<rect x="36" y="96" width="148" height="104" rx="14" fill="{PINK if not open_ else PINK_DARK}" '
             f'stroke="{OUTLINE}" stroke-width="{STROKE}"/>')
    body += f'<rect x="96" y="96" width="28" height="104" fill="{ACT}" stroke="{OUTLINE}" stroke-width="5"/>'
    if open_:
        body += (f'<g transform="rotate(-28 40 80)"><rect x="26" y="60" width="168" height="40" rx="12" fill="{PINK}" '
                 f'stroke="{OUTLINE}" stroke-width="{STROKE}"/><rect x="94" y="60" width="32" height="40" '
                 f'fill="{ACT}" stroke="{OUTLINE}" stroke-width="5"/></g>')
        body += f'<rect x="50" y="104" width="120" height="18" rx="6" fill="{OUTLINE}" opacity=".45"/>'
    else:
        body += (f'<rect x="26" y="70" width="168" height="40" rx="12" fill="{PINK}" stroke="{OUTLINE}" '
                 f'stroke-width="{STROKE}"/>')
        body += f'<rect x="94" y="70" width="32" height="40" fill="{ACT}" stroke="{OUTLINE}" stroke-width="5"/>'
        body += (f'<path d="M110 70Q70 20 58 46Q50 70 110 70Q170 70 162 46Q150 20 110 70Z" fill="{ACT}" '
                 f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    return svg(w, h, body)


def ribbon(korean):
    """A wide gold ribbon behind the popup's title; the Korean one hangs a tassel, the other wears stars."""
    w, h = 900, 200
    body = (f'<path d="M20 60L120 60L100 110L120 160L20 160L50 110Z" fill="{ACT_DARK}" stroke="{OUTLINE}" '
            f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += (f'<path d="M880 60L780 60L800 110L780 160L880 160L850 110Z" fill="{ACT_DARK}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += (f'<path d="M90 30Q450 0 810 30L810 150Q450 120 90 150Z" fill="{ACT}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<path d="M100 44Q450 16 800 44L800 62Q450 34 100 62Z" fill="{ACT_LIGHT}" opacity=".8"/>'
    if korean:
        body += (f'<path d="M450 138L450 176" stroke="{OUTLINE}" stroke-width="6"/>'
                 f'<path d="M436 170L464 170L470 196L430 196Z" fill="{PINK}" stroke="{OUTLINE}" stroke-width="5" '
                 'stroke-linejoin="round"/>')
    else:
        body += star(150, 92, 22, CREAM) + star(750, 92, 22, CREAM)
    return svg(w, h, body)


if __name__ == "__main__":
    write("cake", cake())
    write("confetti", confetti())
    write("card_back", card_back())
    write("card_face", card_face())
    write("gift_closed", gift(False))
    write("gift_open", gift(True))
    write("title_ko", ribbon(True))
    write("title_other", ribbon(False))
