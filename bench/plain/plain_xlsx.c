/* The plain program of the spreadsheet road: the statement stepped with
 * sqlite3's own calls and the same cells written with libxlsxwriter's
 * constant-memory writer: the bold heading row, the column widths, numbers
 * and dates with their number formats, texts as inline strings.
 * Arguments: database, statement, output file. */
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <xlsxwriter.h>

static const int kWidths[6] = {300, 300, 200, 250, 200, 250};
static const char* const kTitles[6] = {"Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"};

/* Days from 1899-12-30 of a civil date (the spreadsheet's day number, the
 * calendar's phantom 29 February 1900 counted). */
static double DayNumber(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 719468 + 25569; /* from 1970-01-01, then from 1899-12-30 */
    return (double)(days < 61 ? days - 1 : days);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: plain_xlsx DATABASE STATEMENT OUTPUT\n");
        return 2;
    }
    sqlite3* db = NULL;
    sqlite3_stmt* st = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "plain_xlsx: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    /* The library's row file beside the output. */
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", argv[3]);
    char* slash = strrchr(folder, '/');
    if (slash != NULL) *slash = '\0'; else snprintf(folder, sizeof folder, ".");
    lxw_workbook_options options = {0};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    options.tmpdir = folder;
    lxw_workbook* book = workbook_new_opt(argv[3], &options);
    if (book == NULL) return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, NULL);
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format* integer = workbook_add_format(book);
    format_set_num_format(integer, "0;-0;0");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "mm/dd/yyyy");
    lxw_format* price = workbook_add_format(book);
    format_set_num_format(price, "0.00;-0.00;0.00");
    for (lxw_col_t c = 0; c < 6; ++c) {
        const double width = kWidths[c] / 19.0;
        worksheet_set_column(sheet, c, c, width < 1.0 ? 1.0 : width, NULL);
        worksheet_write_string(sheet, 0, c, kTitles[c], heading);
    }
    lxw_row_t r = 1;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* region = (const char*)sqlite3_column_text(st, 0);
        const char* line = (const char*)sqlite3_column_text(st, 1);
        const char* day = (const char*)sqlite3_column_text(st, 3);
        int y = 0, m = 0, d = 0;
        if (day != NULL) sscanf(day, "%d-%d-%d", &y, &m, &d);
        worksheet_write_string(sheet, r, 0, region != NULL ? region : "", NULL);
        worksheet_write_string(sheet, r, 1, line != NULL ? line : "", NULL);
        worksheet_write_number(sheet, r, 2, (double)sqlite3_column_int64(st, 2), integer);
        worksheet_write_number(sheet, r, 3, DayNumber(y, m, d), date);
        worksheet_write_number(sheet, r, 4, (double)sqlite3_column_int64(st, 4), integer);
        worksheet_write_number(sheet, r, 5, sqlite3_column_double(st, 5), price);
        ++r;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return workbook_close(book) == LXW_NO_ERROR && r > 1 ? 0 : 1;
}
