// InTextFr: the formatted form of a text frame (AtTextFr) for one row or
// page. It holds the frame's joined text for its row, knows where the text
// sits inside the instance (the client rectangle less 3 units on each
// side), grows to its text in the directions the frame asks, and draws the
// text: wrapped and aligned as the frame's flags say, and as fill
// characters when a single-line number, date or time does not fit its
// cell. InTitleFr is the instance of a list column's title (AtTitleFr).
//
// The text is built from the frame's segments on first use and kept once
// it is drawn (the text-fixed flag); ResetText starts over for another row.
// The row's font comes from the frame once per instance (a drawing-layer
// CFont that the application's font cache keeps).
//
// Stored form (Serialize): the InFrame part; the text; the text offset and
// the text extent (two 32-bit values each); the text-fixed flag, a stored
// word and the overflow flag (16 bits each). Reading forgets the row font
// and colour.
//
// In-place editing and dropping objects on the instance belong to the
// report view. User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"

#include "CString.h"

#include <cstddef>
#include <string>

class AtFont;
class AtTextFr;
class CFont;
class TextInstanceFactory;

class InTextFr : public InFrame {
    DECLARE_SERIAL(InTextFr)
public:
    // Empty (reading from an archive).
    InTextFr();
    // Bound to the frame for the key (0 without one); not yet sized to its
    // text (InitInstance).
    InTextFr(CDC* pDC, AtTextFr* pFrame, const POINT& position, DWORD* pKey, InRepObj* pParent);
    ~InTextFr() override;

    // Cells are made and freed by the thousand on every page: their memory
    // is recycled (RecycledBlocks.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* pBlock, std::size_t nSize) noexcept;

    void Serialize(MFCArchive& ar) override;

    // ---- InRepObj and InFrame operations ----
    // Kind 1, text.
    BOOL SupportsContentKind(WORD wKind) override { return wKind == 1; }
    // The stored text as it is (not rebuilt); TRUE.
    BOOL CopyText(CString& out) override;
    int GetAscent() override;
    // The instance base's binding, then the text state cleared.
    void Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) override;
    // The text in the text rectangle, transparently, in the row's font and
    // colour.
    void DrawInterior(CDC* pDC) override;
    // Only text frames drop onto a text.
    BOOL AcceptsObjects(AtRepObj* pObject) override;
    // Dropped text frames merge their text into this frame's: in front of
    // it from the left half, after it from the right half; they are then
    // deleted. Any other object refuses the whole list (FALSE).
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    // One cell: span, width, background and alignment; the row's font; the
    // text escaped (line feeds as <br>). Only a constant literal text frame
    // (not a title) may start its text with "<html>" to be written as HTML,
    // with "<include=NAME>" copying a file inside the report's folder.
    void WriteHtmlCell(IHtmlOutput& writer) override;

    // Row and column spans of the cell, appended to the cell's text;
    // nothing here (false).
    virtual bool AppendHtmlSpan(std::string& out);

    // ---- formatting ----
    // Sizes the instance to its text: with bGrowWidth (or bGrowHeight on a
    // frame without a fixed line height) the text (pText, when given, for
    // good) is measured at the client width; the client width becomes the
    // measured width plus a thirtieth plus 2, the client height the measured
    // height; a frame with a fixed line height that does not grow in width
    // gets one line's height. Without a DC only the text rectangle is set.
    void InitInstance(CDC* pDC, BOOL bGrowWidth, BOOL bGrowHeight, const CString* pText);
    // The text, built from the frame's segments while it is not fixed.
    const CString& GetText();
    void SetFixedText(const CString& text);
    // The text as drawn; the first call fixes it and decides whether it
    // overflows its rectangle (with the DC's current font).
    const CString& GetDisplayText(CDC& dc);
    // The row's font on the DC, asked of the frame once; null without a DC.
    const CFont* GetRowFont(CDC* pDC);
    // The text rectangle in the parent's client coordinates, and in page
    // coordinates.
    RECT GetTextRect() const;
    RECT GetPageTextRect() const;
    // Another row: the text is built again.
    void ResetText(DWORD dwKey);
    // Whether the frame's report-level values may show (their rows are all
    // known).
    void SetReportValuesReady(BOOL bReady);

    AtTextFr* GetTextFrame() const;
    BOOL IsOverflowing() const { return m_bOverflow; }
    BOOL IsTextFixed() const { return m_bTextFixed; }
    COLORREF GetTextColour() const { return m_textColour; }
    const SIZE& GetTextOffset() const { return m_textOffset; }
    const SIZE& GetTextExtent() const { return m_textExtent; }
    // Set by whoever cut the instance short of its content (a "..." is
    // drawn after the text); not stored.
    void SetTruncated(BOOL bTruncated) { m_bTruncated = bTruncated; }
    BOOL IsTruncated() const { return m_bTruncated; }

    // The character that fills a number that does not fit: the first of
    // its text, read once.
    static CString GetOverflowChar();

protected:
    // The cell's opening up to its ">": span, width, background and
    // alignment.
    void AppendHtmlCellOpening(std::string& cell);
    // The font's tags before and after the cell's text.
    static void AppendHtmlFontOpening(std::string& cell, const AtFont& font);
    static void AppendHtmlFontClosing(std::string& cell, const AtFont& font);
    // The cell's text appended to the cell; an author's HTML with an
    // include is written to the stream (the cell so far first).
    void AppendHtmlText(IHtmlOutput& writer, std::string& cell, const CString& text);

private:
    void ClearTextState();
    // Whether the overflow test applies: one single-line number, date, time
    // or interval value in a frame that does not grow in width.
    BOOL IsOverflowCandidate();
    // Whether every segment of the frame is a literal and the frame titles
    // nothing: only then is "<html>" in its text the author's own HTML.
    bool IsConstantLiteralFrame() const;

    SIZE m_textOffset{0, 0};
    SIZE m_textExtent{0, 0};
    BOOL m_bOverflow = FALSE;
    const CFont* m_pRowFont = nullptr;  // the application's font cache keeps it
    BOOL m_bRowFontFetched = FALSE;
    COLORREF m_textColour = 0;
    WORD m_wStored = 0;
    BOOL m_bTextFixed = FALSE;
    // GetText built m_text for the row m_dwBuiltKey.
    BOOL m_bTextBuilt = FALSE;
    DWORD m_dwBuiltKey = 0;
    CString m_text;
    BOOL m_bTruncated = FALSE;
};

class InTitleFr : public InTextFr {
    DECLARE_SERIAL(InTitleFr)
public:
    InTitleFr() = default;
    InTitleFr(CDC* pDC, AtTextFr* pFrame, const POINT& position, DWORD* pKey, InRepObj* pParent)
        : InTextFr(pDC, pFrame, position, pKey, pParent) {}

    // A title passes what is placed on it to the band that holds it, and
    // takes what that band takes: a picture put on a list's column titles
    // becomes a column of the list.
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    BOOL AcceptsObjects(AtRepObj* pObject) override;
};

// The instance of a crosstab title: its HTML cell spans the rows of the
// levels it reaches down over and the columns of the leaves under it. The
// spans are set by the band that writes the cell; they are not stored.
class InXTitleFr : public InTitleFr {
    DECLARE_SERIAL(InXTitleFr)
public:
    InXTitleFr() = default;
    InXTitleFr(CDC* pDC, AtTextFr* pFrame, const POINT& position, DWORD* pKey, InRepObj* pParent)
        : InTitleFr(pDC, pFrame, position, pKey, pParent) {}

    void SetSpans(int nRows, int nColumns) {
        m_nRowSpan = nRows;
        m_nColumnSpan = nColumns;
    }
    int GetRowSpan() const { return m_nRowSpan; }
    int GetColumnSpan() const { return m_nColumnSpan; }
    // " rowspan=" and " colspan=" for the spans of 2 or more.
    bool AppendHtmlSpan(std::string& out) override;

private:
    int m_nRowSpan = 1;
    int m_nColumnSpan = 1;
};

// The factory through which text and title frames make their instances
// (installed by InstallInstanceServices).
TextInstanceFactory& GetTextInstanceMaker();
