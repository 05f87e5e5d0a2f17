#!/usr/bin/env python3
"""Writes the UI hero rig's clips and its state machine: an idle state and one state per hero skin.

Every clip bobs the hero; a skin's clip also dresses the body in the skin's coat (the hero's drawing
in the skin's colours, drawn by assets/tables/skins/generate_tables.py), lights its trim (the skin's
rarity colour), its chest emblem and its aura. The states are named like their clips, "UI_Marine_<skin>", which is how a
skin's preview finds its state; each skin's clip sits in skins/marine_<skin>/. Run after changing the skins below: python3 generate_hero_rig.py
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
FOLDER = "animation/ui/hero_rig"
IDLE = "UI_Marine_Idle"
LENGTH = 1.2

# skin (its currency's name without "marine_") -> emblem on the chest, each skin its own; the skins'
# pictures wear the same (assets/tables/skins/generate_tables.py reads them from here)
SKINS = {
    "legendary_a": "star", "legendary_b": "bolt", "legendary_c": "shield", "legendary_d": "leaf",
    "legendary_e": "flag",
    "mythic_a": "fire", "mythic_b": "snowflake", "mythic_c": "skull", "mythic_d": "wing", "mythic_e": "crown",
    "mythic_f": "tornado", "mythic_event_a": "gift",
    "transcend_a": "core", "transcend_b": "hammer", "transcend_c": "burst", "transcend_d": "gems",
    "transcend_e": "radiation", "transcend_f": "medal", "transcend_g": "heart", "transcend_h": "sword",
    "transcend_i": "shuriken", "transcend_j": "gem", "transcend_k": "speed", "transcend_l": "trophy",
    "transcend_event_a": "note",
}
TRIMS = ["legendary", "mythic", "transcend"]
EMBLEMS = sorted(set(SKINS.values()))


def bob():
    return [
        {"path": "Body", "property": "scale.y", "keys": [[0, 1], [LENGTH / 2, 1.035], [LENGTH, 1]]},
        {"path": "Body", "property": "rotation", "keys": [[0, -1.5], [LENGTH / 2, 1.5], [LENGTH, -1.5]]},
    ]


def switch(path, on):
    return {"path": path, "property": "active", "keys": [[0, 1 if on else 0], [LENGTH, 1 if on else 0]]}


def clip(name, skin=None, trim=None, emblem=None):
    tracks = bob()
    tracks += [switch(f"Body/Coat_{s}", s == skin) for s in SKINS]
    tracks += [switch(f"Body/Trim_{t}", t == trim) for t in TRIMS]
    tracks += [switch(f"Body/Emblem_{e}", e == emblem) for e in EMBLEMS]
    tracks.append(switch("VFX_UI_Marine_Skin_Aura", trim is not None))
    if trim:
        tracks.append({"path": "VFX_UI_Marine_Skin_Aura", "property": "scale",
                       "keys": [[0, 1], [LENGTH / 2, 1.08], [LENGTH, 1]]})
    return {"name": name, "length": LENGTH, "loop": True, "tracks": tracks}


def main():
    clips = {IDLE: clip(IDLE)}
    for skin, emblem in SKINS.items():
        name = f"UI_Marine_{skin}"
        clips[name] = clip(name, skin, skin.split("_")[0], emblem)
    # A skin's clip lies in a folder of its own, which the skin's picture folder leads to.
    paths = {}
    for old in HERE.glob("UI_Marine_*.anim"):
        if old.stem != IDLE:
            old.unlink()
    for name, data in clips.items():
        folder = "" if name == IDLE else f"skins/marine_{name[len('UI_Marine_'):]}/"
        (HERE / folder).mkdir(parents=True, exist_ok=True)
        (HERE / f"{folder}{name}.anim").write_text(json.dumps(data, indent=1) + "\n")
        paths[name] = f"{FOLDER}/{folder}{name}"
    controller = {"name": "UI_HeroRig", "defaultState": IDLE, "parameters": [],
                  "states": [{"name": name, "clip": paths[name]} for name in clips], "transitions": []}
    (HERE / "UI_HeroRig.controller").write_text(json.dumps(controller, indent=1) + "\n")
    # The rig's overlays, for the template.
    print(" ".join([f"Coat_{s}" for s in SKINS] + [f"Emblem_{e}" for e in EMBLEMS]))


if __name__ == "__main__":
    main()
