#!/usr/bin/env python3
"""Draws the nine-slice UI frames into assets/sprites/UI/ (buttons, panels, bars, tabs, rows,
tiles, badges). They are near-twins that differ in colour and size, so they are made here from one
set of shapes; edit this file and run it again rather than editing its output.

    python3 tools/art/ui_frames.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI")
OUTLINE = "#0b0e1f"
STROKE = 8          # the outline of every frame
CORNER = 36         # theme corner radius
PRESS = 16          # how far a button's face sits above its base

# face colour, base (shade) colour
BUTTONS = {
    "primary": ("#ffc233", "#d08a14"),
    "confirm": ("#4cd964", "#2c9a46"),
    "danger": ("#ff5468", "#c2304a"),
    "energy": ("#3fd0ff", "#1b84b8"),
    "secondary": ("#34407a", "#1f2752"),
    "disabled": ("#6b74a3", "#464d75"),
}
FILLS = {"confirm": "#4cd964", "energy": "#3fd0ff", "act": "#ffc233", "danger": "#ff5468", "rare": "#b565ff"}


def svg(w, h, body, slice_=None):
    data = f' data-slice="{slice_}"' if slice_ else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{data}>'
            f"{body}</svg>\n")


def rect(x, y, w, h, r, fill, stroke=True, extra=""):
    s = f' stroke="{OUTLINE}" stroke-width="{STROKE}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s}{extra}/>'


def shine(x, y, w, h):
    """The one highlight of a flat toy shape: a soft band along the top of the face."""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" fill="#ffffff" opacity=".28"/>'


def write(name, text):
    path = os.path.join(ROOT, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def button(face, base, pressed, w=360, h=180):
    top = 4 + (PRESS - 4 if pressed else 0)
    body = rect(4, 4 + PRESS, w - 8, h - 8 - PRESS, CORNER, base)
    body += rect(4, top, w - 8, h - 8 - PRESS, CORNER, face)
    body += shine(24, top + 14, w - 48, 34)
    return svg(w, h, body, f"60 60 {60 + PRESS} 60")


def square_button(face, base, pressed, size=150):
    top = 4 + (8 if pressed else 0)
    body = rect(4, 12, size - 8, size - 16, CORNER, base) + rect(4, top, size - 8, size - 16, CORNER, face)
    body += shine(18, top + 10, size - 36, 22)
    return svg(size, size, body, "48 48 56 48")


def close_button(pressed, size=130):
    top = 4 + (8 if pressed else 0)
    c = size / 2
    body = f'<circle cx="{c}" cy="{c + 4}" r="{c - 6}" fill="#c2304a" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<circle cx="{c}" cy="{c - 4 + top - 4}" r="{c - 6}" fill="#ff5468" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    cy = c - 4 + top - 4
    d = f"M{c - 22} {cy - 22}L{c + 22} {cy + 22}M{c + 22} {cy - 22}L{c - 22} {cy + 22}"
    body += f'<path d="{d}" stroke="{OUTLINE}" stroke-width="26" stroke-linecap="round"/>'
    body += f'<path d="{d}" stroke="#f4f6ff" stroke-width="12" stroke-linecap="round"/>'
    return svg(size, size, body)


def panel(fill, size=240, corner=CORNER, shine_band=False, shadow=False):
    body = ""
    if shadow:
        body += rect(4, 14, size - 8, size - 16, corner, OUTLINE, False, ' opacity=".35"')
    body += rect(4, 4, size - 8, size - 16 if shadow else size - 8, corner, fill)
    if shine_band:
        body += shine(22, 16, size - 44, 20)
    return svg(size, size, body, "60 60 60 60")


def popup():
    w = h = 420
    body = rect(4, 18, w - 8, h - 22, 48, OUTLINE, False, ' opacity=".4"')
    body += rect(4, 4, w - 8, h - 16, 48, "#34407a")
    body += rect(22, 22, w - 44, h - 52, 34, "#232c54", False)
    body += shine(64, 9, w - 128, 8)
    return svg(w, h, body, "80 80 88 80")


def popup_title():
    w, h = 480, 150
    body = rect(4, 14, w - 8, h - 18, 40, "#1f2752") + rect(4, 4, w - 8, h - 18, 40, "#3fa2ff")
    body += shine(26, 16, w - 52, 26)
    return svg(w, h, body, "56 64 64 64")


def header_bar():
    w, h = 240, 240
    body = f'<rect x="-10" y="-10" width="{w + 20}" height="{h + 6}" fill="#232c54" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    return svg(w, h, body, "20 20 24 20")


def bottom_bar():
    w, h = 240, 240
    body = f'<rect x="-10" y="4" width="{w + 20}" height="{h + 10}" fill="#232c54" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += f'<rect x="0" y="12" width="{w}" height="6" fill="#ffffff" opacity=".08"/>'
    return svg(w, h, body, "24 20 20 20")


def bar_track(w=200, h=64):
    return svg(w, h, rect(4, 4, w - 8, h - 8, (h - 8) / 2, "#10142a"), f"0 {h // 2} 0 {h // 2}")


def bar_fill(colour, w=200, h=48):
    body = rect(0, 0, w, h, h / 2, colour, False)
    body += f'<rect x="{h / 2}" y="6" width="{w - h}" height="{h / 4}" rx="{h / 8}" fill="#ffffff" opacity=".35"/>'
    body += f'<rect x="0" y="{h * 0.7}" width="{w}" height="{h * 0.3}" rx="{h * 0.15}" fill="{OUTLINE}" opacity=".18"/>'
    return svg(w, h, body, f"0 {h // 2} 0 {h // 2}")


def tab_bottom(selected, w=288, h=240):
    if not selected:
        return svg(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="#232c54"/>'
                   f'<rect x="{w - 3}" y="40" width="3" height="{h - 80}" rx="1.5" fill="{OUTLINE}" opacity=".5"/>',
                   "40 40 40 40")
    body = f'<path d="M4 {h + 10}V{CORNER + 4}A{CORNER} {CORNER} 0 0 1 {CORNER + 4} 4H{w - CORNER - 4}A{CORNER} {CORNER} 0 0 1 {w - 4} {CORNER + 4}V{h + 10}Z" fill="#3fa2ff" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += shine(26, 18, w - 52, 24)
    return svg(w, h, body, "60 60 20 60")


def tab_top(selected, w=240, h=140):
    fill = "#34407a" if selected else "#1a2040"
    body = f'<path d="M4 {h + 10}V{CORNER + 4}A{CORNER} {CORNER} 0 0 1 {CORNER + 4} 4H{w - CORNER - 4}A{CORNER} {CORNER} 0 0 1 {w - 4} {CORNER + 4}V{h + 10}Z" fill="{fill}" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    if selected:
        body += shine(24, 16, w - 48, 18)
    return svg(w, h, body, "52 52 16 52")


def list_row(highlight, w=400, h=200):
    body = rect(4, 12, w - 8, h - 16, 30, OUTLINE, False, ' opacity=".35"')
    body += rect(4, 4, w - 8, h - 16, 30, "#3d4a8c" if highlight else "#2c3766")
    if highlight:
        body += rect(14, 14, w - 28, h - 36, 22, "none", False, ' stroke="#ffc233" stroke-width="6"')
    body += shine(24, 14, w - 48, 14)
    return svg(w, h, body, "48 48 56 48")


def tile(fill, size=188, empty=False):
    body = ""
    if not empty:
        body += rect(4, 12, size - 8, size - 16, CORNER, OUTLINE, False, ' opacity=".35"')
    body += rect(4, 4, size - 8, size - (8 if empty else 16), CORNER, fill)
    body += (f'<rect x="16" y="14" width="{size - 32}" height="22" rx="11" fill="{OUTLINE}" opacity=".25"/>' if empty
             else shine(20, 14, size - 40, 20))
    return svg(size, size, body, "52 52 52 52")


def card_inner(w=392, h=740):
    return svg(w, h, rect(0, 0, w, h, 28, "#232c54", False), "40 40 40 40")


def icon_disc(size=256):
    c = size / 2
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 6}" fill="#1a2040" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
               f'<path d="M{c - 70} {c + 70}A99 99 0 0 0 {c + 70} {c + 70}" fill="none" stroke="#ffffff" stroke-opacity=".06" stroke-width="14" stroke-linecap="round"/>')


def tint_dot(size=64):
    """A white disc to be tinted: the dots of a timeline."""
    c = size / 2
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="6"/>'
               f'<circle cx="{c - 8}" cy="{c - 8}" r="7" fill="#ffffff" opacity=".55"/>')


def tint_ring(size=256):
    """A white ring to be tinted, open in the middle: the ripple of the tutorial's tapping finger, which
    grows over the label of the button it points at and must leave that label readable."""
    c = size / 2
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 20}" fill="none" stroke="{OUTLINE}" stroke-width="32"/>'
               f'<circle cx="{c}" cy="{c}" r="{c - 20}" fill="none" stroke="#ffffff" stroke-width="18"/>')


def tint_line(w=24, h=64):
    """A white upright bar to be tinted, stretched along its length: the line of a timeline."""
    return svg(w, h, rect(0, 0, w, h, w / 2, "#ffffff", False), f"{w // 2} 0 {w // 2} 0")


def tint_round(size=188):
    """A white rounded square to be tinted, with the theme's corner: the dim cover of a card or a tile,
    which must not show square corners outside the rounded frame it lies on."""
    return svg(size, size, rect(4, 4, size - 8, size - 8, CORNER, "#ffffff", False), "52 52 52 52")


def badge_new():
    w, h = 150, 72
    body = rect(4, 4, w - 8, h - 8, (h - 8) / 2, "#ff5468")
    body += ('<path d="M30 50V22L50 50V22M86 22H68V50H86M68 36H82M98 22L106 50 114 32 122 50 130 22" fill="none" '
             'stroke="#f4f6ff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(w, h, body)


def badge_count():
    w, h = 96, 72
    return svg(w, h, rect(4, 4, w - 8, h - 8, (h - 8) / 2, "#ff5468") + shine(20, 12, w - 40, 12), "32 32 32 32")


def badge_lock():
    s = 96
    body = ('<path d="M30 42V32A18 18 0 0 1 66 32V42" fill="none" stroke="#0b0e1f" stroke-width="20" stroke-linecap="round"/>'
            '<path d="M30 42V32A18 18 0 0 1 66 32V42" fill="none" stroke="#c9d2f5" stroke-width="8" stroke-linecap="round"/>'
            + rect(18, 40, 60, 48, 12, "#9aa3b2")
            + '<circle cx="48" cy="60" r="7" fill="#0b0e1f"/><path d="M48 62V74" stroke="#0b0e1f" stroke-width="6" stroke-linecap="round"/>')
    return svg(s, s, body)


def badge_unlocked():
    """The lock opened, on a round gold badge as large as the lock badge, which it covers wholly: a box
    that can be taken."""
    s = 96
    body = f'<circle cx="48" cy="48" r="43" fill="#ffc233" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += shine(24, 16, 48, 10)
    body += ('<path d="M48 46V34A11 11 0 0 1 70 34V38" fill="none" stroke="#0b0e1f" stroke-width="16" stroke-linecap="round"/>'
             '<path d="M48 46V34A11 11 0 0 1 70 34V38" fill="none" stroke="#f4f6ff" stroke-width="6" stroke-linecap="round"/>'
             '<rect x="24" y="44" width="40" height="32" rx="8" fill="#f4f6ff" stroke="#0b0e1f" stroke-width="6"/>'
             '<circle cx="44" cy="58" r="5" fill="#0b0e1f"/><path d="M44 60V68" stroke="#0b0e1f" stroke-width="5" stroke-linecap="round"/>')
    return svg(s, s, body)


def badge_tick():
    s = 96
    body = f'<circle cx="48" cy="48" r="42" fill="#4cd964" stroke="{OUTLINE}" stroke-width="{STROKE}"/>'
    body += '<path d="M28 50L42 64 68 34" fill="none" stroke="#0b0e1f" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
    body += '<path d="M28 50L42 64 68 34" fill="none" stroke="#f4f6ff" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(s, s, body)


def main():
    for style, (face, base) in BUTTONS.items():
        write(f"Frame/button_{style}", button(face, base, False))
        if style != "disabled":
            write(f"Frame/button_{style}_pressed", button(face, base, True))
    write("Frame/button_icon", square_button("#34407a", "#1f2752", False))
    write("Frame/button_icon_pressed", square_button("#34407a", "#1f2752", True))
    write("Frame/button_close", close_button(False))
    write("Frame/button_close_pressed", close_button(True))
    write("Frame/panel", panel("#232c54"))
    write("Frame/panel_raised", panel("#34407a", shine_band=True, shadow=True))
    write("Frame/panel_well", panel("#10142a", corner=28))
    write("Frame/header_bar", header_bar())
    write("Frame/bottom_bar", bottom_bar())
    write("Frame/popup", popup())
    write("Frame/popup_title", popup_title())
    write("Frame/bar_track", bar_track())
    for name, colour in FILLS.items():
        write(f"Frame/bar_fill_{name}", bar_fill(colour))
    write("Frame/tab_bottom", tab_bottom(False))
    write("Frame/tab_bottom_selected", tab_bottom(True))
    write("Frame/tab_top", tab_top(False))
    write("Frame/tab_top_selected", tab_top(True))
    write("Frame/list_row", list_row(False))
    write("Frame/list_row_highlight", list_row(True))
    write("Frame/tile_raised", tile("#34407a"))
    write("Frame/tile_empty", tile("#1a2040", empty=True))
    write("Frame/card_inner", card_inner())
    write("Frame/icon_disc", icon_disc())
    write("Frame/tint_dot", tint_dot())
    write("Frame/tint_line", tint_line())
    write("Frame/tint_ring", tint_ring())
    write("Frame/tint_round", tint_round())
    write("Badge/new", badge_new())
    write("Badge/count", badge_count())
    write("Badge/lock", badge_lock())
    write("Badge/unlocked", badge_unlocked())
    write("Badge/tick", badge_tick())


if __name__ == "__main__":
    main()
