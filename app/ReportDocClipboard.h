// What a report document hands to the clipboard and to drags: the data of
// its items, every format rendered at once into a ClipboardData that the
// caller puts on the clipboard (IZelClipboard) or drags.
//
// - Report objects of a selection ("Zelvorant Report Object"): the
//   clipboard header (query/mediators/ClipboardHeader.h), then the copied
//   layout objects as an object list, both in the transfer archive mode.
// - Text segments of the in-place editor ("Zelvorant Text Seg"): a header
//   without entries, then the segments; CF_TEXT beside them.
// - An expression of the expression editor ("Zelvorant Expression"): its
//   own stored form; CF_TEXT its text.
// - Rows of the report's query as tab-separated text (ReportDataClip), the
//   data of Copy Special and of a data link's name ("DATA C0 C2|1:10").
// - The names of page and object items ("Image P3", "Picture", "Bitmap",
//   "Text").
//
// There is no OLE here: no embedding, linking or object-descriptor data
// goes with a copy, and a page picture is not offered.
//
// User-interface thread.
#pragma once

#include "CString.h"
#include "ClipboardData.h"
#include "wintypes.h"

#include <vector>

class AtExpr;
class CObList;
class ReportQueryMediator;

// The numbers of the report document's two formats; the first document
// registers them (RegisterReportClipboardFormats), later ones reuse them.
// 0 before that.
UINT GetReportObjectClipboardFormat();
UINT GetTextSegClipboardFormat();
// Registers both once per process; TRUE when this call registered them.
BOOL RegisterReportClipboardFormats();
// The expression format, registered by the first expression editor.
UINT RegisterExpressionClipboardFormat();

// The selected layout objects (AtRepObj, in selection order) as report
// objects: a crosstab title stands for the columns it heads, a title for
// its owner, each object once. activeReportQueries: the query mediators
// of the report active while copying (the prompt partners). The objects
// are only read.
void PutReportObjects(ClipboardData& data, const CObList& selected,
                      const std::vector<const ReportQueryMediator*>& activeReportQueries);
// Selected text: its plain text, and the segments (AtTextSeg) when there
// are any.
void PutTextSegments(ClipboardData& data, const CObList& segments, const CString& text);
// An expression: its text, and its stored form once the format is
// registered.
void PutExpression(ClipboardData& data, AtExpr& expr);
// The text a page item gives without a selection.
void PutObjectNotAvailableText(ClipboardData& data);

// "Image P" and the page label of the view's current page ("3", or "2B"
// for a panel of a wider page); "Image P1" without a current page.
CString MakePageItemName(const CString& pageLabel);
// The name of an item over one selected object, the last that applies:
// "Picture" (it renders a picture), "Bitmap", "Text" (a text frame).
CString MakeObjectItemName(BOOL bPicture, BOOL bBitmap, BOOL bText);

// What a copy of rows did, for the status bar's message pane.
struct ReportDataCopyResult {
    BOOL bRendered = FALSE;  // FALSE: no columns, nothing written
    DWORD dwRows = 0;
    BOOL bStopped = FALSE;   // the user stopped it; the rows so far went
    // "Rows copied to the clipboard: n" or "Copy stopped; rows copied: n".
    CString message;
};

// Rows of the report's query as text: chosen columns (0-based indexes into
// the query's columns), a 0-based row range (kAllRows: to the last row)
// and an optional line of column names.
class ReportDataClip {
public:
    static constexpr DWORD kAllRows = 0xFFFFFFFF;

    ReportDataClip() = default;
    ReportDataClip(std::vector<int> columns, DWORD dwFirst, DWORD dwLast, BOOL bHeaderRow)
        : m_columns(std::move(columns)), m_dwFirst(dwFirst), m_dwLast(dwLast), m_bHeaderRow(bHeaderRow) {}
    // The columns of the objects (AtRepObj) that are columns of the
    // query's own columns, in list order; others are left out.
    static ReportDataClip FromObjects(const ReportQueryMediator& query, const CObList& objects, DWORD dwFirst,
                                      DWORD dwLast, BOOL bHeaderRow);
    // The rows of a copy asked for by 1-based numbers in either order (the
    // automation and launch items' row copy): the smaller first, each made
    // 0-based unless it is 0; with the line of column names.
    static ReportDataClip FromRowNumbers(std::vector<int> columns, DWORD dwOne, DWORD dwOther);
    // From a link's item name: every "C" followed by digits is a column,
    // the number after "|" the first row (0 without), the one after ":" the
    // last (all rows without). A link names no header line: none is
    // written.
    static ReportDataClip FromItemName(const char* lpszName);

    // "DATA", " C<index>" per column, "|<first>:<last>".
    CString GetItemName() const;
    const std::vector<int>& GetColumns() const { return m_columns; }
    DWORD GetFirstRow() const { return m_dwFirst; }
    DWORD GetLastRow() const { return m_dwLast; }
    BOOL HasHeaderRow() const { return m_bHeaderRow; }

    // Puts CF_TEXT: the names line when asked, then each row of the range
    // with its values' display texts, TAB between values, CR LF after each
    // line, one NUL at the end. The query must be able to fetch (its run
    // asked for by the caller). Shows its progress through the process
    // controller; a stop by the user keeps the rows copied so far.
    BOOL Render(const ReportQueryMediator& query, ClipboardData& data, ReportDataCopyResult& result) const;

private:
    std::vector<int> m_columns;
    DWORD m_dwFirst = 0;
    DWORD m_dwLast = kAllRows;
    BOOL m_bHeaderRow = FALSE;
};
