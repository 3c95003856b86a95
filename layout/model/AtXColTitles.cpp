/*
 * Keeps the column titles of a crosstab list as a forest of title frames, in which outer titles
 * stand above the titles of single columns and a nesting level counts from 1 at the top.
 * SyncWithColumns notices when titles and columns no longer match and rebuilds them, while
 * SplitIntoPanels divides the columns into page-wide panels and builds titles for each panel. Both
 * build the new titles while the old ones are still in the band, because BuildTitlesForColumns
 * takes over their state, and then exchange them through ReplaceTitles. Formats kept by nesting
 * level let titles made later look like the earlier ones.
 */
#include "layout/model/AtXColTitles.h"

#include <set>

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportRoot.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "MFCArchive.h"
#include "ZelService.h"

#include <algorithm>
#include <set>

IMPLEMENT_SERIAL(AtXColumnTitles, AtColumnTitles, 0)

namespace {

// The cast is unchecked, so the lists passed through here must hold nothing but AtXTitleFr
// objects.
AtXTitleFr* XTitle(CObject* p) { return static_cast<AtXTitleFr*>(p); }

// GetNext moves pos on before fn runs, so fn may add to other lists or take the current title out
// of this one without upsetting the walk.
template <class Fn>
void ForEachTitle(const CObList& list, Fn&& fn) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) fn(XTitle(list.GetNext(pos)));
}

// A plain text column without a role (a row heading): repeated on every
// panel.
BOOL IsRepeatedColumn(AtDetail& column) {
    // A column without a body is not repeated.
    AtRepObj* pBody = column.GetBody();
    return pBody != nullptr && pBody->GetFormatRole() == 0 && pBody->GetKindCode() == 1;
}

}  // namespace

void AtXColumnTitles::Serialize(MFCArchive& ar) {
    AtColumnTitles::Serialize(ar);
    if (ar.IsStoring()) return;
    // Every title of the forest has the band as parent.
    ForEachTitle(TitleList(), [&](AtXTitleFr* pTitle) {
        AdoptChild(pTitle);
        CObList inner;
        pTitle->CollectInnerTitles(inner);
        ForEachTitle(inner, [&](AtXTitleFr* pInner) { AdoptChild(pInner); });
    });
}

// The layout itself is done by the title layout service. A null pRow counts as row 0.
InRepObj* AtXColumnTitles::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent,
                                          int nPagingMode, int) {
    return ZelService<IXtabTitleLayout>::Get().LayOutCrosstabTitles(*this, pDC, POINT{room.cx, room.cy},
                                                                    pRow != nullptr ? *pRow : 0, pParent, nPagingMode);
}

// Related titles share nesting level, depth and format role with pObject, which is itself among
// them when it stands in this band. An object that is no crosstab title, or one with role 0, adds
// nothing.
void AtXColumnTitles::CollectRelated(CObList& list, AtRepObj* pObject) {
    auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
    if (pTitle == nullptr || pTitle->GetFormatRole() == 0) return;
    CObList level;
    CollectTitlesAtLevel(pTitle->GetNestingLevel(), level);
    ForEachTitle(level, [&](AtXTitleFr* p) {
        if (p->GetDepth() == pTitle->GetDepth() && p->GetFormatRole() == pTitle->GetFormatRole()) list.AddTail(p);
    });
}

// Sets m_bRebuild for a screen layout, for a column without a title or for a differing number of
// titles. The flag outlives the early return below, so a mismatch noticed on a later row is acted
// on by the next call that has row 0 and paging mode 0 or 3. It is cleared in SplitIntoPanels, not
// here.
void AtXColumnTitles::SyncWithColumns(AtListFr& list, int nPagingMode, DWORD dwRow) {
    if (list.IsScreenLayout()) m_bRebuild = TRUE;
    CObList columns;
    int nColumns = 0;
    for (POSITION pos = list.GetColumns().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(list.GetColumns().GetNext(pos));
        // Repeat copies are neither counted nor given to the builder: five columns of which one is
        // a copy call for four titles.
        if (pColumn->IsRepeatCopy()) continue;
        columns.AddTail(pColumn);
        ++nColumns;
        if (FindTitleEntry(pColumn) == nullptr) m_bRebuild = TRUE;
    }
    CObList leaves;
    ForEachTitle(TitleList(), [&](AtXTitleFr* p) { p->CollectTitles(leaves); });
    // The search above finds columns without a title; the count finds the reverse case. With four
    // columns that all have titles but five titles collected, one is left over and the band is
    // rebuilt.
    if (leaves.GetCount() != nColumns) m_bRebuild = TRUE;
    if (dwRow != 0 || !(nPagingMode == 0 || nPagingMode == 3) || !m_bRebuild) return;
    CObList built;
    BuildTitlesForColumns(columns, built);
    ReplaceTitles(built);
}

// Searches the trees in list order and returns the first match, so a column with titles in several
// panels gets the one from the earliest panel.
AtTitleFr* AtXColumnTitles::FindTitleEntry(const AtDetail* pColumn) const {
    for (POSITION pos = const_cast<AtXColumnTitles*>(this)->TitleList().GetHeadPosition(); pos != nullptr;)
        if (AtXTitleFr* pFound = XTitle(const_cast<AtXColumnTitles*>(this)->TitleList().GetNext(pos))->FindXTitleFor(pColumn))
            return pFound;
    return nullptr;
}

// Gives the position of the top-level title whose tree holds the column's title, not a position of
// that title itself.
POSITION AtXColumnTitles::FindTitlePosition(const AtDetail* pColumn) const {
    CObList& titles = const_cast<AtXColumnTitles*>(this)->TitleList();
    for (POSITION pos = titles.GetHeadPosition(); pos != nullptr; titles.GetNext(pos))
        if (XTitle(titles.GetAt(pos))->FindXTitleFor(pColumn) != nullptr) return pos;
    return nullptr;
}

// The index runs level by level: with two titles on level 1 and three on level 2, index 2 is the
// first title of level 2. An index out of range gives null.
AtTitleFr* AtXColumnTitles::GetTitleAt(int nIndex) const {
    CObList all;
    CollectTitlesByLevel(all);
    if (nIndex < 0 || nIndex >= all.GetCount()) return nullptr;
    return XTitle(all.GetAt(all.FindIndex(nIndex)));
}

// Measured on the titles that CollectTitles gathers. An empty band gives 0, so the loops that run
// from level 1 to this value do nothing.
int AtXColumnTitles::GetMaxLevel() const {
    int nDeepest = 0;
    CObList leaves;
    ForEachTitle(const_cast<AtXColumnTitles*>(this)->TitleList(), [&](AtXTitleFr* p) { p->CollectTitles(leaves); });
    ForEachTitle(leaves, [&](AtXTitleFr* p) { nDeepest = std::max(nDeepest, p->GetNestingLevel()); });
    return nDeepest;
}

void AtXColumnTitles::CollectTitlesByLevel(CObList& list) const {
    const int nDeepest = GetMaxLevel();
    for (int nLevel = 1; nLevel <= nDeepest; ++nLevel) CollectTitlesAtLevel(nLevel, list);
}

void AtXColumnTitles::CollectTitlesAtLevel(int nLevel, CObList& list) const {
    ForEachTitle(const_cast<AtXColumnTitles*>(this)->TitleList(),
                 [&](AtXTitleFr* p) { p->CollectTitlesAtLevel(nLevel, list); });
}

// The tallest title sets the height of its level, and a level without titles has height 0.
int AtXColumnTitles::GetLevelHeight(CDC* pDC, int nLevel) {
    CObList level;
    CollectTitlesAtLevel(nLevel, level);
    int nHeight = 0;
    ForEachTitle(level, [&](AtXTitleFr* p) {
        SIZE extent{0, 0};
        p->GetExtent(pDC, 0, FALSE, TRUE, extent);
        nHeight = std::max<int>(nHeight, extent.cy);
    });
    return nHeight;
}

// Levels are stacked: if the titles of level 1 are 300 and 240 high and the one of level 2 is 200,
// the result is 300 + 200 = 500.
int AtXColumnTitles::GetTitlesHeight(CDC* pDC) {
    int nHeight = 0;
    const int nDeepest = GetMaxLevel();
    for (int nLevel = 1; nLevel <= nDeepest; ++nLevel) nHeight += GetLevelHeight(pDC, nLevel);
    return nHeight;
}

// Appends the new titles to out, whose holder must then place or delete them. Without an owning
// list out stays as it was. The band's present titles must still be in place, since both the old
// depth and the state to take over are read from them.
void AtXColumnTitles::BuildTitlesForColumns(const CObList& entries, CObList& out) {
    if (GetOwningList() == nullptr) return;
    XTitleListBuilder builder;
    CObList built;
    builder.Build(entries, this, built);
    const int nOldDepth = GetMaxLevel();
    const int nNewDepth = builder.GetLevelCount();
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(entries.GetNext(pos));
        auto* pOld = static_cast<AtXTitleFr*>(FindTitleEntry(pColumn));
        AtXTitleFr* pNew = builder.FindTitleFor(pColumn);
        // Old state is carried over when the number of levels is unchanged. If it went from 2 to
        // 3, say, a title with a role gets the default format instead, together with the outer
        // titles above it.
        if (nOldDepth == nNewDepth && pOld != nullptr && pNew != nullptr && pOld != pNew) {
            XTitleListBuilder::TransferTitleState(pNew, pOld);
        } else if (pNew != nullptr && pNew->GetFormatRole() != 0) {
            for (AtXTitleFr* pTitle = pNew; pTitle != nullptr; pTitle = pTitle->GetOuterTitle()) {
                ApplyDefaultFormat(pTitle);
                pTitle->SetMultiLine(TRUE);
            }
        }
    }
    out.AddTail(&built);
}

// Fills panels from left to right up to nListWidth. With width 1000, no frame lines, a repeated
// heading of 200 and five columns of 300, the first panel takes the heading and two columns (800),
// as a third would make 1100. The next holds the heading and two more, the last the heading and
// the fifth column.
std::vector<std::vector<AtDetail*>> AtXColumnTitles::DividePanels(const CObList& columns,
                                                                  const XtabPanelMetrics& metrics) {
    std::vector<AtDetail*> order;
    // Starting at a later column drops the ones before it. If pFirstColumn is not in the list,
    // Find gives null and the result has no panels.
    POSITION start = metrics.pFirstColumn != nullptr ? columns.Find(metrics.pFirstColumn) : columns.GetHeadPosition();
    for (POSITION pos = start; pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
        if (!pColumn->IsRepeatCopy()) order.push_back(pColumn);
    }
    std::vector<std::vector<AtDetail*>> panels;
    std::vector<AtDetail*> repeated;
    size_t nNext = 0;
    while (nNext < order.size()) {
        std::vector<AtDetail*> panel;
        int nWidth = metrics.bFrameLines ? metrics.nColumnGap : 0;
        // With bFullWidth the headings are not put in front of the later panels. Otherwise the
        // same column pointer appears in several panels.
        if (!metrics.bFullWidth)
            for (AtDetail* pRepeated : repeated) {
                panel.push_back(pRepeated);
                nWidth += metrics.columnWidth(*pRepeated);
            }
        const size_t nOwnStart = panel.size();
        while (nNext < order.size()) {
            AtDetail* pColumn = order[nNext];
            const int nColumn = metrics.columnWidth(*pColumn);
            // A panel always takes at least one column of its own, so that
            // a column wider than the page gets a panel to itself instead
            // of the same panel being made again and again.
            if (nWidth + nColumn > metrics.nListWidth && panel.size() > nOwnStart) break;
            nWidth += nColumn;
            panel.push_back(pColumn);
            ++nNext;
            // A heading is remembered once it has been placed, so it is repeated in front of the
            // panels after its own and not twice in its own.
            if (IsRepeatedColumn(*pColumn) && std::find(repeated.begin(), repeated.end(), pColumn) == repeated.end())
                repeated.push_back(pColumn);
        }
        panels.push_back(std::move(panel));
    }
    return panels;
}

void AtXColumnTitles::SplitIntoPanels(const XtabPanelMetrics& metrics, int nPagingMode, DWORD dwRow) {
    m_bRebuild = FALSE;
    AtListFr* pList = GetOwningList();
    if (pList == nullptr) {
        DeleteAllTitles();
        return;
    }
    if (!(nPagingMode == 0 || nPagingMode == 3) || dwRow != 0) return;
    // The split is made on the first row of pages and kept below it.
    auto* pReport = dynamic_cast<AtRepFr*>(GetReportRoot());
    if (pReport != nullptr && pReport->GetPagingState().nDownSteps != 0) return;
    CObList all;
    // The finished panels wait in a local list until the last one is built. If a build throws,
    // they are deleted and the band keeps its old titles. Keeping these also lets each panel find
    // the former title of a repeated column.
    for (const std::vector<AtDetail*>& panel : DividePanels(pList->GetColumns(), metrics)) {
        CObList entries;
        for (AtDetail* pColumn : panel) entries.AddTail(pColumn);
        CObList built;
        try {
            BuildTitlesForColumns(entries, built);
        } catch (...) {
            DeleteListObjects(all);
            throw;
        }
        all.AddTail(&built);
    }
    ReplaceTitles(all);
}

// Moves the old titles to m_retired instead of deleting them here. The set keeps a title that is
// listed twice from being retired twice. The caller's list is emptied at the end, because the band
// now holds its titles.
void AtXColumnTitles::ReplaceTitles(CObList& titles) {
    std::set<CObject*> distinct;
    CObList& old = TitleList();
    while (!old.IsEmpty()) distinct.insert(old.RemoveHead());
    for (CObject* pTitle : distinct) m_retired.emplace_back(pTitle);
    TitleList().AddTail(&titles);
    titles.RemoveAll();
}

// ---------------------------------------------------------------- level formats

void AtXColumnTitles::RecordLevelFormat(AtRepObj& source, int nLevel) {
    XtabDefaultFormat* pEntry = nullptr;
    for (POSITION pos = LevelFormatList().GetHeadPosition(); pos != nullptr && pEntry == nullptr;) {
        auto* p = static_cast<XtabDefaultFormat*>(LevelFormatList().GetNext(pos));
        if (p->GetLevel() == nLevel) pEntry = p;
    }
    const BOOL bNew = pEntry == nullptr;
    std::unique_ptr<XtabDefaultFormat> pMade;
    if (bNew) pEntry = (pMade = std::make_unique<XtabDefaultFormat>()).get();
    pEntry->SetPattern(&source.GetPattern(nullptr, FALSE));
    pEntry->SetFont(source.GetOwnFont());
    pEntry->SetText(source.GetText());
    pEntry->SetTextFlags(source.GetTextFlags());
    pEntry->SetLevel(nLevel);
    if (bNew) LevelFormatList().AddTail(pMade.release());
}

// The sources belong to consecutive levels, starting below the insertion level: with insertion
// level 1, two sources go to levels 2 and 3. A level without titles uses up its source but records
// no format. The sources are deleted at the end, so the caller must not use them afterwards.
void AtXColumnTitles::ApplyPendingTitleFormats(CObList& sources) {
    int nLevel = GetInsertionLevel() + 1;
    for (POSITION pos = sources.GetHeadPosition(); pos != nullptr; ++nLevel) {
        auto* pSource = static_cast<AtRepObj*>(sources.GetNext(pos));
        CObList level;
        CollectTitlesAtLevel(nLevel, level);
        if (level.IsEmpty()) continue;
        RecordLevelFormat(*pSource, nLevel);
        ForEachTitle(level, [&](AtXTitleFr* pTitle) {
            if (!pTitle->HasRoleTitle()) return;
            pTitle->SetDefaultFormatLink(TRUE);
            pTitle->CopyFormat(*pSource);
            pTitle->ResetBorder();
            // The link ends up off whatever it was before, unlike in ApplyLevelFormat, which puts
            // the former state back.
            pTitle->SetDefaultFormatLink(FALSE);
        });
    }
    DeleteListObjects(sources);
}

// Takes the format recorded for the title's nesting level; a title without a role title, or a
// level without an entry, is left alone.
void AtXColumnTitles::ApplyLevelFormat(AtXTitleFr& title) {
    if (!title.HasRoleTitle()) return;
    const int nLevel = title.GetNestingLevel();
    for (POSITION pos = LevelFormatList().GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(LevelFormatList().GetNext(pos));
        if (pEntry->GetLevel() != nLevel) continue;
        const BOOL bLinked = title.IsDefaultFormatLinked();
        title.SetDefaultFormatLink(TRUE);
        // An entry whose copies failed keeps the title's own members.
        if (pEntry->GetPattern() != nullptr) title.SetPattern(*pEntry->GetPattern());
        title.SetText(pEntry->GetText());
        if (pEntry->GetFont() != nullptr) title.SetFont(*pEntry->GetFont());
        title.SetAlignment(pEntry->GetTextFlags());
        title.SetDefaultFormatLink(bLinked);
    }
}

// A format stored for role and level comes before one stored for the level alone. The role is
// taken from the first title of the level that has a role title and a role other than 0; if there
// is none, just the level list is searched. Null means neither has an entry.
XtabDefaultFormat* AtXColumnTitles::FindLevelFormat(int nLevel) {
    CObList level;
    CollectTitlesAtLevel(nLevel, level);
    BYTE byRole = 0;
    for (POSITION pos = level.GetHeadPosition(); pos != nullptr && byRole == 0;) {
        AtXTitleFr* pTitle = XTitle(level.GetNext(pos));
        if (pTitle->HasRoleTitle()) byRole = pTitle->GetFormatRole();
    }
    if (byRole != 0 && nLevel != 0)
        if (XtabDefaultFormat* pEntry = FindDefaultFormat(byRole, nLevel)) return pEntry;
    for (POSITION pos = LevelFormatList().GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(LevelFormatList().GetNext(pos));
        if (pEntry->GetLevel() == nLevel) return pEntry;
    }
    return nullptr;
}

// Renumbers the default format table when levels move. With nLevel 3 and nDelta -1, entries of
// level 2 are deleted first, since those of level 3 take their place, and level 4 becomes 3. With
// nLevel 2 and nDelta 1, levels 2 and 3 become 3 and 4.
void AtXColumnTitles::ShiftLevelFormats(int nLevel, int nDelta) {
    CObList& table = DefaultFormatTable();
    if (nDelta < 0)
        DeleteListObjectsWhere(table, [&](CObject* p) {
            return static_cast<XtabDefaultFormat*>(p)->GetLevel() == nLevel + nDelta;
        });
    const int nDeepest = GetMaxLevel();
    for (POSITION pos = table.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(table.GetNext(pos));
        if (pEntry->GetLevel() >= nLevel)
            pEntry->SetLevel(pEntry->GetLevel() + nDelta);
        else if (pEntry->GetLevel() != nDeepest)
            pEntry->SetRole(static_cast<BYTE>(std::clamp(pEntry->GetRole() + nDelta, 0, 255)));
    }
}

void AtXColumnTitles::DeleteLevelFormats() { DeleteListObjects(LevelFormatList()); }
