#!/usr/bin/python3
"""Prints the summary information of a compound file as an independent
reader (python3-olefile) sees it, one "key=value" line per value, so that
the tests can compare it with what the library wrote."""
import sys

import olefile

CATALOG_STREAM = "\x05CqmfaaaaAaaaaadaAaaaaaaaGc"
REPORT_STREAM = "\x05ArmfaaaaAaaaaadaAaaaaaaaGc"


def text(value):
    if isinstance(value, bytes):
        return value.decode("utf-8", errors="replace")
    return str(value)


def stamp(value):
    # FILETIME values arrive as naive UTC datetimes.
    return value.isoformat(sep=" ", timespec="microseconds")


def main(path):
    out = []
    ole = olefile.OleFileIO(path)
    meta = ole.get_metadata()
    for key in ("title", "subject", "author", "keywords", "comments", "last_saved_by",
                "revision_number", "creating_application", "category", "manager", "company"):
        out.append("%s=%s" % (key, text(getattr(meta, key))))
    for key in ("create_time", "last_saved_time"):
        out.append("%s=%s" % (key, stamp(getattr(meta, key))))
    out.append("security=%s" % meta.security)
    for name, stream in (("catalog", CATALOG_STREAM), ("report", REPORT_STREAM)):
        if not ole.exists(stream):
            continue
        props = ole.getproperties(stream, convert_time=True)
        for pid in sorted(props):
            value = props[pid]
            if hasattr(value, "isoformat"):
                value = stamp(value)
            out.append("%s.%d=%s" % (name, pid, text(value)))
    ole.close()
    sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1])
