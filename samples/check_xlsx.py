#!/usr/bin/python3
"""Reads the main job's spreadsheet with openpyxl, an independent reader, and
checks it against the rows the job exported and checked against plain SQL:
the heading row of the list's titles, then one sheet row per list row with
the same texts and, as numeric cells, the same numbers.

    check_xlsx.py SPREADSHEET CSV
"""
import csv
import math
import sys


def main(xlsx_path, csv_path):
    try:
        import openpyxl
    except ImportError:
        print("error: python3-openpyxl is not installed (scripts/install-deps.sh)", file=sys.stderr)
        return 2
    sheet = openpyxl.load_workbook(xlsx_path, read_only=True).active
    cells = [row for row in sheet.iter_rows(values_only=True)]
    with open(csv_path, newline="") as f:
        rows = list(csv.reader(f))
    if not cells or not rows:
        print("error: %s or %s is empty" % (xlsx_path, csv_path), file=sys.stderr)
        return 1
    heading = list(cells[0])
    if heading != rows[0][: len(heading)]:
        print("error: the heading row %r is not %r" % (heading, rows[0][: len(heading)]), file=sys.stderr)
        return 1
    if len(cells) != len(rows):
        print("error: %d sheet rows where %d were expected" % (len(cells), len(rows)), file=sys.stderr)
        return 1
    for n, (got, want) in enumerate(zip(cells[1:], rows[1:]), start=2):
        for column, value in enumerate(got):
            expected = want[column]
            if isinstance(value, (int, float)):
                if not math.isclose(value, float(expected), rel_tol=1e-9):
                    print("error: row %d column %d is %r, not %s" % (n, column + 1, value, expected), file=sys.stderr)
                    return 1
            elif (value or "") != expected:
                print("error: row %d column %d is %r, not %r" % (n, column + 1, value, expected), file=sys.stderr)
                return 1
    print("  Checked the spreadsheet with openpyxl: %d rows" % (len(cells) - 1))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
