// The Format sheet's model: the formats of the selected objects merged into
// working copies (a border side that differs becomes line style 11, a
// pattern that differs style 13, value types that differ data type 6),
// which pages the selection offers, and what OK writes back after one undo
// step: the pattern unless it stayed mixed, the border when it was changed,
// the font's decided values to the text frames, the data format when its
// page changed it, and the grid line and switches to the selected list
// frames.
// Nothing is written while the sheet is open; Cancel writes nothing.
#pragma once

#include "CString.h"
#include "dialogs/format/model/FontPage.h"
#include "dialogs/format/model/GridPage.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "wintypes.h"

#include <vector>

class AtQCol;
class AtRepObj;
class IReportViewUndo;

namespace fmtdlg {

// Page ids of the format sheets (their tabs and page templates).
constexpr int kPageDataFormat = 11115;
constexpr int kPageFont = 11116;
constexpr int kPageBorder = 11117;
constexpr int kPagePattern = 11118;
constexpr int kPageGrid = 11119;
// No data format: the value types differ or there is no value.
constexpr int kNoDataType = 6;

class FormatSheetModel {
public:
    explicit FormatSheetModel(std::vector<AtRepObj*> selection);

    const std::vector<AtRepObj*>& Selection() const { return m_selection; }
    // The border page always; the pattern page when every object has a
    // background; the data-format page when the objects share a value type;
    // the font page when a text frame is selected.
    bool HasBorderPage() const { return true; }
    bool HasPatternPage() const { return m_bPatternPage; }
    bool HasDataFormatPage() const { return m_nDataType != kNoDataType; }
    bool HasFontPage() const { return m_bFontPage; }
    // Every selected object a list frame: the list sheet with its grid page.
    bool HasGridPage() const { return m_bAllLists; }
    // Every selected list frame shows a crosstab: the list sheet's preview
    // draws a crosstab.
    bool ShowsCrosstabs() const { return m_bAllCrosstabs; }
    int DataType() const { return m_nDataType; }

    // The working copies the pages edit.
    AtBorder border;
    AtPattrn pattern;
    // The first list frame's grid line and switches (list sheet only).
    GridSettings grid;
    // The text frames' fonts merged (font page only).
    WorkingFont font;
    // The shared data format's stored pattern; the page sets it and the
    // changed flag at every edit it makes. Unchanged, OK leaves every
    // object its own format.
    CString dataFormatText;
    bool bDataFormatChanged = false;

    // OK: one undo step (pUndo may be null), then the writing.
    void Apply(IReportViewUndo* pUndo);

    // ---- the preview's sample ----
    // The query column of the first selected object that shows a column's
    // value (null for none), and the row whose value it shows (the opener
    // gives the row of the selected cell; the first row without one).
    const AtQCol* PreviewColumn() const;
    DWORD nPreviewRow = 0;
    // The text of the first selected object, shown when no column is.
    CString SampleText() const;

private:
    std::vector<AtRepObj*> m_selection;
    AtBorder m_merged;
    bool m_bPatternPage = true;
    bool m_bFontPage = false;
    bool m_bAllLists = false;
    bool m_bAllCrosstabs = false;
    int m_nDataType = kNoDataType;
};

}  // namespace fmtdlg
