#!/usr/bin/env python3
"""Draws the snakes into assets/sprites/Snake/<Folder>/<kind>_head_Lv1..4.svg and <kind>_body.svg.
Every kind shares one head and one body shape and differs in colour and crest, so they are made
here; edit this file and run it again rather than editing its output.

    python3 tools/art/snakes.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "Snake")
OUTLINE = "#0b0e1f"
# kind: body colour, shade colour, belly/crest colour, eye colour
KINDS = {
    "viper": ("#7ed957", "#56c271", "#ffe9b8", "#fff36b"),
    "ember": ("#ff8a3d", "#e0572a", "#ffd866", "#fff3c4"),
    "tide": ("#3fa2ff", "#2a74d6", "#8ff3ff", "#fff36b"),
    "frost": ("#9be8ff", "#5fbfe0", "#f4f6ff", "#3f7dff"),
    "venom": ("#b565ff", "#8a3fd6", "#ff6fb5", "#7ed957"),
    "stone": ("#9aa3b2", "#6b74a3", "#e6ebff", "#ff8a5c"),
}
# Each stage of a landscape is led by its family's snake in a look of its own (campaign.py): the
# family's crest and shape in other colours, "<kind>_b" and "<kind>_c", so that the lobby's platform
# and the battle's first snake tell the stages apart. Only the ladders' stages have them.
LOOKS_OF = {
    "viper": {"b": ("#c6e84a", "#93bf2e", "#ff8a5c", "#fff36b"), "c": ("#3fd0a6", "#2a9e7e", "#ffe9b8", "#ff6fb5")},
    "ember": {"b": ("#ff5468", "#c93a4e", "#ffd866", "#fff3c4"), "c": ("#ffb02e", "#d08a14", "#ff6fb5", "#f4f6ff")},
    "tide": {"b": ("#5f7dff", "#3f56d6", "#8ff3ff", "#ffd866"), "c": ("#3fd0ff", "#2a9ec4", "#ffe9b8", "#fff36b")},
    "frost": {"b": ("#c9d2f5", "#8f9ad0", "#8ff3ff", "#3f7dff"), "c": ("#7fb8ff", "#4f86d6", "#f4f6ff", "#ff6fb5")},
    "venom": {"b": ("#ff6fb5", "#d64f8f", "#b565ff", "#7ed957"), "c": ("#6f7dff", "#4a56d6", "#ff6fb5", "#fff36b")},
    "stone": {"b": ("#c9a27a", "#9a7552", "#f4e2c8", "#ff8a5c"), "c": ("#7d8aa3", "#57627a", "#c9f0ff", "#7ed957")},
}
LADDER_LOOKS = {f"{kind}_{look}": (kind, colours) for kind, looks in LOOKS_OF.items()
                for look, colours in looks.items()}
# The gold dungeon's snakes are golden whatever their kind; they keep their kind's crest.
FOLDERS = {"Normal": list(KINDS) + list(LADDER_LOOKS), "Elite": list(KINDS) + list(LADDER_LOOKS),
           "HordeDungeon": list(KINDS), "GoldDungeon": list(KINDS) + ["gold"]}
# Four looks per head, one for each quarter of the bodies left: the more it has lost, the more
# battered it looks.
LOOKS = 4
GOLD = ("#ffc233", "#d08a14", "#fff3c4", "#ff5468")


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">{body}</svg>\n')


def body_segment(base, shade, elite):
    """A round segment, big enough for a four-digit number across its middle."""
    b = (f'<circle cx="96" cy="104" r="80" fill="{OUTLINE}" opacity=".25"/>'
         f'<circle cx="96" cy="94" r="80" fill="{base}" stroke="{OUTLINE}" stroke-width="8"/>'
         f'<path d="M30 130A80 80 0 0 0 162 130" fill="none" stroke="{shade}" stroke-width="16" stroke-linecap="round"/>'
         f'<circle cx="70" cy="64" r="30" fill="#ffffff" opacity=".22"/>')
    if elite:
        # An armoured rim: elites read as harder at a glance, and the middle stays clear for the number.
        b += (f'<circle cx="96" cy="94" r="66" fill="none" stroke="{OUTLINE}" stroke-width="18"/>'
              f'<circle cx="96" cy="94" r="66" fill="none" stroke="#c9d2f5" stroke-width="8"/>'
              + "".join(f'<circle cx="{96 + x}" cy="{94 + y}" r="6" fill="{OUTLINE}"/>'
                        for x, y in ((0, -66), (66, 0), (0, 66), (-66, 0))))
    return svg(192, b)


def crest(kind, accent):
    return f'<g transform="translate(0 22)">{crest_shape(kind, accent)}</g>'


def crest_shape(kind, accent):
    o = f'stroke="{OUTLINE}" stroke-width="7" stroke-linejoin="round"'
    if kind == "viper":   # two swept horns
        return f'<path d="M58 92L28 20 102 64ZM198 92L228 20 154 64Z" fill="{accent}" {o}/>'
    if kind == "ember":   # a flame crest
        return f'<path d="M80 70C70 40 90 30 96 8 112 30 118 16 128 2 138 16 144 30 160 8 166 30 186 40 176 70Z" fill="{accent}" {o}/>'
    if kind == "tide":    # side fins
        return f'<path d="M48 110L8 70 20 130ZM208 110L248 70 236 130Z" fill="{accent}" {o}/><path d="M108 40L128 6 148 40Z" fill="{accent}" {o}/>'
    if kind == "frost":   # ice shards
        return f'<path d="M70 70L52 14 96 56ZM128 52L128 0 148 50ZM186 70L204 14 160 56Z" fill="{accent}" {o}/>'
    if kind == "venom":   # a row of spikes
        return f'<path d="M66 70L60 30 88 56 104 18 128 50 152 18 168 56 196 30 190 70Z" fill="{accent}" {o}/>'
    if kind == "stone":   # blunt plates
        return f'<path d="M62 80L50 40 96 54ZM160 54L206 40 194 80Z" fill="{accent}" {o}/><rect x="104" y="24" width="48" height="36" rx="10" fill="{accent}" {o}/>'
    # gold: a crown
    return f'<path d="M70 66L62 14 96 40 128 6 160 40 194 14 186 66Z" fill="{accent}" {o}/><circle cx="128" cy="40" r="8" fill="#ff6fb5" {o}/>'


def wear(look):
    """Cracks, a chipped fang and a patch, added look by look."""
    w = ""
    if look >= 2:
        w += f'<path d="M200 60L182 84 196 96 178 118" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
    if look >= 3:
        w += f'<path d="M60 58L76 80 64 92" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
        w += f'<path d="M148 196L156 214 164 200Z" fill="{OUTLINE}"/>'
    if look >= 4:
        w += (f'<path d="M40 100L104 148M104 100L40 148" stroke="#f4f6ff" stroke-width="16" stroke-linecap="round"/>'
              f'<path d="M40 100L104 148M104 100L40 148" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round" opacity=".5"/>')
    return w


def head(kind, base, shade, accent, eye, elite, look=1, horde=False):
    o = f'stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"'
    thin = f'stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"'
    b = f'<ellipse cx="128" cy="240" rx="84" ry="12" fill="{OUTLINE}" opacity=".3"/>'
    b += crest(kind, accent)
    # The face sits low in the square so that the crest stands clear above it.
    b += '<g transform="translate(128 150) scale(.82) translate(-128 -130)">'
    b += f'<path d="M13 118C13 6 243 6 243 118 243 192 190 236 128 236S13 192 13 118Z" fill="{base}" {o}/>'
    b += f'<path d="M28 160C50 214 206 214 228 160 214 206 176 228 128 228S42 206 28 160Z" fill="{shade}"/>'
    b += f'<path d="M13 118C13 6 243 6 243 118 243 192 190 236 128 236S13 192 13 118Z" fill="none" {o}/>'
    b += '<path d="M48 76C62 52 84 40 110 36" fill="none" stroke="#ffffff" stroke-opacity=".35" stroke-width="14" stroke-linecap="round"/>'
    eye_colour = "#ff5468" if elite or horde else eye
    # Angry eyes, slanted toward the middle.
    b += f'<path d="M110 128L46 92C40 150 84 166 110 128Z" fill="{eye_colour}" {thin}/>'
    b += f'<path d="M146 128L210 92C216 150 172 166 146 128Z" fill="{eye_colour}" {thin}/>'
    b += f'<circle cx="86" cy="122" r="9" fill="{OUTLINE}"/><circle cx="170" cy="122" r="9" fill="{OUTLINE}"/>'
    # Fangs.
    b += f'<path d="M94 194L104 232 118 198Z" fill="#ffffff" {thin}/><path d="M162 194L152 232 138 198Z" fill="#ffffff" {thin}/>'
    b += f'<path d="M98 186C116 198 140 198 158 186" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
    if elite:
        # A scar and a brow plate.
        b += f'<path d="M150 44L176 80" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        b += f'<path d="M64 82L128 104 192 82" fill="none" stroke="#c9d2f5" stroke-width="10" stroke-linecap="round"/>'
    if horde:
        # A bone collar: the horde's snakes come in packs and wear their trophies.
        b += "".join(f'<path d="M{x} 214L{x + 10} 244 {x + 20} 214Z" fill="#f4f6ff" {thin}/>' for x in (60, 96, 140, 176))
    b += wear(look)
    b += "</g>"
    return svg(256, b)


def special_bodies(out):
    """Segments that carry something: a chest that opens a card offer, a roulette."""
    chest = (f'<rect x="52" y="70" width="88" height="64" rx="13" fill="#d9892b" stroke="{OUTLINE}" stroke-width="7"/>'
             f'<rect x="52" y="92" width="88" height="12" rx="4" fill="#ffd866" stroke="{OUTLINE}" stroke-width="5"/>'
             f'<rect x="88" y="96" width="16" height="20" rx="4" fill="#ffd866" stroke="{OUTLINE}" stroke-width="5"/>')
    base = body_segment("#ffb02e", "#d9892b", False).replace("</svg>\n", chest + "</svg>\n")
    write(os.path.join(out, "chest_body.svg"), base)
    wheel = (f'<circle cx="96" cy="94" r="42" fill="#f4f6ff" stroke="{OUTLINE}" stroke-width="7"/>'
             f'<path d="M96 94V52A42 42 0 0 1 138 94ZM96 94V136A42 42 0 0 1 54 94Z" fill="#ff5468"/>'
             f'<circle cx="96" cy="94" r="42" fill="none" stroke="{OUTLINE}" stroke-width="7"/>'
             f'<circle cx="96" cy="94" r="9" fill="#ffc233" stroke="{OUTLINE}" stroke-width="5"/>')
    base = body_segment("#b565ff", "#8a3fd6", False).replace("</svg>\n", wheel + "</svg>\n")
    write(os.path.join(out, "roulette_body.svg"), base)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    for folder, kinds in FOLDERS.items():
        elite = folder == "Elite"
        for kind in kinds:
            family, colours = LADDER_LOOKS.get(kind, (kind, KINDS.get(kind)))
            base, shade, accent, eye = GOLD if folder == "GoldDungeon" else colours
            for look in range(1, LOOKS + 1):
                write(os.path.join(ROOT, folder, f"{kind}_head_Lv{look}.svg"),
                      head(family, base, shade, accent, eye, elite, look, folder == "HordeDungeon"))
            write(os.path.join(ROOT, folder, f"{kind}_body.svg"), body_segment(base, shade, elite))
    special_bodies(ROOT)


if __name__ == "__main__":
    main()
