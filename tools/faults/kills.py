#!/usr/bin/env python3
"""Kills the game, or the local server beside it, at random moments and checks what is left.

Each worker runs the local server alone (`coilbreak --serve`) over a store of its own and plays
tests/faults/busy.play against it with the driver: the start-up, the lobby, and the mail the
harness put in the mailbox before the round, received. At a random moment of that visit one
process gets SIGKILL: the game (`game`) or the server (`server`, which is started again at once
on the same port while the game goes on); a visit that ends before its moment is played again, the
moment drawn within that visit's length. Then:

- the next launch must load: tests/faults/check.play (start-up to the lobby, a pause for the
  auto-save) passes, with no logged error, and the server opens its store again;
- nothing the server acknowledged is lost and nothing is granted twice: the stored wallet holds
  the starting gold and gems plus exactly the items of every mail the server marked received;
- the device keeps its account: the store holds one guest account, the one of the first round.

`settings` kills the game as its settings file is being written: the visit is
tests/faults/settings.play (the settings screen's switches and volume, written at once as it
closes, and enemy kinds met for the first time in a battle, written from the worker thread; the
harness forgets those meetings before each round). The game is stopped a random moment after a
random one of the visit's writes began, within one and a half times the span that a write takes
(the median of the writes the harness has seen), the settings file read, and the game killed; a
visit that ends before its aimed write is played again, aiming within the writes it made.
What the file held then is every write that had landed: it must be whole, hold the two switches
alike (they change together), and the next launch must read it back as it was, setting nothing
aside.

The game's and the server's kills fall in one of these visits (`--visit`), each played on one
account, round after round, and each judged by what the server acknowledged against the wallet it
stores after the next launch:

- mail: busy.play as above, the gold and gems of every mail the server marked received;
- donation: the guild's free donation of the day (donation.play, after guild_member.play joined a
  guild; the harness opens a new day's donation before each round), the guild coins of every
  donation the server counted;
- purchase: a gem pack bought in the gem shop (purchase.play, after early_player.play), the gems of
  every order the server verified;
- gift: a claim-all in the guild's gift box (gift_claim.play, after guild_member.play) of the boxes
  that another member sends before each round (copies of a box of the seeded world), the gems of
  every claim the server counted.

- pass, spin, duel, raid: a mode's deeds, each described and weighed in kill_visits.py.

Where the goods of one deed are not the harness's own (a donation's coins, a pack's gems), a
second unbroken visit tells what one deed brings, and the rounds are judged by that.

Usage: tools/faults/kills.py [--build build/dev] [--rounds 200] [--jobs 3] [--seed 1]
       [--visit mail|donation|purchase|gift|pass|spin|duel|raid] game|server|settings
A finding prints the round and where its logs are kept (the moment of the kill is at the end of
busy.log), and the exit is 1; the worker goes on with its rounds, judging each from what it finds,
unless the store or the account itself was lost. A worker that stops on an error is a finding too.
The runs' folder is removed as the check ends, unless --keep names one or a finding names its logs.
"""
import json
import os
import random
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import threading
import time
import traceback
from pathlib import Path
from statistics import median

from harness import ENV, ROOT, STORE, Runs, options
from kill_visits import DEED_VISITS, Visit, controls_of_steps, stored_wallet
from settings_writes import SETTINGS, TEMPORARY, SettingsWrites, pause

SCRIPTS = ROOT / "tests" / "faults"
# A played visit that takes longer than this has hung.
RUN_LIMIT_SECONDS = 180
TARGETS = ("game", "server", "settings")
# The gift round's boxes sent before each visit, and how much longer than the seeded box they last
# (the server's ticks: a day).
BOXES_A_ROUND = 2
GIFT_LIFE_TICKS = 24 * 3600 * 10_000_000
# A settings write's span is the disk's and changes with it (from a fifth of a millisecond to a
# few), so the settings round's stop falls within this many typical spans after a write began, not
# within a fixed time that a faster disk's writes outrun. Past one span, some stops fall just after
# the write landed, which the round judges too.
AIM_SPANS = 1.5
# A busy machine folds some of a visit's settings changes into one write, so the round counts the
# writes of this many unbroken visits and aims at up to the most: one visit counted 11 of 13.
COUNTING_VISITS = 3
# A visit writes 10 to 13 times by the machine's load, fewer than the most counted when a busy
# machine folds its changes together: a visit that ends before the aimed write is played again,
# aiming within the writes it made, so that nearly every round kills. So is a visit that ends before
# the game's or the server's kill.
VISITS_PER_ROUND = 3
# The aim before any write has been seen whole (a write that never lands by a rename).
FIRST_AIM_SECONDS = 0.003
# What the settings visit changes and the next launch must read back as the kill left it.
SWITCHES = ("VibrationEnabled", "NotificationEnabled")
KEPT_SETTINGS = SWITCHES + ("BGMVolume", "SFXVolume")
ENCOUNTER_PREFIX = "FirstEncounter_Enemy_"
# Set when the check is interrupted (a Ctrl-C, which its games take too): each worker ends at its
# next round, and what fails as its games end is no finding.
STOPPING = threading.Event()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """The local server alone, on a fixed port, over the worker's store."""

    def __init__(self, build, folder, log):
        self.build, self.folder, self.log = build, folder, log
        self.port = free_port()
        self.process = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/v1"

    def start(self):
        with open(self.log, "a") as log:
            self.process = subprocess.Popen(
                [str(self.build / "coilbreak"), "--serve", "--port", str(self.port), "--data", str(self.folder)],
                stdout=log, stderr=subprocess.STDOUT, env=ENV)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"the local server did not start again (see {self.log})")
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.02)
        raise RuntimeError("the local server did not listen within 30 s")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.kill()

    def store(self):
        connection = sqlite3.connect(self.folder / STORE, timeout=30)
        connection.row_factory = sqlite3.Row
        return connection


def drive(build, device, server, script, seed, log):
    return subprocess.Popen(
        [str(build / "coilbreak-drive"), "--data", str(device), "--server", server.url, "--seed", str(seed),
         str(script)],
        stdout=open(log, "w"), stderr=subprocess.STDOUT, env=ENV)


def finish(process):
    """The exit code of a played visit, or None when it hung and was ended."""
    try:
        return process.wait(RUN_LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def received_mail(connection, gamer_id):
    """The gold and gems of every mail the server marked received."""
    granted = {"Gold": 0, "Gem": 0}
    for mail in connection.execute("SELECT items FROM mail WHERE gamer_id = ? AND received = 1", (gamer_id,)):
        for item in json.loads(mail["items"]):
            if item["item_id"] in granted:
                granted[item["item_id"]] += int(item["item_count"])
    return granted


class MailVisit(Visit):
    script = "busy.play"
    controls = {}

    def before_round(self, connection, gamer_id, round_number):
        send_mail(connection, gamer_id, 100 + round_number, 1 + round_number % 7)

    def granted(self, connection, gamer_id):
        return received_mail(connection, gamer_id)


class DonationVisit(Visit):
    script = "donation.play"
    setup = "guild_member.play"
    currencies = ("ClanCurrency",)
    measured = True

    def before_round(self, connection, gamer_id, round_number):
        # The free donation opens a day: the day already donated is kept under another name, so
        # that its count stays while the server's today has none.
        with connection:
            connection.execute("UPDATE guild_donations SET day = day || '/' || ? WHERE gamer_id = ? AND day NOT LIKE '%/%'",
                               (next(self.days), gamer_id))

    def granted(self, connection, gamer_id):
        row = connection.execute("SELECT COALESCE(SUM(count), 0) FROM guild_donations WHERE gamer_id = ?",
                                 (gamer_id,)).fetchone()
        return row[0]


class PurchaseVisit(Visit):
    script = "purchase.play"
    setup = "early_player.play"
    currencies = ("Gem",)
    measured = True

    def granted(self, connection, gamer_id):
        return connection.execute("SELECT COUNT(*) FROM store_purchases WHERE gamer_id = ?", (gamer_id,)).fetchone()[0]


class GiftVisit(Visit):
    script = "gift_claim.play"
    setup = "guild_member.play"
    currencies = ("Gem",)

    def before_round(self, connection, gamer_id, round_number):
        # A day's claims are limited: the days claimed are kept under other names, as donations.
        with connection:
            connection.execute("UPDATE guild_gift_claims SET day = day || '/' || ? WHERE gamer_id = ? AND day NOT LIKE '%/%'",
                               (next(self.days), gamer_id))
        guild = connection.execute("SELECT guild_idx FROM guild_members WHERE gamer_id = ?", (gamer_id,)).fetchone()
        if guild is None:
            raise RuntimeError("the player is in no guild")
        # Another member of the guild sends boxes: copies of a box the server's bots sent as it
        # seeded the world, each with its line in the guild's chat.
        template = connection.execute("SELECT grade, currency_type, reward_type, total_amount, max_recipients, "
                                      "expires_at, sent_at FROM guild_gifts ORDER BY gift_idx LIMIT 1").fetchone()
        sender = connection.execute("SELECT gamer_id FROM guild_members WHERE guild_idx = ? AND gamer_id != ? LIMIT 1",
                                    (guild[0], gamer_id)).fetchone()
        if template is None or sender is None:
            raise RuntimeError("no box of the seeded world to copy, or no other member to send it")
        with connection:
            for _ in range(BOXES_A_ROUND):
                sent_at = connection.execute("SELECT MAX(sent_at) FROM guild_chats WHERE guild_idx = ?",
                                             (guild[0],)).fetchone()[0] or template["sent_at"]
                gift = connection.execute(
                    "INSERT INTO guild_gifts (guild_idx, grade, currency_type, reward_type, total_amount, "
                    "max_recipients, sender_gamer_id, expires_at, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    (guild[0], template["grade"], template["currency_type"], template["reward_type"],
                     template["total_amount"], template["max_recipients"], sender[0], template["expires_at"] + GIFT_LIFE_TICKS,
                     sent_at + 1)).lastrowid
                connection.execute(
                    "INSERT INTO guild_chats (guild_idx, type, sender_gamer_id, gift_idx, currency_type, expires_at, "
                    "sent_at) VALUES (?, 'GIFT', ?, ?, ?, ?, ?)",
                    (guild[0], sender[0], gift, template["currency_type"], template["expires_at"] + GIFT_LIFE_TICKS,
                     sent_at + 1))

    def granted(self, connection, gamer_id):
        row = connection.execute("SELECT COALESCE(SUM(amount), 0) FROM guild_gift_claims WHERE gamer_id = ?",
                                 (gamer_id,)).fetchone()
        return {"Gem": row[0]}


VISITS = {"mail": MailVisit, "donation": DonationVisit, "purchase": PurchaseVisit, "gift": GiftVisit, **DEED_VISITS}


def guest_accounts_of(server):
    with server.store() as connection:
        return guest_accounts(connection)


def guest_accounts(connection):
    """The accounts of a device's guest login: the worker's one device, so one account."""
    return [row[0] for row in connection.execute("SELECT gamer_id FROM links WHERE platform_type = 'GUEST'")]


def send_mail(connection, gamer_id, gold, gem):
    with connection:
        connection.execute(
            "INSERT INTO mail (gamer_id, title, content, items, start_time, expired_time) VALUES "
            "(?, 'Supplies', 'For the next push.', ?, '2020-01-01T00:00:00Z', '2100-01-01T00:00:00Z')",
            (gamer_id, json.dumps([{"item_id": "Gold", "item_count": gold}, {"item_id": "Gem", "item_count": gem}])))


class Worker:
    def __init__(self, args, index, rounds, folder):
        self.args, self.index, self.rounds = args, index, rounds
        self.folder = folder
        self.device = folder / "device"
        self.server = Server(args.build, folder / "server", folder / "server.log")
        self.random = random.Random(args.seed * 1000 + index)
        self.findings = []
        self.kills = 0
        self.rounds_played = 0
        # Rounds whose next launch asked again for a grant the stored wallet did not hold: the kill
        # fell between the server's grant and the wallet's upload.
        self.asked_again = 0
        # The settings round's: the writes of an unbroken visit, and the kills that cut one short.
        self.writes_per_visit = 0
        self.cut_writes = 0
        # Visits that ended before their aimed write (each played again, up to VISITS_PER_ROUND).
        self.ended_before_aim = 0
        # The game's and the server's: how long a whole visit lasts, and the visits that ended
        # before their moment (each played again).
        self.visit_seconds = None
        self.ended_before_moment = 0
        # The spans of every settings write seen whole, in seconds: the count visit's and those of
        # each round before its stop.
        self.write_spans = []
        self.gamer_id = None
        self.deeds = VISITS[args.visit]()
        # What one deed brings of each currency, for a measured visit.
        self.per_deed = None
        # What the settings file held as the game was killed, for the check after the next launch,
        # and the damaged files already set aside then.
        self.held = None
        self.set_aside = set()

    def log(self, name):
        return self.folder / f"{name}.log"

    def keep(self, round_number, what):
        kept = self.folder / f"finding-{round_number}"
        kept.mkdir(exist_ok=True)
        for log in self.folder.glob("*.log"):
            shutil.copy(log, kept / log.name)
        shutil.copytree(self.device / "logs", kept / "game-logs", dirs_exist_ok=True)
        self.findings.append(f"worker {self.index} round {round_number}: {what} (logs: {kept})")

    def check(self, round_number, base, gamer_id):
        """Judges the launch after a kill. Returns the base to go on from: after a wallet finding the
        worker measures again from what is stored, so that each later round is judged alone."""
        rc = finish(drive(self.args.build, self.device, self.server, SCRIPTS / "check.play", round_number,
                          self.log("check")))
        if rc != 0:
            self.keep(round_number, "the next launch did not load" if rc else "the next launch hung")
        game_log = self.device / "logs" / "coilbreak.log"
        if game_log.exists() and "a pending grant reached the wallet" in game_log.read_text(errors="replace"):
            self.asked_again += 1
        with self.server.store() as connection:
            if connection.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
                self.keep(round_number, "the server's store is damaged")
                return None
            accounts = guest_accounts(connection)
            if accounts != [gamer_id]:
                self.keep(round_number, f"the device's guest accounts are {accounts}, not only {gamer_id}")
                return None
            wallet, granted = self.wallet_and_grants(connection, gamer_id)
        for currency, amount in wallet.items():
            expected = base[currency] + granted[currency]
            if (amount or 0) != expected:
                what = "lost" if (amount or 0) < expected else "granted twice"
                self.keep(round_number, f"{currency} {amount} where the grants give {expected}: {what}")
                return {currency: (wallet[currency] or 0) - granted[currency] for currency in wallet}
        return base

    def wallet_and_grants(self, connection, gamer_id):
        """The stored wallet, and the goods of what the server acknowledged, by currency."""
        wallet = stored_wallet(connection, gamer_id, self.deeds.currencies)
        granted = self.deeds.granted(connection, gamer_id)
        if self.deeds.measured:
            granted = {currency: self.per_deed[currency] * granted for currency in wallet}
        return wallet, granted

    def visit(self, round_number, script=None):
        if script is None:
            script = "settings.play" if self.args.target == "settings" else self.deeds.script
        return drive(self.args.build, self.device, self.server, SCRIPTS / script, round_number, self.log("busy"))

    def first_visit(self):
        """A whole visit: it makes the account, receives the welcome mail and tells how long a visit
        lasts; nothing when it failed. The settings round then plays COUNTING_VISITS more to count
        the writes of a visit to an account that exists."""
        if self.deeds.setup and self.args.target != "settings":
            if finish(self.visit(0, self.deeds.setup)) != 0:
                self.keep(0, f"the first visit, {self.deeds.setup}, failed")
                return None
            # The account is there now, and the first round's deed too is made ready.
            self.gamer_id = guest_accounts_of(self.server)[0]
            with self.server.store() as connection:
                self.deeds.before_round(connection, self.gamer_id, 0)
        started = time.monotonic()
        if finish(self.visit(0)) != 0:
            self.keep(0, "the first, unbroken visit failed")
            return None
        visit_seconds = time.monotonic() - started
        if self.deeds.measured and self.args.target != "settings" and not self.measure_a_deed():
            return None
        for _ in range(COUNTING_VISITS if self.args.target == "settings" else 0):
            self.forget_encounters()
            with SettingsWrites(self.device) as writes:
                visit = self.visit(0)
                self.writes_per_visit = max(self.writes_per_visit, writes.count(visit))
                self.write_spans += writes.spans
            if finish(visit) != 0 or self.writes_per_visit == 0:
                self.keep(0, "a counting, unbroken visit failed")
                return None
        return visit_seconds

    def measure_a_deed(self):
        """Plays one more unbroken visit and keeps what its deed brought of each currency."""
        self.gamer_id = guest_accounts_of(self.server)[0]
        before = self.wallet_and_deeds()
        with self.server.store() as connection:
            self.deeds.before_round(connection, self.gamer_id, 0)
        if finish(self.visit(0)) != 0:
            self.keep(0, "the measuring, unbroken visit failed")
            return False
        after = self.wallet_and_deeds()
        if after[1] != before[1] + 1:
            self.keep(0, f"the measuring visit made {after[1] - before[1]} deeds the server acknowledged, not one")
            return False
        self.per_deed = {currency: (after[0][currency] or 0) - (before[0][currency] or 0) for currency in after[0]}
        return True

    def wallet_and_deeds(self):
        with self.server.store() as connection:
            return (stored_wallet(connection, self.gamer_id, self.deeds.currencies),
                    self.deeds.granted(connection, self.gamer_id))

    def kill_at_a_moment(self, round_number):
        """Kills the game or the server a random moment into a visit, drawn within the length of a
        whole visit. The first visit, which made the account on a machine perhaps busier than now,
        can outlast the later ones: a visit that ends before its moment is played again, and the
        rounds from then on draw within its length, up to VISITS_PER_ROUND visits. Says where it
        fell."""
        for _ in range(VISITS_PER_ROUND):
            with self.server.store() as connection:
                self.deeds.before_round(connection, self.gamer_id, round_number)
            moment = self.random.uniform(0, self.visit_seconds)
            started = time.monotonic()
            visit = self.visit(round_number)
            try:
                visit.wait(moment)
            except subprocess.TimeoutExpired:
                self.kills += 1
                if self.args.target == "game":
                    visit.send_signal(signal.SIGKILL)
                else:
                    self.server.kill()
                    self.server.start()
                # After a server kill the visit goes on (or ends at a prompt); either is fine here.
                finish(visit)
                return f"after {moment:.2f} s"
            self.visit_seconds = time.monotonic() - started
            self.ended_before_moment += 1
        return "not at all: each visit ended before its moment"

    def forget_encounters(self):
        """Makes the battle's enemy kinds new again, so that the visit writes their meetings."""
        file = self.device / SETTINGS
        try:
            values = json.loads(file.read_text())
        except (OSError, ValueError):
            return  # the check after the last round has said what it found
        kept = {key: value for key, value in values.items() if not key.startswith(ENCOUNTER_PREFIX)}
        file.write_text(json.dumps(kept, indent=2) + "\n")

    def kill_in_a_write(self, round_number):
        """Stops the game inside a random one of the visit's settings writes, keeps what the file
        holds then, and kills the game. A visit that ends before the aimed write is played again,
        aiming within the writes it made, up to VISITS_PER_ROUND visits. Says where it fell."""
        aim = self.random.randint(1, self.writes_per_visit)
        delay = self.random.uniform(0, self.aim_seconds())
        for _ in range(VISITS_PER_ROUND):
            fell, made = self.stop_in_write(round_number, aim, delay)
            if fell:
                return fell
            self.ended_before_aim += 1
            missed, aim = aim, self.random.randint(1, max(made, 1))
        return f"not at all: the visit ended before write {missed}"

    def stop_in_write(self, round_number, aim, delay):
        """One visit, stopped `delay` after its write number `aim` began and killed. Gives where the
        stop fell, or none and the number of writes made when the visit ended before that write."""
        self.forget_encounters()
        with SettingsWrites(self.device) as writes:
            visit = self.visit(round_number)
            reached = writes.until_begun(aim, visit)
            self.write_spans += writes.spans
            if not reached or visit.poll() is not None:
                finish(visit)
                return None, writes.begun
            pause(delay)
            visit.send_signal(signal.SIGSTOP)
            _, status = os.waitpid(visit.pid, os.WUNTRACED)
            if not os.WIFSTOPPED(status):
                visit.returncode = os.waitstatus_to_exitcode(status)  # it ended just before
                return "after its end", aim
            # Stopped, nothing more is written: the file holds every write that landed.
            self.held = (self.device / SETTINGS).read_text()
            self.set_aside = self.settings_set_aside()
            if (self.device / TEMPORARY).exists():
                self.cut_writes += 1
            visit.send_signal(signal.SIGKILL)
            self.kills += 1
        finish(visit)
        return f"{delay * 1000:.2f} ms into write {aim}", aim

    def aim_seconds(self):
        """How long after a write began the stop may fall: AIM_SPANS times a typical write's span."""
        return AIM_SPANS * median(self.write_spans) if self.write_spans else FIRST_AIM_SECONDS

    def settings_set_aside(self):
        return {path.name for path in self.device.glob(SETTINGS + ".unreadable-*")}

    def check_settings(self, round_number):
        """The settings file as the kill left it, and as the next launch read it back."""
        if self.held is None:
            return
        try:
            held = json.loads(self.held)
        except ValueError:
            held = None
        if not isinstance(held, dict):
            self.keep(round_number, "the settings file was not whole when the game was killed")
            return
        if len({held.get(switch, 1) for switch in SWITCHES}) != 1:
            self.keep(round_number, f"the switches were stored apart: {[held.get(s) for s in SWITCHES]}")
        aside = sorted(self.settings_set_aside() - self.set_aside)
        if aside:
            self.keep(round_number, f"the next launch set the settings aside: {aside}")
            return
        read_back = json.loads((self.device / SETTINGS).read_text())
        changed = [key for key in KEPT_SETTINGS if read_back.get(key) != held.get(key)]
        if changed:
            self.keep(round_number, f"the next launch did not keep {changed} as the kill left them")

    def run(self):
        try:
            self.server.start()
            controls = dict(self.deeds.controls)
            if self.deeds.server_steps:
                controls.update(controls_of_steps(self.args.build, self.deeds.server_steps))
            with self.server.store() as connection, connection:
                connection.executemany("INSERT OR REPLACE INTO controls (key, value) VALUES (?, ?)", controls.items())
            if self.deeds.server_steps:
                # The server builds its calendar's tables as it starts, on the clock it finds then.
                self.server.stop()
                self.server.start()
            self.visit_seconds = self.first_visit()
            if self.visit_seconds is None:
                return
            with self.server.store() as connection:
                self.gamer_id = guest_accounts(connection)[0]
                wallet, granted = self.wallet_and_grants(connection, self.gamer_id)
            base = {currency: (wallet[currency] or 0) - granted[currency] for currency in wallet}
            for round_number in range(1, self.rounds + 1):
                if STOPPING.is_set():
                    return
                self.held = None
                if self.args.target == "settings":
                    killed = self.kill_in_a_write(round_number)
                else:
                    killed = self.kill_at_a_moment(round_number)
                with open(self.log("busy"), "a") as log:
                    log.write(f"\n== killed the {self.args.target} {killed}\n")
                self.rounds_played += 1
                base = self.check(round_number, base, self.gamer_id)
                if base is None:
                    return
                self.check_settings(round_number)
        except Exception as error:
            if STOPPING.is_set():
                return
            # Left to the thread, the error would be printed and lost, and the check would pass.
            traceback.print_exc()
            self.findings.append(f"worker {self.index} stopped on an error after {self.rounds_played} rounds: "
                                 f"{error} (logs: {self.folder})")
        finally:
            self.server.stop()


def main():
    parser = options(__doc__.splitlines()[0])
    parser.add_argument("target", choices=TARGETS)
    parser.add_argument("--visit", choices=sorted(VISITS), default="mail",
                        help="what the game's or the server's kill falls in (default: mail)")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, args.rounds))
    with Runs(args, f"kills-{args.target}-{args.visit}-") as runs:
        workers = []
        for index in range(jobs):
            share = args.rounds // jobs + (1 if index < args.rounds % jobs else 0)
            (runs.folder / str(index)).mkdir()
            workers.append(Worker(args, index, share, runs.folder / str(index)))
        threads = [threading.Thread(target=worker.run) for worker in workers]
        for thread in threads:
            thread.start()
        try:
            for thread in threads:
                thread.join()
        except KeyboardInterrupt:
            # The workers are done with the folder before it goes.
            STOPPING.set()
            for thread in threads:
                thread.join()
            raise
        findings = [finding for worker in workers for finding in worker.findings]
        status = runs.summary(summary(args, workers, findings), bool(findings))
        if args.target == "settings":
            print(settings_summary(workers))
        for finding in findings:
            print("  " + finding)
        return status


def summary(args, workers, findings):
    kills = sum(worker.kills for worker in workers)
    played = sum(worker.rounds_played for worker in workers)
    asked_again = sum(worker.asked_again for worker in workers)
    played_again = sum(worker.ended_before_moment for worker in workers)
    what = args.target if args.target == "settings" else f"{args.target} in {args.visit}"
    return (f"kills {what}: {kills} kills in {played} of {args.rounds} rounds, {len(findings)} findings; "
            f"{asked_again} next launches asked again for a grant"
            + (f"; {played_again} visits ended before their moment and were played again" if played_again else "")
            + "".join(f"; one deed brought {worker.per_deed}" for worker in workers[:1] if worker.per_deed))


def settings_summary(workers):
    """The settings round's writes: how many kills cut one short, and how long one takes."""
    lines = [f"  {sum(worker.cut_writes for worker in workers)} kills cut a write short; a visit writes up to "
             f"{max(worker.writes_per_visit for worker in workers)} times; "
             f"{sum(worker.ended_before_aim for worker in workers)} visits ended before their aimed write"]
    spans = sorted(span for worker in workers for span in worker.write_spans)
    if spans:
        low, high = spans[len(spans) // 10], spans[-1 - len(spans) // 10]
        lines.append(f"  of {len(spans)} writes seen whole, the median took {median(spans) * 1000:.2f} ms (a tenth "
                     f"{low * 1000:.2f} ms or less, a tenth {high * 1000:.2f} ms or more)")
    return "\n".join(lines)

if __name__ == "__main__":
    sys.exit(main())
