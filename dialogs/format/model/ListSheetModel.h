// The list frame's property sheet without windows: the settings of one
// list frame gathered when the sheet opens, edited by its pages (the band
// outline of the layout page, the scroll-bar choice and the column that
// restarts the page numbers, the print page's repeat list, the crosstab
// page's column order), and written back into the frame by OK.
//
// What the band outline's rows stand for:
//   first row (the header object): shown; button 1 a page break after it;
//     button 2 printed on every page (else on the first page only)
//   second row: the column-title band
//   a group header: the band; button 0 a page break before the group;
//     button 2 printed again at the top of each new page
//   detail row: the rows shown; buttons 0 and 1 a page break before and
//     after the list's rows; button 3 group headers kept with the rows
//     that follow; button 4 group footers kept with the rows before them
//   a group footer: the band; button 1 a page break after the group
//   last row (the footer object): shown; button 0 a page break before it
//
// OK adds the bands switched on (a new group band gets a text frame bound
// to its column) and removes those switched off, replaces the break events
// by the ones the rows set, and answers the view's update hint: 4 when a
// band came or went (the pages are formatted again from the first), else 2.
#pragma once

#include "CString.h"
#include "dialogs/format/model/ListPagesModel.h"
#include "query/mediators/ReportQColMediator.h"
#include "view/ListLayoutEditor.h"
#include "wintypes.h"

#include <vector>

class AtListFr;

namespace fmtdlg {

// Page ids of the list frame's sheet.
constexpr int kPageListLayout = 11563;
constexpr int kPageListCrosstab = 11497;
// The list print page takes the page-event page's id in this sheet.
constexpr int kPageListPrint = 10016;

// A group header or footer of the list as the sheet lists it.
struct ListGroupEntry {
    ReportQColMediator column;
    CString name;
    bool bBand = false;        // the list has the band
    DWORD dwBreak = 0;         // header: page break before; footer: after
    bool bRepeat = false;      // headers: printed again on each new page
};

struct ListSheetFields {
    // One entry per grouped column: headers in grouping order, footers
    // deepest group first.
    std::vector<ListGroupEntry> headers;
    std::vector<ListGroupEntry> footers;
    bool bHeaderBand = false;
    bool bHeaderEveryPage = false;
    bool bFooterBand = false;
    bool bTitleBand = false;
    // The break words of the whole list (no column).
    DWORD dwListBreakBefore = 0;
    DWORD dwListBreakAfter = 0;
    bool bPageAfterHeader = false;
    bool bPageBeforeFooter = false;
    bool bDetailRows = true;
    bool bKeepWithNext = false;
    bool bKeepTogether = false;
    // The layout words: the vertical and the horizontal scroll bar in
    // screen layout.
    int nFirstLayoutWord = 1;
    int nSecondLayoutWord = 1;
    // The grouping column whose break restarts the page numbers.
    ReportQColMediator restartColumn;
    // Crosstab lists: the columns follow the crosstab query's order.
    bool bCrosstabOrder = false;
    bool bCrosstabQuery = false;
    // The print page's columns, filled when that page is shown.
    std::vector<RepeatListEntry> repeatList;
    bool bRepeatListShown = false;

    void Gather(AtListFr& list);

    // The band outline's settings, and back.
    ListLayoutSettings ToLayout() const;
    void FromLayout(const ListLayoutSettings& settings);
    // The rows as the restart column's choice reads them.
    std::vector<GroupBandRow> HeaderRows() const;
    std::vector<GroupBandRow> FooterRows() const;

    // Writes the settings into the list frame; answers the update hint (4
    // after a band came or went, else 2).
    int Apply(AtListFr& list) const;
};

}  // namespace fmtdlg
