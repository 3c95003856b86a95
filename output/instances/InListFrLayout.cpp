#include "output/instances/InListFrLayout.h"

#include "output/instances/InListFr.h"
#include "output/instances/InListTextCell.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InXListFr.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportRoot.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"
#include "NotBuilt.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

int LevelOf(const AtFormFr& frame) { return frame.GetOwnGroupMediator().GetLevel(); }

// Before a band or a cell with its own query is formed, the prompts of that
// query that refer to columns of the list's query take the row's values (a
// changed value makes the query run again for the row).
void ResolveLinkedPrompts(AtListFr& list, AtRepObj& object, DWORD dwKey) {
    ReportQueryMediator* pOwn = object.GetQueryMediator();
    if (&object == &list || pOwn == nullptr || !pOwn->IsQuery(nullptr)) return;
    if (ReportQueryMediator* pNearest = list.FindQueryMediator()) pNearest->PropagateRowToParameters(dwKey);
}

}  // namespace

// The band builders of one list instance.
class ListBandBuilder {
public:
    ListBandBuilder(AtListFr& list, CDC* pDC, InListFr& instance)
        : m_list(list), m_pDC(pDC), m_inst(instance), m_pQuery(list.FindQueryMediator()) {
        m_list.GetGridFlags(m_bFrame, m_bGroup, m_bColumn, m_bRow);
        m_bHasGroups = list.HasGroupFrames();
        m_bShowDetails = list.HasColumnEntries() && list.ShowsDetailRows();
        m_bPage = !list.IsScreenLayout();
        IReportRoot* pRoot = list.GetReportRoot();
        m_bValuesOnly = pDC != nullptr && pDC->IsPrinting() && pRoot != nullptr && pRoot->ReadsCellValuesOnly();
        m_bHtmlCells = pDC != nullptr && pDC->IsPrinting() && pRoot != nullptr && pRoot->FormatsCellsForHtml();
    }
    // The group level lookup it hands the list holds the builder itself.
    ListBandBuilder(const ListBandBuilder&) = delete;
    ListBandBuilder& operator=(const ListBandBuilder&) = delete;

    BOOL HasGroups() const { return m_bHasGroups; }
    BOOL ShowsDetails() const { return m_bShowDetails; }

    ListInst* FirstBand(int y, ListBreakState* pState) {
        DWORD dwKey = 0;
        if (!m_list.GetOwnQueryMediator().IsQuery(nullptr)) {
            if (m_bHasGroups || m_bShowDetails)
                dwKey = m_inst.GetKey();
            else if (!m_inst.GetRowKey(dwKey))
                return nullptr;
        }
        if (pState != nullptr) CollectListBreakFlags(m_list, 0, *pState, LIST_BREAK_HEADER, FALSE);
        return BandAt(y, dwKey, pState);
    }

    ListInst* BandAt(int y, DWORD dwKey, ListBreakState* pState) {
        // On pages a result without rows has no row to show nor groups to
        // head or close: the footer object alone (its totals of nothing),
        // when there is one. (The screen keeps its row of empty cells,
        // where the columns are selected and edited.)
        if (HasNoRows()) {
            AtFormFr* pFooter = m_list.GetFooterObject();
            if (pFooter == nullptr || !m_list.IsVisibleFor(*pFooter, dwKey)) return nullptr;
            return GroupBand(*pFooter, y, dwKey, 0, 0, 0);
        }
        if (m_bHasGroups || pState != nullptr) {
            const int nLevel = BreakLevel(dwKey);
            if (nLevel > 0) {
                const CObList& headers = m_list.GetGroupHeaders();
                for (POSITION pos = headers.GetHeadPosition(); pos != nullptr; headers.GetNext(pos)) {
                    auto& header = *static_cast<AtFormFr*>(headers.GetAt(pos));
                    if (LevelOf(header) < nLevel || !m_list.IsVisibleFor(header, dwKey)) continue;
                    if (pState != nullptr)
                        CollectListBreakFlagsFor(m_list, header.GetOwnGroupMediator(), *pState, LIST_BREAK_HEADER);
                    const int nGap =
                        m_bFrame && m_list.StandsAfterRow(TRUE, pos, nLevel, dwKey) ? m_inst.GetRowGap() : 0;
                    return GroupBand(header, y, dwKey, 1, nLevel, nGap);
                }
                if (pState != nullptr && m_list.FindGroupFrameAt(nLevel, TRUE) == nullptr) {
                    CollectListBreakFlags(m_list, nLevel, *pState, LIST_BREAK_HEADER | LIST_BREAK_FOOTER, FALSE);
                    if (dwKey == 0) pState->bBreakAfter = FALSE;
                }
            } else if (pState != nullptr && dwKey == 0) {
                CollectListBreakFlags(m_list, 0, *pState, LIST_BREAK_HEADER, FALSE);
            }
        }
        std::unique_ptr<ListInst> pRow(RowBand(dwKey, y, m_bFrame && m_list.FollowsGroupBand(dwKey), FALSE));
        if (m_bShowDetails && m_list.RowHasContent(dwKey, m_levelOf)) return pRow.release();
        int yNext = y;
        ListInst* pNext = NextBand(yNext, *pRow, nullptr, FALSE);
        if (pNext == nullptr) pNext = PreviousBand(y, *pRow);
        return pNext;
    }

    // The band before the band, placed with its bottom at y; null at the
    // start of the data.
    ListInst* PreviousBand(int y, ListInst& band) {
        if (HasNoRows()) return nullptr;  // the footer object is the only band
        DWORD dwKey = band.GetKey();
        DWORD dwPrevious = 0;
        BOOL bAtStart = !m_list.GetRowBefore(dwKey, dwPrevious);
        int nBreak = 0;
        enum Step { kHeadersBack, kStartOrFooters, kFootersForward, kRow };
        Step step = kHeadersBack;
        const CObList& headers = m_list.GetGroupHeaders();
        const CObList& footers = m_list.GetGroupFooters();
        POSITION from = headers.GetTailPosition();
        if (band.IsRow()) {
            if (m_bHasGroups) nBreak = bAtStart ? 1 : BreakLevel(dwKey);
        } else {
            auto& group = static_cast<HFInst&>(band);
            nBreak = group.GetLevel();
            AtFormFr* pFrame = group.GetBandFrame();
            if (!group.IsHeader()) {
                step = kFootersForward;
                if (nBreak == 0) {
                    // Before the footer object: the outermost footer of the
                    // last row first.
                    nBreak = 1;
                    from = m_bHasGroups ? footers.GetHeadPosition() : nullptr;
                } else {
                    from = footers.Find(pFrame);
                    if (from != nullptr) footers.GetNext(from);
                }
            } else {
                from = headers.Find(pFrame);
                if (from != nullptr) headers.GetPrev(from);
            }
        }
        for (;;) {
            switch (step) {
            case kHeadersBack:
                if (HFInst* pHeader = GroupBandBefore(TRUE, from, nBreak, y, dwKey)) return pHeader;
                step = kStartOrFooters;
                break;
            case kStartOrFooters:
                if (bAtStart) return nullptr;
                dwKey = dwPrevious;
                from = m_bHasGroups ? footers.GetHeadPosition() : nullptr;
                step = kFootersForward;
                break;
            case kFootersForward:
                if (HFInst* pFooter = GroupBandBefore(FALSE, from, nBreak, y, dwKey)) return pFooter;
                step = kRow;
                break;
            case kRow:
                if (m_bShowDetails && m_list.RowHasContent(dwKey, m_levelOf)) {
                    RowInst* pRow = RowBand(dwKey, y, m_bFrame && m_list.FollowsGroupBand(dwKey), FALSE);
                    pRow->OffsetY(-pRow->GetHeight());
                    return pRow;
                }
                // A row with nothing to show is passed over.
                bAtStart = !m_list.GetRowBefore(dwKey, dwPrevious);
                if (m_bHasGroups) nBreak = bAtStart ? 1 : BreakLevel(dwKey);
                from = headers.GetTailPosition();
                step = kHeadersBack;
                break;
            }
        }
    }

    // The last band of the data (the footer object when there is one);
    // rbHasRows: the list instance has a row to start from.
    ListInst* LastBand(int y, BOOL& rbHasRows) {
        DWORD dwKey = 0;
        rbHasRows = TRUE;
        if (!m_list.GetOwnQueryMediator().IsQuery(nullptr)) rbHasRows = m_inst.GetRowKey(dwKey);
        std::unique_ptr<ListInst> pBand(BandAt(y, dwKey, nullptr));
        if (!rbHasRows) return pBand.release();
        while (pBand != nullptr) {
            int yNext = pBand->GetTop() + pBand->GetHeight();
            std::unique_ptr<ListInst> pNext(NextBand(yNext, *pBand, nullptr, FALSE));
            if (pNext == nullptr) break;
            pBand = std::move(pNext);
        }
        return pBand.release();
    }

    ListInst* NextBand(int& y, ListInst& band, ListBreakState* pState, BOOL bRepeat) {
        DWORD dwKey = band.GetKey();
        DWORD dwNext = 0;
        BOOL bAtEnd = !m_list.GetRowAfter(dwKey, dwNext);
        int nBreak = 0;
        int nLevel = 0;
        int nGap = 0;
        BOOL bFrameLine = FALSE;
        enum Step { kBreakLevel, kFooters, kHeadersOrRepeat, kRow };
        Step step = kBreakLevel;
        if (band.IsRow()) {
            if (m_bFrame && m_bShowDetails && !StartsPage()) nGap = m_inst.GetRowGap();
        } else {
            auto& group = static_cast<HFInst&>(band);
            bFrameLine = m_bFrame;
            nBreak = group.GetLevel();
            AtFormFr* pFrame = group.GetBandFrame();
            if (group.IsHeader()) {
                if (nBreak != 0) {
                    // The deeper headers, then the row of the same key.
                    nLevel = LevelOf(*pFrame) + 1;
                    step = kHeadersOrRepeat;
                }
            } else {
                if (nBreak == 0) return nullptr;  // the footer object was the last band
                nLevel = LevelOf(*pFrame) - 1;
                step = kFooters;
            }
        }
        for (;;) {
            switch (step) {
            case kBreakLevel:
                if (m_bHasGroups || pState != nullptr) {
                    nBreak = bAtEnd ? 1 : BreakLevel(dwNext);
                    nLevel = MaxLevel();
                    if (pState != nullptr && m_bHasGroups && nBreak > 0)
                        CollectListBreakFlags(m_list, 0, *pState, LIST_BREAK_NEXT_HEADER, FALSE);
                }
                step = kFooters;
                break;
            case kFooters: {
                if (nBreak != 0) {
                    for (int m = nLevel; m >= 1; --m) {
                        if (m < nBreak) continue;
                        AtFormFr* pFooter = m_list.FindGroupFrameAt(m, FALSE);
                        if (pFooter != nullptr && m_list.IsVisibleFor(*pFooter, dwKey)) {
                            if (pState != nullptr)
                                CollectListBreakFlagsFor(m_list, pFooter->GetOwnGroupMediator(), *pState,
                                                         LIST_BREAK_FOOTER);
                            if (bRepeat && m_list.HasRepeatedGroupHeaders()) AddRepeatedGroupHeaders(y, dwKey);
                            return GroupBand(*pFooter, y, dwKey, 0, nBreak, nGap);
                        }
                        if (pState != nullptr) CollectListBreakFlags(m_list, m, *pState, LIST_BREAK_NEXT_HEADER, TRUE);
                    }
                }
                if (bAtEnd) {
                    if (pState != nullptr) {
                        CollectListBreakFlags(m_list, nBreak, *pState, LIST_BREAK_FOOTER, FALSE);
                        CollectListBreakFlags(m_list, 0, *pState, LIST_BREAK_FOOTER, FALSE);
                    }
                    AtFormFr* pFooter = m_list.GetFooterObject();
                    if (pFooter == nullptr || !m_list.IsVisibleFor(*pFooter, dwKey)) return nullptr;
                    if (pState != nullptr && m_list.PageBeforeFooter()) pState->bBreakBefore = TRUE;
                    return GroupBand(*pFooter, y, dwKey, 0, 0, nGap);
                }
                dwKey = dwNext;
                nLevel = m_bHasGroups || pState != nullptr ? 1 : 0;
                step = kHeadersOrRepeat;
                break;
            }
            case kHeadersOrRepeat:
                if (bRepeat && m_list.HasRepeatedGroupHeaders()) {
                    AddRepeatedGroupHeaders(y, dwKey);
                } else if (nBreak != 0) {
                    for (int m = nLevel; m <= MaxLevel(); ++m) {
                        AtFormFr* pHeader = m_list.FindGroupFrameAt(m, TRUE);
                        if (m < nBreak) continue;
                        if (pHeader == nullptr) {
                            if (pState != nullptr) CollectListBreakFlags(m_list, m, *pState, LIST_BREAK_HEADER, TRUE);
                            continue;
                        }
                        if (!m_list.IsVisibleFor(*pHeader, dwKey)) break;  // deeper headers of this break stay out
                        if (pState != nullptr) CollectListBreakFlags(m_list, m, *pState, LIST_BREAK_HEADER, TRUE);
                        return GroupBand(*pHeader, y, dwKey, 1, nBreak, nGap);
                    }
                    if (pState != nullptr && m_bHasGroups)
                        CollectListBreakFlags(m_list, 0, *pState, LIST_BREAK_HEADER, FALSE);
                }
                step = kRow;
                break;
            case kRow:
                if (m_bShowDetails && m_list.RowHasContent(dwKey, m_levelOf))
                    return RowBand(dwKey, y, bFrameLine, bRepeat);
                // A row with nothing to show is passed over.
                bAtEnd = !m_list.GetRowAfter(dwKey, dwNext);
                step = kBreakLevel;
                break;
            }
        }
    }

    RowInst* RowBand(DWORD dwKey, int y, BOOL bTopGap, BOOL bFormatSuppressed) {
        const BOOL bGap = bTopGap || m_bRow || StartsPage() ||
                          (m_bGroup && m_pQuery != nullptr && m_list.IsBreakRow(*m_pQuery, dwKey, m_levelOf));
        const int nGap = bGap ? m_inst.GetRowGap() : 0;
        auto pRow = std::make_unique<RowInst>(dwKey, y, nGap);
        const int nColumnGap = m_inst.GetColumnGap();  // 0 without column lines
        int x = m_bFrame ? m_inst.GetLineGap() : 0;
        const int nWidth = m_inst.GetSize().cx;
        int nLimit = nWidth;
        // Key columns repeat on each panel of a page layout, unless the list
        // is laid out at the full width of its columns.
        const BOOL bRepeatKeys = m_bPage && dwKey == 0 && !IsFullWidth();
        IReportViewState* pView = m_list.GetReportView();
        const BOOL bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
        const int nBreak = BreakLevel(dwKey);
        const CObList& columns = m_list.GetColumns();
        pRow->ReserveCells(static_cast<size_t>(columns.GetCount()));
        POSITION pos = m_inst.GetFirstColumn() != nullptr ? columns.Find(m_inst.GetFirstColumn()) : columns.GetHeadPosition();
        while (pos != nullptr) {
            auto* pColumn = static_cast<AtDetail*>(columns.GetAt(pos));
            AtRepObj& body = *pColumn->GetBody();
            if (bRepeatKeys && nLimit < x + body.GetWidth() + nColumnGap) {
                // The column crosses the edge of this panel: the key columns
                // before it are repeated at the left edge of the next one.
                nLimit = x + nWidth;
                POSITION first = RepeatKeyColumns(pos, x, nLimit, body.GetWidth(), nColumnGap);
                if (first != nullptr) {
                    pos = first;
                    continue;
                }
            }
            const POSITION at = pos;
            columns.GetNext(pos);
            ResolveLinkedPrompts(m_list, body, dwKey);
            const BOOL bHidden = body.IsHidden();
            DWORD dwRow = dwKey;
            const BOOL bRepeats = m_pQuery != nullptr &&
                                  m_list.RepeatsGroupValue(*m_pQuery, body, GroupLevelOf(body), dwKey, nBreak);
            const POINT cellAt{x, y + nGap};
            if (m_list.ShowsValueInHeaderFor(*pColumn, dwKey) && (bShowHidden || !bHidden)) {
                // The group's header band names the value: the row keeps the
                // column's room blank (a spreadsheet still reads the value).
                pRow->AddCell(new InSpacer(&body, cellAt, body.GetWidth(), dwKey, &m_inst));
                x += body.GetWidth();
            } else if ((bShowHidden || (!bHidden && !body.IsConditionallyHidden(&dwRow))) && !bRepeats) {
                InRepObj* pCell = m_bValuesOnly && ShowsOneValue(body) ? NewValueCell(body, cellAt, dwRow)
                                  : m_bHtmlCells && !bShowHidden       ? NewHtmlCell(body, cellAt, dwRow)
                                                                       : NewCell(body, cellAt, dwRow);
                if (pCell != nullptr) {
                    pRow->AddCell(pCell);
                    x += pCell->GetWidth();
                }
            } else if (!bShowHidden && bHidden) {
                continue;  // no room and no gap
            } else if (bRepeats && bFormatSuppressed) {
                InRepObj* pCell = NewCell(body, cellAt, dwRow);
                if (pCell != nullptr) {
                    pCell->SetRepeatedValue(TRUE);
                    pRow->AddCell(pCell);
                    x += pCell->GetWidth();
                }
            } else {
                pRow->AddCell(new InSpacer(&body, cellAt, body.GetWidth(), dwKey, &m_inst));
                x += body.GetWidth();
            }
            if (at != columns.GetTailPosition()) x += nColumnGap;
        }
        pRow->AlignCells();
        return pRow.release();
    }

    // The page's list holds no band yet (page layout).
    BOOL StartsPage() const { return m_bPage && m_inst.GetBandCount() == 0; }

    void AddRepeatedGroupHeaders(int& y, DWORD dwKey) {
        for (int m = 1; m <= MaxLevel(); ++m) {
            AtFormFr* pHeader = m_list.FindGroupFrameAt(m, TRUE);
            if (pHeader == nullptr || !pHeader->RepeatsOnNewPage() || !m_list.IsVisibleFor(*pHeader, dwKey)) continue;
            ListInst* pBand = GroupBand(*pHeader, y, dwKey, 1, m, 0);
            y += pBand->GetHeight();
            m_inst.AddBand(pBand);
        }
    }

private:
    // The instance of a column's body as a cell at the position (kinds
    // that place themselves at the room are placed there as well).
    InRepObj* NewCell(AtRepObj& body, const POINT& at, DWORD dwRow) {
        InRepObj* pCell = body.CreateInstance(m_pDC, SIZE{at.x, at.y}, &dwRow, &m_inst, 0, 0);
        if (pCell != nullptr) pCell->SetPosition(at);
        return pCell;
    }

    // A cell read for its value alone (the rows of a spreadsheet): it
    // stands at its room with the body's size, and its text is never made,
    // measured or aligned.
    InRepObj* NewValueCell(AtRepObj& body, const POINT& at, DWORD dwRow) {
        auto* pCell = new InSpacer(&body, at, body.GetWidth(), dwRow, &m_inst);
        pCell->SetSize(SIZE{body.GetWidth(), body.GetHeight()});
        return pCell;
    }

    // A cell of a page to be written as HTML: bound from its column's shape
    // when the column's first cell gave one (ListTextCellShape), else the
    // full cell. The shapes come with the list's previous page.
    InRepObj* NewHtmlCell(AtRepObj& body, const POINT& at, DWORD dwRow) {
        InListFr::HtmlCellShapes& shapes = m_inst.GetHtmlCellShapes();
        for (const auto& [pBody, pShape] : shapes) {
            if (pBody != &body) continue;
            if (pShape == nullptr) return NewCell(body, at, dwRow);
            return new InListTextCell(m_pDC, pShape, at, dwRow, &m_inst);
        }
        InRepObj* pCell = NewCell(body, at, dwRow);
        shapes.emplace_back(&body, pCell != nullptr ? ListTextCellShape::Of(m_pDC, body, *pCell) : ListTextCellShapeRef());
        return pCell;
    }

    // Whether the body is a text of one bound column's value at the row's
    // key, sized by itself: what a reader of values takes from the column,
    // not from the text. Found once per body for the builder's life.
    bool ShowsOneValue(AtRepObj& body) {
        for (const auto& [pBody, bOne] : m_oneValue)
            if (pBody == &body) return bOne;
        bool bOne = false;
        auto* pText = dynamic_cast<AtTextFr*>(&body);
        ReportQueryMediator* pOwn = body.GetQueryMediator();
        const int nHorizontal = body.GetHorizontalMode();
        if (pText != nullptr && pText->GetSegments().GetCount() == 1 && (pOwn == nullptr || pOwn->GetBoundQuery() == nullptr) &&
            nHorizontal != SIZE_MODE_PARENT && nHorizontal != SIZE_MODE_CLIENT_WIDTH &&
            body.GetVerticalMode() != SIZE_MODE_PARENT) {
            auto* pValue = dynamic_cast<AtTextVal*>(static_cast<CObject*>(pText->GetSegments().GetHead()));
            bOne = pValue != nullptr && pValue->GetColumnMediator().IsBound();
        }
        m_oneValue.emplace_back(&body, bOne);
        return bOne;
    }

    // A column body's group level, found once for the builder's life (as its
    // grid flags and groups are): it follows the query columns the body
    // shows, and every row asks it of every cell.
    int GroupLevelOf(AtRepObj& body) {
        for (const auto& [pBody, nLevel] : m_groupLevels)
            if (pBody == &body) return nLevel;
        const int nLevel = body.GetGroupLevel();
        m_groupLevels.emplace_back(&body, nLevel);
        return nLevel;
    }

    // In page layout: the list's own query holds no row (a result that
    // has one keeps it, so the first answer that it has stays).
    bool HasNoRows() {
        if (m_bHasRows || !m_bPage) return false;
        ReportQueryMediator& own = m_list.GetOwnQueryMediator();
        if (!own.IsQuery(nullptr) || own.GetBoundQuery() == nullptr) return false;
        DWORD dwFirst = 0;
        own.FetchFirstRow(dwFirst);
        m_bHasRows = own.GetFetchedRowCount() > 0;
        return !m_bHasRows;
    }
    int BreakLevel(DWORD dwKey) const { return m_pQuery != nullptr ? m_pQuery->GetGroupBreakLevel(dwKey) : 0; }
    int MaxLevel() const { return m_pQuery != nullptr ? m_pQuery->GetMaxGroupLevel() : 0; }

    HFInst* GroupBand(AtFormFr& frame, int y, DWORD dwKey, int nKind, int nLevel, int nGap) {
        ResolveLinkedPrompts(m_list, frame, dwKey);
        DWORD dwRow = dwKey;
        InRepObj* pContent = frame.CreateInstance(m_pDC, SIZE{0, y + nGap}, &dwRow, &m_inst, 0, 0);
        auto* pBand = new HFInst(pContent, y, nKind, nLevel, nGap);
        if (frame.GetQueryMediator()->IsQuery(nullptr)) pBand->SetListRowKey(dwKey);
        return pBand;
    }

    // Walking backwards through the headers, or forwards through the
    // footers (inner levels first), from the position: the band of the
    // first frame with a bound column of a level of at least nBreak that
    // is visible for the row, its bottom at y; null when none (or nBreak
    // is 0).
    HFInst* GroupBandBefore(BOOL bHeader, POSITION from, int nBreak, int y, DWORD dwKey) {
        const CObList& frames = bHeader ? m_list.GetGroupHeaders() : m_list.GetGroupFooters();
        for (POSITION pos = nBreak > 0 ? from : nullptr; pos != nullptr;) {
            const POSITION at = pos;
            auto& frame = *static_cast<AtFormFr*>(bHeader ? frames.GetPrev(pos) : frames.GetNext(pos));
            if (!frame.GetOwnGroupMediator().IsBound() || LevelOf(frame) < nBreak || !m_list.IsVisibleFor(frame, dwKey))
                continue;
            const BOOL bGap = m_bFrame && m_bShowDetails && m_list.StandsAfterRow(bHeader, at, nBreak, dwKey);
            return GroupBandAbove(frame, y, dwKey, bHeader ? 1 : 0, nBreak, bGap ? m_inst.GetRowGap() : 0);
        }
        return nullptr;
    }

    // A group band whose bottom lies at y.
    HFInst* GroupBandAbove(AtFormFr& frame, int y, DWORD dwKey, int nKind, int nLevel, int nGap) {
        HFInst* pBand = GroupBand(frame, y, dwKey, nKind, nLevel, nGap);
        pBand->OffsetY(-pBand->GetHeight());
        return pBand;
    }

    BOOL IsFullWidth() const {
        IReportRoot* pRoot = m_list.GetReportRoot();
        return pRoot != nullptr && pRoot->IsFullWidth();
    }

    // Inserts copies of the key columns before the column at the position;
    // answers the first copy, or null when none was made.
    POSITION RepeatKeyColumns(POSITION before, int& x, int nLimit, int nWidth, int nColumnGap) {
        const CObList& columns = m_list.GetColumns();
        AtDetail* pBefore = static_cast<AtDetail*>(columns.GetAt(before));
        std::vector<AtDetail*> keys;
        int nAcc = 0;
        for (POSITION pos = columns.GetHeadPosition(); pos != before;) {
            auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
            AtRepObj& body = *pColumn->GetBody();
            if (pColumn->IsRepeatCopy() || body.GetKindCode() != 1) continue;
            nAcc += body.GetWidth() + nColumnGap;
            if (x + nAcc + nWidth >= nLimit) break;
            keys.push_back(pColumn);
        }
        POSITION first = nullptr;
        for (AtDetail* pKey : keys) {
            AtDetail* pCopy = m_list.InsertRepeatCopy(*pKey, pBefore);
            if (first == nullptr) {
                if (m_bFrame) x += m_inst.GetLineGap();
                first = columns.Find(pCopy);
            }
        }
        return first;
    }

    AtListFr& m_list;
    CDC* m_pDC;
    InListFr& m_inst;
    ReportQueryMediator* m_pQuery;
    bool m_bHasRows = false;
    BOOL m_bFrame = FALSE, m_bGroup = FALSE, m_bColumn = FALSE, m_bRow = FALSE;
    BOOL m_bHasGroups = FALSE;
    BOOL m_bShowDetails = FALSE;
    BOOL m_bPage = FALSE;
    BOOL m_bValuesOnly = FALSE;
    BOOL m_bHtmlCells = FALSE;
    std::vector<std::pair<const AtRepObj*, int>> m_groupLevels;
    std::vector<std::pair<const AtRepObj*, bool>> m_oneValue;
    const AtListFr::GroupLevelOfBody m_levelOf = [this](AtRepObj& body) { return GroupLevelOf(body); };
};

namespace {

// The object of the list instance is shown for the row (or hidden ones are).
BOOL ShownFor(AtListFr& list, AtRepObj& object, DWORD dwRow) { return list.IsVisibleFor(object, dwRow); }

// The end of every page and panel: the split for the next panel across,
// the group headers kept with what follows them, no titles over no bands.
template <class MoreAcross>
void EndPage(AtListFr& list, InListFr& inst, BOOL bPage, MoreAcross moreAcross) {
    int nLastCell = 0;
    if (bPage && inst.NeedsNextPanel(nLastCell)) {
        inst.SplitBands(nLastCell);
        moreAcross();
    }
    if (list.KeepsWithNext()) inst.DropTrailingHeaders();
    if (inst.GetBandCount() == 0 && inst.GetTitleBand() != nullptr) inst.DeleteTitleBand();
}

}  // namespace

// ---- the band sequence of a list instance ------------------------------------------------------

struct ListBandSequence::Impl : ListBandBuilder {
    using ListBandBuilder::ListBandBuilder;
};

ListBandSequence::ListBandSequence(AtListFr& list, CDC* pDC, InListFr& instance)
    : m_pImpl(std::make_unique<Impl>(list, pDC, instance)) {}
ListBandSequence::~ListBandSequence() = default;
ListInst* ListBandSequence::FirstBand(int y) { return m_pImpl->FirstBand(y, nullptr); }
ListInst* ListBandSequence::BandAt(int y, DWORD dwKey) { return m_pImpl->BandAt(y, dwKey, nullptr); }
ListInst* ListBandSequence::NextBand(int& y, ListInst& band) { return m_pImpl->NextBand(y, band, nullptr, FALSE); }
ListInst* ListBandSequence::PreviousBand(int y, ListInst& band) { return m_pImpl->PreviousBand(y, band); }
ListInst* ListBandSequence::LastBand(int y, BOOL& rbHasRows) { return m_pImpl->LastBand(y, rbHasRows); }

InRepObj* ListInstanceLayout::FormatList(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwRow,
                                         InRepObj* pParent, int nPagingMode, InRepObj* pPrevious) {
    auto* pPreviousList = dynamic_cast<InListFr*>(pPrevious);
    list.PrepareForPage(pDC, nPagingMode, dwRow);
    if (nPagingMode != FORM_PAGE_NEXT_ACROSS && list.GetOwnQueryMediator().IsQuery(nullptr) &&
        list.GetOwnQueryMediator().GetBoundQuery() != nullptr) {
        list.GetOwnQueryMediator().EnsureQueryData();
        dwRow = pPreviousList != nullptr ? pPreviousList->GetKey() : 0;
    }
    std::unique_ptr<InListFr> pInst;
    try {
        pInst = NewListInstance(list, pDC, position, dwRow, pParent);
    } catch (const std::bad_alloc&) {
        return nullptr;  // no instance: callers skip it
    }
    InListFr& inst = *pInst;
    // Printing at the full width of the columns (the spreadsheet publisher):
    // the list instance takes the width they need.
    if (pDC != nullptr && pDC->IsPrinting() && list.GetReportRoot() != nullptr && list.GetReportRoot()->IsFullWidth()) {
        const SIZE size = list.ComputeLayout(pDC);
        if (size.cx > list.GetWidth()) inst.SetSize(size);
    }
    if (pPreviousList != nullptr) inst.GetHtmlCellShapes() = pPreviousList->GetHtmlCellShapes();
    ListBandBuilder bands(list, pDC, inst);
    const BOOL bPage = !list.IsScreenLayout();
    std::unique_ptr<ListBreakState> pState;
    if (bPage && (!list.GetBreakEvents().IsEmpty() || list.PageBeforeFooter()))
        pState = std::make_unique<ListBreakState>();
    auto* pParentFrame = pParent != nullptr ? pParent->AsFrame() : nullptr;
    auto moreDown = [&]() {
        if (pParentFrame != nullptr)
            pParentFrame->SetMoreDown();
        else
            inst.SetMoreDown();
    };
    auto passRestart = [&]() {
        if (pState == nullptr || !pState->bRestart) return;
        IReportRoot* pRoot = list.GetReportRoot();
        if (pRoot != nullptr) pRoot->RequestPageNumberRestart();
    };

    auto moreAcross = [&]() {
        if (pParentFrame != nullptr)
            pParentFrame->SetMoreAcross();
        else
            inst.SetMoreAcross();
    };
    // The panel to the right of the previous one: its bands continued,
    // from the previous panel's stop column on.
    if (nPagingMode == FORM_PAGE_NEXT_ACROSS) {
        if (pPreviousList != nullptr && pPreviousList->NeedsNextPanel()) {
            inst.BuildNextPanel(*pPreviousList, pDC);
            inst.SetAtEnd(pPreviousList->IsAtEnd());
            if (pPreviousList->IsMoreDown() && pParentFrame == nullptr) inst.SetMoreDown();
        }
        EndPage(list, inst, bPage, moreAcross);
        return pInst.release();
    }
    if (list.HasColumnEntries()) inst.SetFirstColumn(list.GetColumnAt(0));
    int y = 0;
    AtFormFr* pHeader = list.GetHeaderObject();
    if (pHeader != nullptr && ShownFor(list, *pHeader, inst.GetKey())) {
        DWORD dwKey = inst.GetKey();
        ResolveLinkedPrompts(list, *pHeader, dwKey);
        inst.SetHeaderBand(pHeader->CreateInstance(pDC, SIZE{0, y}, &dwKey, &inst, 0, 0));
        if (inst.GetHeaderBand() != nullptr) y += inst.GetHeaderBand()->GetHeight();
    }
    if (!bands.ShowsDetails() && !bands.HasGroups() && list.GetFooterObject() == nullptr) return pInst.release();
    AtColumnTitles* pTitles = list.GetTitleBand();
    if (pTitles != nullptr && ShownFor(list, *pTitles, inst.GetKey())) {
        DWORD dwKey = inst.GetKey();
        inst.SetTitleBand(pTitles->CreateInstance(pDC, SIZE{0, y}, &dwKey, &inst, nPagingMode, 0));
    }

    // The first band, in band space.
    y = 0;
    ListInst* pBand = nullptr;
    if (nPagingMode == FORM_PAGE_FIRST) {
        if (pHeader != nullptr && list.PageAfterHeader() && bPage)
            moreDown();
        else
            pBand = bands.FirstBand(y, pHeader != nullptr ? pState.get() : nullptr);
    } else if (nPagingMode == FORM_PAGE_NEXT_DOWN) {
        if (pPreviousList != nullptr && pPreviousList->IsAtEnd()) inst.SetAtEnd(TRUE);
        if (pPreviousList != nullptr && pPreviousList->GetLastBand() != nullptr) {
            pBand = bands.NextBand(y, *pPreviousList->GetLastBand(), pState.get(), TRUE);
            if (pBand == nullptr) inst.SetAtEnd(TRUE);
        } else if (!inst.IsAtEnd()) {
            pBand = bands.FirstBand(y, pState.get());
        }
        if (pState != nullptr) {
            pState->bBreakBefore = FALSE;
            if (!pState->bBreakAfter) pState->bRestart = FALSE;
        }
    } else {
        // The same page again: formed anew from its first band's row.
        ListInst* pFirst = pPreviousList != nullptr ? pPreviousList->GetFirstBand() : nullptr;
        pBand = pFirst == nullptr ? bands.FirstBand(y, nullptr) : bands.BandAt(y, pFirst->GetKey(), nullptr);
    }

    const RECT body = inst.GetBodyRect();
    const int nBottom = body.bottom - body.top;
    std::unique_ptr<ListInst> pCurrent(pBand);
    if (pCurrent != nullptr && pState != nullptr && pState->bBreakBefore) {
        passRestart();
        moreDown();
        pCurrent.reset();
    }
    while (pCurrent != nullptr) {
        ListInst& current = *pCurrent;
        inst.AddBand(pCurrent.release());
        // Nothing follows the footer object: a break after it would only
        // ask for an empty page.
        auto* pGroup = dynamic_cast<HFInst*>(&current);
        if (pGroup != nullptr && !pGroup->IsHeader() && pGroup->GetLevel() == 0 &&
            pGroup->GetBandFrame() == list.GetFooterObject()) {
            inst.SetAtEnd(TRUE);
            break;
        }
        if (pState != nullptr && pState->bBreakAfter) {
            passRestart();
            moreDown();
            break;
        }
        y += current.GetHeight();
        std::unique_ptr<ListInst> pNext(bands.NextBand(y, current, pState.get(), FALSE));
        passRestart();
        if (pNext == nullptr) {
            inst.SetAtEnd(TRUE);
            break;
        }
        if (pState != nullptr && pState->bBreakBefore) {
            moreDown();
            break;
        }
        if (pNext->GetTop() + (bPage ? pNext->GetHeight() : 0) >= nBottom) {
            auto* pGroup = dynamic_cast<HFInst*>(pNext.get());
            if (list.KeepsTogether() && pGroup != nullptr && !pGroup->IsHeader()) inst.DropOrphanBands();
            moreDown();
            break;
        }
        pCurrent = std::move(pNext);
    }
    EndPage(list, inst, bPage, moreAcross);
    return pInst.release();
}

InRepObj* ListInstanceLayout::LayOutTitles(AtColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                                           InRepObj* pParent) {
    AtListFr* pList = band.GetOwningList();
    if (pList == nullptr) {
        band.DeleteAllTitles();
        return nullptr;
    }
    InListFr* pListInst = nullptr;
    if (pParent != nullptr && pParent->GetLayoutObject() == pList)
        pListInst = dynamic_cast<InListFr*>(pParent);
    else if (pParent != nullptr && pParent->GetParent() != nullptr && pParent->GetParent()->GetLayoutObject() == pList)
        pListInst = dynamic_cast<InListFr*>(pParent->GetParent());
    if (pListInst == nullptr) ZEL_NOT_BUILT();  // a band outside the list's instance tree
    POINT start{0, 0};
    if (pParent != pListInst) {
        start = pParent->GetPosition();
        if (InFrame* pFrame = pParent->AsFrame()) pFrame->ToClientPoint(start);
    }
    start.y = position.y;
    auto pBand = std::make_unique<InColumnTitles>(pDC, &band, start, dwRow, pParent);
    pBand->SetPosition(POINT{start.x, start.y});
    pBand->SetSize(SIZE{pBand->GetSize().cx - start.x, pBand->GetSize().cy});

    CObList columns;
    pList->CollectColumns(columns, TRUE);
    int nIndex = 0;
    {
        // The walk starts at the title of the list instance's first column.
        AtDetail* pFirst = pListInst->GetFirstColumn();
        POSITION pos = pFirst != nullptr ? columns.Find(pFirst) : columns.GetHeadPosition();
        for (POSITION at = columns.GetHeadPosition(); at != nullptr && at != pos; columns.GetNext(at)) ++nIndex;
        if (pos == nullptr) nIndex = static_cast<int>(columns.GetCount());
    }
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    pList->GetGridFlags(bFrame, bGroup, bColumn, bRow);
    int x = bFrame ? pListInst->GetLineGap() : 0;
    int nMaxHeight = 0;
    BOOL bNothingPlaced = TRUE;
    BOOL bPreviousKind1 = TRUE;
    IReportViewState* pView = pList->GetReportView();
    const BOOL bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
    const BOOL bPage = !pList->IsScreenLayout();
    for (AtTitleFr* pTitle = band.GetTitleAt(nIndex); pTitle != nullptr; pTitle = band.GetTitleAt(++nIndex)) {
        auto* pColumn = dynamic_cast<AtDetail*>(pTitle->GetTitledEntry());
        AtRepObj* pBody = pColumn != nullptr ? pColumn->GetBody() : nullptr;
        if (pBody == nullptr) continue;  // a title whose column went
        if (!bPreviousKind1 && pTitle->GetRepeatMark() == 1 && pTitle->GetPendingMark() == 0) break;
        if (pTitle->GetRepeatMark() == 1) pTitle->SetPendingMark(0);
        bPreviousKind1 = pBody->GetKindCode() == 1;
        // The title follows its column's width without fixing it: a width
        // set through the title reaches the column too, and would freeze a
        // column sized to its values at the width of its first layout.
        const int nBodyMode = pBody->GetHorizontalMode();
        const int nBodyWidth = pBody->GetWidth();
        if (nBodyMode == SIZE_MODE_FIXED) {
            if (pTitle->GetHorizontalMode() != SIZE_MODE_FIXED || pTitle->GetWidth() != nBodyWidth)
                pTitle->SetWidth(nBodyWidth);
        } else {
            if (pTitle->GetHorizontalMode() != nBodyMode) pTitle->SetHorizontalMode(nBodyMode);
            pTitle->SetWidthOnly(nBodyWidth);
        }
        if (pBody->IsHidden() && !bShowHidden) continue;
        DWORD dwKey = pBand->GetKey();
        std::unique_ptr<InRepObj> pInst(pTitle->CreateInstance(pDC, SIZE{x, 0}, &dwKey, pBand.get(), 0, 0));
        if (pInst != nullptr) pInst->SetPosition(POINT{x, 0});
        const int nColumnWidth = pListInst->GetColumnWidth(*pColumn);
        if (pInst != nullptr && bPage && pInst->GetPosition().x + nColumnWidth > pListInst->GetSize().cx &&
            (!bNothingPlaced || nColumnWidth <= pListInst->GetSize().cx))
            break;
        x += nColumnWidth;
        if (pInst != nullptr && (!pTitle->IsHidden() || bShowHidden)) {
            nMaxHeight = std::max(nMaxHeight, pInst->GetHeight());
            pBand->AddChild(pInst.release());
            bNothingPlaced = FALSE;
        }
    }
    const RECT& insets = pBand->GetInsets();
    pBand->SetSize(SIZE{pBand->GetSize().cx, nMaxHeight + insets.top + insets.bottom});
    return pBand.release();
}
