"""The units' display names in every language, as the unit texts (assets/text/units.txt) give them:
the generators that name a unit in their texts take the name from here, so that every text calls a
unit what its stats row calls it. The content check holds the texts to the rows."""
import re
from pathlib import Path

UNIT_TEXTS = Path(__file__).resolve().parents[2] / "text" / "units.txt"
LANGS = ("en", "ko", "ja", "zh-TW")
TYPES = ("Marine", "Turret", "Archon", "DrFrost", "Marauder", "Templer", "Dragoon", "Vessel", "Carrier", "Ninja",
         "Thor", "AirMan")


def unit_names():
    """{unit type: (en, ko, ja, zh-TW)} from the unit_name_<type> texts."""
    texts, key = {}, None
    for line in UNIT_TEXTS.read_text(encoding="utf-8").splitlines():
        if match := re.fullmatch(r"\[(\w+)\]", line.strip()):
            key = match.group(1)
            texts[key] = {}
        elif key and (match := re.fullmatch(r"(en|ko|ja|zh-TW):\s*(.*)", line.strip())):
            texts[key][match.group(1)] = match.group(2)
    return {unit: tuple(texts[f"unit_name_{unit.lower()}"][lang] for lang in LANGS) for unit in TYPES}
