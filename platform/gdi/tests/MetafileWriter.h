// Windows metafiles written record by record, for the tests of the player and
// of the pictures that hold one (an OLE item's cached picture).
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace gditest {

class MetafileWriter {
public:
    // A record of the function with its parameters (16-bit words).
    MetafileWriter& Record(WORD wFunction, const std::vector<WORD>& params) {
        Dword(static_cast<DWORD>(3 + params.size()));
        Word(wFunction);
        for (WORD w : params) Word(w);
        ++m_nRecords;
        return *this;
    }
    MetafileWriter& WindowOrg(int x, int y) { return Record(0x020B, {W(y), W(x)}); }
    MetafileWriter& WindowExt(int cx, int cy) { return Record(0x020C, {W(cy), W(cx)}); }
    // Colour as 0x00BBGGRR.
    MetafileWriter& SolidBrush(DWORD color) { return Record(0x02FC, {0, Lo(color), Hi(color), 0}); }
    MetafileWriter& NullBrush() { return Record(0x02FC, {1, 0, 0, 0}); }
    MetafileWriter& Pen(int nStyle, int nWidth, DWORD color) {
        return Record(0x02FA, {W(nStyle), W(nWidth), 0, Lo(color), Hi(color)});
    }
    MetafileWriter& Font(int nHeight, const std::string& face) {
        std::vector<WORD> params = {W(nHeight), 0, 0, 0, 400, 0, 0, 0, 0};
        std::string name = face;
        name.resize(32, '\0');
        for (size_t i = 0; i < name.size(); i += 2)
            params.push_back(static_cast<WORD>(static_cast<BYTE>(name[i]) | static_cast<BYTE>(name[i + 1]) << 8));
        return Record(0x02FB, params);
    }
    MetafileWriter& Select(int nObject) { return Record(0x012D, {W(nObject)}); }
    MetafileWriter& Delete(int nObject) { return Record(0x01F0, {W(nObject)}); }
    MetafileWriter& TextColor(DWORD color) { return Record(0x0209, {Lo(color), Hi(color)}); }
    MetafileWriter& BkMode(int nMode) { return Record(0x0102, {W(nMode)}); }
    MetafileWriter& Rectangle(int l, int t, int r, int b) { return Record(0x041B, {W(b), W(r), W(t), W(l)}); }
    MetafileWriter& Ellipse(int l, int t, int r, int b) { return Record(0x0418, {W(b), W(r), W(t), W(l)}); }
    MetafileWriter& Polyline(const std::vector<POINT>& points) { return Poly(0x0325, points); }
    MetafileWriter& Polygon(const std::vector<POINT>& points) { return Poly(0x0324, points); }
    // Text in the Western code page, at its top-left point.
    MetafileWriter& TextOut(int x, int y, const std::string& text) {
        std::vector<WORD> params = {W(static_cast<int>(text.size()))};
        std::string padded = text;
        if (padded.size() % 2 != 0) padded += '\0';
        for (size_t i = 0; i < padded.size(); i += 2)
            params.push_back(static_cast<WORD>(static_cast<BYTE>(padded[i]) | static_cast<BYTE>(padded[i + 1]) << 8));
        params.push_back(W(y));
        params.push_back(W(x));
        return Record(0x0521, params);
    }

    // The metafile: its header (with the object count given), the records,
    // the end record; a placeable header with the box in front when asked.
    std::vector<BYTE> Bytes(WORD nObjects, bool bPlaceable = false, RECT box = RECT{0, 0, 0, 0}) const {
        std::vector<BYTE> out;
        auto word = [&](WORD w) {
            out.push_back(static_cast<BYTE>(w));
            out.push_back(static_cast<BYTE>(w >> 8));
        };
        auto dword = [&](DWORD d) {
            word(static_cast<WORD>(d));
            word(static_cast<WORD>(d >> 16));
        };
        if (bPlaceable) {
            dword(0x9AC6CDD7u);
            word(0);
            for (LONG v : {box.left, box.top, box.right, box.bottom}) word(W(v));
            word(1440);
            dword(0);
            word(0);
        }
        const DWORD dwWords = static_cast<DWORD>(9 + m_records.size() / 2 + 3);
        word(1);
        word(9);
        word(0x0300);
        dword(dwWords);
        word(nObjects);
        dword(64);
        word(0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        dword(3);
        word(0);
        return out;
    }

private:
    static WORD W(long v) { return static_cast<WORD>(static_cast<SHORT>(v)); }
    static WORD Lo(DWORD d) { return static_cast<WORD>(d); }
    static WORD Hi(DWORD d) { return static_cast<WORD>(d >> 16); }
    void Word(WORD w) {
        m_records.push_back(static_cast<BYTE>(w));
        m_records.push_back(static_cast<BYTE>(w >> 8));
    }
    void Dword(DWORD d) {
        Word(static_cast<WORD>(d));
        Word(static_cast<WORD>(d >> 16));
    }
    MetafileWriter& Poly(WORD wFunction, const std::vector<POINT>& points) {
        std::vector<WORD> params = {W(static_cast<long>(points.size()))};
        for (const POINT& p : points) {
            params.push_back(W(p.x));
            params.push_back(W(p.y));
        }
        return Record(wFunction, params);
    }

    std::vector<BYTE> m_records;
    int m_nRecords = 0;
};

// A picture of 1000 x 1000 units: its left half a red rectangle without an
// outline, a blue line across its lower quarter, and a word of text.
inline std::vector<BYTE> SampleMetafile(bool bPlaceable = false) {
    MetafileWriter w;
    w.WindowOrg(0, 0).WindowExt(1000, 1000);
    w.SolidBrush(0x000000FFu).Select(0);
    w.Pen(5, 0, 0).Select(1);
    w.Rectangle(0, 0, 500, 1000);
    w.Pen(0, 20, 0x00FF0000u).Select(2);
    w.Delete(1);
    w.Polyline({{0, 750}, {1000, 750}});
    w.Font(120, "Arial").Select(1);
    w.BkMode(1).TextColor(0x00000000u).TextOut(550, 100, "Caf\xE9");
    return w.Bytes(3, bPlaceable, RECT{0, 0, 1000, 1000});
}

}  // namespace gditest
