#!/usr/bin/env python3
"""Compares two workbooks of the publishing benchmark: the worksheet and its
styles must be the same bytes (the cells with their values, kinds and number
formats, the column widths). Exit status 0 when they are, 1 with the first
difference on standard output otherwise."""
import sys
import zipfile


def main():
    a, b = (zipfile.ZipFile(path) for path in sys.argv[1:3])
    for member in ("xl/worksheets/sheet1.xml", "xl/styles.xml"):
        one, other = a.read(member), b.read(member)
        if one != other:
            at = next((i for i, (x, y) in enumerate(zip(one, other)) if x != y), min(len(one), len(other)))
            print("%s differs at byte %d: %r against %r" % (member, at, one[at - 60:at + 60], other[at - 60:at + 60]))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
