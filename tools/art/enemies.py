#!/usr/bin/env python3
"""Draws the walking enemies and bosses that are made from code into assets/sprites/Enemy/<name>.svg,
in the hand-drawn ones' manner: a shadow, a dark outline, a body colour with its shade, one
highlight. Every walker kind and boss has a shape of its own, so that a player tells them apart by
outline alone; their colours are drawn in, not tinted. Edit this file and run it again rather than
editing its output.

    python3 tools/art/enemies.py
"""
import json
import math
import os

SPRITES = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites")
ROOT = os.path.join(SPRITES, "Enemy")
PORTRAITS = os.path.join(SPRITES, "icons", "enemies.json")
OUTLINE = "#0b0e1f"
LINE = f'stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'
THIN = f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
YELLOW, WHITE, DARK = "#fff36b", "#f4f6ff", "#3b2f63"


def svg(body, size=256):
    k = size / 256
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f'<ellipse cx="{128 * k:g}" cy="{234 * k:g}" rx="{84 * k:g}" ry="{14 * k:g}" fill="{OUTLINE}" '
            f'opacity=".3"/>{body}</svg>\n')


# ---------------------------------------------------------------- shared strokes

def path(d, fill, line=LINE):
    return f'<path d="{d}" fill="{fill}" {line}/>'


def circle(cx, cy, r, fill, line=LINE):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {line}/>'


def ellipse(cx, cy, rx, ry, fill, line=LINE):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}" {line}/>'


def shine(d, width=10, opacity=.35):
    return (f'<path d="{d}" stroke="#fff" stroke-opacity="{opacity}" stroke-width="{width}" stroke-linecap="round" '
            'fill="none"/>')


def limbs(d, colour, width=18):
    """Thick legs or arms: a dark stroke with the body's shade inside."""
    return (f'<path d="{d}" stroke="{OUTLINE}" stroke-width="{width}" stroke-linecap="round" fill="none"/>'
            f'<path d="{d}" stroke="{colour}" stroke-width="{width - 11}" stroke-linecap="round" fill="none"/>')


def eye(cx, cy, r):
    """One big white eye with its pupil and glint."""
    return (circle(cx, cy, r, WHITE) + f'<circle cx="{cx:g}" cy="{cy + r * 0.2:.0f}" r="{r * 0.48:.0f}" fill="{OUTLINE}"/>'
            f'<circle cx="{cx - r * 0.18:.0f}" cy="{cy - r * 0.05:.0f}" r="{max(3, r * 0.15):.0f}" fill="#fff"/>')


def eyes(x1, x2, y, r, iris=YELLOW):
    """Two small beady eyes."""
    out = ""
    for x in (x1, x2):
        out += circle(x, y, r, iris, THIN) + f'<circle cx="{x:g}" cy="{y + r * 0.15:.0f}" r="{r * 0.46:.0f}" fill="{OUTLINE}"/>'
    return out


def angry(x1, x2, y, r, iris=YELLOW):
    """Two eyes under a frown."""
    return (eyes(x1, x2, y, r, iris) + f'<path d="M{x1 - r} {y - r - 6}L{x1 + r} {y - r + 4}M{x2 + r} {y - r - 6}'
            f'L{x2 - r} {y - r + 4}" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>')


def fangs(x, y, w=12):
    return path(f"M{x - w - 4} {y}L{x - w + 2} {y + 16} {x - 2} {y}ZM{x + 2} {y}L{x + w - 2} {y + 16} {x + w + 4} {y}Z",
                "#fff", THIN)


def polygon(cx, cy, r, n, turn=0.0):
    pts = []
    for i in range(n):
        a = turn + 2 * math.pi * i / n
        pts.append(f"{cx + r * math.sin(a):.0f} {cy - r * math.cos(a):.0f}")
    return "M" + "L".join(pts) + "Z"


def star(cx, cy, outer, inner, n=5):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / n
        pts.append(f"{cx + r * math.sin(a):.0f} {cy - r * math.cos(a):.0f}")
    return "M" + "L".join(pts) + "Z"


def bat_wings(base, spread=1.0, y=130):
    s = spread
    return path(f"M108 {y}C{128 - 48 * s} {y - 40} {128 - 88 * s} {y - 54} {128 - 120 * s} {y - 38} "
                f"{128 - 104 * s} {y - 26} {128 - 102 * s} {y - 10} {128 - 108 * s} {y + 6} "
                f"{128 - 88 * s} {y - 2} {128 - 72 * s} {y + 8} {128 - 68 * s} {y + 26} {128 - 52 * s} {y + 12} "
                f"{128 - 32 * s} {y + 18} 108 {y + 30}Z"
                f"M148 {y}C{128 + 48 * s} {y - 40} {128 + 88 * s} {y - 54} {128 + 120 * s} {y - 38} "
                f"{128 + 104 * s} {y - 26} {128 + 102 * s} {y - 10} {128 + 108 * s} {y + 6} "
                f"{128 + 88 * s} {y - 2} {128 + 72 * s} {y + 8} {128 + 68 * s} {y + 26} {128 + 52 * s} {y + 12} "
                f"{128 + 32 * s} {y + 18} 148 {y + 30}Z", base)


def eggshell(colour="#f4f6ff", shade="#c9d2f5"):
    """The lower half of a cracked egg, in which a summoned little one sits."""
    return (path("M44 160C44 208 80 230 128 230S212 208 212 160L190 176 170 152 148 178 128 150 108 178 86 152 66 176Z",
                 colour) + '<path d="M58 200C84 222 172 222 198 200 186 218 160 228 128 228S70 218 58 200Z" '
            f'fill="{shade}"/>' + shine("M62 186C64 198 72 208 82 214", 8, .5))


# ---------------------------------------------------------------- walkers

def boomer():
    """A round bomb on stubby legs, its fuse lit."""
    b = limbs("M96 226L100 200M160 226L156 200", "#c0562a", 20)
    b += circle(128, 146, 72, "#ff7a45")
    b += '<path d="M64 170C80 214 176 214 192 170 184 204 158 218 128 218S72 204 64 170Z" fill="#c0562a"/>'
    b += path("M108 78L112 60H144L148 78Z", "#6b74a3") + path("M128 60C128 40 144 36 150 22", "none")
    b += path(star(154, 18, 20, 9, 6), YELLOW, THIN)
    b += angry(104, 152, 140, 13) + path("M104 176C118 186 138 186 152 176", "none", THIN)
    b += shine("M82 118C90 100 104 90 120 86", 12)
    return svg(b)


def twin_claw():
    """A crab that raises two great pincers, one for each blow."""
    b = limbs("M84 200L56 226M100 208L86 232M172 200L200 226M156 208L170 232", "#7a4fc2", 16)
    b += limbs("M84 150L44 110M172 150L212 110", "#7a4fc2", 20)
    for x, flip in ((40, -1), (216, 1)):
        b += path(f"M{x} 112C{x - 30 * flip} 96 {x - 26 * flip} 50 {x + 2 * flip} 40 {x + 4 * flip} 64 {x + 20 * flip} 70 "
                  f"{x + 30 * flip} 62 {x + 28 * flip} 92 {x + 12 * flip} 112 {x} 112Z", "#c9a2ff")
    b += ellipse(128, 168, 70, 46, "#c9a2ff")
    b += '<path d="M66 180C88 212 168 212 190 180 178 206 156 214 128 214S78 206 66 180Z" fill="#9a72e0"/>'
    b += limbs("M110 128L104 100M146 128L152 100", "#9a72e0", 12)
    b += eyes(104, 152, 96, 12) + path("M108 186L118 178 128 186 138 178 148 186", "none", THIN)
    b += shine("M80 150C90 136 106 128 122 126")
    return svg(b)


def beamer():
    """A squat gazer whose one great lens is its gun."""
    b = limbs("M92 228L100 196M164 228L156 196", "#2a8fae", 20)
    b += path("M52 200C40 140 70 92 128 92S216 140 204 200C200 214 186 216 170 214H86C70 216 56 214 52 200Z", "#6fe3ff")
    b += '<path d="M58 196C90 214 166 214 198 196 196 210 182 216 170 214H86C72 216 60 210 58 196Z" fill="#2a8fae"/>'
    b += path("M116 96L108 56M140 96L148 56", "none") + circle(108, 52, 9, "#ff5468", THIN) + circle(148, 52, 9, "#ff5468", THIN)
    b += circle(128, 150, 40, DARK) + circle(128, 150, 26, "#ff5468", THIN) + circle(128, 150, 11, YELLOW, "")
    b += '<circle cx="118" cy="140" r="6" fill="#fff"/>'
    b += shine("M70 150C72 126 86 110 104 102", 12)
    return svg(b)


def void_thrall():
    """A hunched servant of the void in its master's spiked collar, one eye wide, claws raised."""
    b = limbs("M96 226L100 198M160 226L156 198", "#4a3596", 20)
    b += limbs("M70 150L36 116M186 150L220 116", "#4a3596", 18)
    b += path("M24 104L36 116 28 124ZM232 104L220 116 228 124Z", "#f4f6ff", THIN)
    b += path("M56 190C44 130 80 84 128 84S212 130 200 190C196 212 176 218 156 216H100C80 218 60 212 56 190Z", "#8a5fe0")
    b += '<path d="M62 186C92 208 164 208 194 186 192 206 176 216 156 216H100C80 216 64 206 62 186Z" fill="#5d3fb0"/>'
    b += path("M74 150C100 166 156 166 182 150L186 170C158 188 98 188 70 170Z", "#141a33")
    b += path("M86 164L92 184 100 166ZM120 170L128 192 136 170ZM156 166L164 184 170 164Z", "#c9d2f5", THIN)
    b += eye(128, 118, 26)
    b += path("M96 92L84 62 110 84ZM160 92L172 62 146 84Z", "#b48cff")
    b += shine("M70 140C74 118 86 102 102 94")
    return svg(b)


def void_spitter():
    """A void slug that rears up and spits from its long snout."""
    b = path("M36 222C36 180 70 168 104 172L118 110C122 78 150 66 170 80 192 96 190 124 176 138L164 176C200 178 222 196 "
             "220 222Z", "#8a5fe0")
    b += '<path d="M44 212C90 226 170 226 214 212 218 216 220 220 220 222H36C38 218 40 214 44 212Z" fill="#5d3fb0"/>'
    b += path("M176 100L220 78 226 100 184 116Z", "#b48cff") + ellipse(224, 89, 6, 12, DARK, THIN)
    b += circle(62, 196, 10, "#5d3fb0", "") + circle(90, 204, 8, "#5d3fb0", "")
    b += eyes(140, 164, 96, 11, "#7ed957")
    b += shine("M126 112C130 96 140 86 152 82")
    return svg(b)


def larva():
    """A fat grub of three rings, fresh from the hive."""
    b = ""
    for cx, cy, r in ((70, 196, 34), (112, 178, 42)):
        b += circle(cx, cy, r, "#9cff6b")
    b += circle(168, 150, 52, "#c4ff8a")
    b += limbs("M74 226L70 236M112 218L110 234", "#5fbf3a", 14)
    b += path("M146 104L136 82M190 104L200 82", "none", THIN)
    b += eyes(152, 188, 144, 11) + path("M156 174C166 182 178 182 188 174", "none", THIN)
    b += shine("M132 126C138 114 148 106 160 104")
    return svg(b)


def brood_crawler():
    """A little crawler hatched from a summoning egg: just its head and feelers show."""
    b = path("M84 110L66 80M172 110L190 80", "none") + circle(66, 78, 7, "#5af0c8", THIN) + circle(190, 78, 7, "#5af0c8", THIN)
    b += ellipse(128, 146, 64, 52, "#5af0c8")
    b += eyes(106, 150, 138, 14) + path("M112 170L120 162 128 170 136 162 144 170", "none", THIN)
    b += eggshell()
    return svg(b)


def brood_bat():
    """A little bat in its egg, wings spread to flap out."""
    b = bat_wings("#2fae8a", 0.72, 120)
    b += circle(128, 134, 44, "#5af0c8") + path("M98 104L102 72 118 96ZM158 104L154 72 138 96Z", "#5af0c8")
    b += eyes(112, 144, 130, 12) + fangs(128, 154, 10)
    b += eggshell()
    return svg(b)


def brood_spitter():
    """A little horned spitter in its egg, its mouth round to spit."""
    b = path("M80 110L62 70 102 96ZM176 110L194 70 154 96Z", "#2fae8a")
    b += circle(128, 140, 56, "#5af0c8")
    b += angry(106, 150, 128, 12) + circle(128, 166, 12, DARK, THIN)
    b += eggshell()
    return svg(b)


def brood_boomer():
    """A little bomb in its egg, its fuse already lit."""
    b = path("M128 90C128 70 144 66 150 52", "none") + path(star(152, 48, 16, 7, 6), YELLOW, THIN)
    b += circle(128, 140, 54, "#5af0c8") + path("M112 92H144L140 100H116Z", "#6b74a3", THIN)
    b += angry(106, 150, 136, 11) + path("M110 164H146", "none", THIN)
    b += eggshell()
    return svg(b)


def shade_bat():
    """A bat of smoke: its wings fray into wisps where it fades away."""
    b = bat_wings("#5a64c8", 1.0, 124)
    for x, y in ((30, 168), (60, 178), (196, 178), (226, 168)):
        b += f'<circle cx="{x}" cy="{y}" r="9" fill="#8f9bff" opacity=".55"/>'
    b += path("M88 150C88 110 104 96 128 96S168 110 168 150C168 186 152 206 140 212L128 198 116 212C104 206 88 186 88 150Z",
              "#8f9bff")
    b += path("M100 110L104 76 120 100ZM156 110L152 76 136 100Z", "#8f9bff")
    b += eyes(112, 144, 136, 12, "#f4f6ff") + fangs(128, 166, 10)
    b += shine("M100 122C104 112 112 104 122 102", 8)
    return svg(b)


def phantom_bat():
    """A ghost in a sheet with bat ears, arriving unseen."""
    b = path("M64 214C56 170 60 90 128 76S200 170 192 214C180 204 172 222 160 210 150 226 140 208 128 222 116 208 106 226 "
             "96 210 84 222 76 204 64 214Z", "#b3c0ff")
    b += path("M86 100L70 50 110 84ZM170 100L186 50 146 84Z", "#b3c0ff")
    b += path("M60 150C38 140 22 150 14 164 34 162 46 170 56 182ZM196 150C218 140 234 150 242 164 222 162 210 170 200 182Z",
              "#7f8fe0")
    b += ellipse(106, 138, 14, 18, DARK, THIN) + ellipse(150, 138, 14, 18, DARK, THIN)
    b += path("M114 176C122 184 134 184 142 176", "none", THIN)
    b += shine("M80 130C84 108 96 94 112 88", 12, .45)
    return svg(b)


def scrap_drone():
    """A round drone of scrap on twin rotors, its one red eye scanning, bolts sticking out."""
    b = path("M84 70V50M172 70V50", "none")
    for cx in (84, 172):
        b += path(f"M{cx - 40} 46H{cx + 40}", "none", f'stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"')
        b += path(f"M{cx - 36} 46H{cx + 36}", "none", 'stroke="#c9d2f5" stroke-width="5" stroke-linecap="round"')
    b += circle(128, 140, 72, "#9aa3b2")
    b += '<path d="M62 168C80 206 176 206 194 168 186 198 160 212 128 212S70 198 62 168Z" fill="#6b74a3"/>'
    b += path("M60 124H196", "none", 'stroke="#ffb86b" stroke-width="12" stroke-linecap="round"')
    b += circle(128, 140, 30, DARK) + circle(128, 140, 16, "#ff5468", THIN)
    b += path("M172 84L196 70M186 196L208 214M72 196L50 214", "none")
    b += path("M202 66L192 58 186 70Z", "#ffb86b", THIN)
    b += shine("M76 112C82 94 96 82 112 76", 12)
    return svg(b)


def guardian():
    """A squat warden behind a great tower shield."""
    b = limbs("M92 228L96 200M164 228L160 200", "#5a8fc8", 20)
    b += ellipse(128, 150, 70, 72, "#9ad1ff")
    b += path("M98 80L92 50 118 72ZM158 80L164 50 138 72Z", "#f4f6ff")
    b += angry(104, 152, 112, 12)
    b += path("M82 138H174V178C174 204 152 222 128 228 104 222 82 204 82 178Z", "#3f7dff")
    b += path("M128 146V214M96 168H160", "none", 'stroke="#ffc233" stroke-width="8" stroke-linecap="round"')
    b += shine("M72 128C78 108 90 96 104 90")
    return svg(b)


def mist_slime():
    """A slime wrapped in its own fog, puffs of it drifting round."""
    b = ""
    for cx, cy, r in ((44, 150, 26), (212, 150, 26), (64, 98, 20), (196, 98, 20), (128, 56, 22)):
        b += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#c8fff0" opacity=".65"/>'
    b += path("M48 222C40 170 66 96 128 96S216 170 208 222C194 230 182 214 168 226 154 234 142 218 128 228 114 236 "
              "100 220 88 228 74 236 62 220 48 222Z", "#7dffb0")
    b += '<path d="M54 202C78 220 178 220 202 202 206 212 208 218 208 222 194 230 182 214 168 226 154 234 142 218 128 228 ' \
         '114 236 100 220 88 228 74 236 62 220 48 222Z" fill="#3fc27e"/>'
    b += ellipse(104, 156, 14, 10, DARK, THIN) + ellipse(152, 156, 14, 10, DARK, THIN)
    b += path("M112 188C122 182 134 182 144 188", "none", THIN)
    b += shine("M74 150C80 128 94 112 112 106", 12, .45)
    return svg(b)


def veil_bat():
    """A bat that drags a veil over its wings to hide those round it."""
    b = path("M20 110C60 90 100 92 128 104 156 92 196 90 236 110L224 212C206 198 190 214 176 200 162 214 150 198 128 212 "
             "106 198 94 214 80 200 66 214 50 198 32 212Z", "#d58cff")
    b += '<path d="M40 190C70 204 186 204 216 190L224 212C206 198 190 214 176 200 162 214 150 198 128 212 106 198 94 214 ' \
         '80 200 66 214 50 198 32 212Z" fill="#9a52d0"/>'
    for x in (70, 104, 152, 186):
        b += f'<path d="M{x} 118V196" stroke="#9a52d0" stroke-width="5" stroke-linecap="round"/>'
    b += circle(128, 96, 38, "#b565ff") + path("M102 72L104 40 120 64ZM154 72L152 40 136 64Z", "#b565ff")
    b += eyes(114, 142, 94, 10) + fangs(128, 114, 8)
    return svg(b)


def plated_shell():
    """An armadillo under overlapping bands of plate."""
    b = limbs("M70 212L62 232M110 220L108 236M150 220L152 236M190 212L198 232", "#b08a2a", 18)
    b += path("M24 206C24 130 70 84 140 84S232 130 232 206Z", "#ffe066")
    for x in (70, 110, 150, 190):
        b += path(f"M{x} 206C{x - 8} 160 {x - 4} 118 {x + 10} 90", "none")
    b += path("M24 206C24 130 70 84 140 84S232 130 232 206Z", "none")
    b += path("M26 170C6 170 2 196 14 206H40Z", "#c9a23a")
    b += f'<circle cx="22" cy="184" r="5" fill="{OUTLINE}"/>'
    b += shine("M50 140C62 118 80 104 102 96", 12)
    return svg(b)


def iron_shell():
    """An iron clam that snaps shut when struck: two riveted halves, its eyes in the gap."""
    b = path("M28 150C28 206 72 228 128 228S228 206 228 150Z", "#a0a8c8")
    b += '<path d="M40 190C70 220 186 220 216 190 200 214 166 226 128 226S56 214 40 190Z" fill="#6b74a3"/>'
    b += path("M28 150C28 206 72 228 128 228S228 206 228 150Z", "none")
    b += ellipse(128, 142, 92, 18, "#141a33")
    b += eyes(104, 152, 142, 11)
    b += path("M24 132C24 70 72 40 128 40S232 70 232 132C200 120 160 116 128 116S56 120 24 132Z", "#c0c8e0")
    for x in (64, 96, 128, 160, 192):
        b += path(f"M128 48L{x} 122", "none", 'stroke="#6b74a3" stroke-width="6" stroke-linecap="round"')
    b += path("M24 132C24 70 72 40 128 40S232 70 232 132C200 120 160 116 128 116S56 120 24 132Z", "none")
    for x, y in ((60, 104), (196, 104), (128, 62), (70, 190), (186, 190)):
        b += circle(x, y, 7, "#e6ebff", THIN)
    b += shine("M54 90C66 70 84 58 104 52", 12)
    return svg(b)


def frost_crawler():
    """A beetle grown over with ice: shards stand from its back."""
    b = limbs("M70 150L26 130M66 180L24 198M186 150L230 130M190 180L232 198", "#3f8fc2", 16)
    b += ellipse(128, 170, 70, 58, "#8fe8ff")
    b += path("M78 140L60 96 98 126ZM112 118L112 66 134 116ZM150 120L176 76 172 130ZM184 146L214 118 194 164Z", "#f4f6ff")
    b += ellipse(128, 206, 40, 24, "#3f8fc2")
    b += eyes(112, 144, 202, 9, "#3f7dff")
    b += shine("M78 176C80 160 90 150 102 146", 8)
    return svg(b)


def broodmother():
    """A spider carrying her egg sac, little ones waiting inside."""
    b = limbs("M84 170L30 140 16 172M84 190L30 204 22 234M172 170L226 140 240 172M172 190L226 204 234 234", "#c2557a", 14)
    b += ellipse(128, 104, 70, 56, "#ffd6ea")
    for cx, cy in ((100, 96), (128, 80), (156, 96), (114, 120), (142, 120)):
        b += circle(cx, cy, 12, "#ff9de2", THIN)
    b += ellipse(128, 176, 54, 46, "#ff9de2")
    b += angry(110, 146, 178, 11) + fangs(128, 200, 9)
    b += shine("M78 92C84 76 96 66 110 62", 10, .5)
    return svg(b)


def blinker():
    """A little jumper mid-blink, the rings of its last jump behind it, its shield up."""
    b = "".join(f'<ellipse cx="128" cy="212" rx="{r}" ry="{r * 0.2:g}" fill="none" stroke="#7cc4ff" stroke-width="8" '
                f'opacity="{o}"/>' for r, o in ((112, .25), (96, .4)))
    b += path("M128 24A104 104 0 0 1 232 128", "none", 'stroke="#7cc4ff" stroke-width="10" stroke-linecap="round" opacity=".7"')
    b += path("M128 24A104 104 0 0 0 24 128", "none", 'stroke="#7cc4ff" stroke-width="10" stroke-linecap="round" opacity=".7"')
    b += limbs("M104 210L112 184M152 210L144 184", "#3f7dc2", 18)
    b += path("M128 56C170 56 190 100 186 140 182 176 156 192 128 192S74 176 70 140C66 100 86 56 128 56Z", "#7cc4ff")
    b += path("M100 70L84 30 116 58ZM156 70L172 30 140 58Z", "#3f7dc2")
    b += eye(128, 120, 30) + path("M112 164C122 170 134 170 144 164", "none", THIN)
    b += shine("M86 112C90 92 100 78 114 72")
    return svg(b)


def deflector():
    """A stocky swatter with a round paddle, ready to bat shots away."""
    b = limbs("M100 228L104 200M156 228L152 200", "#c2702a", 20)
    b += limbs("M176 150L214 112", "#c2702a", 18)
    b += path("M200 74L214 112", "none", f'stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"')
    b += circle(196, 60, 40, "#ffd866") + circle(196, 60, 26, "none", 'stroke="#c2702a" stroke-width="6"')
    b += path("M56 200C48 140 76 100 120 100S190 140 184 200C180 214 166 216 150 214H88C72 216 60 214 56 200Z", "#ffb36b")
    b += path("M84 120L68 86 106 106ZM156 120L172 86 134 106Z", "#ffd866")
    b += angry(100, 144, 146, 12) + path("M104 180H144", "none", THIN)
    b += shine("M70 160C72 136 84 120 100 112", 12)
    return svg(b)


def rush_slime():
    """A slime leaning into a dash, a bolt on its brow and speed lines behind."""
    b = path("M12 120H52M4 150H44M16 180H52", "none", 'stroke="#fff27a" stroke-width="10" stroke-linecap="round" opacity=".8"')
    b += path("M60 222C50 170 80 100 150 90 210 84 232 150 220 222C206 230 194 214 180 226 166 234 154 218 140 228 126 236 "
              "112 220 100 228 86 236 74 220 60 222Z", "#fff27a")
    b += '<path d="M66 204C96 220 190 220 216 204 220 212 220 218 220 222 206 230 194 214 180 226 166 234 154 218 140 228 ' \
         '126 236 112 220 100 228 86 236 74 220 60 222Z" fill="#d0c23a"/>'
    b += path("M150 102L130 136H150L136 168 176 124H156L170 102Z", "#ff8a3d", THIN)
    b += angry(128, 176, 170, 11) + path("M140 196C148 202 160 202 168 196", "none", THIN)
    return svg(b)


def gulper():
    """All mouth: a round maw that swallows its neighbours, eyes on stalks above."""
    b = limbs("M84 228L88 206M172 228L168 206", "#c23a5a", 20)
    b += path("M116 70L96 30M140 70L160 30", "none") + eye(96, 30, 16) + eye(160, 30, 16)
    b += circle(128, 142, 82, "#ff6b8b")
    b += path("M66 132C66 110 190 110 190 132 190 196 66 196 66 132Z", DARK)
    b += path("M80 124L92 146 104 122 116 146 128 122 140 146 152 122 164 146 176 124Z", "#fff", THIN)
    b += path("M96 184C112 170 144 170 160 184", "#ff5468", THIN)
    b += shine("M60 110C68 88 84 74 102 68", 12)
    return svg(b)


def brood_shell():
    """A shell full of holes, a crawler's eyes peering from each one."""
    b = limbs("M60 214L52 232M196 214L204 232", "#7a4fc2", 20)
    b += path("M28 208C28 128 72 76 128 76S228 128 228 208Z", "#c78bff")
    b += '<path d="M32 184H224L228 208H28Z" fill="#9a5fe0"/>'
    b += path("M28 208C28 128 72 76 128 76S228 128 228 208Z", "none")
    for cx, cy in ((84, 130), (128, 108), (172, 130), (104, 172), (152, 172)):
        b += ellipse(cx, cy, 17, 14, OUTLINE, "") + circle(cx - 6, cy, 4, YELLOW, "") + circle(cx + 6, cy, 4, YELLOW, "")
    b += shine("M52 140C60 116 76 98 96 90", 12)
    return svg(b)


def charger():
    """A rhino beetle, head down, its great horn leading."""
    b = limbs("M80 206L68 230M120 212L116 232M164 206L176 230", "#b07a1a", 18)
    b += ellipse(144, 158, 80, 58, "#ffcf5a")
    b += path("M144 100V212", "none", THIN)
    b += path("M52 150C30 150 20 170 26 190 36 206 70 206 80 188Z", "#c99a2a")
    b += path("M36 160L8 96 58 146Z", "#f4f6ff")
    b += angry(48, 70, 172, 7, "#ff5468")
    b += shine("M100 128C112 114 130 106 148 104", 12)
    return svg(b)


def reborn_imp():
    """An imp come back as bones, a spark of fire where its heart was."""
    b = limbs("M100 230L104 196M156 230L152 196", "#e6ebff", 16)
    b += path("M84 200C84 166 104 150 128 150S172 166 172 200Z", "#c9d2f5")
    b += path("M100 166H156M96 182H160", "none", THIN)
    b += path(star(128, 184, 14, 6, 5), "#ff8a3d", THIN)
    b += path("M64 112C64 60 96 40 128 40S192 60 192 112C192 140 172 152 160 156V166H96V156C84 152 64 140 64 112Z", "#f4f6ff")
    b += path("M76 60L58 28 98 48ZM180 60L198 28 158 48Z", "#ff5a5a")
    b += ellipse(104, 108, 16, 18, OUTLINE, "") + ellipse(152, 108, 16, 18, OUTLINE, "")
    b += '<circle cx="104" cy="110" r="6" fill="#ff5a5a"/><circle cx="152" cy="110" r="6" fill="#ff5a5a"/>'
    b += path("M112 146V162M128 146V162M144 146V162", "none", THIN)
    return svg(b)


def rewinder():
    """A walking clock whose hands spin back when it is hurt."""
    b = limbs("M96 228L102 196M160 228L154 196", "#3f9fb8", 20)
    b += path("M84 60L64 36M172 60L192 36", "none", f'stroke="{OUTLINE}" stroke-width="14" stroke-linecap="round"')
    b += circle(60, 34, 14, "#9af0ff") + circle(196, 34, 14, "#9af0ff")
    b += circle(128, 128, 80, "#9af0ff") + circle(128, 128, 60, WHITE, THIN)
    for i in range(12):
        a = math.pi * i / 6
        b += (f'<path d="M{128 + 50 * math.sin(a):.0f} {128 - 50 * math.cos(a):.0f}L{128 + 56 * math.sin(a):.0f} '
              f'{128 - 56 * math.cos(a):.0f}" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>')
    b += path("M128 128L128 84M128 128L98 146", "none", f'stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"')
    b += path("M176 78A66 66 0 0 0 110 62", "none", 'stroke="#ff5468" stroke-width="8" stroke-linecap="round"')
    b += path("M104 52L112 62 100 70", "none", 'stroke="#ff5468" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"')
    b += eyes(112, 144, 112, 7)
    return svg(b)


def glider():
    """A flat flyer all wing: a kite of skin stretched between its limbs."""
    b = path("M128 44L236 132 188 144 128 220 68 144 20 132Z", "#a7ff8a")
    b += '<path d="M68 144L128 220 188 144 160 150 128 196 96 150Z" fill="#5fbf3a"/>'
    b += path("M128 44L128 196M40 134L128 110 216 134", "none", 'stroke="#5fbf3a" stroke-width="6" stroke-linecap="round"')
    b += ellipse(128, 96, 30, 26, "#c4ff8a") + eyes(116, 140, 94, 8)
    b += path("M128 220C120 234 136 240 128 250", "none", THIN)
    return svg(b)


def lurker():
    """A sneak hidden in a bush, only its eyes showing between the leaves."""
    b = ""
    for cx, cy, r in ((70, 176, 44), (186, 176, 44), (96, 126, 46), (160, 126, 46), (128, 168, 56), (128, 92, 38)):
        b += circle(cx, cy, r, "#7b9a5a")
    for cx, cy, r in ((70, 176, 44), (186, 176, 44), (96, 126, 46), (160, 126, 46), (128, 92, 38)):
        b += f'<circle cx="{cx}" cy="{cy + r * 0.35:.0f}" r="{r * 0.55:.0f}" fill="#56744a"/>'
    b += ellipse(128, 160, 56, 30, OUTLINE, "")
    b += eyes(106, 150, 160, 13, "#ff5468")
    b += limbs("M98 224L96 236M158 224L160 236", "#56744a", 16)
    b += shine("M70 112C76 98 88 88 102 84")
    return svg(b)


# ---------------------------------------------------------------- bosses (384 box)

def hive_queen():
    """The queen of the hive, crowned, on four wings, her striped abdomen heavy with larvae."""
    b = ""
    for x, y, rx, ry, a in ((96, 110, 86, 42, -30), (288, 110, 86, 42, 30), (104, 170, 66, 30, -10), (280, 170, 66, 30, 10)):
        b += (f'<g transform="translate({x} {y}) rotate({a})"><ellipse rx="{rx}" ry="{ry}" fill="#c8fff0" opacity=".85" '
              f'{LINE}/></g>')
    b += ellipse(192, 270, 80, 76, "#8dff8a")
    for y in (236, 272, 306):
        b += path(f"M{192 - 74} {y}C{192 - 40} {y + 16} {192 + 40} {y + 16} {192 + 74} {y}", "none",
                  f'stroke="{OUTLINE}" stroke-width="16" stroke-linecap="round"')
    b += path("M192 344L182 366 202 366Z", OUTLINE)
    b += ellipse(192, 164, 58, 48, "#5fcf6b")
    b += circle(192, 100, 50, "#8dff8a")
    b += path("M150 64L144 20 170 46 192 14 214 46 240 20 234 64Z", "#ffc233")
    b += angry(170, 214, 102, 15, "#ff5468") + fangs(192, 128, 12)
    b += limbs("M150 176L110 214M234 176L274 214", "#3fa04a", 16)
    b += shine("M150 90C156 74 168 64 182 60", 12)
    return svg(b, 384)


def storm_oracle():
    """A seer made of storm cloud, crowned with a third eye, lightning falling from beneath it."""
    b = path("M150 300L128 346 150 340 136 372M238 300L262 344 240 338 252 370", "none",
             'stroke="#ffc233" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"')
    b += path("M60 250C30 250 24 200 58 190 50 150 90 128 122 142 134 100 186 88 214 118 244 96 300 110 302 156 "
              "344 160 356 214 326 240 340 278 296 302 260 290 232 318 176 316 150 292 112 312 70 296 60 250Z", "#9aa5d6")
    b += '<path d="M70 280C110 300 150 290 176 300 210 312 250 300 290 290 300 300 280 306 260 290 232 318 176 316 150 ' \
         '292 112 312 74 298Z" fill="#6b74a3"/>'
    b += path(polygon(192, 150, 30, 6), "#8a5fe0", THIN) + eye(192, 150, 16)
    b += angry(160, 224, 214, 15, "#3fd0ff") + path("M168 256C184 268 200 268 216 256", "none", THIN)
    b += circle(318, 214, 30, "#3fd0ff") + path("M322 194L306 218H320L310 238 334 210H320L330 194Z", YELLOW, THIN)
    b += shine("M84 190C90 172 104 160 120 156", 12)
    return svg(b, 384)

def siege_turret():
    """A siege gun on four iron legs, its long barrel trained on the bunker."""
    b = limbs("M96 300L70 352M144 304L136 356M240 304L248 356M288 300L314 352", "#4a4f7a", 34)
    for x in (70, 136, 248, 314):
        b += ellipse(x, 356, 26, 12, "#4a4f7a", THIN)
    b += path("M60 300C60 250 100 220 192 220S324 250 324 300C324 318 306 326 290 326H94C78 326 60 318 60 300Z", "#ff8f6b")
    b += '<path d="M68 296C110 318 274 318 316 296 320 312 306 324 290 324H94C78 324 64 312 68 296Z" fill="#c0562a"/>'
    b += path("M132 222C132 160 158 136 192 136S252 160 252 222Z", "#ffb36b")
    b += path("M176 160L166 30H218L208 160Z", "#6b74a3") + path("M158 26H226V52H158Z", "#4a4f7a")
    b += circle(192, 190, 18, "#ff5468", THIN)
    for x in (104, 148, 236, 280):
        b += circle(x, 272, 8, "#fff3c4", THIN)
    b += shine("M150 172C156 156 168 146 182 142", 12)
    return svg(b, 384)


def punch_king(body="#ff6b6b", belt="#c23a4a", head="#ff8f8f", gloves="#ff5468", legs="#b8323a", mark=""):
    """A crowned brawler with two great gloves raised; a boss of the day wears a mark of its own."""
    b = limbs("M148 320L140 356M236 320L244 356", legs, 30)
    b += path("M96 320C80 240 120 150 192 150S304 240 288 320Z", body)
    b += f'<path d="M104 296C150 318 234 318 280 296 284 306 286 314 288 320H96C98 312 100 304 104 296Z" fill="{belt}"/>'
    b += path("M120 250H264", "none", 'stroke="#ffc233" stroke-width="18"')
    b += path("M120 250H264", "none", f'stroke="{OUTLINE}" stroke-width="4" opacity=".5"')
    b += circle(192, 124, 64, head)
    b += path("M142 76L134 24 166 54 192 18 218 54 250 24 242 76Z", "#ffc233") + circle(192, 46, 9, "#4ff0e0", THIN)
    b += angry(168, 216, 120, 14) + path("M166 158C182 146 202 146 218 158", "none", THIN)
    for cx in (64, 320):
        b += circle(cx, 190, 52, gloves) + path(f"M{cx - 30} 176C{cx - 10} 166 {cx + 10} 166 {cx + 30} 176", "none", THIN)
    b += shine("M140 104C146 86 158 74 174 68", 12)
    return svg(b + mark, 384)


# What sets each boss of the day apart on the field: a visor, thorns, shoulder pistons, a third eye,
# ice spikes.
PUNCH_KING_MARKS = {
    "boss_punch_iron": path("M150 116H234V136H150Z", "#3d4657"),
    "boss_punch_bramble": path("M110 200L84 184 108 222ZM274 200L300 184 276 222ZM150 300L140 332 166 306Z",
                               "#2f6e2c"),
    "boss_punch_piston": path("M100 168H132V206H100ZM252 168H284V206H252Z", "#8f4f16")
                         + path("M108 150H124V168H108ZM260 150H276V168H260Z", "#ffc233"),
    "boss_punch_void": circle(192, 96, 14, "#ffe14f", THIN) + circle(192, 96, 6, OUTLINE),
    "boss_punch_frost": path("M132 84L120 40 150 76ZM252 84L264 40 234 76ZM176 170L192 196 208 170Z", "#e8f8ff"),
}


# The bosses of the day: the punch king's brawler in each boss's colours (body, belt, head, gloves,
# legs).
PUNCH_KING_COLOURS = {
    "boss_punch_iron": ("#9aa8bc", "#5d6a80", "#c3cdda", "#7b8aa3", "#4f5a6c"),
    "boss_punch_bramble": ("#6fcf6a", "#3f8f3c", "#9be294", "#4fb84a", "#2f6e2c"),
    "boss_punch_piston": ("#f2a24a", "#b8691f", "#f7c27e", "#e0852a", "#8f4f16"),
    "boss_punch_void": ("#a77be8", "#6a45a8", "#c6a4f2", "#8c5ad8", "#4f3380"),
    "boss_punch_frost": ("#6cc8ec", "#3a8cb4", "#a2dcf4", "#4fb2e0", "#2c6f90"),
}


# Stella, the guild raid's boss, and the parts she strikes with; only the parts can be hit.
STELLA_ARMOUR, STELLA_SHADE, STELLA_SKIN, STELLA_GLOW = "#9b7bff", "#5f45c2", "#ffd3ec", "#ff6fb5"


def stella():
    """A star-crowned colossus behind the field: her armoured shoulders and face, eyes alight."""
    b = path("M20 330C30 250 80 214 140 206H244C304 214 354 250 364 330Z", STELLA_ARMOUR)
    b += f'<path d="M28 312C90 330 294 330 356 312 360 320 362 326 364 330H20C22 324 24 318 28 312Z" fill="{STELLA_SHADE}"/>'
    for cx in (70, 314):
        b += circle(cx, 246, 40, STELLA_SHADE) + circle(cx, 246, 14, STELLA_GLOW, THIN)
    b += path("M150 210L160 176H224L234 210Z", STELLA_SKIN)
    b += ellipse(192, 136, 70, 78, STELLA_SKIN)
    b += path("M122 112C122 60 160 44 192 44S262 60 262 112C240 92 216 86 192 86S144 92 122 112Z", "#4b2f8f")
    b += path(star(192, 34, 34, 14), "#ffc233", THIN) + path(star(140, 56, 18, 8), "#ffe14f", THIN)
    b += path(star(244, 56, 18, 8), "#ffe14f", THIN)
    b += angry(166, 218, 138, 15, STELLA_GLOW) + path("M170 178C184 188 200 188 214 178", "none", THIN)
    b += path("M176 262L192 240 208 262 192 290Z", STELLA_GLOW, THIN)
    b += shine("M140 110C146 92 158 80 174 74", 12)
    return svg(b, 384)


def stella_fist():
    """Her armoured fist, knuckles first."""
    b = path("M96 40H160V120H96Z", STELLA_SHADE)
    b += path("M56 120C56 100 72 92 92 92H172C192 92 206 104 206 124V196C206 220 188 232 166 232H96C72 232 56 214 56 190Z",
              STELLA_ARMOUR)
    for x in (82, 118, 154):
        b += path(f"M{x} 120H{x + 30}V160H{x}Z", STELLA_SHADE, THIN)
    b += path("M196 150C226 146 236 168 224 186L206 198", STELLA_ARMOUR, THIN)
    b += circle(128, 200, 14, STELLA_GLOW, THIN)
    b += shine("M72 130C74 116 82 106 94 102", 10)
    return svg(b)


def stella_axe():
    """Her great axe: a crescent blade of light on a long haft."""
    b = limbs("M60 236L170 58", "#5f45c2", 22)
    b += path("M150 30C210 20 250 60 242 120 226 106 200 100 176 104 184 80 176 52 150 30Z", "#e8f8ff")
    b += '<path d="M160 40C200 40 230 70 232 104 216 98 198 96 184 98 188 78 180 56 160 40Z" fill="#ffb3da"/>'
    b += path("M150 30C128 60 126 96 140 122 156 110 168 106 176 104", "#c9d2f5")
    b += circle(168, 82, 12, STELLA_GLOW, THIN)
    b += shine("M172 40C196 44 214 58 224 78", 8, .6)
    return svg(b)


def stella_hand():
    """An open palm turned down, a rose light gathering at its heart."""
    b = ""
    for x, top in ((70, 150), (100, 170), (130, 176), (160, 170)):
        b += limbs(f"M{x} 120L{x} {top + 40}", STELLA_ARMOUR, 30)
    b += limbs("M196 110L226 150", STELLA_ARMOUR, 30)
    b += path("M50 60C50 40 66 30 88 30H168C190 30 206 44 206 66V120C206 140 190 150 168 150H88C66 150 50 136 50 116Z",
              STELLA_ARMOUR)
    b += f'<path d="M56 118C90 140 170 140 202 118 202 136 188 150 168 150H88C70 150 56 138 56 118Z" fill="{STELLA_SHADE}"/>'
    b += circle(128, 92, 26, STELLA_GLOW) + circle(128, 92, 11, "#fff", THIN)
    b += shine("M70 62C74 48 84 40 98 38", 10)
    return svg(b)


# ---------------------------------------------------------------- kept from before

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


# The sprite name of each drawing; the walker templates name them as Sprites/Enemy/<name>.
DRAWINGS = {
    "nest": nest, "droplet": droplet, "boomer": boomer, "twin_claw": twin_claw, "beamer": beamer,
    "void_thrall": void_thrall, "void_spitter": void_spitter, "larva": larva, "brood_crawler": brood_crawler,
    "brood_bat": brood_bat, "brood_spitter": brood_spitter, "brood_boomer": brood_boomer, "shade_bat": shade_bat,
    "phantom_bat": phantom_bat, "scrap_drone": scrap_drone, "guardian": guardian, "mist_slime": mist_slime,
    "veil_bat": veil_bat, "plated_shell": plated_shell, "iron_shell": iron_shell, "frost_crawler": frost_crawler,
    "broodmother": broodmother, "blinker": blinker, "deflector": deflector, "rush_slime": rush_slime,
    "gulper": gulper, "brood_shell": brood_shell, "charger": charger, "reborn_imp": reborn_imp,
    "rewinder": rewinder, "glider": glider, "lurker": lurker, "boss_queen": hive_queen,
    "boss_oracle": storm_oracle, "boss_siege": siege_turret, "boss_punch": punch_king, "boss_stella": stella,
    "stella_fist": stella_fist, "stella_axe": stella_axe, "stella_hand": stella_hand,
    **{name: (lambda name=name: punch_king(*PUNCH_KING_COLOURS[name], mark=PUNCH_KING_MARKS[name]))
       for name in PUNCH_KING_COLOURS},
}


# Each enemy kind's picture, drawn here or by hand; its template shows it on the field, and
# "Sprites/Enemy/<id>" shows it in the enemy book and the stage's enemy list.
PICTURES = {
    1001: "crawler", 1002: "bat", 1003: "imp", 1004: "boomer", 1005: "twin_claw", 1006: "beamer", 1101: "shellback",
    1201: "blob", 1202: "droplet", 1301: "nest", 1501: "shade_bat", 1502: "phantom_bat", 1601: "guardian",
    1602: "mist_slime", 1603: "veil_bat", 1604: "plated_shell", 1605: "iron_shell", 1606: "frost_crawler",
    1607: "broodmother", 1608: "blinker", 1609: "deflector", 1610: "rush_slime", 1611: "gulper", 1612: "brood_shell",
    1613: "charger", 1614: "reborn_imp", 1615: "rewinder", 1616: "glider", 1617: "lurker", 11001: "void_thrall",
    11002: "void_spitter", 12003: "larva", 14001: "brood_crawler", 14002: "brood_bat", 14003: "brood_spitter",
    14004: "brood_boomer", 15202: "scrap_drone", 13101: "boss_hydra", 13102: "boss_queen", 13103: "boss_oracle",
    13104: "boss_siege", 13201: "boss_titan", 13501: "boss_punch",
    11401: "boss_punch_iron", 12401: "boss_punch_bramble", 13401: "boss_punch_piston", 14401: "boss_punch_void",
    15401: "boss_punch_frost", 50101: "boss_stella",
}


def main():
    for name, draw in DRAWINGS.items():
        with open(os.path.join(ROOT, name + ".svg"), "w") as out:
            out.write(draw())
    portraits = {f"Sprites/Enemy/{eid}": {"alias": f"Sprites/Enemy/{name}"} for eid, name in sorted(PICTURES.items())}
    with open(PORTRAITS, "w") as out:
        out.write(json.dumps(portraits, indent=2) + "\n")


if __name__ == "__main__":
    main()
