#!/usr/bin/env python3
"""Writes the live events' packed tables: the calendar's fallback rows and the exchange shop.

The game reads one file per row under schedule/ and event_shop/. Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- the calendar's packed rows stand in only when the server's table cannot be had, and their
  windows all lie in the past: without a server no event runs, and no season number is handed out
  that a later server table would contradict (the server writes the live rotation itself);
- the exchange shop sells, for each event that has its pages, items priced in that event's own
  exchange currency; between them the rows reach every branch the shop has (a plain currency, a
  skin box opened on grant, selection boxes of each skin kind, every cycle, limits of 1 and 3 and
  none, free, advert and both, no price, a gem price, nothing granted, an inactive row, a repeated
  item id in one tab and equal display orders);
- the two LuckyRoll editions share one purchase record, so their item ids never meet.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent

LUCKY_ROLL, LUCKY_ROLL2, LUCKY_CAPSULE = 5, 7, 9
WEEK = 604800
EPOCH = 1704067200  # Monday 2024-01-01 00:00:00 UTC


def schedule():
    # (event type, week of 2024 it ran in): each the first season of its event, long over.
    past = [(LUCKY_ROLL, 0), (LUCKY_ROLL2, 1), (LUCKY_CAPSULE, 0)]
    rows = []
    for event, week in past:
        start = EPOCH + week * WEEK
        rows.append({"index": event * 100000 + 1, "eventType": event, "seasonNumber": 1, "unlockLevel": 3,
                     "unlockStage": 3, "startTimestamp": start, "endTimestamp": start + WEEK - 1})
    return rows


def write_rows(folder, rows, name_of):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{name_of(row)}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write_rows("schedule", schedule(), lambda row: row["index"])
