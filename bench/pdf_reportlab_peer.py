#!/usr/bin/env python3
"""The peer of the PDF publishing benchmark: the order-lines table drawn
with reportlab from the same rows (python3's sqlite3 over the benchmark's
database, the statement given), on US Letter pages with the report's
margins, column widths and row height, the column titles at the top of each
page. Arguments: database, statement, output PDF."""
import sqlite3
import sys

from reportlab.lib.units import mm
from reportlab.pdfgen import canvas

PAGE = (215.9 * mm, 279.4 * mm)
MARGIN = 20 * mm
ROW = 5 * mm
WIDTHS = [30 * mm, 30 * mm, 20 * mm, 25 * mm, 20 * mm, 25 * mm]
TITLES = ["Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"]
ROWS_PER_PAGE = int((279.4 - 40) / 5) - 1


def main():
    database, statement, output = sys.argv[1:4]
    pdf = canvas.Canvas(output, pagesize=PAGE)
    pdf.setFont("Helvetica", 12)

    def show(values, line):
        x = MARGIN
        y = PAGE[1] - MARGIN - ROW * line - 12
        for value, width in zip(values, WIDTHS):
            pdf.drawString(x, y, value)
            x += width

    on_page = 0
    for region, line, order, date, quantity, price in sqlite3.connect(database).execute(statement):
        if on_page == ROWS_PER_PAGE:
            pdf.showPage()
            pdf.setFont("Helvetica", 12)
            on_page = 0
        if on_page == 0:
            show(TITLES, 0)
        year, month, day = date.split("-")
        show([region, line, str(order), "%s/%s/%s" % (month, day, year), str(quantity), "%.2f" % price],
             on_page + 1)
        on_page += 1
    pdf.save()


if __name__ == "__main__":
    main()
