"""Watches a data folder for the writes of its settings file, as the kernel reports them (inotify).

The store writes `settings.json.tmp`, syncs it and renames it over `settings.json`, so a write
begins when the temporary file is made and has landed when the rename is reported. The time between
the two, as the watcher reads them, is the write's span: how long a write takes depends on the disk
and on what else is being written to it.
"""
import ctypes
import os
import select
import struct
import time

SETTINGS = "settings.json"
TEMPORARY = "settings.json.tmp"

_IN_CREATE = 0x100
_IN_MOVED_TO = 0x80
_EVENT = struct.Struct("iIII")
_libc = ctypes.CDLL(None, use_errno=True)


class SettingsWrites:
    def __init__(self, folder):
        self.fd = _libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or _libc.inotify_add_watch(self.fd, str(folder).encode(), _IN_CREATE | _IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), f"cannot watch {folder}")
        self.begun = 0
        self.landed = 0
        # The spans of the writes seen from their beginning to their landing, in seconds.
        self.spans = []
        self._begun_at = None

    def close(self):
        os.close(self.fd)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def read(self, timeout):
        """Takes the events that came within `timeout` seconds; False when none came."""
        if not select.select([self.fd], [], [], timeout)[0]:
            return False
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return False
        now = time.monotonic()
        offset = 0
        while offset < len(data):
            _, mask, _, length = _EVENT.unpack_from(data, offset)
            name = data[offset + _EVENT.size:offset + _EVENT.size + length].rstrip(b"\0").decode()
            offset += _EVENT.size + length
            if mask & _IN_CREATE and name == TEMPORARY:
                self.begun += 1
                self._begun_at = now
            elif mask & _IN_MOVED_TO and name == SETTINGS:
                self.landed += 1
                if self._begun_at is not None:
                    self.spans.append(now - self._begun_at)
                    self._begun_at = None
        return True

    def until_begun(self, count, process):
        """Waits while `process` runs until write number `count` has begun; False if it ended first."""
        while self.begun < count:
            if process.poll() is not None:
                self.drain()
                return self.begun >= count
            self.read(0.05)
        return True

    def drain(self):
        """Every event still queued (the writer has ended)."""
        while self.read(0):
            pass

    def count(self, process):
        """The writes begun while `process` runs to its end."""
        while process.poll() is None:
            self.read(0.05)
        self.drain()
        return self.begun


def pause(seconds):
    """A sleep short enough to land inside one write (a few milliseconds)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pass
