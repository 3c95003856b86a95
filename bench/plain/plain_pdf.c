/* The plain program of the PDF road: the statement stepped with sqlite3's
 * own calls, and the order-lines table drawn on PDF pages of the report's
 * size with cairo the fastest plain way: each distinct text shaped once by
 * Pango (kept by its bytes), and each page's glyphs shown in one
 * cairo_show_glyphs call. The column titles head every page.
 * Arguments: database, statement, output file, rows a page, font family,
 * font size in points. */
#include <cairo-pdf.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Lengths are in tenths of a millimetre, the unit main scales the cairo context to. */
enum { kPageWidth = 2159, kPageHeight = 2794, kMargin = 200, kRowHeight = 50 };
static const int kWidths[6] = {300, 300, 200, 250, 200, 250};
static const char* const kTitles[6] = {"Region Name", "Line Name", "Order Id", "Order Date", "Quantity", "Unit Price"};

/* A text shaped once: its glyphs with their offsets from the text's start. */
typedef struct {
    int count;
    /* A flexible array: the count and its glyphs share one allocation, sized in Shape. */
    cairo_glyph_t glyphs[];
} Shaped;

static PangoContext* context;
static PangoFont* font;
/* Owns its keys and shaped texts until the program ends. No entry is removed, so a pointer
   returned by Shape stays valid. */
static GHashTable* shapedTexts;
/* Distance from a row's top to its baseline, in page units. */
static double ascent;
/* The glyphs gathered for the current page: pageCount are in use, pageRoom are allocated. */
static cairo_glyph_t* page;
static int pageCount, pageRoom;

/* Looks the text up by its bytes and shapes it only on a miss, so a region name repeated on many
   rows is shaped once. context and shapedTexts must be set up first. */
static const Shaped* Shape(const char* text) {
    Shaped* shaped = g_hash_table_lookup(shapedTexts, text);
    if (shaped != NULL) return shaped;
    const int length = (int)strlen(text);
    GList* items = pango_itemize(context, text, 0, length, NULL, NULL);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    int total = 0;
    /* Allows two glyphs for each character; the fill loop below stops at this total. */
    for (GList* i = items; i != NULL; i = i->next) total += ((PangoItem*)i->data)->num_chars * 2;
    shaped = g_malloc(sizeof(Shaped) + sizeof(cairo_glyph_t) * (size_t)(total + 1));
    shaped->count = 0;
    double x = 0;
    for (GList* i = items; i != NULL; i = i->next) {
        PangoItem* item = i->data;
        /* Each call refills the same glyph string, while x runs on, so an item starts where the
           one before it ended. */
        pango_shape(text + item->offset, item->length, &item->analysis, glyphs);
        for (int g = 0; g < glyphs->num_glyphs && shaped->count < total; ++g) {
            const PangoGlyphInfo* info = &glyphs->glyphs[g];
            /* An empty glyph is not drawn, but its width still moves x below. */
            if (info->glyph != PANGO_GLYPH_EMPTY) {
                cairo_glyph_t* out = &shaped->glyphs[shaped->count++];
                out->index = info->glyph;
                out->x = x + (double)info->geometry.x_offset / PANGO_SCALE;
                out->y = (double)info->geometry.y_offset / PANGO_SCALE;
            }
            x += (double)info->geometry.width / PANGO_SCALE;
        }
        pango_item_free(item);
    }
    g_list_free(items);
    pango_glyph_string_free(glyphs);
    /* The key is copied because callers pass a reused buffer or SQLite's own memory, both of which
       change with later values. */
    g_hash_table_insert(shapedTexts, g_strdup(text), shaped);
    return shaped;
}

/* The text's glyphs join the page's, its baseline at the row's. */
static void Show(const char* text, int x, int y) {
    const Shaped* shaped = Shape(text);
    /* Doubling the needed size keeps reallocations rare: a first text of 11 glyphs makes room for
       22. The first call starts from a null page, which g_realloc treats as a new allocation. */
    if (pageCount + shaped->count > pageRoom) {
        pageRoom = (pageCount + shaped->count) * 2;
        page = g_realloc(page, sizeof(cairo_glyph_t) * (size_t)pageRoom);
    }
    for (int g = 0; g < shaped->count; ++g) {
        cairo_glyph_t* out = &page[pageCount++];
        /* The shaped text is kept relative to its own start, so it is copied and moved here, never
           changed. */
        out->index = shaped->glyphs[g].index;
        out->x = x + shaped->glyphs[g].x;
        out->y = y + ascent + shaped->glyphs[g].y;
    }
}

/* Titles take the line at the top margin; data rows start one row height lower. */
static void ShowTitles(void) {
    int x = kMargin;
    for (int c = 0; c < 6; ++c) {
        Show(kTitles[c], x, kMargin);
        x += kWidths[c];
    }
}

/* Draws the whole page with the one font set on the context in main. Only the count is reset, so
   the next page reuses the memory. */
static void EndPage(cairo_t* cr) {
    cairo_show_glyphs(cr, page, pageCount);
    cairo_show_page(cr);
    pageCount = 0;
}

int main(int argc, char** argv) {
    if (argc != 7) {
        fprintf(stderr, "usage: plain_pdf DATABASE STATEMENT OUTPUT ROWS-A-PAGE FAMILY POINTS\n");
        return 2;
    }
    const int rowsPerPage = atoi(argv[4]);
    sqlite3* db = NULL;
    sqlite3_stmt* st = NULL;
    if (rowsPerPage < 1 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "plain_pdf: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    /* PDF surfaces are measured in points, 72 to the inch of 254 tenths of a millimetre: 2159 by
       2794 becomes 612 by 792. After the scale, drawing uses tenths of a millimetre. */
    const double points = 72.0 / 254.0;
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[3], kPageWidth * points, kPageHeight * points);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, points, points);
    cairo_set_source_rgb(cr, 0, 0, 0);
    /* Created after the scale, so that Pango takes over the context's transformation. */
    context = pango_cairo_create_context(cr);
    PangoFontDescription* description = pango_font_description_from_string(argv[5]);
    /* The size in points is turned into page units, then Pango units: 10 points are about 35.28
       units. */
    pango_font_description_set_absolute_size(description, atof(argv[6]) * 254.0 / 72.0 * PANGO_SCALE);
    pango_context_set_font_description(context, description);
    font = pango_context_load_font(context, description);
    PangoFontMetrics* metrics = pango_font_get_metrics(font, NULL);
    ascent = (double)pango_font_metrics_get_ascent(metrics) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    /* cairo_show_glyphs draws with the context's current font, so this must precede the first
       EndPage. */
    cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
    shapedTexts = g_hash_table_new(g_str_hash, g_str_equal);

    int onPage = 0;
    long rows = 0;
    char text[64];
    while (sqlite3_step(st) == SQLITE_ROW) {
        /* A full page is ended only when another row comes, so an exactly full last page is not
           followed by a blank one. */
        if (onPage == rowsPerPage) {
            EndPage(cr);
            onPage = 0;
        }
        if (onPage == 0) ShowTitles();
        const int y = kMargin + kRowHeight * (onPage + 1);
        int x = kMargin;
        const char* region = (const char*)sqlite3_column_text(st, 0);
        const char* line = (const char*)sqlite3_column_text(st, 1);
        const char* date = (const char*)sqlite3_column_text(st, 3);
        Show(region != NULL ? region : "", x, y);
        /* x moves on by the width of the column just left, giving left edges of 200, 500, 800,
           1000, 1250 and 1450. */
        Show(line != NULL ? line : "", x += kWidths[0], y);
        snprintf(text, sizeof text, "%lld", (long long)sqlite3_column_int64(st, 2));
        Show(text, x += kWidths[1], y);
        int year = 0, month = 0, day = 0;
        if (date != NULL) sscanf(date, "%d-%d-%d", &year, &month, &day);
        snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
        Show(text, x += kWidths[2], y);
        snprintf(text, sizeof text, "%lld", (long long)sqlite3_column_int64(st, 4));
        Show(text, x += kWidths[3], y);
        snprintf(text, sizeof text, "%.2f", sqlite3_column_double(st, 5));
        Show(text, x += kWidths[4], y);
        ++onPage;
        ++rows;
    }
    /* Ends the last page, full or not; without rows nothing is drawn. */
    if (onPage > 0) EndPage(cr);
    sqlite3_finalize(st);
    sqlite3_close(db);
    cairo_destroy(cr);
    /* Finishing completes the PDF output, so the status is read after it and before the surface is
       destroyed. */
    cairo_surface_finish(surface);
    const int ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && rows > 0;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}
