/* The plain program of the HTML road: the statement stepped with sqlite3's
 * own calls and the same files written with stdio straight into the
 * folder: a body file per page (the column titles, then the page's rows,
 * each value printed and escaped here), a navigation file per page, the
 * table of contents, the frameset and the button pictures the pages show
 * (copied from a folder of them). Line ends are CR LF; widths are pixels of the layout's
 * tenths of a millimetre (5 / 12).
 * Arguments: database, statement, output folder, rows a page, the folder of
 * the button pictures, the report's title, the report's name, the catalog's
 * name. */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Column widths in tenths of a millimetre, in the order of the statement's columns. They add up to
   1500, less than the list's width of 1759, which is the page without its two margins. */
static const int kWidths[6] = {300, 300, 200, 250, 200, 250};
static const int kListWidth = 2159 - 2 * 200;
static const char* const kTitles[6] = {"Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"};
/* The pages of the list go down only: the up and down buttons. */
static const char* const kButtons[4] = {"tv47up.gif", "tv47dn.gif", "tv47upd.gif", "tv47dnd.gif"};

/* folder and title point into argv, so nothing here frees them. main must set folder before the
   first Open, and title and head before the first page is begun. */
static const char* folder;
static const char* base = "orders";
static const char* title;
/* The meta lines shared by the pages, ending with the close of the head element; a page must
   therefore write its title before it. */
static char head[2048];
/* The opening markup of a data cell for each column, formatted once so that the row loop only
   copies it. The longest comes to 68 characters. */
static char cell[6][96];
static const char* const kCellEnd = "</font></td>\r\n";

/* Multiplies before dividing, and the integer division drops the fraction: 300 gives 125 pixels,
   250 gives 104, 200 gives 83. */
static int Pixels(int tenths) { return tenths * 5 / 12; }

/* Each stream opened here uses the same static buffer, so a file must be closed before the next is
   opened. The buffer is static because it has to outlive the stream. Binary mode keeps the written
   CR LF as it stands. */
static FILE* Open(const char* name) {
    static char buffer[1 << 16];
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* out = fopen(path, "wb");
    if (out != NULL) setvbuf(out, buffer, _IOFBF, sizeof buffer);
    return out;
}

/* Gives 1 on success, the reverse of fclose. The last buffered bytes are written only now, so a
   failure to write them shows up here. */
static int Close(FILE* out) { return fclose(out) == 0; }

/* Text for an HTML cell: the four characters HTML reserves as references. */
static void PutEscaped(FILE* out, const char* text) {
    /* Goes byte by byte; the bytes of a multibyte UTF-8 character are all above the ASCII range,
       so they pass through unchanged. The text must not be null: callers give an empty string
       instead. */
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
            case '&': fputs("&amp;", out); break;
            case '<': fputs("&lt;", out); break;
            case '>': fputs("&gt;", out); break;
            case '"': fputs("&quot;", out); break;
            default: fputc(*p, out); break;
        }
    }
}

/* Needs the final page count to know whether a next page exists, so main calls it only after the
   last row. Its links load into the frame named body. */
static int PutNavigation(long page, long pages) {
    char name[64];
    snprintf(name, sizeof name, "%sn%ld.htm", base, page);
    FILE* out = Open(name);
    if (out == NULL) return 0;
    fprintf(out, "<!--TOC=0-->\r\n%s<title>%s : %ld</title>\r\n%s<body>\r\n", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n", title, page, head);
    /* The first page has a dead up button and the last a dead down button. Of three pages, page 2
       links to ordersb1.htm and ordersb3.htm; a single page has both buttons dead. */
    if (page > 1)
        fprintf(out, "<a href=\"%sb%ld.htm\" target=\"body\"><img src=\"tv47up.gif\" border=0></a>", base, page - 1);
    else
        fputs("<img src=\"tv47upd.gif\" border=0>", out);
    if (page < pages)
        fprintf(out, "<a href=\"%sb%ld.htm\" target=\"body\"><img src=\"tv47dn.gif\" border=0></a>", base, page + 1);
    else
        fputs("<img src=\"tv47dnd.gif\" border=0>", out);
    fputs("&nbsp;</body>\r\n</html>\r\n", out);
    return Close(out);
}

/* Returns the file still open inside the bordered table, ready for rows; EndBody must finish it.
   Pages count from 1. The script loads the matching navigation page into the frame named navigate,
   so the buttons follow the page shown. */
static FILE* BeginBody(long page) {
    char name[64];
    snprintf(name, sizeof name, "%sb%ld.htm", base, page);
    FILE* out = Open(name);
    if (out == NULL) return NULL;
    /* 1759 tenths of a millimetre become 732 pixels, given to the three nested tables around the
       list. */
    const int width = Pixels(kListWidth);
    fprintf(out,
            "<!--TOC=0-->\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n"
            "<title>%s : %ld</title>\r\n%s<body>\r\n<script language=\"JavaScript\">\r\n"
            "window.open(\"%sn%ld.htm\",\"navigate\")\r\n</script>\r\n"
            "<table width=\"100%%\"><tr><td align=center>\r\n<table cellspacing=0 cellpadding=0 border=0 width=%d>\r\n"
            "<tr><td width=\"100%%\"><table cellspacing=0 cellpadding=0 border=0 width=%d>\r\n"
            "<tr><td width=\"100%%\"><table cellspacing=0 cellpadding=0 border=0 width=%d>\r\n"
            "<tr><td><table cellspacing=0 cellpadding=0 border=1 bordercolor=\"#000000\">\r\n<tr>\r\n",
            title, page, head, base, page, width, width, width);
    /* Titles are centred in every column, so they can't use the prepared cell markup, which aligns
       some columns right. */
    for (int c = 0; c < 6; ++c)
        fprintf(out, "<td width=%d align=center><font face=\"Arial\" size=2 color=\"#000000\">%s%s", Pixels(kWidths[c]),
                kTitles[c], kCellEnd);
    fputs("</tr>\r\n", out);
    return out;
}

/* Closes the five tables BeginBody opened, innermost first; a change to the nesting there must be
   matched here. */
static int EndBody(FILE* out) {
    fputs("</table></td></tr>\r\n</table>\r\n</td></tr>\r\n</table>\r\n</td></tr>\r\n</table>\r\n</td></tr></table>\r\n"
          "</body>\r\n</html>\r\n",
          out);
    return Close(out);
}

static int CopyButton(const char* from, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", from, name);
    FILE* in = fopen(path, "rb");
    if (in == NULL) return 0;
    char bytes[4096];
    /* One read takes the whole picture, so a picture may hold at most 4096 bytes. */
    const size_t count = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    FILE* out = Open(name);
    if (out == NULL) return 0;
    fwrite(bytes, 1, count, out);
    return Close(out);
}

/* Body pages are written while the rows are stepped; the navigation pages, contents, buttons and
   frameset follow, once the number of pages is known. */
int main(int argc, char** argv) {
    if (argc != 9) {
        fprintf(stderr, "usage: plain_html DATABASE STATEMENT FOLDER ROWS-A-PAGE BUTTONS TITLE REPORT CATALOG\n");
        return 2;
    }
    folder = argv[3];
    const long rowsPerPage = atol(argv[4]);
    title = argv[6];
    snprintf(head, sizeof head,
             "<meta name= \"Generator\" content=\"Zelvorant\">\r\n<meta name= \"Report\" content=\"%s\">\r\n"
             "<meta name= \"Catalog\" content=\"%s\">\r\n</head>\r\n",
             argv[7], argv[8]);
    /* Order id, quantity and unit price (columns 2, 4 and 5) are aligned right, the others left by
       default. */
    for (int c = 0; c < 6; ++c)
        snprintf(cell[c], sizeof cell[c], "<td width=%d%s><font face=\"Arial\" size=2 color=\"#000000\">",
                 Pixels(kWidths[c]), c == 2 || c >= 4 ? " align=right" : "");
    sqlite3* db = NULL;
    sqlite3_stmt* st = NULL;
    /* The row count is tested first: atol gives 0 for text that is no number, and 0 must not reach
       the remainder taken in the row loop. */
    if (rowsPerPage < 1 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "plain_html: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    long rows = 0, pages = 0;
    int ok = 1;
    FILE* out = NULL;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        /* A page begins only when a row arrives for it, so no empty page trails. With 50 rows a
           page, 100 rows make two pages and 101 make three. */
        if (rows % rowsPerPage == 0) {
            if (out != NULL) ok = EndBody(out);
            out = BeginBody(++pages);
            if (out == NULL) break;
        }
        /* SQLite keeps these texts only until the next step, so they are written out within this
           turn of the loop. */
        const char* region = (const char*)sqlite3_column_text(st, 0);
        const char* line = (const char*)sqlite3_column_text(st, 1);
        const char* date = (const char*)sqlite3_column_text(st, 3);
        int year = 0, month = 0, day = 0;
        /* A date of 2021-03-05 is printed as 03/05/2021; a null one leaves the zeros and prints as
           00/00/0000. */
        if (date != NULL) sscanf(date, "%d-%d-%d", &year, &month, &day);
        fprintf(out, "<tr valign=\"top\">\r\n%s", cell[0]);
        PutEscaped(out, region != NULL ? region : "");
        fprintf(out, "%s%s", kCellEnd, cell[1]);
        PutEscaped(out, line != NULL ? line : "");
        fprintf(out, "%s%s%lld%s%s%02d/%02d/%04d%s%s%lld%s%s%.2f%s</tr>\r\n", kCellEnd, cell[2],
                (long long)sqlite3_column_int64(st, 2), kCellEnd, cell[3], month, day, year, kCellEnd, cell[4],
                (long long)sqlite3_column_int64(st, 4), kCellEnd, cell[5], sqlite3_column_double(st, 5), kCellEnd);
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    /* EndBody stands first so that the last page is closed even after an earlier failure, which ok
       still carries. */
    if (out != NULL) ok = EndBody(out) && ok;
    for (long n = 1; ok && n <= pages; ++n) ok = PutNavigation(n, pages);
    /* The name must stay equal to base followed by _toc.htm, which the frameset asks for. */
    FILE* toc = ok ? Open("orders_toc.htm") : NULL;
    if (toc == NULL) return 1;
    fprintf(toc,
            "<!--TOC=1-->\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n"
            "<title>%s : Contents</title>\r\n%s<body>\r\n<table border=1>\r\n<tr>\r\n<th>Page</th>\r\n</tr>\r\n",
            title, head);
    for (long n = 1; n <= pages; ++n)
        fprintf(toc, "<tr>\r\n<td><a href=\"%sb%ld.htm\" target=\"body\">%ld</a></td>\r\n</tr>\r\n", base, n, n);
    fputs("</table></body>\r\n</html>\r\n", toc);
    if (!Close(toc)) return 1;
    /* The navigation pages name the pictures without a path, so they have to lie in the same
       folder. */
    for (int b = 0; b < 4; ++b)
        if (!CopyButton(argv[5], kButtons[b])) return 1;
    FILE* main = Open("orders.htm");
    if (main == NULL) return 1;
    /* The frame names navigate and body are the targets used by the body pages' script and by the
       links; renaming one here breaks them. */
    fprintf(main,
            "<!--TOC=0-->\r\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n<head>\r\n"
            "<title>%s</title>\r\n%s<frameset cols=\"20%%,*\">\r\n<frameset rows=\"35,*\">\r\n"
            "<frame src=\"%sn1.htm\" scrolling=no marginheight=0 name=\"navigate\">\r\n"
            "<frame src=\"%s_toc.htm\">\r\n</frameset>\r\n<frame src=\"%sb1.htm\" name=\"body\">\r\n"
            "</frameset>\r\n</html>\r\n",
            title, head, base, base, base);
    /* The file is closed whatever the row count. A statement without rows still leaves the
       contents, buttons and frameset, but the exit code is 1. */
    return Close(main) && rows > 0 ? 0 : 1;
}
