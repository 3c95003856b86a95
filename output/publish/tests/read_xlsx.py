#!/usr/bin/env python3
"""Prints the cells of a workbook's first sheet, one line per row, cells
separated by tabs, each cell as its kind and value: n:<number>, d:<ISO date
or time>, s:<text>, b:<0 or 1>, "-" for an empty cell. An independent reader
of what the spreadsheet publisher writes (python3-openpyxl)."""
import datetime
import sys

import openpyxl


def cell_text(cell):
    value = cell.value
    if value is None:
        return "-"
    if isinstance(value, bool):
        return "b:%d" % value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return "d:" + value.isoformat()
    if isinstance(value, (int, float)):
        return "n:%r" % float(value)
    return "s:" + str(value)


def main():
    sheet = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]
    for row in sheet.iter_rows():
        print("\t".join(cell_text(cell) for cell in row))


if __name__ == "__main__":
    main()
