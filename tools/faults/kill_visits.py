"""The kinds of visit that kills.py ends at a random moment, and how each is weighed: what the
stored documents and the server's own rows say was done, against the wallet the server stores.

Besides kills.py's own (mail, donation, purchase, gift), the deeds of a mode:

- pass: a claim-all of the level pass's free track (pass_claim.play, after late_player.play); the
  harness marks the track's levels unclaimed in the stored pass before each round, so that every
  visit claims the same rewards; the gold of every claim stored.
- spin: one LuckyRoll spin (lucky_spin.play, after lucky_roll_player.play) in a week that runs the
  event; the tickets left and the spins the stored event counts must add up to the tickets given.
- duel: a duel offer, its first rival challenged and beaten 2 to 0 (duel.play, after
  duel_player.play) on a server Tuesday; the tickets left and the offers the server opened must add
  up to the tickets given.
- raid: a guild raid battle paid in gems (raid_clear.play, after guild_member.play); the harness
  counts the day's free battle as played before each round; the gems of every paid battle the
  server counted.
"""
import itertools
import json
import re
import sqlite3
import subprocess
import tempfile
import time
from datetime import datetime, timezone
from fractions import Fraction
from pathlib import Path

from harness import ENV, ROOT, STORE

# The currencies by their numbers, as the stored wallet's list keeps those without a field.
CURRENCY_TYPES = ROOT / "src" / "player" / "currency" / "currency_type.h"


def currency_number(name):
    """A currency's number in the game's list of currencies (numbered on from 0 or an `= N`)."""
    text = CURRENCY_TYPES.read_text()
    members = text[text.index("CB_ENUM(ECurrencyType"):].split("(", 1)[1].split(")", 1)[0].split(",")[2:]
    number = -1
    for member in members:
        label, _, value = member.partition("=")
        number = int(value) if value.strip() else number + 1
        if label.strip() == name:
            return number
    raise KeyError(name)


def stored_document(connection, gamer_id, key):
    row = connection.execute("SELECT data FROM documents WHERE gamer_id = ? AND key = ?", (gamer_id, key)).fetchone()
    return json.loads(row["data"]) if row else None


def store_document(connection, gamer_id, key, document):
    with connection:
        connection.execute("UPDATE documents SET data = ? WHERE gamer_id = ? AND key = ?",
                           (json.dumps(document, separators=(",", ":")), gamer_id, key))


def stored_wallet(connection, gamer_id, currencies):
    """What the wallet stored on the server holds of each currency: gold and gems in their fields,
    the others in its list."""
    wallet = stored_document(connection, gamer_id, "currency") or {}
    fields = {"Gold": "gold", "Gem": "gem"}
    listed = {entry.get("currencyType"): entry.get("amount") for entry in wallet.get("additionalCurrencies", [])}
    return {currency: wallet.get(fields[currency]) if currency in fields else listed.get(currency_number(currency))
            for currency in currencies}


# The driver's calendar: a run's dates start at a fixed moment, whatever the system's clock says.
DRIVER_CALENDAR = ROOT / "src" / "engine" / "app" / "app.cpp"
CLOCK_OFFSET = "clockOffsetSeconds"


def driver_start():
    """The moment at which the driver's calendar starts, in Unix seconds."""
    found = re.search(r"static const DateTime start = DateTime::Make\((\d+), (\d+), (\d+), (\d+)\)",
                      DRIVER_CALENDAR.read_text())
    if not found:
        raise RuntimeError(f"no start of the driver's calendar in {DRIVER_CALENDAR}")
    return datetime(*map(int, found.groups()), tzinfo=timezone.utc).timestamp()


def controls_of_steps(build, steps):
    """The server's controls that the driver's `server` steps set (the clock moved to an event's
    week, a weekday): played on a store of their own, since they reach only the driver's own server,
    and handed over for the worker's. The steps move the clock from the driver's calendar, so the
    moment they aim at is kept and the offset made from the system's clock."""
    with tempfile.TemporaryDirectory(prefix="kill-controls-") as folder:
        script = Path(folder) / "controls.play"
        script.write_text("".join(step + "\n" for step in steps))
        data = Path(folder) / "data"
        data.mkdir(mode=0o700)
        subprocess.run([str(build / "coilbreak-drive"), "--data", str(data), str(script)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, env=ENV)
        with sqlite3.connect(data / STORE) as connection:
            controls = dict(connection.execute("SELECT key, value FROM controls"))
    if CLOCK_OFFSET in controls:
        aimed = driver_start() + int(controls[CLOCK_OFFSET])
        controls[CLOCK_OFFSET] = round(aimed - time.time())
    return controls


class Visit:
    """What one kind of visit does, for the rounds to weigh: its script, the one played once before
    the rounds, the currencies its goods come in, and what the server acknowledged."""

    setup = None
    # The names that a day's counts are kept under once the harness opens a new one.
    days = itertools.count(1)
    # The server's controls set before the first visit: the anniversary's showcase, which opens
    # over the lobby while its edition runs, would take the touches meant for the lobby.
    controls = {"haActive": 0}
    # The driver's `server` steps whose controls are set too (controls_of_steps).
    server_steps = ()
    currencies = ("Gold", "Gem")
    # Whether one deed's goods are measured from two unbroken visits (else granted() says them).
    measured = False

    def before_round(self, connection, gamer_id, round_number):
        pass

    def granted(self, connection, gamer_id):
        """The goods of what the server acknowledged so far, by currency; for a measured visit, the
        number of deeds."""
        raise NotImplementedError


class PassVisit(Visit):
    script = "pass_claim.play"
    setup = "late_player.play"
    currencies = ("Gold",)
    measured = True
    PASS = "LevelBattlePass"

    def __init__(self):
        # The claims of the rounds before, each the share of the track's reached levels it claimed.
        self.claims = Fraction(0)

    def level_pass(self, document):
        """The level pass's progress, or none before the pass screen first made it."""
        for progress in (document or {}).get("activeBattlePasses", []):
            if progress.get("battlePassTypeID") == self.PASS:
                return progress
        return None

    def claimed(self, connection, gamer_id):
        """The share of the reached levels whose free reward the stored pass marks claimed: a
        claim-all stored in part shows as a share that no whole number of claims pays."""
        progress = self.level_pass(stored_document(connection, gamer_id, "battlepass"))
        if progress is None:
            return Fraction(0)
        claimed = sum(1 for entry in progress.get("levelRewards", []) if entry.get("isFirstRewardClaimed"))
        return Fraction(claimed, max(progress.get("currentLevel", 1), 1))

    def before_round(self, connection, gamer_id, round_number):
        document = stored_document(connection, gamer_id, "battlepass")
        progress = self.level_pass(document)
        if progress is None:
            return
        self.claims += self.claimed(connection, gamer_id)
        progress["levelRewards"] = []
        store_document(connection, gamer_id, "battlepass", document)

    def granted(self, connection, gamer_id):
        return self.claims + self.claimed(connection, gamer_id)


class TicketVisit(Visit):
    """A deed paid with one ticket of a currency: the tickets left and the deeds done must add up to
    the tickets there were, whatever the kill cut."""

    ticket = None

    @property
    def currencies(self):
        return (self.ticket,)

    def deeds(self, connection, gamer_id):
        raise NotImplementedError

    def granted(self, connection, gamer_id):
        return {self.ticket: -self.deeds(connection, gamer_id)}


class SpinVisit(TicketVisit):
    script = "lucky_spin.play"
    setup = "lucky_roll_player.play"
    server_steps = ("server event-week LuckyRoll",)
    ticket = "LuckyRollCurrency"

    def deeds(self, connection, gamer_id):
        event = stored_document(connection, gamer_id, "luckyroll") or {}
        return event.get("lrSeasonTotalSpins", 0)


class DuelVisit(TicketVisit):
    script = "duel.play"
    setup = "duel_player.play"
    server_steps = ("server weekday Tuesday 10:00",)
    ticket = "VanguardDuelToken"

    def deeds(self, connection, gamer_id):
        return connection.execute("SELECT COUNT(*) FROM vanguard_duels WHERE gamer_id = ?", (gamer_id,)).fetchone()[0]


class RaidVisit(Visit):
    script = "raid_clear.play"
    setup = "guild_member.play"
    currencies = ("Gem",)
    measured = True

    def before_round(self, connection, gamer_id, round_number):
        # The day's free battle counts as played: today's row, once the first visit made it, is
        # kept under another name and made again with one battle, so that the visit pays.
        today = connection.execute("SELECT * FROM guild_raid_days WHERE gamer_id = ? AND day NOT LIKE '%/%'",
                                   (gamer_id,)).fetchone()
        if today is None:
            return  # the first visit plays the day's free battle
        with connection:
            connection.execute("UPDATE guild_raid_days SET day = day || '/' || ? WHERE gamer_id = ? AND day = ?",
                               (next(self.days), gamer_id, today["day"]))
            connection.execute("INSERT INTO guild_raid_days (gamer_id, day, guild_idx, season_id, attempts) "
                               "VALUES (?, ?, ?, ?, 1)", (gamer_id, today["day"], today["guild_idx"], today["season_id"]))

    def granted(self, connection, gamer_id):
        # Each day's row holds its free battle, played or counted so by the harness.
        row = connection.execute("SELECT COALESCE(SUM(attempts), 0) - COUNT(*) FROM guild_raid_days WHERE gamer_id = ?",
                                 (gamer_id,)).fetchone()
        return row[0]


DEED_VISITS = {"pass": PassVisit, "spin": SpinVisit, "duel": DuelVisit, "raid": RaidVisit}
