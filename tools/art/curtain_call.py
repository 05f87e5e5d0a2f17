#!/usr/bin/env python3
"""Draws the CurtainCall stage into assets/sprites/UI/CurtainCall/: the three hands of the game, the
stage's curtains and floor, the three reward wheels with their arrow, the lamps and dots that the
board lights, the digits of the streak display, the result ribbons, the marks a wheel slot
shows and the ticket packs of the shop. Lamps, dots and digits are drawn light so that the board can tint them. Edit this file and
run it again rather than editing its output.

    python3 tools/art/curtain_call.py
"""
import math
import os

from event_wheels import svg, wheel as prize_wheel

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "CurtainCall")
OUTLINE = "#0b0e1f"
STROKE = 8
SKIN = "#ffd7a8"
SKIN_SHADE = "#e9a877"
ACT = "#ffc233"
TEXT = "#f4f6ff"
TICKET = "#ff6fb5"  # the event's ticket, a pink star
TICKET_SHADE = "#d94f95"
# Each wheel wears its own pair of tones: the stage's red, the bonus wheel's energy blue and the
# special wheel's violet.
WHEELS = {
    "wheel_stage": ("#b8324a", "#8e2238", ACT),
    "wheel_bonus": ("#1f8fb8", "#176b8c", "#3fd0ff"),
    "wheel_special": ("#7b3fc2", "#5a2c92", "#b565ff"),
}


def write(name, text):
    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def point(cx, cy, r, degrees):
    """A point at `degrees` clockwise from the top."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ---------------------------------------------------------------- hands

def fist(size=320):
    """A closed fist seen from the front: four knuckles over a thumb."""
    body = f'<ellipse cx="160" cy="292" rx="110" ry="18" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<path d="M58 150Q58 90 110 86L226 86Q270 90 270 150L270 222Q270 280 210 284L118 284Q60 280 58 222Z" '
             f'fill="{SKIN}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    for i in range(4):
        x = 78 + i * 48
        body += (f'<rect x="{x}" y="76" width="50" height="92" rx="25" fill="{SKIN}" stroke="{OUTLINE}" '
                 f'stroke-width="6"/>')
        body += f'<path d="M{x + 12} 100Q{x + 25} 92 {x + 38} 100" stroke="{SKIN_SHADE}" stroke-width="6" fill="none" stroke-linecap="round"/>'
    body += (f'<path d="M70 190Q120 170 190 200Q200 230 170 236Q120 232 78 236Z" fill="{SKIN}" stroke="{OUTLINE}" '
             f'stroke-width="6" stroke-linejoin="round"/>')
    body += f'<path d="M90 262Q160 276 250 258" stroke="{SKIN_SHADE}" stroke-width="10" fill="none" stroke-linecap="round"/>'
    return svg(size, size, body)


def flat_hand(size=320):
    """An open hand, fingers up and spread."""
    body = f'<ellipse cx="160" cy="300" rx="100" ry="14" fill="{OUTLINE}" opacity=".3"/>'
    fingers = [(-30, 96, 150), (-10, 130, 176), (8, 168, 184), (24, 204, 168)]
    for angle, x, length in fingers:
        body += (f'<rect x="{x - 21}" y="{232 - length}" width="42" height="{length}" rx="21" fill="{SKIN}" '
                 f'stroke="{OUTLINE}" stroke-width="6" transform="rotate({angle * 0.3:.1f} {x} 232)"/>')
    body += (f'<rect x="30" y="150" width="44" height="120" rx="22" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="6" '
             f'transform="rotate(-48 52 250)"/>')
    body += (f'<path d="M78 200Q76 170 110 168L222 168Q250 172 250 206L246 256Q240 292 196 294L128 294Q84 290 80 250Z" '
             f'fill="{SKIN}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<path d="M112 250Q160 266 220 244" stroke="{SKIN_SHADE}" stroke-width="8" fill="none" stroke-linecap="round"/>'
    return svg(size, size, body)


def scissors_hand(size=320):
    """Two fingers out in a V over a folded fist."""
    body = f'<ellipse cx="160" cy="300" rx="100" ry="14" fill="{OUTLINE}" opacity=".3"/>'
    body += (f'<rect x="108" y="30" width="46" height="190" rx="23" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="6" '
             f'transform="rotate(-16 131 220)"/>')
    body += (f'<rect x="168" y="30" width="46" height="190" rx="23" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="6" '
             f'transform="rotate(16 191 220)"/>')
    body += (f'<path d="M70 200Q70 160 112 158L222 158Q258 162 258 204L256 248Q250 292 200 294L124 294Q74 290 72 244Z" '
             f'fill="{SKIN}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    for i in range(2):
        x = 170 + i * 40
        body += f'<rect x="{x}" y="176" width="40" height="70" rx="20" fill="{SKIN}" stroke="{OUTLINE}" stroke-width="6"/>'
    body += f'<path d="M96 262Q160 278 236 256" stroke="{SKIN_SHADE}" stroke-width="8" fill="none" stroke-linecap="round"/>'
    return svg(size, size, body)


# ---------------------------------------------------------------- the stage

def curtain(w=260, h=1500, mirrored=False):
    """A red drape, gathered at the top and tied back low down."""
    folds = 5
    body = ""
    for i in range(folds):
        x0 = i * w / folds
        x1 = (i + 1) * w / folds
        tone = "#b8324a" if i % 2 == 0 else "#9a2640"
        sway = 30 * (folds - i) / folds
        body += (f'<path d="M{x0:.1f} 0L{x1:.1f} 0L{x1 + sway:.1f} {h * 0.62:.1f}Q{x1 - sway:.1f} {h:.1f} '
                 f'{x0 + sway * 0.5:.1f} {h}L{x0:.1f} {h * 0.62:.1f}Z" fill="{tone}"/>')
    body += f'<rect x="0" y="0" width="{w}" height="{h}" fill="none" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<rect x="0" y="0" width="{w}" height="70" fill="#7a1a30" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<rect x="-10" y="{h * 0.66:.1f}" width="{w + 20}" height="34" rx="17" fill="{ACT}" stroke="{OUTLINE}" stroke-width="6"/>'
    body += f'<path d="M30 80L30 {h - 60}" stroke="#ffffff" stroke-width="14" opacity=".18" stroke-linecap="round"/>'
    if mirrored:
        body = f'<g transform="translate({w} 0) scale(-1 1)">{body}</g>'
    return svg(w, h, body)


def valance(w=1260, h=200):
    """The scalloped pelmet over the stage, with a gold trim."""
    body = f'<rect x="0" y="0" width="{w}" height="{h * 0.55:.1f}" fill="#8e2238" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    scallops = 9
    step = w / scallops
    path = f"M0 {h * 0.5:.1f}"
    for i in range(scallops):
        path += f"Q{(i + 0.5) * step:.1f} {h - 10} {(i + 1) * step:.1f} {h * 0.5:.1f}"
    body += f'<path d="{path}L{w} 0L0 0Z" fill="#b8324a" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
    body += f'<path d="M0 {h * 0.22:.1f}L{w} {h * 0.22:.1f}" stroke="{ACT}" stroke-width="14"/>'
    for i in range(scallops):
        x, y = (i + 0.5) * step, h - 26
        body += f'<circle cx="{x:.1f}" cy="{y}" r="14" fill="{ACT}" stroke="{OUTLINE}" stroke-width="5"/>'
    return svg(w, h, body)


def floor(w=1260, h=420):
    """The stage's boards in perspective, lit from the front."""
    body = f'<path d="M80 0L{w - 80} 0L{w} {h}L0 {h}Z" fill="#6b3f2a" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    for i in range(1, 8):
        x_top = 80 + i * (w - 160) / 8
        x_bottom = i * w / 8
        body += f'<path d="M{x_top:.1f} 0L{x_bottom:.1f} {h}" stroke="#4e2c1d" stroke-width="6"/>'
    body += f'<path d="M80 0L{w - 80} 0" stroke="{ACT}" stroke-width="12"/>'
    body += f'<ellipse cx="{w / 2}" cy="{h * 0.45:.1f}" rx="{w * 0.36:.1f}" ry="{h * 0.3:.1f}" fill="#fff3c4" opacity=".22"/>'
    return svg(w, h, body)


def spotlight(size=900, colour="#3fd0ff"):
    """A soft cone of light from above, for the bonus and special boards."""
    c = size / 2
    body = (f'<defs><radialGradient id="g" cx="50%" cy="40%" r="60%"><stop offset="0" stop-color="{colour}" '
            f'stop-opacity=".75"/><stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>')
    body += f'<path d="M{c - 90} 0L{c + 90} 0L{size} {size}L0 {size}Z" fill="url(#g)"/>'
    return svg(size, size, body)


# ---------------------------------------------------------------- wheels

def wheel(name):
    """The prize wheel of the lucky events in this wheel's tones."""
    light, dark, rim = WHEELS[name]
    return prize_wheel(wedges=(light, dark), rim=rim)


def arrow(w=120, h=520):
    """A long pointer that turns about its foot, its tip up."""
    c = w / 2
    body = (f'<path d="M{c} 8L{w - 10} 120L{c + 18} 110L{c + 22} {h - 70}L{c - 22} {h - 70}L{c - 18} 110L10 120Z" '
            f'fill="{ACT}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<path d="M{c} 30L{c} {h - 90}" stroke="#ffffff" stroke-width="8" opacity=".5" stroke-linecap="round"/>'
    body += f'<circle cx="{c}" cy="{h - c}" r="{c - 10}" fill="#ff5468" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<circle cx="{c - 14}" cy="{h - c - 14}" r="12" fill="#ffffff" opacity=".6"/>'
    return svg(w, h, body)


def slot_ring(size=200):
    """The glow round a slot that won."""
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 12}" fill="{ACT}" opacity=".25" stroke="{ACT}" stroke-width="14"/>'
    return svg(size, size, body)


# ---------------------------------------------------------------- lights

def lamp(size=96):
    """A bulb in a socket; the board tints the glass."""
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 6}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>'
    body += f'<circle cx="{c - 12}" cy="{c - 12}" r="{c * 0.25:.1f}" fill="#ffffff" opacity=".9"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{c - 18}" fill="none" stroke="#d8def5" stroke-width="4"/>'
    return svg(size, size, body)


def dot(size=64):
    """A small bead of light with its halo."""
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="{ACT}" opacity=".35"/>'
    body += f'<circle cx="{c}" cy="{c}" r="{c * 0.45:.1f}" fill="#fff7d6" stroke="{OUTLINE}" stroke-width="4"/>'
    return svg(size, size, body)


def dot_socket(size=64):
    """Where a dot sits while it is dark."""
    c = size / 2
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c * 0.4:.1f}" fill="#2a3e59" stroke="{OUTLINE}" stroke-width="4"/>')


# Seven segments: a, b, c, d, e, f, g as in the usual layout.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit(value, w=160, h=260):
    """A lit seven-segment digit; the unlit segments stay faint."""
    t = 30
    m = 14
    bars = {
        "a": (m + t / 2, m, w - 2 * m - t, t), "g": (m + t / 2, h / 2 - t / 2, w - 2 * m - t, t),
        "d": (m + t / 2, h - m - t, w - 2 * m - t, t),
        "f": (m, m + t / 2, t, h / 2 - m - t), "b": (w - m - t, m + t / 2, t, h / 2 - m - t),
        "e": (m, h / 2 + t / 2, t, h / 2 - m - t), "c": (w - m - t, h / 2 + t / 2, t, h / 2 - m - t),
    }
    body = f'<rect x="0" y="0" width="{w}" height="{h}" rx="24" fill="#141a33" stroke="{OUTLINE}" stroke-width="6"/>'
    for name, (x, y, bw, bh) in bars.items():
        lit = name in SEGMENTS[value]
        body += (f'<rect x="{x:.1f}" y="{y:.1f}" width="{bw:.1f}" height="{bh:.1f}" rx="{t / 2}" '
                 f'fill="{"#ffe27a" if lit else "#2a3356"}" stroke="{OUTLINE if lit else "none"}" stroke-width="4"/>')
    return svg(w, h, body)


# ---------------------------------------------------------------- ribbons and marks

def ribbon(colour, w=900, h=220):
    """A banner with folded tails, for the round's result and the reward's feedback."""
    body = (f'<path d="M0 60L120 60L100 130L120 200L0 200L40 130Z" fill="{colour}" stroke="{OUTLINE}" '
            f'stroke-width="{STROKE}" stroke-linejoin="round" opacity=".85"/>')
    body += (f'<path d="M{w} 60L{w - 120} 60L{w - 100} 130L{w - 120} 200L{w} 200L{w - 40} 130Z" fill="{colour}" '
             f'stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round" opacity=".85"/>')
    body += (f'<rect x="90" y="20" width="{w - 180}" height="160" rx="30" fill="{colour}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}"/>')
    body += f'<rect x="120" y="36" width="{w - 240}" height="26" rx="13" fill="#ffffff" opacity=".3"/>'
    return svg(w, h, body)


def rosette_mark(size=160):
    """The show points a slot gives: a prize rosette with its two tails."""
    c = size / 2 - 12
    body = (f'<path d="M{c - 34} {c + 20}L{c - 50} {size - 8}L{c - 18} {size - 26}L{c} {size - 4}L{c + 6} {c + 30}Z" '
            f'fill="#ff5468" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    body += (f'<path d="M{c + 34} {c + 20}L{c + 50} {size - 8}L{c + 18} {size - 26}L{c} {size - 4}L{c - 6} {c + 30}Z" '
             f'fill="#d83a52" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    scallops = 12
    path = ""
    for i in range(scallops * 2):
        r = c - 6 if i % 2 == 0 else c - 18
        x, y = point(size / 2, c, r, i * 180 / scallops)
        path += ("M" if i == 0 else "L") + f"{x:.1f} {y:.1f}"
    body += f'<path d="{path}Z" fill="{ACT}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
    body += f'<circle cx="{size / 2}" cy="{c}" r="{c * 0.48:.1f}" fill="#fff3c4" stroke="{OUTLINE}" stroke-width="5"/>'
    body += f'<circle cx="{size / 2 - 10}" cy="{c - 10}" r="8" fill="#ffffff" opacity=".8"/>'
    return svg(size, size, body)


def bonus_mark(size=160):
    """A second spin: a small wheel with a round arrow."""
    c = size / 2
    body = f'<circle cx="{c}" cy="{c}" r="{c - 14}" fill="#3fd0ff" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    for i in range(4):
        x, y = point(c, c, c - 14, i * 90 + 45)
        body += f'<path d="M{c} {c}L{x:.1f} {y:.1f}" stroke="{OUTLINE}" stroke-width="6"/>'
    body += f'<path d="M{c - 44} {c - 52}A64 64 0 0 1 {c + 60} {c - 10}" stroke="{ACT}" stroke-width="14" fill="none" stroke-linecap="round"/>'
    body += f'<path d="M{c + 40} {c - 22}L{c + 66} {c + 6}L{c + 76} {c - 28}Z" fill="{ACT}" stroke="{OUTLINE}" stroke-width="4"/>'
    body += f'<circle cx="{c}" cy="{c}" r="16" fill="{TEXT}" stroke="{OUTLINE}" stroke-width="5"/>'
    return svg(size, size, body)


def dice_mark(size=160):
    """The random multiplier: a die."""
    body = f'<rect x="16" y="16" width="{size - 32}" height="{size - 32}" rx="28" fill="#b565ff" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    for x, y in ((52, 52), (108, 108), (80, 80)):
        body += f'<circle cx="{x}" cy="{y}" r="12" fill="{TEXT}" stroke="{OUTLINE}" stroke-width="3"/>'
    return svg(size, size, body)


# ---------------------------------------------------------------- ticket packs

def star(cx, cy, r, tilt=0):
    """One ticket: a five-pointed star with a shine, tilted by `tilt` degrees."""
    path = ""
    for i in range(10):
        x, y = point(cx, cy, r if i % 2 == 0 else r * 0.45, tilt + i * 36)
        path += ("M" if i == 0 else "L") + f"{x:.1f} {y:.1f}"
    body = f'<path d="{path}Z" fill="{TICKET}" stroke="{OUTLINE}" stroke-width="{STROKE}" stroke-linejoin="round"/>'
    body += f'<circle cx="{cx - r * 0.2:.1f}" cy="{cy - r * 0.25:.1f}" r="{r * 0.12:.1f}" fill="#ffffff" opacity=".7"/>'
    return body


def ticket_pack(stars, size=240):
    """A pack of tickets: the stars given as (x, y, radius, tilt), drawn back to front."""
    return svg(size, size, "".join(star(*s) for s in stars))


def ticket_crate(size=240):
    """The largest pack: a crate brimming with tickets."""
    body = "".join(star(*s) for s in ((70, 96, 46, -14), (170, 92, 46, 12), (120, 70, 54, 0)))
    body += (f'<path d="M28 120L212 120L196 220L44 220Z" fill="{TICKET_SHADE}" stroke="{OUTLINE}" '
             f'stroke-width="{STROKE}" stroke-linejoin="round"/>')
    body += f'<rect x="20" y="112" width="200" height="30" rx="12" fill="{ACT}" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<path d="M80 150L84 206M160 150L156 206" stroke="{OUTLINE}" stroke-width="6" opacity=".5" stroke-linecap="round"/>'
    return svg(size, size, body)


if __name__ == "__main__":
    write("hand_rock", fist())
    write("hand_paper", flat_hand())
    write("hand_scissors", scissors_hand())
    write("curtain_left", curtain())
    write("curtain_right", curtain(mirrored=True))
    write("valance", valance())
    write("stage_floor", floor())
    write("spot_bonus", spotlight(colour="#3fd0ff"))
    write("spot_special", spotlight(colour="#b565ff"))
    for name in WHEELS:
        write(name, wheel(name))
    write("arrow", arrow())
    write("slot_glow", slot_ring())
    write("lamp", lamp())
    write("dot", dot())
    write("dot_socket", dot_socket())
    for value in SEGMENTS:
        write(f"digit_{value}", digit(value))
    write("ribbon_win", ribbon("#4cd964"))
    write("ribbon_lose", ribbon("#ff5468"))
    write("ribbon_good", ribbon("#ffc233"))
    write("ribbon_normal", ribbon("#3fa2ff"))
    write("ribbon_bad", ribbon("#9aa3b2"))
    write("mark_point", rosette_mark())
    write("mark_bonus", bonus_mark())
    write("mark_random", dice_mark())
    write("tickets_pair", ticket_pack(((80, 140, 72, -12), (156, 104, 80, 10))))
    write("tickets_pile", ticket_pack(((62, 160, 58, -18), (178, 160, 58, 16), (120, 96, 78, 0))))
    write("tickets_single", ticket_pack(((120, 122, 92, 0),)))
    write("tickets_crate", ticket_crate())
