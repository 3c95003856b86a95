// InListTextCell: a list column's text cell on pages formatted to be
// written as HTML. The cells of a column differ there only by their row,
// their place and their text: a column with no conditional formats whose
// text is never measured (one line of the font's height, or a fixed size)
// has the same border, background, font, size and HTML around its text in
// every row. Its first row's cell is made the full way; what it found is
// kept as the column's ListTextCellShape, and every later row's cell is
// bound from that instead of asking the layout again, and writes its HTML
// as the text between the opening and closing the first one wrote.
//
// A cell is an InTextFr in every other respect (drawing, stored form, the
// anchors and links of a table of contents, which it writes the full way).
// User-interface thread only.
#pragma once

#include "output/instances/InTextFr.h"
#include "output/instances/ListTextCellShapeRef.h"
#include "output/instances/RecentValueTexts.h"

#include <cstddef>
#include <string>

class AtBorder;
class AtPattrn;
class AtQCol;
class AtRepObj;

class ListTextCellShape {
public:
    // The shape of the body's cells, from its first cell made the full way;
    // null when a later row's cell could come out otherwise (conditional
    // formats, a measured text, a size its parent gives, a query of its
    // own, another kind of body or instance, a hidden cell).
    static ListTextCellShapeRef Of(CDC* pDC, AtRepObj& body, InRepObj& first);

    int nHolds = 0;  // ListTextCellShapeRef

    AtTextFr* pFrame = nullptr;
    const AtBorder* pBorder = nullptr;
    const AtPattrn* pPattern = nullptr;
    bool bBorderWidth = false;  // the border takes room on the DC
    BOOL bGrowHeight = FALSE;

    // A text that is one column's value as the row holds it: the texts of
    // its recent values (null for any other text).
    const AtQCol* pValueColumn = nullptr;
    RecentValueTexts recentTexts;

    // The HTML before and after each cell's text, made by the first cell
    // written, for cells of its width.
    bool bHtmlMade = false;
    int nHtmlWidth = 0;
    std::string htmlOpening;
    std::string htmlClosing;
};

class InListTextCell final : public InTextFr {
public:
    InListTextCell(CDC* pDC, const ListTextCellShapeRef& shape, const POINT& position, DWORD dwKey,
                   InRepObj* pParent);

    static void* operator new(std::size_t nSize);
    static void operator delete(void* pBlock, std::size_t nSize) noexcept;

    void WriteHtmlCell(IHtmlOutput& writer) override;

private:
    // The cell's text: the one its value gave in an earlier row when the
    // shape keeps its column's recent texts.
    const CString& GetValueText();

    ListTextCellShapeRef m_pShape;
};
