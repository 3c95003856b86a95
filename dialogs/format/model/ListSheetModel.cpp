/*
 * Carries the settings of a list frame through an edit: Gather reads them from the frame, ToLayout
 * and FromLayout exchange part of them with the band outline, and Apply writes them back. The
 * group entries tie the steps together, since the outline's rows are matched to them by position
 * alone. Apply creates or removes bands before it sets anything on them, because a band's flags
 * can only be written while the band exists.
 */
#include "dialogs/format/model/ListSheetModel.h"

#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <memory>

namespace fmtdlg {
namespace {

// The header printed on the first page only leaves out the middle and
// last pages.
constexpr WORD kHeaderFirstPageOnly = SUPPRESS_MIDDLE | SUPPRESS_LAST;
// A new group band's text frame: as wide as its column's cell (a column
// the list does not show: 2 cm), one line high, both growing with the
// value it shows. (Sized to be measured later, it would show nothing: a
// band's objects are not measured before the pages are formed.)
constexpr int kNewBandTextWidth = 200;
constexpr int kNewBandTextHeight = 50;

std::string Utf8(const CString& text) { return std::string(text.GetString()); }

// The pointer returned points into the vector and holds only while the vector is unchanged; null
// means the column has no entry.
const ListGroupEntry* FindEntry(const std::vector<ListGroupEntry>& entries, const ReportQColMediator& column) {
    for (const ListGroupEntry& entry : entries)
        if (entry.column.Equals(column)) return &entry;
    return nullptr;
}

// The break word goes along because RepeatColumnChoice::Fill lists only rows where it is not 0.
std::vector<GroupBandRow> RowsOf(const std::vector<ListGroupEntry>& entries) {
    std::vector<GroupBandRow> rows;
    for (const ListGroupEntry& entry : entries) rows.push_back({entry.column, static_cast<int>(entry.dwBreak)});
    return rows;
}

// A band switched on gets its band (and a text frame of its column in it
// when it is new); one switched off loses it. True when a band came or went.
bool ApplyGroupBand(AtListFr& list, const ListGroupEntry& entry, bool bHeader) {
    if (!entry.bBand) return list.RemoveGroupFrame(entry.column, bHeader) != FALSE;
    // FALSE means no band was added, so a band already there does not get a second text frame.
    if (list.AddGroupFrame(entry.column, bHeader) == FALSE) return false;
    if (AtFormFr* pBand = list.FindGroupFrameFor(entry.column, bHeader)) {
        const AtDetail* pCell = list.FindColumnForMediator(entry.column);
        // A missing cell, a cell without a body and a width of 0 all fall back to the default
        // width. A cell 350 wide gives a text frame of 350 by 50.
        const int nWidth = pCell != nullptr && pCell->GetBody() != nullptr ? pCell->GetBody()->GetSize().cx : 0;
        auto* pText = new AtTextFr(SIZE{nWidth > 0 ? nWidth : kNewBandTextWidth, kNewBandTextHeight}, entry.column, FALSE);
        pText->SetHorizontalMode(SIZE_MODE_GROW);
        pText->SetVerticalMode(SIZE_MODE_GROW);
        pBand->AddChild(pText, SIZE{0, 0});
    }
    return true;
}

}  // namespace

// The reset matters when the same object gathers twice: the group entries are appended below, and
// the early return must leave both lists empty. It also drops the repeat list and its shown flag.
void ListSheetFields::Gather(AtListFr& list) {
    *this = ListSheetFields();
    bHeaderBand = list.GetHeaderObject() != nullptr;
    // The flag needs an existing header object with no suppression at all; any suppressed page
    // turns it off.
    bHeaderEveryPage = bHeaderBand && list.GetHeaderObject()->GetDownSuppression() == 0;
    bFooterBand = list.GetFooterObject() != nullptr;
    bTitleBand = list.GetTitleBand() != nullptr;
    // An unbound column stands for the whole list here, just as in the last event Apply builds.
    FindListBreakEvent(list, ReportQColMediator(), dwListBreakBefore, dwListBreakAfter);
    bPageAfterHeader = list.PageAfterHeader() != FALSE;
    bPageBeforeFooter = list.PageBeforeFooter() != FALSE;
    bDetailRows = list.ShowsDetailRows() != FALSE;
    bKeepWithNext = list.KeepsWithNext() != FALSE;
    bKeepTogether = list.KeepsTogether() != FALSE;
    nFirstLayoutWord = list.HasVerticalScrollBar() ? 1 : 0;
    nSecondLayoutWord = list.HasHorizontalScrollBar() ? 1 : 0;
    restartColumn = list.GetPageRestartColumn();
    bCrosstabOrder = list.KeepsQueryOrder() != FALSE;
    ReportQueryMediator* pQuery = list.FindQueryMediator();
    bCrosstabQuery = pQuery != nullptr && pQuery->IsXtabQuery();
    // Without a usable query there are no grouped columns, so the sheet shows no group rows.
    if (pQuery == nullptr || !pQuery->IsQuery(nullptr)) return;
    QMedList grouped;
    pQuery->GetGroupColumnsByLevel(grouped);
    for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr; grouped.GetNext(pos)) {
        const ReportQColMediator& column = *grouped.MediatorAt(pos);
        DWORD dwFirst = 0, dwSecond = 0;
        // One lookup serves both entries: the first word goes to the header as its break before,
        // the second to the footer as its break after.
        FindListBreakEvent(list, column, dwFirst, dwSecond);
        ListGroupEntry header{column, column.GetName(), false, dwFirst, false};
        if (AtFormFr* pBand = list.FindGroupFrameFor(column, TRUE)) {
            header.bBand = true;
            header.bRepeat = pBand->RepeatsOnNewPage() != FALSE;
        }
        headers.push_back(header);
        // Inserting at the front reverses the order: columns grouped A, B, C give headers A, B, C
        // and footers C, B, A, as the bands nest around the detail rows.
        footers.insert(footers.begin(),
                       ListGroupEntry{column, column.GetName(), list.FindGroupFrameFor(column, FALSE) != nullptr,
                                      dwSecond, false});
    }
}

// Break words shrink to on or off here. The scroll bar words, the restart column, the crosstab
// order and the repeat list are not part of the outline and stay in the fields.
ListLayoutSettings ListSheetFields::ToLayout() const {
    ListLayoutSettings settings;
    settings.bFirstShown = bHeaderBand;
    settings.bFirstButton1 = bPageAfterHeader;
    settings.bFirstButton2 = bHeaderEveryPage;
    settings.bSecondShown = bTitleBand;
    settings.bDetailShown = bDetailRows;
    settings.bDetailButton0 = dwListBreakBefore != 0;
    settings.bDetailButton1 = dwListBreakAfter != 0;
    settings.bDetailButton3 = bKeepWithNext;
    settings.bDetailButton4 = bKeepTogether;
    settings.bLastShown = bFooterBand;
    settings.bLastButton0 = bPageBeforeFooter;
    for (const ListGroupEntry& entry : headers)
        settings.headers.push_back({Utf8(entry.name), entry.bBand, entry.dwBreak != 0, entry.bRepeat});
    for (const ListGroupEntry& entry : footers)
        settings.footers.push_back({Utf8(entry.name), entry.bBand, entry.dwBreak != 0, false});
    return settings;
}

// Rows are matched by index, not by name, so the settings must keep the row order ToLayout gave
// them. Entries beyond the shorter of the two lists keep their values. Break words come back as 0
// or 1, whatever non-zero value was gathered.
void ListSheetFields::FromLayout(const ListLayoutSettings& settings) {
    bHeaderBand = settings.bFirstShown;
    bPageAfterHeader = settings.bFirstButton1;
    bHeaderEveryPage = settings.bFirstButton2;
    bTitleBand = settings.bSecondShown;
    bDetailRows = settings.bDetailShown;
    dwListBreakBefore = settings.bDetailButton0 ? 1 : 0;
    dwListBreakAfter = settings.bDetailButton1 ? 1 : 0;
    bKeepWithNext = settings.bDetailButton3;
    bKeepTogether = settings.bDetailButton4;
    bFooterBand = settings.bLastShown;
    bPageBeforeFooter = settings.bLastButton0;
    for (size_t n = 0; n < headers.size() && n < settings.headers.size(); ++n) {
        headers[n].bBand = settings.headers[n].bShown;
        headers[n].dwBreak = settings.headers[n].bButton0 ? 1 : 0;
        headers[n].bRepeat = settings.headers[n].bButton2;
    }
    for (size_t n = 0; n < footers.size() && n < settings.footers.size(); ++n) {
        footers[n].bBand = settings.footers[n].bShown;
        footers[n].dwBreak = settings.footers[n].bButton0 ? 1 : 0;
    }
}

std::vector<GroupBandRow> ListSheetFields::HeaderRows() const { return RowsOf(headers); }
std::vector<GroupBandRow> ListSheetFields::FooterRows() const { return RowsOf(footers); }

int ListSheetFields::Apply(AtListFr& list) const {
    bool bStructure = false;
    // The header object and whether it prints on every page.
    if (bHeaderBand) bStructure |= list.CreateHeaderBand() != FALSE;
    else bStructure |= list.DeleteHeaderBand() != FALSE;
    // This has to follow the creation above, so that a header made just now gets its suppression
    // too; after a deletion there is no object to set.
    if (AtFormFr* pHeader = list.GetHeaderObject())
        pHeader->SetDownSuppression(bHeaderEveryPage ? 0 : kHeaderFirstPageOnly);
    if (bTitleBand) bStructure |= list.CreateTitleBand() != FALSE;
    else bStructure |= list.DeleteTitleBand() != FALSE;

    // The break events: one per grouped column, with the header's break
    // before and the footer's after, and one for the whole list.
    std::vector<std::unique_ptr<AtBreakEvent>> events;
    for (const ListGroupEntry& header : headers) {
        bStructure |= ApplyGroupBand(list, header, true);
        // The header and footer of a column share one event, so the footer's break is looked up
        // here by column; the two lists run in opposite orders and an index would not match.
        const ListGroupEntry* pFooter = FindEntry(footers, header.column);
        events.push_back(std::make_unique<AtBreakEvent>(header.column, header.dwBreak,
                                                        pFooter != nullptr ? pFooter->dwBreak : 0));
        // This comes after ApplyGroupBand so that a new band is found; a band just removed is not,
        // and its repeat flag is dropped.
        if (AtFormFr* pBand = list.FindGroupFrameFor(header.column, TRUE)) pBand->SetRepeatOnNewPage(header.bRepeat);
    }
    for (const ListGroupEntry& footer : footers) {
        bStructure |= ApplyGroupBand(list, footer, false);
        // A footer whose column has no header entry keeps its own break.
        if (FindEntry(headers, footer.column) == nullptr)
            events.push_back(std::make_unique<AtBreakEvent>(footer.column, 0, footer.dwBreak));
    }
    events.push_back(std::make_unique<AtBreakEvent>(ReportQColMediator(), dwListBreakBefore, dwListBreakAfter));
    list.SetBreakEvents(events);

    list.SetPageOptions(bPageAfterHeader, bPageBeforeFooter);
    list.SetDetailRows(bDetailRows);
    list.SetKeepOptions(bKeepWithNext, bKeepTogether);
    // The horizontal bar is passed first, so the second word comes before the first; Gather fills
    // the words in the same sense.
    list.SetScrollBars(nSecondLayoutWord != 0, nFirstLayoutWord != 0);
    list.SetPageRestartColumn(restartColumn);

    if (bFooterBand) list.CreateFooterBand();
    else list.DeleteFooterBand();

    // If the print page was not shown the list was not filled, and the columns keep their kind
    // codes.
    if (bRepeatListShown) ApplyRepeatList(repeatList);
    if (bCrosstabQuery) {
        list.SetQueryOrder(bCrosstabOrder);
        if (bCrosstabOrder) {
            CObList previous;
            // AddTail copies the element pointers, so previous is a separate list holding the
            // order before the sync. The cast only satisfies its non-const parameter; the frame's
            // own list is not changed by it.
            previous.AddTail(const_cast<CObList*>(&list.GetColumns()));
            list.SyncColumnOrder(previous);
        }
    }
    // The names are rebuilt last, when the bands and the column order are final.
    RebuildReportNames(list);
    return bStructure ? 4 : 2;
}

}  // namespace fmtdlg
