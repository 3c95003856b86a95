// 10,000 text cells with borders (a list page of 500 rows of 20 columns)
// drawn on an image surface: through the device context in the 0.1 mm
// mapping, and with cairo and Pango directly at the same device positions.
// Prints the ratio direct / layer (1.0 means the layer costs nothing).
#include "GdiDC.h"
#include "GdiFontCache.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 500;
constexpr int kColumns = 20;
constexpr int kCellWidth = 100;   // 0.1 mm
constexpr int kCellHeight = 50;
constexpr int kPageWidth = 1200;  // pixels
constexpr int kPageHeight = 1200;

std::vector<std::string> CellTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < kRows * kColumns; ++i) {
        texts.push_back("Cell " + std::to_string(i * 7919 % 100000));
    }
    return texts;
}

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = CellTexts();
    return texts;
}

LOGFONT CellFont(const CDC& dc) {
    LOGFONT font{};
    font.lfHeight = PointsToLogicalHeight(dc, 8);
    font.lfWeight = FW_NORMAL;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", "Arial");
    return font;
}

// The cells through the layer. Rows wrap round the page so that every cell
// lands on the surface.
void DrawThroughLayer(CDC& dc, const CFont& font) {
    const CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    const CBrush hollow = CBrush::Hollow();
    dc.SelectObject(&pen);
    dc.SelectObject(&hollow);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const auto& texts = Texts();
    for (int row = 0; row < kRows; ++row) {
        const int top = (row % 60) * kCellHeight;
        for (int column = 0; column < kColumns; ++column) {
            const int left = (column % 15) * kCellWidth;
            RECT cell{left, top, left + kCellWidth, top + kCellHeight};
            dc.Rectangle(cell);
            dc.DrawText(texts[row * kColumns + column], &cell, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        }
    }
}

// The same cells with cairo and Pango: the same device rectangles, a
// one-pixel border, the text centred in its cell.
void DrawDirect(cairo_t* cr, PangoLayout* layout, double pixelsPerUnit) {
    const auto& texts = Texts();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int row = 0; row < kRows; ++row) {
        const int top = static_cast<int>((row % 60) * kCellHeight * pixelsPerUnit + 0.5);
        const int bottom = static_cast<int>(((row % 60) * kCellHeight + kCellHeight) * pixelsPerUnit + 0.5);
        for (int column = 0; column < kColumns; ++column) {
            const int left = static_cast<int>((column % 15) * kCellWidth * pixelsPerUnit + 0.5);
            const int right = static_cast<int>(((column % 15) * kCellWidth + kCellWidth) * pixelsPerUnit + 0.5);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            const std::string& text = texts[row * kColumns + column];
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            int width = 0, height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            cairo_save(cr);
            cairo_rectangle(cr, left, top, right - left, bottom - top);
            cairo_clip(cr);
            cairo_move_to(cr, left + (right - left - width) / 2, top + (bottom - top - height) / 2);
            pango_cairo_show_layout(cr, layout);
            cairo_restore(cr);
        }
    }
}

double g_layerSeconds = 0;
double g_directSeconds = 0;

void BM_CellsThroughLayer(benchmark::State& state) {
    GdiFontCache fonts;
    auto dc = CDC::CreateImage(kPageWidth, kPageHeight);
    SetTenthMillimetreMapping(*dc);
    const CFont& font = fonts.Find(CellFont(*dc));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawThroughLayer(*dc, font);
        cairo_surface_flush(dc->GetSurface());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_layerSeconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void BM_CellsDirect(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, kPageHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string("Liberation Sans");
    // 8 points at 96 dots per inch, as the layer makes it (-MulDiv(8, 96, 72)
    // tenths of a millimetre at 38 pixels a centimetre).
    pango_font_description_set_absolute_size(description, 11 * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    const double pixelsPerUnit = 38.0 / 100.0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawDirect(cr, layout, pixelsPerUnit);
        cairo_surface_flush(surface);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_directSeconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_CellsDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellsThroughLayer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The faces the layer maps to, as the tests pin them.
    setenv("FONTCONFIG_FILE", ZEL_GDI_TEST_DATA "/fonts.conf", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_layerSeconds > 0 && g_directSeconds > 0) {
        std::printf("10,000 cells: layer %.2f ms, cairo and Pango directly %.2f ms, ratio direct/layer %.2f\n",
                    g_layerSeconds * 1000, g_directSeconds * 1000, g_directSeconds / g_layerSeconds);
    }
    return 0;
}
