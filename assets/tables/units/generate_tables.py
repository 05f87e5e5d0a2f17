#!/usr/bin/env python3
"""The units' tables: one parameter row per unit kind (the damage fields are coefficients on the
attack power, critPercentage a fraction, critDamage a factor, range measured from the bunker). The
per-level rows of the unit upgrades lie with the upgrade tables. Run it after a change; never edit
its output by hand."""
import json
import shutil
from pathlib import Path

HERE = Path(__file__).resolve().parent


# The stats rows' unitName is the unit's readable name: the card unlock popup shows it as it stands.
NAMES = {"Marine": "Ranger", "Turret": "Rocket Tower", "Archon": "Prism", "DrFrost": "Frostbot", "Marauder": "Bruiser",
         "Templer": "Stormcaller", "Dragoon": "Shellbeam", "Vessel": "Drifter", "Carrier": "Hive Ship", "Ninja": "Shade",
         "Thor": "Hammerhead", "AirMan": "Gale"}


def head(uid, name, race):
    return {"unitID": uid, "unitName": NAMES[name], "unitDescription": f"unit_desc_{name.lower()}",
            "unitTemplate": f"Prefabs/Units/{name}", "spritePath": f"Sprites/Units/{name}", "unitRaceType": race,
            "unitType": name}


HERO = {"unitID": 1101, "unitName": NAMES["Marine"], "unitDescription": "unit_desc_marine",
        "unitTemplate": "Prefabs/Units/Marine", "unitRaceType": "Human", "unitType": "Marine", "damage": 1.0,
        "attackSpeed": 0.45, "range": 12.5, "projectileSpeed": 16, "maxProjectileCount": 1, "maxBounceCount": 0,
        "canMove": True, "moveSpeed": 0, "Penetration": 0, "critPercentage": 0.08, "critDamage": 1.6}

ROWS = {
    "MarauderData": {**head(1102, "Marauder", "Machine"), "damage": 2.4, "splashDamage": 1.2, "explosionRadius": 1.2,
                     "cooldown": 1.6, "range": 12, "knockBack": 0.4, "critPercentage": 0.05, "critDamage": 1.5,
                     "fanAngle": 30},
    "NinjaData": {**head(1103, "Ninja", "Human"), "damage": 1.0, "cooldown": 1.2, "range": 12, "maxAttackCount": 3,
                  "critPercentage": 0.12, "critDamage": 1.8},
    "TurretData": {**head(1201, "Turret", "Machine"), "damage": 0.35, "splashDamage": 0.3, "explosionRadius": 1.0,
                   "cooldown": 2.0, "range": 12, "missileSpeed": 9, "missileLifetime": 3, "maxMissileCount": 2,
                   "critPercentage": 0.05, "critDamage": 1.5},
    "VesselData": {**head(1202, "Vessel", "Human"), "splashDamage": 2.4, "damageRadius": 1.0, "duration": 3,
                   "damageInterval": 0.5, "cooldown": 4, "range": 12, "moveSpeed": 4, "critPercentage": 0.05,
                   "critDamage": 1.5},
    "DrFrostData": {**head(1301, "DrFrost", "Nature"), "splashDamage": 0.5, "duration": 3, "width": 10,
                    "damageInterval": 0.5, "slowEffect": 0.3, "cooldown": 5, "range": 12, "critPercentage": 0.05,
                    "critDamage": 1.5},
    "AirManData": {**head(1302, "AirMan", "Nature"), "splashDamage": 3.6, "damageRadius": 1.2,
                   "damageInterval": 0.4, "projectileDistance": 14, "projectileSpeed": 5, "tractionForce": 2,
                   "cooldown": 4, "range": 12, "critPercentage": 0.05, "critDamage": 1.5},
    "DragoonData": {**head(1401, "Dragoon", "Alien"), "damage": 0.6, "duration": 2, "damageInterval": 0.2,
                    "cooldown": 4, "range": 12, "deflectCount": 1, "critPercentage": 0.06, "critDamage": 1.5},
    "CarrierData": {**head(1402, "Carrier", "Alien"), "damage": 0.5, "droneNumber": 3, "droneAttackCount": 4,
                    "cooldown": 6, "range": 12, "droneProjectileNumber": 1, "droneRange": 2.5, "droneSpeed": 6,
                    "droneCooldown": 0.6, "critPercentage": 0.05, "critDamage": 1.5, "pulseRadius": 1.5},
    "ArchonData": {**head(1501, "Archon", "Alien"), "splashDamage": 2.4, "duration": 1.5, "damageInterval": 0.25,
                   "cooldown": 5, "range": 12, "width": 0.6, "maxPierceCount": 5, "maxBounceCount": 0,
                   "critPercentage": 0.05, "critDamage": 1.5, "sweepingLaserMoveSpeed": 3},
    "TemplerData": {**head(1502, "Templer", "Ancient"), "damage": 4.8, "bounceCount": 4, "bounceRange": 3.0,
                    "cooldown": 2.5, "range": 12, "projectileSpeed": 8, "maxProjectileCount": 1,
                    "critPercentage": 0.05, "critDamage": 1.5},
    "ThorData": {**head(1503, "Thor", "Ancient"), "splashDamage": 2.0, "damageRadius": 1.8, "cooldown": 5,
                 "range": 12, "critPercentage": 0.05, "critDamage": 1.5, "chargingDelay": 1, "attackDuration": 1.5,
                 "damageInterval": 0.3},
}

def write_row(folder, row):
    path = HERE / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    (path / f"{row['unitID']}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


# The Marauder skin's giga mines: the type's own settings.
GIGA_MINE_CONFIG = {
    "_minePath": "Prefabs/Units/MarauderGigaMine", "_requiredAttackCount": 16, "_enemyYOffset": 0.5,
    "_randomSpawnAreaMin": {"x": -5, "y": -2}, "_randomSpawnAreaMax": {"x": 5, "y": 3}, "_damageMultiplier": 5,
    "_scale": 2.5, "_explosionRadius": 2, "_beepDuration": 3, "_beepSoundKey": "Beep",
    "_explosionSoundKey": "BullgomHit",
}


def main():
    (HERE / "MarauderGigaMineConfig.json").write_text(json.dumps(GIGA_MINE_CONFIG) + "\n")
    write_row("MarineData", HERO)
    for folder, row in ROWS.items():
        write_row(folder, row)


if __name__ == "__main__":
    main()
