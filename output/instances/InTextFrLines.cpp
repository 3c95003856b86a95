#include "output/instances/InTextFrLines.h"

#include "GdiDC.h"
#include "GdiDefs.h"

namespace {

// How far right-aligned text may run past its rectangle on paper.
constexpr int kPrinterRightOverrun = 100;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBreak(char c) { return c == ' ' || c == '\t' || IsLineEnd(c); }

struct Extent {
    int width = 0;
    int height = 0;
};

Extent Measure(CDC& dc, const std::string& text, size_t start, size_t end) {
    dc.SetTextJustification(0, 0);
    const DWORD extent = dc.GetTabbedTextExtent(text.data() + start, static_cast<int>(end - start), 0, nullptr);
    return Extent{static_cast<int>(LOWORD(extent)), static_cast<int>(HIWORD(extent))};
}

// The start of the last UTF-8 character before end (never before start).
size_t PreviousCharacter(const std::string& text, size_t start, size_t end) {
    size_t at = end;
    while (at > start) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
    }
    return at;
}

}  // namespace

std::vector<BrokenTextLine> BreakTextLines(CDC& dc, const std::string& text, const RECT& rect, DWORD dwFlags) {
    std::vector<BrokenTextLine> lines;
    const size_t n = text.size();
    const int width = rect.right - rect.left;
    int y = rect.top;
    size_t pos = 0;
    int lineHeight = 0;
    do {
        while (pos < n && text[pos] == ' ') ++pos;
        const size_t start = pos;
        // Word by word until one does not fit, the text ends or a line ends;
        // wordStart is where the last word measured began.
        size_t cur = start;
        size_t wordStart = start;
        bool bLineEnds = false;
        Extent measured;
        while (true) {
            wordStart = cur;
            while (cur < n && !IsBreak(text[cur])) ++cur;
            measured = Measure(dc, text, start, cur);
            if (cur == n || IsLineEnd(text[cur])) {
                bLineEnds = true;
                break;
            }
            ++cur;  // past the space or tab
            if (measured.width > width) break;
        }
        lineHeight = measured.height;
        // Before the word that did not fit, less the spaces before it; a
        // line of one word keeps it whole and is cut below.
        size_t wrapAt = wordStart;
        while (wrapAt > start && text[wrapAt - 1] == ' ') --wrapAt;
        size_t end = cur;
        size_t next = cur;
        if (!(bLineEnds && measured.width <= width) && wrapAt > start) {
            end = wrapAt;
            next = wordStart;
        }
        Extent line = Measure(dc, text, start, end);
        while (line.width > width && end > start) {
            end = PreviousCharacter(text, start, end);
            line = Measure(dc, text, start, end);
        }
        int x = rect.left;
        if (dwFlags & DT_RIGHT)
            x = rect.right - line.width;
        else if (dwFlags & DT_CENTER)
            x = (rect.left + rect.right - line.width) / 2;
        lines.push_back(BrokenTextLine{start, end - start, x, y});
        y += lineHeight;
        pos = next;
        if (pos < n && IsLineEnd(text[pos])) {
            while (pos < n && IsLineEnd(text[pos])) ++pos;
        }
    } while (pos < n && y + lineHeight < rect.bottom);
    return lines;
}

void DrawTextInRect(CDC& dc, const std::string& text, const RECT& rect, DWORD dwFlags) {
    if (dc.IsMetafile()) {
        for (const BrokenTextLine& line : BreakTextLines(dc, text, rect, dwFlags))
            dc.TabbedTextOut(line.x, line.y, text.data() + line.start, static_cast<int>(line.length), 0, nullptr,
                             line.x);
        return;
    }
    const UINT nFormat = static_cast<UINT>(dwFlags) | DT_EXPANDTABS | DT_NOPREFIX;
    RECT box = rect;
    if (dc.IsPrinting() && (dwFlags & DT_RIGHT)) {
        dc.DrawTextClipped(text, &box, nFormat,
                           RECT{rect.left, rect.top, rect.right + kPrinterRightOverrun, rect.bottom});
        return;
    }
    dc.DrawText(text, &box, nFormat);
}
