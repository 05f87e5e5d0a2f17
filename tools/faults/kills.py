#!/usr/bin/env python3
"""Kills the game, or the local server beside it, at random moments and checks what is left.

Each worker runs the local server alone (`coilbreak --serve`) over a store of its own and plays
tests/faults/busy.play against it with the driver: the start-up, the lobby, and the mail the
harness put in the mailbox before the round, received. At a random moment of that visit one
process gets SIGKILL: the game (`game`) or the server (`server`, which is started again at once
on the same port while the game goes on). Then:

- the next launch must load: tests/faults/check.play (start-up to the lobby, a pause for the
  auto-save) passes, with no logged error, and the server opens its store again;
- nothing the server acknowledged is lost and nothing is granted twice: the stored wallet holds
  the starting gold and gems plus exactly the items of every mail the server marked received;
- the device keeps its account: the store holds one guest account, the one of the first round.

Usage: tools/faults/kills.py [--build build/dev] [--rounds 200] [--jobs 3] [--seed 1] game|server
A finding prints the round and where its logs are kept (the moment of the kill is at the end of
busy.log), and the exit is 1; the worker goes on with its rounds, judging each from what it finds,
unless the store or the account itself was lost.
"""
import json
import random
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import threading
import time
from pathlib import Path

from harness import ENV, ROOT, STORE, options, work_folder

SCRIPTS = ROOT / "tests" / "faults"
# A played visit that takes longer than this has hung.
RUN_LIMIT_SECONDS = 180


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


def wallet_and_grants(connection, gamer_id):
    """The stored gold and gems, and the gold and gems of every mail the server marked received."""
    row = connection.execute("SELECT data FROM documents WHERE gamer_id = ? AND key = 'currency'",
                             (gamer_id,)).fetchone()
    wallet = json.loads(row["data"]) if row else {}
    granted = {"Gold": 0, "Gem": 0}
    for mail in connection.execute("SELECT items FROM mail WHERE gamer_id = ? AND received = 1", (gamer_id,)):
        for item in json.loads(mail["items"]):
            if item["item_id"] in granted:
                granted[item["item_id"]] += int(item["item_count"])
    return {"Gold": wallet.get("gold"), "Gem": wallet.get("gem")}, granted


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
            wallet, granted = wallet_and_grants(connection, gamer_id)
        for currency, amount in wallet.items():
            expected = base[currency] + granted[currency]
            if amount != expected:
                what = "lost" if (amount or 0) < expected else "granted twice"
                self.keep(round_number, f"{currency} {amount} where the grants give {expected}: {what}")
                return {currency: (wallet[currency] or 0) - granted[currency] for currency in wallet}
        return base

    def run(self):
        self.server.start()
        try:
            # A whole visit first: it makes the account, receives the welcome mail and tells how long
            # a visit lasts.
            started = time.monotonic()
            if finish(drive(self.args.build, self.device, self.server, SCRIPTS / "busy.play", 0,
                            self.log("busy"))) != 0:
                self.keep(0, "the first, unbroken visit failed")
                return
            visit_seconds = time.monotonic() - started
            with self.server.store() as connection:
                gamer_id = guest_accounts(connection)[0]
                wallet, granted = wallet_and_grants(connection, gamer_id)
            base = {currency: wallet[currency] - granted[currency] for currency in wallet}
            for round_number in range(1, self.rounds + 1):
                with self.server.store() as connection:
                    send_mail(connection, gamer_id, 100 + round_number, 1 + round_number % 7)
                moment = self.random.uniform(0, visit_seconds)
                visit = drive(self.args.build, self.device, self.server, SCRIPTS / "busy.play", round_number,
                              self.log("busy"))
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
                with open(self.log("busy"), "a") as log:
                    log.write(f"\n== killed the {self.args.target} after {moment:.2f} s\n")
                self.rounds_played += 1
                base = self.check(round_number, base, gamer_id)
                if base is None:
                    return
        finally:
            self.server.stop()


def main():
    parser = options(__doc__.splitlines()[0])
    parser.add_argument("target", choices=["game", "server"])
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, args.rounds))
    top = work_folder(args, f"kills-{args.target}-")
    workers = []
    for index in range(jobs):
        share = args.rounds // jobs + (1 if index < args.rounds % jobs else 0)
        (top / str(index)).mkdir()
        workers.append(Worker(args, index, share, top / str(index)))
    threads = [threading.Thread(target=worker.run) for worker in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    findings = [finding for worker in workers for finding in worker.findings]
    kills = sum(worker.kills for worker in workers)
    played = sum(worker.rounds_played for worker in workers)
    asked_again = sum(worker.asked_again for worker in workers)
    print(f"kills {args.target}: {kills} kills in {played} of {args.rounds} rounds, {len(findings)} findings; "
          f"{asked_again} next launches asked again for a grant")
    for finding in findings:
        print("  " + finding)
    if not findings and args.keep is None:
        shutil.rmtree(top)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
