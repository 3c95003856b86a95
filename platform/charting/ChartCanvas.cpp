/*
 * Draws the chart's primitives on a device context: filled polygons, lines, boxes with depth,
 * markers and single lines of text. The drawing methods select a temporary pen, brush or font,
 * draw, and put the old one back before the temporary goes out of scope, so the context leaves
 * them as it came. Box and Marker build their point lists and hand them to Shape. Text and
 * MeasureText both get their font from ChartLogFont at the height TextHeight gives, so measured
 * room matches drawn text. Small distances and automatic text heights come from Unit and so grow
 * with the destination rectangle.
 */
#include "ChartCanvas.h"
#include "ChartAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

BYTE Mix(BYTE value, BYTE toward, double amount) {
    return static_cast<BYTE>(std::lround(value + (toward - value) * amount));
}

}  // namespace

COLORREF Lighter(COLORREF c, double amount) {
    return RGB(Mix(GetRValue(c), 255, amount), Mix(GetGValue(c), 255, amount), Mix(GetBValue(c), 255, amount));
}

COLORREF Darker(COLORREF c, double amount) {
    return RGB(Mix(GetRValue(c), 0, amount), Mix(GetGValue(c), 0, amount), Mix(GetBValue(c), 0, amount));
}

LOGFONT ChartLogFont(const ChartTextObject& text, int height) {
    LOGFONT font{};
    // A negative lfHeight asks GDI for a character height instead of a cell height. The minimum of
    // 1 matters because 0 would select a default size.
    font.lfHeight = -std::max(1, height);
    // Style is a set of bits: 1 is bold, 2 is italic, 3 is both.
    font.lfWeight = (text.style & 1) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (text.style & 2) ? 1 : 0;
    font.lfPitchAndFamily = text.pitchAndFamily;
    const char* face = text.face.c_str();
    if (text.face == "Swiss") face = "Arial";
    else if (text.face == "Rmn" || text.face == "Script") face = "Times New Roman";
    else if (text.face == "Modern") face = "Courier New";
    // The length limit cuts a long face name and still leaves a terminating zero in lfFaceName.
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face);
    return font;
}

void ChartCanvas::Fill(const RECT& rect, COLORREF color) const {
    dc.FillRect(rect, CBrush(color));
}

void ChartCanvas::Shape(const std::vector<POINT>& points, COLORREF fill, const COLORREF* pOutline) const {
    CBrush brush(fill);
    // Polygon draws its border with whatever pen is selected, so having no outline takes a null
    // pen, not just leaving the selection alone.
    CPen pen = pOutline ? CPen(PS_SOLID, 0, *pOutline) : CPen(PS_NULL, 0, 0);
    const CBrush* oldBrush = dc.SelectObject(&brush);
    const CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(points.data(), static_cast<int>(points.size()));
    // GDI cannot delete an object that is still selected, so the old pen and brush go back before
    // the local ones are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void ChartCanvas::Line(const std::vector<POINT>& points, COLORREF color, int nWidth) const {
    // Width 0 gives a line one device pixel wide whatever the mapping mode.
    CPen pen(PS_SOLID, nWidth, color);
    const CPen* oldPen = dc.SelectObject(&pen);
    dc.Polyline(points.data(), static_cast<int>(points.size()));
    dc.SelectObject(oldPen);
}

void ChartCanvas::Box(const RECT& front, COLORREF color, int dx, int dy) const {
    const COLORREF outline = Darker(color, 0.45);
    const COLORREF* pOutline = graph.riserOutline ? &outline : nullptr;
    // The depth faces come before the front, which then covers the shared edges. With a front of
    // (10,20)-(30,60) and a depth of 5, the top face runs (10,20), (15,15), (35,15), (30,20).
    if (dx > 0 || dy > 0) {
        Shape({{front.left, front.top}, {front.left + dx, front.top - dy}, {front.right + dx, front.top - dy},
               {front.right, front.top}},
              Lighter(color, 0.3), pOutline);
        Shape({{front.right, front.top}, {front.right + dx, front.top - dy}, {front.right + dx, front.bottom - dy},
               {front.right, front.bottom}},
              Darker(color, 0.3), pOutline);
    }
    Shape({{front.left, front.top}, {front.right, front.top}, {front.right, front.bottom}, {front.left, front.bottom}},
          color, pOutline);
}

void ChartCanvas::Marker(POINT at, int nRadius, COLORREF color) const {
    std::vector<POINT> points;
    // The circle is a polygon whose corners grow with its radius: radius 3 gets 8, radius 10 gets
    // 20, radius 30 stops at 48.
    const int steps = std::clamp(nRadius * 2, 8, 48);
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        points.push_back({at.x + static_cast<LONG>(std::lround(nRadius * std::cos(a))),
                          at.y + static_cast<LONG>(std::lround(nRadius * std::sin(a)))});
    }
    const COLORREF outline = Darker(color, 0.45);
    Shape(points, color, &outline);
}

// The absolute height copes with a destination whose top and bottom are swapped. At height 600, 12
// thousandths are 7.2 and give 7; the result is at least 1, so gaps and markers do not vanish.
int ChartCanvas::Unit(int thousandths) const {
    const int height = std::abs(env.dest.bottom - env.dest.top);
    return std::max(1, static_cast<int>(std::lround(height * thousandths / 1000.0)));
}

int ChartCanvas::TextHeight(SHORT object, SHORT switchAttribute) const {
    const auto found = graph.texts.find(object);
    // Stands in for an object without an entry. The reference below may bind to it, so it must
    // live to the end of the method.
    const ChartTextObject fallback;
    const ChartTextObject& text = found == graph.texts.end() ? fallback : found->second;
    // A switchAttribute of 0 means that the object has no switch, so just its own height decides.
    const bool automatic = (switchAttribute != 0 && graph.IsAutoText(switchAttribute)) || text.height <= 0;
    return automatic ? Unit(text.defaultHeight) : text.height;
}

SIZE ChartCanvas::MeasureText(SHORT object, SHORT switchAttribute, const std::string& text) const {
    const auto found = graph.texts.find(object);
    const ChartTextObject fallback;
    CFont font(ChartLogFont(found == graph.texts.end() ? fallback : found->second, TextHeight(object, switchAttribute)));
    const CFont* old = dc.SelectObject(&font);
    SIZE size{0, 0};
    dc.GetTextExtentPoint(text.data(), static_cast<int>(text.size()), &size);
    dc.SelectObject(old);
    return size;
}

void ChartCanvas::Text(SHORT object, SHORT switchAttribute, const std::string& text, RECT rect, UINT flags,
                       COLORREF color) const {
    if (text.empty()) return;
    const auto found = graph.texts.find(object);
    const ChartTextObject fallback;
    CFont font(ChartLogFont(found == graph.texts.end() ? fallback : found->second, TextHeight(object, switchAttribute)));
    const CFont* old = dc.SelectObject(&font);
    const COLORREF oldColor = dc.SetTextColor(color);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // DT_VCENTER works with DT_SINGLELINE only, DT_NOPREFIX keeps an ampersand in a label as it
    // is, and DT_NOCLIP lets text run past a box that is too tight.
    dc.DrawText(text, &rect, flags | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectObject(old);
}
