"""Lists the storages and streams of a compound file, one per line, as
"storage a/b" or "stream a/b/c" (control characters as \\xNN)."""
import sys

import olefile


def show(name):
    return "".join(c if c >= " " else "\\x%02X" % ord(c) for c in name)


with olefile.OleFileIO(sys.argv[1]) as ole:
    for entry in ole.listdir(streams=True, storages=True):
        path = "/".join(show(part) for part in entry)
        kind = ole.get_type(entry)
        print(("storage " if kind == olefile.STGTY_STORAGE else "stream ") + path)
