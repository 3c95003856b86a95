/*
 * Builds and runs the titles of a crosstab's column band as a forest: leaf titles head one column
 * each, nested titles own the titles below them and are reached from those through an unowned
 * outer link. XTitleListBuilder turns a list of columns into a named tree, makes titles of its
 * nodes, ties the leaves to the columns by order and then derives the nested roles from the bottom
 * up. Levels count from 1 at the outermost title, and a title finds its edge value through the
 * first column under it, at index level minus one. Widths and offsets are worked out on demand, a
 * negative field meaning not computed yet, with level heights coming from the band that is every
 * built title's parent.
 */
#include "layout/model/AtXTitle.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/ReportRoot.h"
#include "layout/model/AtTextSeg.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/DisplayValueFormat.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

#include "AtQCol.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NamedTree.h"

#include <algorithm>
#include <memory>
#include <set>

IMPLEMENT_SERIAL(AtXTitleFr, AtTitleFr, 0)
IMPLEMENT_SERIAL(AtXNestedTitleFr, AtXTitleFr, 0)

namespace {

// Roles 1 to 10 belong to column contents and 0 means no role. Nested titles start at 11, so a
// title over plain contents gets 11 and the title over that one 12.
constexpr int kMaxContentRole = 10;
constexpr int kFirstNestedRole = 11;

// The position moves on before fn runs, so fn may drop the title it is given from the list. The
// static cast needs a list that holds nothing but AtXTitleFr objects.
template <class Fn>
void ForEachTitle(const CObList& list, Fn&& fn) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) fn(static_cast<AtXTitleFr*>(list.GetNext(pos)));
}

// A role byte one higher, kept within the byte.
BYTE RaisedRole(int nRole) { return static_cast<BYTE>(std::min(nRole + 1, 255)); }

// What the named-tree builder needs of one column entry.
class ColumnTitleEntry : public INamedTreeTitleEntry {
public:
    // A column whose body is not a text frame leaves the mediator as constructed; the getters test
    // IsBound before they read flags or path text from it.
    explicit ColumnTitleEntry(AtDetail& column) : m_column(column) {
        auto* pText = dynamic_cast<AtTextFr*>(column.GetBody());
        if (pText != nullptr) m_mediator = pText->GetSoleColumnMediator();
    }
    CString GetTitleText() const override { return m_column.GetTitleText(); }
    // True for any text body, even one whose mediator is unbound; IsMediatorBound makes that
    // further distinction.
    BOOL HasColumnMediator() const override { return dynamic_cast<AtTextFr*>(m_column.GetBody()) != nullptr; }
    DWORD GetMediatorFlags() const override { return m_mediator.IsBound() ? m_mediator.GetFlags() : 0; }
    CString GetMediatorColumnText() const override {
        return m_mediator.IsBound() ? m_mediator.GetPathText() : CString();
    }
    BOOL IsMediatorBound() const override { return m_mediator.IsBound(); }
    int GetFormatRole() const override {
        return m_column.GetBody() != nullptr ? m_column.GetBody()->GetFormatRole() : 0;
    }

private:
    // Held by reference, so the column has to outlive the adapter; Build keeps its adapters just
    // for the length of one call.
    AtDetail& m_column;
    ReportQColMediator m_mediator;
};

}  // namespace

// ---------------------------------------------------------------- AtXTitleFr

AtXTitleFr::AtXTitleFr() = default;

// The heading serves as both text and name. The parent matters beyond drawing: GetBand casts it to
// the band, and under any other parent LevelHeight yields 0.
AtXTitleFr::AtXTitleFr(const CString& heading, AtFrame* pBand) {
    InitDefaults(SIZE{0, 0});
    ResetBorder();
    ResetPattern();
    SetVerticalMode(SIZE_MODE_GROW);
    SetAlignment(1);
    SetMultiLine(TRUE);
    SetTitleText(heading);
    SetName(heading);
    SetParent(pBand);
}

// The order is base data, outer title, value pattern, and reading must follow it exactly.
void AtXTitleFr::Serialize(MFCArchive& ar) {
    AtTitleFr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pOuter);
        ar.WriteString(m_valuePattern);
        return;
    }
    // The outer title is a back-link, never owned; the nested title that
    // reads this one sets it again to itself.
    m_pOuter = ReadTypedObject<AtXTitleFr>(ar);
    // Cleared before the build test, so a file from before the pattern was stored yields a title
    // without one, and its stored heading is then never replaced by a formatted value.
    m_valuePattern.Empty();
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_XTITLE_VALUE_PATTERN)) ar.ReadString(m_valuePattern);
}

InRepObj* AtXTitleFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                                     int nExtra) {
    // Must come before the instance is made, because the refreshed text is what gets formatted and
    // measured.
    if (!m_valuePattern.IsEmpty()) RefreshValueText();
    InRepObj* pInstance = AtTextFr::CreateInstance(pDC, room, pRow, pParent, nPagingMode, nExtra);
    if (!GetHeading().IsEmpty()) return pInstance;
    // An empty heading keeps the height of one line of text.
    TextInstanceFactory& factory = GetTextInstanceFactory();
    // The instance already exists here and nobody else holds it yet, so a failing measurement has
    // to delete it before the exception goes on.
    try {
        const CString letter("A");
        const SIZE size = MeasureTextInstance(pDC, *this, pRow != nullptr ? *pRow : 0, FALSE, TRUE, &letter);
        factory.SetInstanceHeight(*pInstance, size.cy);
    } catch (...) {
        factory.DeleteInstance(pInstance);
        throw;
    }
    return pInstance;
}

void AtXTitleFr::GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize) {
    if (!m_valuePattern.IsEmpty()) RefreshValueText();
    AtTextFr::GetExtent(pDC, dwRow, bMeasureWidth, bMeasureHeight, rSize);
    // A leaf title is at least as wide as its cached width: with 120 cached and text of 80 the
    // answer is 120. Until GetTitleWidth has filled the cache, the text width stands alone.
    if (bMeasureWidth && !IsNested() && m_nWidth >= 0) rSize.cx = std::max<LONG>(rSize.cx, m_nWidth);
}

// Answers 6 when there is no edge value, and also when the title has a value but no role, since
// FindEdgeValue then leaves the edge column unbound.
int AtXTitleFr::GetValueType() {
    ReportQColMediator edge;
    const void* pValue = nullptr;
    BOOL bNull = TRUE;
    if (!FindEdgeValue(edge, pValue, bNull) || !edge.IsBound()) return 6;
    return DataTypeToFormatType(edge.GetDataType());
}

// Stores the pattern the edge value is formatted with, not the heading itself. The parent is told
// only while the title is linked to the default format.
void AtXTitleFr::SetText(const CString& pattern) {
    m_valuePattern = pattern;
    if (IsDefaultFormatLinked() && GetParent() != nullptr) GetParent()->OnChildTextChanged(this);
}

// The link is copied before the text, because SetText consults it to decide whether to notify the
// parent. Multi-line is the default and gives way only to the setting of another crosstab title.
void AtXTitleFr::CopyFormat(AtRepObj& other) {
    AtTextFr::CopyFormat(other);
    SetMultiLine(TRUE);
    auto* pSource = dynamic_cast<AtXTitleFr*>(&other);
    if (pSource != nullptr) SetMultiLine(!pSource->IsSingleLine());
    SetDefaultFormatLink(other.IsDefaultFormatLinked());
    SetText(other.GetText());
}

// Counted through the outer links, so it is right only once SetOuterTitle has been called: a title
// with two titles above it is on level 3.
int AtXTitleFr::GetNestingLevel() { return m_pOuter == nullptr ? 1 : m_pOuter->GetNestingLevel() + 1; }

BOOL AtXTitleFr::HasRoleTitle() {
    AtRepObj* pObject = GetTitledEntry() != nullptr ? GetTitledEntry()->GetEntryObject() : nullptr;
    return pObject != nullptr && pObject->GetFormatRole() >= 1 && pObject->GetFormatRole() <= kMaxContentRole;
}

void AtXTitleFr::CollectTitlesAtLevel(int nLevel, CObList& list) {
    if (GetNestingLevel() == nLevel) list.AddTail(this);
}

// Works in two stages. The first click selects the columns under this title and flags its whole
// group; a further click without Ctrl or Shift on a flagged title clears the flags and selects the
// columns of the entire group.
void AtXTitleFr::SelectTitleGroup(IReportSelection& selection, BOOL bCtrlOrShift) {
    CObList group;
    if (AtXColumnTitles* pBand = GetBand()) pBand->CollectRelated(group, this);
    // Without a band, or when the band finds no related titles, the title forms a group of its
    // own.
    if (group.IsEmpty()) group.AddTail(this);
    auto columnsUnder = [](AtXTitleFr& title, auto&& fn) {
        CObList leaves;
        title.CollectTitles(leaves);
        ForEachTitle(leaves, [&](AtXTitleFr* pLeaf) {
            AtRepObj* pObject = pLeaf->GetTitledEntry() != nullptr ? pLeaf->GetTitledEntry()->GetEntryObject() : nullptr;
            if (pObject != nullptr) fn(*pObject);
        });
    };
    if (!bCtrlOrShift && m_bGroupSelected) {
        ForEachTitle(group, [&](AtXTitleFr* pTitle) {
            pTitle->m_bGroupSelected = FALSE;
            columnsUnder(*pTitle, [&](AtRepObj& object) {
                object.SetDefaultFormatLink(TRUE);
                selection.AddObject(&object);
            });
        });
        return;
    }
    // A title alone in its group links its columns to the default format. In a group of three, the
    // columns under all three are unlinked, although only this title's columns become selected.
    const BOOL bLink = group.GetCount() == 1;
    ForEachTitle(group, [&](AtXTitleFr* pTitle) {
        pTitle->m_bGroupSelected = TRUE;
        columnsUnder(*pTitle, [&](AtRepObj& object) { object.SetDefaultFormatLink(bLink); });
    });
    columnsUnder(*this, [&](AtRepObj& object) { selection.AddObject(&object); });
}

BOOL AtXTitleFr::IsShowingHidden() {
    IReportViewState* pView = GetReportView();
    return pView != nullptr && pView->IsShowingHiddenObjects();
}

// Hidden columns count as left out only while the view does not show hidden objects, so the answer
// can change without any change to the column.
BOOL AtXTitleFr::IsColumnLeftOut() {
    AtRepObj* pObject = GetTitledEntry() != nullptr ? GetTitledEntry()->GetEntryObject() : nullptr;
    return pObject != nullptr && pObject->IsHidden() && !IsShowingHidden();
}

// The larger of the title's own width and its column's, cached after the first full computation.
// Without a column the plain frame width is returned and not cached.
int AtXTitleFr::GetTitleWidth(CDC* pDC) {
    if (m_nWidth >= 0) return m_nWidth;
    AtRepObj* pObject = GetTitledEntry() != nullptr ? GetTitledEntry()->GetEntryObject() : nullptr;
    if (pObject == nullptr) return GetWidth();
    if (IsColumnLeftOut()) return 0;  // not cached: the column may be shown again
    int nWidth = GetWidth();
    // Text is measured only for a title with no width of its own over a column that sizes to its
    // content. With text of 90 and a column of 70, the cached width becomes 90.
    if (nWidth == 0 && pDC != nullptr && pObject->GetHorizontalMode() == SIZE_MODE_CONTENT) {
        SIZE extent{0, 0};
        AtTextFr::GetExtent(pDC, 0, TRUE, FALSE, extent);
        nWidth = extent.cx;
    }
    m_nWidth = std::max(nWidth, pObject->GetWidth());
    return m_nWidth;
}

int AtXTitleFr::LevelHeight(CDC* pDC) {
    AtXColumnTitles* pBand = GetBand();
    return pBand != nullptr ? pBand->GetLevelHeight(pDC, GetNestingLevel()) : 0;
}

// Sum of the level heights from the outermost title down to and including this one: with levels of
// 20 and 15, a title on level 2 gets 35.
int AtXTitleFr::GetTitleOffset(CDC* pDC) {
    if (m_nTitleOffset >= 0) return m_nTitleOffset;
    m_nTitleOffset = LevelHeight(pDC) + (m_pOuter != nullptr ? m_pOuter->GetTitleOffset(pDC) : 0);
    return m_nTitleOffset;
}

// An inner title that is the first visible one also takes over its outer title's offset. With
// level heights 20, 15 and 10 and first titles throughout, a leaf on level 3 gets 10 + 15 + 20 =
// 45; a later sibling gets 10.
int AtXTitleFr::GetOffsetInOuter(CDC* pDC) {
    if (m_nOffsetInOuter < 0) {
        if (m_pOuter == nullptr) {
            m_nOffsetInOuter = 0;
        } else {
            m_nOffsetInOuter = LevelHeight(pDC);
            auto* pOuter = dynamic_cast<AtXNestedTitleFr*>(m_pOuter);
            if (pOuter != nullptr && pOuter->FirstVisibleInner(pDC) == this)
                m_nOffsetInOuter += pOuter->GetOffsetInOuter(pDC);
        }
    }
    // The width is tested on every call and the cached offset left alone, so the title regains its
    // offset when a left-out column is shown again.
    return GetTitleWidth(pDC) == 0 ? 0 : m_nOffsetInOuter;
}

// Looks at the column's hidden flag alone, whatever the view shows; IsColumnLeftOut is the test
// that takes the view into account.
BOOL AtXTitleFr::IsOwnerHidden() {
    AtRepObj* pObject = GetTitledEntry() != nullptr ? GetTitledEntry()->GetEntryObject() : nullptr;
    return pObject != nullptr && pObject->IsHidden();
}

// The number of levels a title covers so that short branches reach the bottom. With a deepest
// level of 3, a title of depth 1 on level 1 spans 3 - 1 - 1 + 2 = 3, one of depth 2 there spans 2.
// The result is never below 1.
int AtXTitleFr::GetLevelSpan() {
    AtXColumnTitles* pBand = GetBand();
    const int nDeepest = pBand != nullptr ? pBand->GetMaxLevel() : GetNestingLevel();
    return std::max(1, nDeepest - GetDepth() - GetNestingLevel() + 2);
}

AtRepObj* AtXTitleFr::GetFirstColumnObject() {
    CObList leaves;
    CollectTitles(leaves);
    if (leaves.IsEmpty()) return nullptr;
    AtTitledEntry* pEntry = static_cast<AtXTitleFr*>(leaves.GetHead())->GetTitledEntry();
    return pEntry != nullptr ? pEntry->GetEntryObject() : nullptr;
}

AtXColumnTitles* AtXTitleFr::GetBand() const { return dynamic_cast<AtXColumnTitles*>(GetParent()); }

// Success means a value record was found, not that the edge column is known; callers that need the
// column must test IsBound as well. The value pointer refers to the record's own data and is no
// copy.
BOOL AtXTitleFr::FindEdgeValue(ReportQColMediator& edgeColumn, const void*& rpValue, BOOL& rbNull) {
    auto* pCell = dynamic_cast<AtTextFr*>(GetFirstColumnObject());
    if (pCell == nullptr) return FALSE;
    const ReportQColMediator cell = pCell->GetSoleColumnMediator();
    if (!cell.IsBound()) return FALSE;
    // The records, not the mediator's value addresses: a missing edge value
    // is told by its record.
    CPtrList values;
    cell.GetQCol()->GetKeyValues(values);
    const int nIndex = GetNestingLevel() - 1;
    // A title deeper than the column's key values has no edge value: with two key values, a title
    // on level 3 asks for index 2 and fails.
    if (nIndex < 0 || nIndex >= values.GetCount()) return FALSE;
    const auto* pKey = static_cast<const AtQColKeyValue*>(values.GetAt(values.FindIndex(nIndex)));
    if (pKey == nullptr) return FALSE;
    rpValue = pKey->pData;
    rbNull = pKey->bNull;
    // The edge column of the level, taken only for a title over columns
    // with a role.
    edgeColumn = ReportQColMediator();
    if (GetFormatRole() != 0 && HasRoleTitle()) {
        QMedList edges;
        cell.GetKeyColumns(edges);
        if (nIndex < edges.GetCount()) edgeColumn = *edges.MediatorAt(edges.FindIndex(nIndex));
    }
    return TRUE;
}

// Without a bound edge column, or when formatting yields nothing, the present heading stays, so a
// title is never blanked here.
void AtXTitleFr::RefreshValueText() {
    ReportQColMediator edge;
    const void* pValue = nullptr;
    BOOL bNull = TRUE;
    if (!FindEdgeValue(edge, pValue, bNull) || !edge.IsBound()) return;
    CString text;
    edge.FormatRawValue(static_cast<const BYTE*>(pValue), bNull, text,
                        DisplayValueFormat(GetValueType(), m_valuePattern));
    if (!text.IsEmpty()) SetTitleText(text);
}

CString AtXTitleFr::GetValueAsLiteral() {
    ReportQColMediator edge;
    const void* pValue = nullptr;
    BOOL bNull = TRUE;
    CString text;
    if (!FindEdgeValue(edge, pValue, bNull) || !edge.IsBound()) return text;
    edge.FormatRawValue(static_cast<const BYTE*>(pValue), bNull, text, MakeSqlLiteralValueFormat(edge.GetDataType()));
    return text;
}

// Unlike GetValueAsLiteral this also serves titles without a role, by looking up the edge column
// itself. A null value still succeeds, with rbNull set and an empty literal, so callers must check
// the flag before using the literal.
BOOL AtXTitleFr::FindFilterValue(ReportQColMediator& edgeColumn, const BYTE*& rpValue, BOOL& rbNull, CString& literal) {
    // The value of the title's level; its edge column, whatever role the
    // columns under it have.
    ReportQColMediator roleEdge;
    const void* pValue = nullptr;
    BOOL bNull = TRUE;
    if (!FindEdgeValue(roleEdge, pValue, bNull)) return FALSE;
    QMedList edges;
    // The static cast relies on the FindEdgeValue call above, which succeeds only if the first
    // column object is a text frame with a bound mediator. It has also ruled out a negative index.
    static_cast<AtTextFr*>(GetFirstColumnObject())->GetSoleColumnMediator().GetKeyColumns(edges);
    const int nIndex = GetNestingLevel() - 1;
    if (nIndex >= edges.GetCount()) return FALSE;
    const ReportQColMediator& edge = *edges.MediatorAt(edges.FindIndex(nIndex));
    if (!edge.IsBound()) return FALSE;
    edgeColumn = edge;
    rpValue = static_cast<const BYTE*>(pValue);
    // A missing value address counts as null even if the record's flag does not say so.
    rbNull = bNull || pValue == nullptr;
    literal.Empty();
    if (!rbNull) edge.FormatRawValue(rpValue, FALSE, literal, MakeSqlLiteralValueFormat(edge.GetDataType()));
    return TRUE;
}

CString AtXTitleFr::GetHeading() {
    CString text;
    GetLeadingText(text);
    return text;
}

// ---------------------------------------------------------------- AtXNestedTitleFr

AtXNestedTitleFr::~AtXNestedTitleFr() { DeleteListObjects(m_inner); }

void AtXNestedTitleFr::Serialize(MFCArchive& ar) {
    AtXTitleFr::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeObList(ar, m_inner);
        return;
    }
    ReadObList inner;
    // Only AtXTitleFr objects pass the test; the static casts over m_inner depend on it.
    inner.Read(ar, [](CObject* p) { return dynamic_cast<AtXTitleFr*>(p) != nullptr; });
    inner.MoveTo(m_inner);
    // Whatever the stream named, an inner title's outer title is this one.
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) { pTitle->SetOuterTitle(this); });
}

InRepObj* AtXNestedTitleFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent,
                                           int nPagingMode, int nExtra) {
    SIZE extent{0, 0};
    // Only the height is asked for. It is applied after the base has made the instance, so it also
    // replaces the one-line height the base gives an empty heading.
    GetExtent(pDC, pRow != nullptr ? *pRow : 0, FALSE, TRUE, extent);
    InRepObj* pInstance = AtXTitleFr::CreateInstance(pDC, room, pRow, pParent, nPagingMode, nExtra);
    GetTextInstanceFactory().SetInstanceHeight(*pInstance, extent.cy);
    return pInstance;
}

AtXTitleFr* AtXNestedTitleFr::FindXTitleFor(const AtTitledEntry* pEntry) {
    for (POSITION pos = m_inner.GetHeadPosition(); pos != nullptr;)
        if (AtXTitleFr* pFound = static_cast<AtXTitleFr*>(m_inner.GetNext(pos))->FindXTitleFor(pEntry)) return pFound;
    return nullptr;
}

BOOL AtXNestedTitleFr::HasRoleTitle() {
    for (POSITION pos = m_inner.GetHeadPosition(); pos != nullptr;)
        if (static_cast<AtXTitleFr*>(m_inner.GetNext(pos))->HasRoleTitle()) return TRUE;
    return FALSE;
}

void AtXNestedTitleFr::SetInnerGap(int nGap) {
    AtXTitleFr::SetInnerGap(nGap);
    // Each nested title computes its width from its own gap, so the value has to reach the whole
    // subtree.
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) { pTitle->SetInnerGap(nGap); });
}

// Each title comes before the titles inside it, and this title itself is left out: with B (holding
// C and D) and E inside, the list gains B, C, D, E.
void AtXNestedTitleFr::CollectInnerTitles(CObList& list) {
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) {
        list.AddTail(pTitle);
        pTitle->CollectInnerTitles(list);
    });
}

// Appends the pointers and leaves the given list as it is; this title now owns them and deletes
// them in its destructor, so the caller must not. Outer links are not set here.
void AtXNestedTitleFr::AddInnerTitles(const CObList& titles) { m_inner.AddTail(const_cast<CObList*>(&titles)); }

// Yields leaf titles only, from left to right; other methods rely on that order to find the first
// column.
void AtXNestedTitleFr::CollectTitles(CObList& list) {
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) { pTitle->CollectTitles(list); });
}

void AtXNestedTitleFr::CollectTitlesAtLevel(int nLevel, CObList& list) {
    AtXTitleFr::CollectTitlesAtLevel(nLevel, list);
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) { pTitle->CollectTitlesAtLevel(nLevel, list); });
}

// Inner roles are settled first, then the smallest decides: inner roles 11 and 12 give 12, while 3
// and 12 give 11 because a content role is among them.
void AtXNestedTitleFr::ComputeNestedRole() {
    int nSmallest = 1000;
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) {
        pTitle->ComputeNestedRole();
        nSmallest = std::min<int>(nSmallest, pTitle->GetFormatRole());
    });
    // A title without inner titles (a damaged file) keeps its role.
    if (m_inner.IsEmpty()) return;
    SetFormatRole(nSmallest > kMaxContentRole ? RaisedRole(nSmallest) : static_cast<BYTE>(kFirstNestedRole));
}

int AtXNestedTitleFr::GetTitleWidth(CDC* pDC) {
    if (m_nWidth >= 0) return m_nWidth;
    int nSum = 0;
    int nShown = 0;
    const BOOL bShowHidden = IsShowingHidden();
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) {
        nSum += pTitle->GetTitleWidth(pDC);
        if (bShowHidden || pTitle->IsNested() || !pTitle->IsColumnLeftOut()) ++nShown;
    });
    // Gaps go between shown titles only: widths 50 and 70 with a left-out column between them and
    // a gap of 10 make 130, not 140.
    m_nWidth = nSum + (nShown > 0 ? m_nGap * (nShown - 1) : 0);
    return m_nWidth;
}

// Computed afresh on each call. An outermost nested title starts from its own level height,
// whereas an outermost leaf has offset 0.
int AtXNestedTitleFr::GetOffsetInOuter(CDC* pDC) {
    int nOffset = LevelHeight(pDC);
    if (m_pOuter != nullptr) {
        auto* pOuter = dynamic_cast<AtXNestedTitleFr*>(m_pOuter);
        if (pOuter != nullptr && pOuter->FirstVisibleInner(pDC) == this) nOffset += pOuter->GetOffsetInOuter(pDC);
    }
    return GetTitleWidth(pDC) == 0 ? 0 : nOffset;
}

int AtXNestedTitleFr::GetDepth() {
    int nDeepest = 0;
    ForEachTitle(m_inner, [&](AtXTitleFr* pTitle) { nDeepest = std::max(nDeepest, pTitle->GetDepth()); });
    return 1 + nDeepest;
}

// Hidden only if every inner title is; one visible column anywhere below is enough for FALSE. With
// no inner titles the answer is TRUE.
BOOL AtXNestedTitleFr::IsOwnerHidden() {
    for (POSITION pos = m_inner.GetHeadPosition(); pos != nullptr;)
        if (!static_cast<AtXTitleFr*>(m_inner.GetNext(pos))->IsOwnerHidden()) return FALSE;
    return TRUE;
}

int AtXNestedTitleFr::GetLeafCount() {
    CObList leaves;
    CollectTitles(leaves);
    return static_cast<int>(leaves.GetCount());
}

// Visible means wider than 0, so an inner title whose column is left out is passed over; null if
// none has any width.
AtXTitleFr* AtXNestedTitleFr::FirstVisibleInner(CDC* pDC) {
    for (POSITION pos = m_inner.GetHeadPosition(); pos != nullptr;) {
        auto* pTitle = static_cast<AtXTitleFr*>(m_inner.GetNext(pos));
        if (pTitle->GetTitleWidth(pDC) > 0) return pTitle;
    }
    return nullptr;
}

// ---------------------------------------------------------------- XTitleListBuilder

void XTitleListBuilder::Build(const CObList& entries, AtFrame* pBand, CObList& titles) {
    // Forgets the titles of an earlier build without deleting them, since the builder does not own
    // them.
    m_titles.RemoveAll();
    // The adapters own the entries while the second vector holds bare pointers to them; being
    // allocated one by one, they stay put when the vector grows.
    std::vector<std::unique_ptr<ColumnTitleEntry>> adapters;
    std::vector<const INamedTreeTitleEntry*> named;
    std::vector<AtDetail*> columns;
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(entries.GetNext(pos));
        adapters.push_back(std::make_unique<ColumnTitleEntry>(*pColumn));
        named.push_back(adapters.back().get());
        columns.push_back(pColumn);
    }
    std::unique_ptr<NamedTreeNode> pRoot(NamedTreeBuilder().BuildTree(named));
    if (pRoot == nullptr) AfxThrowMemoryException();
    // Titles gather in a local list, so a failure part way deletes what was made and leaves the
    // caller's list untouched.
    CObList made;
    try {
        CreateTitles(*pRoot, pBand, made);
    } catch (...) {
        DeleteListObjects(made);
        throw;
    }
    // The leaves head the entries in order.
    CObList leaves;
    ForEachTitle(made, [&](AtXTitleFr* pTitle) { pTitle->CollectTitles(leaves); });
    size_t nColumn = 0;
    // Leaves and columns are matched purely by position, so the tree has to keep the order of the
    // entries. Surplus leaves stay without a column.
    ForEachTitle(leaves, [&](AtXTitleFr* pLeaf) {
        if (nColumn >= columns.size()) return;
        AtDetail* pColumn = columns[nColumn++];
        pLeaf->SetTitledEntry(pColumn);
        const int nRole = pColumn->GetBody() != nullptr ? pColumn->GetBody()->GetFormatRole() : 0;
        // Content roles are taken over as they are, higher ones are raised by one: a column body
        // with role 4 gives 4, one with role 12 gives 13.
        pLeaf->SetFormatRole(nRole > kMaxContentRole ? RaisedRole(nRole) : static_cast<BYTE>(nRole));
    });
    // Has to follow the loop over the leaves, because nested roles are derived from the leaf roles
    // set there.
    ForEachTitle(made, [](AtXTitleFr* pTitle) { pTitle->ComputeNestedRole(); });
    // Both lists hold the same pointers. Those kept here serve FindTitleFor and GetLevelCount,
    // which may be used only while the caller's titles are alive.
    m_titles.AddTail(&made);
    titles.AddTail(&made);
}

void XTitleListBuilder::CreateTitles(const NamedTreeNode& node, AtFrame* pBand, CObList& out) {
    for (POSITION pos = node.GetChildren().GetHeadPosition(); pos != nullptr;) {
        const auto* pChild = static_cast<const NamedTreeNode*>(node.GetChildren().GetNext(pos));
        if (pChild->GetChildCount() == 0) {
            out.AddTail(new AtXTitleFr(pChild->GetName(), pBand));
            continue;
        }
        auto* pNested = new AtXNestedTitleFr(pChild->GetName(), pBand);
        // Added to the output before its subtree is made, so that if the recursion throws, the
        // caller's cleanup deletes this title too, while the handler below deletes the unattached
        // inner ones.
        out.AddTail(pNested);
        CObList inner;
        try {
            CreateTitles(*pChild, pBand, inner);
        } catch (...) {
            DeleteListObjects(inner);
            throw;
        }
        ForEachTitle(inner, [&](AtXTitleFr* pTitle) { pTitle->SetOuterTitle(pNested); });
        pNested->AddInnerTitles(inner);
    }
}

AtXTitleFr* XTitleListBuilder::FindTitleFor(const AtTitledEntry* pEntry) const {
    for (POSITION pos = m_titles.GetHeadPosition(); pos != nullptr;)
        if (AtXTitleFr* pFound = static_cast<AtXTitleFr*>(m_titles.GetNext(pos))->FindXTitleFor(pEntry)) return pFound;
    return nullptr;
}

// Read from the crosstab query of the first column, not from the height of the forest: two column
// items give 2 levels with one cell and 3 with several cells. It is 0 without titles or without a
// crosstab query.
int XTitleListBuilder::GetLevelCount() const {
    CObList leaves;
    ForEachTitle(m_titles, [&](AtXTitleFr* pTitle) { pTitle->CollectTitles(leaves); });
    if (leaves.IsEmpty()) return 0;
    AtRepObj* pObject = static_cast<AtXTitleFr*>(leaves.GetHead())->GetFirstColumnObject();
    ReportQueryMediator* pQuery = pObject != nullptr ? pObject->FindQueryMediator() : nullptr;
    auto* pCrosstab = pQuery != nullptr ? dynamic_cast<AtXtabQuery*>(pQuery->GetBoundQuery()) : nullptr;
    if (pCrosstab == nullptr) return 0;
    // The column edges make the levels; with several cells each path ends
    // in the cell's name, one level more.
    return static_cast<int>(pCrosstab->GetColumnItems().GetCount()) + (pCrosstab->GetCellSpecs().GetCount() > 1 ? 1 : 0);
}

// Climbs both outer chains in step from the given pair and stops at the shorter one: from a new
// title on level 3 and an old one on level 2, two titles receive formats and the new outermost
// title keeps its own.
void XTitleListBuilder::TransferTitleState(AtXTitleFr* pNew, AtXTitleFr* pOld) {
    while (pNew != nullptr && pOld != nullptr) {
        pNew->CopyFormat(*pOld);
        pNew = pNew->GetOuterTitle();
        pOld = pOld->GetOuterTitle();
    }
}
