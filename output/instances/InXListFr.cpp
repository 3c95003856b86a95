/*
 * Builds the title band of a crosstab list from the layout model's title tree and answers where a
 * point falls in it. NewListInstance chooses the list instance; LayOutCrosstabTitles later creates
 * the band under it, gives the layout titles their widths and lets a TitlePass place the title
 * instances. Nested titles become direct children of the band, so the queries on the band read a
 * child's level back from its layout title. Child positions are in the band's client space, and
 * InXListFr converts its own client points with TitlesPoint before asking. Widths are stored in
 * the shared layout titles and have to be set before level heights are measured.
 */
#include "output/instances/InXListFr.h"

#include "output/instances/PropertyDrawing.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/ReportRoot.h"
#include "query/mediators/ReportQueryMediator.h"

#include "GdiDC.h"
#include "NotBuilt.h"

#include <algorithm>
#include <set>
#include <vector>

IMPLEMENT_SERIAL(InXColumnTitles, InColumnTitles, 0)
IMPLEMENT_SERIAL(InXListFr, InListFr, 0)

namespace {

// Null when the instance stands for something other than a crosstab title; callers test for that
// before asking for a level.
AtXTitleFr* TitleOf(const InRepObj& instance) { return dynamic_cast<AtXTitleFr*>(instance.GetLayoutObject()); }

// Callers treat the right and bottom edges as outside, so two titles that touch do not both claim
// the shared edge.
RECT RectOf(const InRepObj& instance) {
    const POINT at = instance.GetPosition();
    return RECT{at.x, at.y, at.x + instance.GetWidth(), at.y + instance.GetHeight()};
}

// The layout object a leaf title stands over. It is null for a nested title and for a leaf without
// a titled entry, so null does not by itself mean that the title is nested.
AtRepObj* ColumnObjectOf(AtXTitleFr& title) {
    return !title.IsNested() && title.GetTitledEntry() != nullptr ? title.GetTitledEntry()->GetEntryObject()
                                                                  : nullptr;
}

// One layout pass of the crosstab band over one list instance.
class TitlePass {
public:
    // Measures each level's height once, up front. The titles must already have their final widths
    // by then, because the heights are not measured again while titles are placed.
    TitlePass(AtXColumnTitles& band, CDC* pDC, InXColumnTitles& instance, int nGap, BOOL bShowHidden)
        : m_pDC(pDC), m_inst(instance), m_nGap(nGap), m_bShowHidden(bShowHidden) {
        const int nDeepest = band.GetMaxLevel();
        m_levelHeights.assign(static_cast<size_t>(nDeepest) + 1, 0);
        for (int nLevel = 1; nLevel <= nDeepest; ++nLevel)
            m_levelHeights[static_cast<size_t>(nLevel)] = band.GetLevelHeight(pDC, nLevel);
    }

    // Levels outside 1 to the deepest count as height 0, so callers need no range check of their
    // own.
    int LevelHeight(int nLevel) const {
        return nLevel >= 1 && nLevel < static_cast<int>(m_levelHeights.size()) ? m_levelHeights[static_cast<size_t>(nLevel)]
                                                                            : 0;
    }

    // The title's instance at (x, y), then, for a nested title, its inner
    // titles one level lower from the same x.
    void Place(AtXTitleFr& title, int x, int y, int nWidth) {
        title.SetWidth(nWidth);
        if (AtRepObj* pColumn = ColumnObjectOf(title)) {
            // A column whose width follows its content takes the title's.
            if (pColumn->GetHorizontalMode() == SIZE_MODE_CONTENT) pColumn->SetWidthOnly(nWidth);
        }
        // With level heights 20, 15 and 15, a nested title of level 1 is 20 high, a leaf of level
        // 1 is 50 and a leaf of level 2 is 30. Leaves therefore share one bottom edge, whatever
        // their level.
        const int nLevel = title.GetNestingLevel();
        int nHeight = LevelHeight(nLevel);
        // A leaf reaches down to the deepest level.
        if (!title.IsNested())
            for (int n = nLevel + 1; n < static_cast<int>(m_levelHeights.size()); ++n) nHeight += LevelHeight(n);
        // CreateInstance takes the key by address, so it gets a local copy rather than the band's
        // own key.
        DWORD dwKey = m_inst.GetKey();
        std::unique_ptr<InRepObj> pInst(title.CreateInstance(m_pDC, SIZE{x, y}, &dwKey, &m_inst, 0, 0));
        // The band takes ownership only of a title that is to be shown; a hidden one is destroyed
        // at the end of this method. Either way the walk goes on to the inner titles, which are
        // tested for themselves.
        if (pInst != nullptr) {
            pInst->SetPosition(POINT{x, y});
            pInst->SetSize(SIZE{nWidth, nHeight});
            if (!title.IsHidden() || m_bShowHidden) m_inst.AddChild(pInst.release());
        }
        if (!title.IsNested()) return;
        // Inner titles start at the parent's left edge, directly below its level. From x 100 with
        // a gap of 5, inner widths of 60 and 40 stand at 100 and 165.
        int xInner = x;
        for (POSITION pos = static_cast<AtXNestedTitleFr&>(title).GetInnerTitles().GetHeadPosition(); pos != nullptr;) {
            auto* pInner = static_cast<AtXTitleFr*>(static_cast<AtXNestedTitleFr&>(title).GetInnerTitles().GetNext(pos));
            const int nInner = pInner->GetTitleWidth(m_pDC);
            // A title without width takes no gap either; otherwise the titles after it would shift
            // right.
            if (nInner == 0) continue;
            Place(*pInner, xInner, y + LevelHeight(nLevel), nInner);
            xInner += nInner + m_nGap;
        }
    }

private:
    // The DC and the band instance are borrowed and have to outlive the pass.
    CDC* m_pDC;
    InXColumnTitles& m_inst;
    int m_nGap;
    BOOL m_bShowHidden;
    std::vector<int> m_levelHeights;  // by level, from 1
};

// The position of the first top-level title of the list instance's panel:
// the one over its first column, or for a panel that starts with a repeat
// copy, the row-heading titles just before the title over the next
// ordinary column.
POSITION FirstTitlePosition(AtXColumnTitles& band, const AtListFr& list, AtDetail* pFirst) {
    if (!pFirst->IsRepeatCopy()) return band.FindTitlePosition(pFirst);
    // A repeat copy has no lookup of its own here, so the search goes forward to the next ordinary
    // column and then back over the headings before its title.
    const CObList& columns = list.GetColumns();
    POSITION pos = columns.Find(pFirst);
    AtDetail* pNext = nullptr;
    while (pos != nullptr && pNext == nullptr) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (!pColumn->IsRepeatCopy()) pNext = pColumn;
    }
    POSITION at = pNext != nullptr ? band.FindTitlePosition(pNext) : nullptr;
    // No ordinary column follows, or it has no title; the caller's placing loop then does not run
    // and the band stays empty.
    if (at == nullptr) return nullptr;
    const CObList& titles = band.GetTitles();
    // Steps back while the title before is a leaf over a row heading. For titles T, H1, H2, D,
    // with D found and H1 and H2 row headings, the walk passes H2 and H1, stops at T and returns
    // H1.
    for (POSITION before = at; before != nullptr;) {
        POSITION here = before;
        titles.GetPrev(before);
        if (before == nullptr) return here;
        AtRepObj* pObject = ColumnObjectOf(*static_cast<AtXTitleFr*>(titles.GetAt(before)));
        if (pObject == nullptr || pObject->GetFormatRole() != 0 || pObject->GetKindCode() != 1) return here;
    }
    return at;
}

}  // namespace

// ---------------------------------------------------------------- InXColumnTitles

int InXColumnTitles::GetLevelAt(int y) const {
    for (int n = 0; n < GetChildCount(); ++n) {
        const InRepObj& child = *GetChild(n);
        AtXTitleFr* pTitle = TitleOf(child);
        // Only the height counts, not x. With a nested title over 0 to 20 and its inner titles
        // from 20 on, y 19 answers level 1 and y 20 answers level 2.
        if (pTitle != nullptr && child.GetPosition().y <= y && y < child.GetPosition().y + child.GetHeight())
            return pTitle->GetNestingLevel();
    }
    return 0;
}

BOOL InXColumnTitles::IsInTitleUpperHalf(const POINT& point) const {
    for (int n = 0; n < GetChildCount(); ++n) {
        const RECT r = RectOf(*GetChild(n));
        // The halving rounds down: a title 15 high has an upper half of 7 units, and the middle
        // one belongs to the lower half.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.top + (r.bottom - r.top) / 2)
            return TRUE;
    }
    return FALSE;
}

int InXColumnTitles::GetDropLevelAt(const POINT& point) const {
    // The title under the point decides: a row heading's title spans every
    // level, and would answer the first level wherever it comes first.
    for (int n = 0; n < GetChildCount(); ++n) {
        const InRepObj& child = *GetChild(n);
        const RECT r = RectOf(child);
        AtXTitleFr* pTitle = TitleOf(child);
        if (pTitle == nullptr || point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom)
            continue;
        // For a level 2 title from y 20 to 35, y 24 gives 1 and y 30 gives 2. The upper half of a
        // first-level title gives 0.
        return pTitle->GetNestingLevel() - (point.y < r.top + (r.bottom - r.top) / 2 ? 1 : 0);
    }
    // Reached beside the titles, for instance in a column gap, where the height alone picks the
    // level.
    return GetLevelAt(point.y) - (IsInTitleUpperHalf(point) ? 1 : 0);
}

// Measures to the top-left corner, not to the title's area: with titles at x 0 and 100 on the same
// row, a point at x 60 finds the second one even if the first lies under it. Squared distances
// order the same as real ones, and the 64-bit type holds squares of differences above 46340, which
// 32 bits would not.
InRepObj* InXColumnTitles::NearestTitle(const POINT& point) const {
    InRepObj* pNearest = nullptr;
    long long best = 0;
    for (int n = 0; n < GetChildCount(); ++n) {
        InRepObj* pChild = GetChild(n);
        const long long dx = pChild->GetPosition().x - point.x;
        const long long dy = pChild->GetPosition().y - point.y;
        const long long distance = dx * dx + dy * dy;
        if (pNearest == nullptr || distance < best) {
            pNearest = pChild;
            best = distance;
        }
    }
    return pNearest;
}

// Appends in child order without clearing the list first. The pointers stay owned by the band.
void InXColumnTitles::CollectLevel(int nLevel, std::vector<InRepObj*>& list) const {
    for (int n = 0; n < GetChildCount(); ++n) {
        AtXTitleFr* pTitle = TitleOf(*GetChild(n));
        if (pTitle != nullptr && pTitle->GetNestingLevel() == nLevel) list.push_back(GetChild(n));
    }
}

void InXColumnTitles::DrawTitleLines(CDC* pDC, const CLine& line, const POINT& offset, int nGap) const {
    // The leftmost edge is searched for because several titles can share it: a nested title and
    // its first inner title start at the same x, and neither gets a line.
    int nFirstLeft = 0;
    for (int n = 0; n < GetChildCount(); ++n)
        nFirstLeft = n == 0 ? GetChild(n)->GetPosition().x : std::min(nFirstLeft, GetChild(n)->GetPosition().x);
    for (int n = 0; n < GetChildCount(); ++n) {
        const RECT r = RectOf(*GetChild(n));
        if (r.left <= nFirstLeft) continue;
        // A title at x 105 with a gap of 5 gets its line at 100. A nested title and its first
        // inner title draw at the same x over their own rows, so their pieces join into one line.
        const int x = offset.x + r.left - nGap;
        DrawLineSegment(*pDC, line, POINT{x, offset.y + r.top}, POINT{x, offset.y + r.bottom}, FALSE, FALSE, FALSE);
    }
}

// ---------------------------------------------------------------- InXListFr

void InXListFr::DrawColumnLines(CDC* pDC, const RECT& clip) {
    InListFr::DrawColumnLines(pDC, clip);
    auto* pTitles = dynamic_cast<InXColumnTitles*>(GetTitleBand());
    if (pTitles == nullptr || pTitles->GetChildCount() == 0) return;
    AtListFr& list = GetListFrame();
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    list.GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const CLine& line = list.GetGridLine();
    const RECT& insets = pTitles->GetInsets();
    // The band is taken to end where the cells begin: with clip.top 60 and a band height of 45 the
    // lines start at 15.
    const int nTop = clip.top - pTitles->GetHeight();
    const POINT offset{pTitles->GetPosition().x + insets.left, nTop + insets.top};
    if (bColumn) pTitles->DrawTitleLines(pDC, line, offset, GetColumnGap());
    if (!bFrame) return;
    // The frame lines beside the titles: left of the band, and right of its
    // rightmost title.
    int nRight = 0;
    for (int n = 0; n < pTitles->GetChildCount(); ++n)
        nRight = std::max<int>(nRight, pTitles->GetChild(n)->GetPosition().x + pTitles->GetChild(n)->GetWidth());
    for (const int x : {0, offset.x + nRight})
        DrawLineSegment(*pDC, line, POINT{x, nTop}, POINT{x, clip.top}, FALSE, FALSE, FALSE);
}

// Only x is corrected for scrolling. With a scroll offset of -200, a client x of 30 becomes 230
// before the band's own conversion.
POINT InXListFr::TitlesPoint(const InColumnTitles& titles, const POINT& client) const {
    POINT at{client.x - GetScrollOffset().x, client.y};
    titles.ToClientPoint(at);
    return at;
}

BOOL InXListFr::IsInTitlesColumnZone(const InColumnTitles& titles, const POINT& client) const {
    const auto* pTitles = dynamic_cast<const InXColumnTitles*>(&titles);
    return pTitles != nullptr ? pTitles->IsInTitleUpperHalf(TitlesPoint(titles, client))
                              : InListFr::IsInTitlesColumnZone(titles, client);
}

BOOL InXListFr::SelectInZone(IInstanceSelection& selection, const POINT& client) {
    int nZone = -1;
    // FALSE leaves the press to others, both outside the zones and in the column zone.
    if (!HitSelectionZone(client, GetSelectionZoneBar(), nZone) || nZone == LIST_ZONE_COLUMN) return FALSE;
    auto* pTitles = dynamic_cast<InXColumnTitles*>(GetTitleBand());
    if (pTitles == nullptr || client.y < pTitles->GetPosition().y ||
        client.y >= pTitles->GetPosition().y + pTitles->GetHeight())
        return InListFr::SelectInZone(selection, client);
    // Beside the titles: the level under the press, or every title from
    // the first level on.
    const int nLevel = pTitles->GetLevelAt(TitlesPoint(*pTitles, client).y);
    std::vector<InRepObj*> titles;
    // Level 0, a height that no title covers, is treated like the first level.
    if (nLevel < 2) {
        for (int n = 0; n < pTitles->GetChildCount(); ++n) titles.push_back(pTitles->GetChild(n));
    } else {
        pTitles->CollectLevel(nLevel, titles);
    }
    // The selection receives layout objects, not instances. The press counts as handled even when
    // nothing was added.
    for (InRepObj* pTitle : titles)
        if (pTitle->GetLayoutObject() != nullptr) selection.AddObject(pTitle->GetLayoutObject());
    return TRUE;
}

// The mode is both input and output: in mode 2 the answer is TRUE even for foreign objects, and
// the caller has to read the mode back. An empty list is accepted and leaves the mode as it was.
BOOL InXListFr::CanDropObjects(int& rnMode, const CObList& objects) {
    if (rnMode == 1) {
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = dynamic_cast<AtRepObj*>(objects.GetNext(pos));
            if (pObject == nullptr || !pObject->IsKindOf(AtTextFr::GetThisClass()) || pObject->GetFormatRole() != 0)
                return FALSE;
        }
        return TRUE;
    }
    if (rnMode == 2) {
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
            if (dynamic_cast<AtXTitleFr*>(objects.GetNext(pos)) == nullptr) rnMode = 0;
    }
    return TRUE;
}

std::unique_ptr<InListFr> NewListInstance(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwKey,
                                          InRepObj* pParent) {
    // A list without a query mediator gets the plain instance, as does a crosstab list inside
    // another list frame.
    ReportQueryMediator* pQuery = list.FindQueryMediator();
    AtFrame* pParentFrame = list.GetParent();
    if (pQuery != nullptr && pQuery->IsXtabQuery() && (pParentFrame == nullptr || !pParentFrame->IsListFrame()))
        return std::make_unique<InXListFr>(pDC, &list, position, dwKey, pParent);
    return std::make_unique<InListFr>(pDC, &list, position, dwKey, pParent);
}

// ---------------------------------------------------------------- XtabTitleLayout

InRepObj* XtabTitleLayout::LayOutCrosstabTitles(AtXColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                                                InRepObj* pParent, int nPagingMode) {
    AtListFr* pList = band.GetOwningList();
    // Without a list there are no columns to head, so the band's titles are dropped and no
    // instance is made.
    if (pList == nullptr) {
        band.DeleteAllTitles();
        return nullptr;
    }
    // The band may be laid out directly under the list instance or one level further down, under a
    // child of it. The code below reads widths, gaps and the first column from this instance.
    InListFr* pListInst = nullptr;
    if (pParent != nullptr && pParent->GetLayoutObject() == pList)
        pListInst = dynamic_cast<InListFr*>(pParent);
    else if (pParent != nullptr && pParent->GetParent() != nullptr && pParent->GetParent()->GetLayoutObject() == pList)
        pListInst = dynamic_cast<InListFr*>(pParent->GetParent());
    if (pListInst == nullptr) ZEL_NOT_BUILT();  // a band outside the list's instance tree
    BOOL bFrame = FALSE, bGroup = FALSE, bColumn = FALSE, bRow = FALSE;
    pList->GetGridFlags(bFrame, bGroup, bColumn, bRow);
    const BOOL bPage = !pList->IsScreenLayout();
    IReportRoot* pRoot = pList->GetReportRoot();
    const BOOL bFullWidth = pDC != nullptr && pDC->IsPrinting() && pRoot != nullptr && pRoot->IsFullWidth();
    IReportViewState* pView = pList->GetReportView();
    const BOOL bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
    const int nListWidth = pListInst->GetSize().cx;

    // Splitting comes before any title is measured or placed, so the steps below work on the
    // band's titles as the split leaves them.
    if (bPage) {
        XtabPanelMetrics metrics;
        metrics.nListWidth = nListWidth;
        metrics.nColumnGap = pListInst->GetLineGap();  // before the first column with frame lines
        metrics.bFrameLines = bFrame;
        metrics.bFullWidth = bFullWidth;
        metrics.pFirstColumn = pListInst->GetFirstColumn();
        metrics.columnWidth = [pListInst](AtDetail& column) { return pListInst->GetColumnWidth(column); };
        band.SplitIntoPanels(metrics, nPagingMode, dwRow);
    }

    POINT start{0, position.y};
    if (pParent != pListInst) {
        // A parent other than the list instance shifts the band to the side.
        POINT shifted = pParent->GetPosition();
        if (InFrame* pFrame = pParent->AsFrame()) pFrame->ToClientPoint(shifted);
        start.x = shifted.x;
    }
    auto pBand = std::make_unique<InXColumnTitles>(pDC, &band, start, dwRow, pParent);
    pBand->SetPosition(start);
    // Keeps the right edge in place: a width of 500 and a start at 10 leave 490.
    pBand->SetSize(SIZE{pBand->GetSize().cx - start.x, pBand->GetSize().cy});
    AtDetail* pFirst = pListInst->GetFirstColumn();
    const RECT& insets = pBand->GetInsets();
    // A list without columns still gets its band, only without titles; the caller owns the
    // returned instance.
    if (pFirst == nullptr) return pBand.release();

    // The titles, the TitlePass and the step from title to title below share this gap, so spacing
    // agrees on each level; without column lines it is 0.
    const int nGap = bColumn ? pListInst->GetColumnGap() : 0;
    const CObList& titles = band.GetTitles();
    for (POSITION pos = titles.GetHeadPosition(); pos != nullptr;) static_cast<AtXTitleFr*>(titles.GetNext(pos))->SetInnerGap(nGap);
    // Every title takes its width first, so that the level heights measure
    // the titles as wide as they are shown.
    CObList all;
    band.CollectTitlesByLevel(all);
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        auto* pTitle = static_cast<AtXTitleFr*>(all.GetNext(pos));
        pTitle->SetWidth(pTitle->GetTitleWidth(pDC));
    }
    TitlePass pass(band, pDC, *pBand, nGap, bShowHidden);
    int x = bFrame ? pListInst->GetLineGap() : 0;
    // Holds the first title of each heading met. For titles R, D1, D2, R', D3, where R' repeats R,
    // R' leads back to R, which is already in the set, and the panel ends after D2.
    std::set<AtXTitleFr*> placed;
    BOOL bPlacedOwn = FALSE;  // a title of this panel's own columns stands
    for (POSITION pos = FirstTitlePosition(band, *pList, pFirst); pos != nullptr;) {
        auto* pTitle = static_cast<AtXTitleFr*>(titles.GetNext(pos));
        const int nWidth = pTitle->GetTitleWidth(pDC);
        if (nWidth == 0) continue;
        AtRepObj* pColumn = ColumnObjectOf(*pTitle);
        // The same test as in FirstTitlePosition; the two have to agree on what a row heading is,
        // or a panel would start at the wrong title.
        const BOOL bRowHeading = pColumn != nullptr && pColumn->GetKindCode() == 1 && pColumn->GetFormatRole() == 0;
        if (!bFullWidth && pColumn != nullptr && pColumn->GetKindCode() == 1) {
            // A repeated row heading has one title per panel: meeting the
            // first one again is where the next panel starts.
            auto* pFirstTitle = static_cast<AtXTitleFr*>(
                band.FindTitleEntry(static_cast<AtDetail*>(pTitle->GetTitledEntry())));
            if (pFirstTitle != nullptr && !placed.insert(pFirstTitle).second) break;
        }
        // A title wider than the page still stands on a panel of its own,
        // after the repeated row headings.
        if (bPage && x + nWidth + nGap > nListWidth && bPlacedOwn) break;
        pass.Place(*pTitle, x, 0, nWidth);
        // Row headings do not count as the panel's own. If they did, a column too wide to fit
        // beside them would be pushed on from each panel and never placed.
        if (!bRowHeading) bPlacedOwn = TRUE;
        // The trailing gap counts towards the page: with a list width of 300, a gap of 5 and x at
        // 105, a title 195 wide needs 305 and goes to the next panel.
        x += nWidth + nGap;
    }
    // Only the height changes here: the insets plus the height of the titles, measured with the
    // widths set above.
    pBand->SetSize(SIZE{pBand->GetSize().cx, insets.top + insets.bottom + band.GetTitlesHeight(pDC)});
    return pBand.release();
}
