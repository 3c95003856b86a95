/* The plain program of the delimited-text road: the statement stepped with
 * sqlite3's own calls and each row written as the export writes it (texts
 * as they stand, integers in decimal, the date as mm/dd/yyyy, the price
 * with two decimals), commas between the values and CR LF after each row,
 * through one stdio buffer, after the line of the column headings.
 * Arguments: database, statement, output file. */
#include <sqlite3.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: plain_csv DATABASE STATEMENT OUTPUT\n");
        return 2;
    }
    sqlite3* db = NULL;
    sqlite3_stmt* st = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "plain_csv: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    FILE* out = fopen(argv[3], "wb");
    if (out == NULL) return 1;
    static char buffer[1 << 16];
    setvbuf(out, buffer, _IOFBF, sizeof buffer);
    fputs("Region Name,Line Name,Order Id,Order Date,Quantity,Unit Price\r\n", out);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* region = (const char*)sqlite3_column_text(st, 0);
        const char* line = (const char*)sqlite3_column_text(st, 1);
        const char* date = (const char*)sqlite3_column_text(st, 3);
        int year = 0, month = 0, day = 0;
        if (date != NULL) sscanf(date, "%d-%d-%d", &year, &month, &day);
        fprintf(out, "%s,%s,%lld,%02d/%02d/%04d,%lld,%.2f\r\n", region != NULL ? region : "", line != NULL ? line : "",
                (long long)sqlite3_column_int64(st, 2), month, day, year, (long long)sqlite3_column_int64(st, 4),
                sqlite3_column_double(st, 5));
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (fclose(out) != 0 || rows == 0) return 1;
    return 0;
}
