#!/usr/bin/env python3
"""Finds a coroutine that keeps the answer it waits for: a shared CompletionSource that it hands
to a callback (`[answer] { answer->TrySetResult(...); }`) and then awaits itself
(`co_await answer->GetTask()`). When the other side drops the callback unanswered (a service shut
down, a popup destroyed) the coroutine's own copy keeps the source alive, so the wait never ends
and its frame, with all it holds, stays allocated for good. engine::AwaitAnswer leaves the answer
to the callbacks alone. A wait bounded by a cancel token (`.WithCancel(token)`) ends with it and
is not counted. Prints each such wait and exits 1 when there is one."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SHARED_SOURCE = re.compile(r"\b(\w+)\s*=\s*std::make_shared<engine::CompletionSource\b")


def kept_answers(text):
    """The names of the shared sources that the file both captures in a callback and awaits."""
    found = []
    for name in dict.fromkeys(SHARED_SOURCE.findall(text)):
        captured = re.search(rf"\[[^\]]*\b{name}\b[^\]]*\]", text)
        awaited = re.search(rf"co_await\s+{name}->GetTask\(\)(?!\s*\.WithCancel)", text)
        if captured and awaited:
            found.append(name)
    return found


def main():
    failures = []
    for path in sorted((ROOT / "src").rglob("*.cpp")):
        for name in kept_answers(path.read_text(encoding="utf-8")):
            failures.append(f"{path.relative_to(ROOT)}: awaits `{name}`, which it also keeps; "
                            "use engine::AwaitAnswer")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
