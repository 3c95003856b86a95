/*
 * Gives report layout objects their shared behaviour: stored size, border, pattern, alignment,
 * hidden flags, conditional formats and a query binding. Questions about an object's surroundings
 * climb the parent chain: an object without its own answer passes the question to its parent, and
 * an object without a parent gives a neutral answer such as null or FALSE. The query is found by
 * the same climb, at the nearest object whose own mediator holds one. Conditional formats are
 * tested against that query for a given row and take precedence over the object's own border and
 * pattern. Subclasses and the report frame override the steps of the climb they can answer
 * themselves.
 */
#include "layout/model/AtRepObj.h"

#include "layout/model/AtFrame.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/model/RepRemovePromptVisitor.h"
#include "AtExpr.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/ZVStyle.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "NotBuilt.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtRepObj, ZelObject, 0)

namespace {

// The list stores plain CObject pointers, so the interface is reached by a cast checked at run
// time. An entry of another kind, or a null one, gives null, which callers must test.
IReportConditionalFormat* AsConditionalFormat(CObject* pObject) {
    return dynamic_cast<IReportConditionalFormat*>(pObject);
}

}  // namespace

// The mediator is made without the object (a mediator made for an object
// takes over the query of the object's own mediator, which does not exist
// yet) and told its object afterwards.
AtRepObj::AtRepObj()
    : m_pPattern(new AtPattrn), m_pBorder(new AtBorder), m_pQueryMediator(new ReportQueryMediator(nullptr, 1)) {
    m_pQueryMediator->SetReportObject(this);
}

// The object owns its pattern, border, conditional formats and mediator. Pointers handed out by
// FindQueryMediator and references from GetBorder or GetPattern therefore must not outlive it.
AtRepObj::~AtRepObj() {
    delete m_pPattern;
    delete m_pBorder;
    DeleteListObjects(m_conditionalFormats);
    delete m_pQueryMediator;
}

// ---- tree ---------------------------------------------------------------------------------------

void AtRepObj::SetDefaultDataFrame(AtFrame* pFrame) {
    // An object without a parent ignores the call.
    if (m_pParent != nullptr) m_pParent->SetDefaultDataFrame(pFrame);
}

// Climbs until an override takes the frame, as the report frame does. In a tree without such an
// override the topmost object returns itself and stores nothing.
AtRepObj* AtRepObj::SetDataFrame(AtFrame* pFrame) {
    return m_pParent != nullptr ? m_pParent->SetDataFrame(pFrame) : this;
}

// An object holding its own query answers for itself and the climb ends there, even when it is not
// a frame and AsFrame gives null.
AtFrame* AtRepObj::GetDataFrame() {
    if (m_pQueryMediator->IsQuery(nullptr)) return AsFrame();
    return m_pParent != nullptr ? m_pParent->GetDataFrame() : nullptr;
}

AtFrame* AtRepObj::GetInsertTarget() { return m_pParent != nullptr ? m_pParent->GetInsertTarget() : nullptr; }

void AtRepObj::AdjustInstance(CDC*, const POINT&, const SIZE&, DWORD) {}

InRepObj* AtRepObj::CreateInstance(CDC*, const SIZE&, DWORD*, InRepObj*, int, int) { ZEL_NOT_BUILT(); }

// The base answers with the stored layout size, whatever the device, row or flags; both members of
// rSize are set.
void AtRepObj::GetExtent(CDC*, DWORD, BOOL, BOOL, SIZE& rSize) {
    rSize.cx = m_nWidth;
    rSize.cy = m_nHeight;
}

void AtRepObj::DrawBackground(CDC*, const RECT&) { ZEL_NOT_BUILT(); }

void AtRepObj::DrawBorder(CDC*, const RECT&) { ZEL_NOT_BUILT(); }

// FALSE for an object without a parent, for a direct child of the report root, and for one that
// its list counts as list header or footer. TRUE when no list encloses the object or it sits
// elsewhere in the list.
BOOL AtRepObj::IsNestedElsewhere() {
    if (m_pParent == nullptr || dynamic_cast<IReportRoot*>(m_pParent) != nullptr) return FALSE;
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pList = m_pParent->FindBand(pBand, bRepeating, this);
    if (pList == nullptr) return TRUE;
    return !pList->IsListHeaderOrFooter(this);
}

AtRepObj* AtRepObj::GetReportFrame() {
    if (m_pParent != nullptr) return m_pParent->GetReportFrame();
    // An object outside any report tree (being made, copied or pasted)
    // belongs to no report: whoever puts it into a report names it there.
    return AsReportRoot() != nullptr ? this : nullptr;
}

IReportRoot* AtRepObj::AsReportRoot() { return dynamic_cast<IReportRoot*>(this); }

// Null for an object outside a report tree. The helpers below each test for that and fall back to
// a default.
IReportRoot* AtRepObj::GetReportRoot() {
    AtRepObj* pReport = GetReportFrame();
    return pReport != nullptr ? pReport->AsReportRoot() : nullptr;
}

// At the top of the chain the result is cleared as well as the flag, so a caller reusing its
// mediator does not keep a column from an earlier search.
void AtRepObj::FindColumnContext(BOOL& rbFound, ReportQColMediator& rColumn) {
    if (m_pParent != nullptr) {
        m_pParent->FindColumnContext(rbFound, rColumn);
        return;
    }
    rbFound = FALSE;
    rColumn.SetQCol(nullptr);
}

BOOL AtRepObj::IsInRepeatingArea() { return m_pParent != nullptr ? m_pParent->IsInRepeatingAreaFor(this) : FALSE; }

// The argument tells an override which child is asking. The base ignores it and passes the
// question up on its own behalf, so this pair of methods climbs one level per round.
BOOL AtRepObj::IsInRepeatingAreaFor(AtRepObj*) { return IsInRepeatingArea(); }

// TRUE means that this object is itself in the list; it is not deleted here, that is left to the
// caller. Otherwise a horizontal alignment that refers to a listed object is cleared, so that it
// keeps no pointer to an object about to go.
BOOL AtRepObj::RemoveDeleted(const CObList& deleted) {
    if (deleted.Find(this) != nullptr) return TRUE;
    int nAlignment = 0;
    int nReference = 0;
    ZelObject* pReference = nullptr;
    m_align.GetHorizontal(nAlignment, nReference, pReference);
    if (nReference == ALIGN_REF_OBJECT && pReference != nullptr && deleted.Find(pReference) != nullptr)
        m_align.ClearHorizontal();
    return FALSE;
}

// The base adds only the columns its conditional formats test, and only when bConditions is set.
// Columns an object displays are for subclasses to add.
void AtRepObj::CollectColumnMediators(QMedList& list, BOOL bConditions, int) {
    if (!bConditions) return;
    ReportQueryMediator* pMediator = nullptr;
    for (POSITION pos = m_conditionalFormats.GetHeadPosition(); pos != nullptr;) {
        IReportConditionalFormat* pFormat = AsConditionalFormat(m_conditionalFormats.GetNext(pos));
        if (pFormat == nullptr) continue;
        ReportQColMediator column(pFormat->GetConditionColumn());
        // A format may know its column only by name. The name is then looked up, case included,
        // among the columns of the query in force; if nothing matches, the format adds no column.
        if (!column.IsBound()) {
            if (pMediator == nullptr) pMediator = FindQueryMediator();
            if (pMediator == nullptr) continue;
            QMedList columns;
            pMediator->GetColumns(columns);
            for (POSITION c = columns.GetHeadPosition(); c != nullptr;) {
                ReportQColMediator* pColumn = columns.MediatorAt(c);
                // MediatorAt does not move the position, so it must be advanced here, before the
                // test that may leave the loop.
                columns.GetNext(c);
                if (pColumn->GetName() == pFormat->GetConditionName()) {
                    column = *pColumn;
                    break;
                }
            }
        }
        // A column tested by several formats is entered once.
        if (column.IsBound() && list.Find(column) == nullptr) list.AddColumn(column);
    }
}

// ---- hidden flags ---------------------------------------------------------------------------------

void AtRepObj::SetHidden(BOOL bHidden) {
    m_bHiddenOnScreen = bHidden;
    m_bHiddenOnPage = bHidden;
    // The page header and footer are never shown in screen layout.
    auto* pRoot = dynamic_cast<IReportRoot*>(m_pParent);
    // This must follow the two assignments above. SetHidden(FALSE) on the page header leaves it
    // hidden on screen and visible on the page.
    if (pRoot != nullptr && pRoot->IsPageBand(this)) m_bHiddenOnScreen = TRUE;
}

BOOL AtRepObj::IsHidden() {
    // The same flag in both layouts needs no look at the report (formatting
    // asks this of every cell).
    if ((m_bHiddenOnScreen != 0) == (m_bHiddenOnPage != 0)) return m_bHiddenOnScreen != 0;
    // Reached only when the flags differ. A page header with screen flag 1 and page flag 0 is
    // hidden in screen layout and shown in page layout.
    return IsScreenLayout() ? m_bHiddenOnScreen != 0 : m_bHiddenOnPage != 0;
}

// An object outside a report counts as being in page layout.
BOOL AtRepObj::IsScreenLayout() {
    IReportRoot* pRoot = GetReportRoot();
    return pRoot != nullptr && pRoot->IsScreenLayout();
}

IReportViewState* AtRepObj::GetReportView() {
    IReportRoot* pRoot = GetReportRoot();
    return pRoot != nullptr ? pRoot->GetReportView() : nullptr;
}

BMPLib* AtRepObj::GetBitmapLibrary() {
    IReportRoot* pRoot = GetReportRoot();
    return pRoot != nullptr ? pRoot->GetBitmapLibrary() : nullptr;
}

BOOL AtRepObj::IsConditionallyHidden(DWORD* pRow) {
    // Page position is tested first, as it needs no query and no row. Down bits of 5, not first
    // (1) plus not last (4), leave the object to the middle pages. Without a report root the bits
    // have no effect.
    if (m_wDownSuppression != 0 || m_wAcrossSuppression != 0) {
        IReportRoot* pRoot = GetReportRoot();
        if (pRoot != nullptr && pRoot->IsExcludedByPagePosition(m_wDownSuppression, m_wAcrossSuppression))
            return TRUE;
    }
    if (!HasConditionalFormats()) return FALSE;
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (pMediator == nullptr) return FALSE;
    // The first holding condition decides, whatever its style.
    for (POSITION pos = m_conditionalFormats.GetHeadPosition(); pos != nullptr;) {
        IReportConditionalFormat* pFormat = AsConditionalFormat(m_conditionalFormats.GetNext(pos));
        if (pFormat != nullptr && pFormat->IsTrueFor(*pMediator, pRow))
            return ZVStyle::IsHiddenStyleName(pFormat->GetStyleName());
    }
    return FALSE;
}

// ---- formats --------------------------------------------------------------------------------------

template <class Pick>
auto AtRepObj::FirstMatch(DWORD* pRow, Pick pick) -> decltype(pick(static_cast<ZVStyle*>(nullptr))) {
    // The pick function returns a pointer into the style, or null when the style lacks the
    // property, so each property is searched for separately. If the first holding format has only
    // a border and the second only a pattern, the object gets the border of the first and the
    // pattern of the second. IsConditionallyHidden differs: it stops at the first holding
    // condition.
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (pMediator == nullptr) return nullptr;
    for (POSITION pos = m_conditionalFormats.GetHeadPosition(); pos != nullptr;) {
        IReportConditionalFormat* pFormat = AsConditionalFormat(m_conditionalFormats.GetNext(pos));
        if (pFormat == nullptr) continue;
        // A holding format whose style lacks the property does not stop
        // the search.
        if (ZVStyle* pStyle = pFormat->Match(*pMediator, pRow)) {
            if (auto pFound = pick(pStyle)) return pFound;
        }
    }
    return nullptr;
}

// The reference points into a conditional style or into this object's own border, so it may change
// with the row. Copy it before changing either object, as CopyFormat does.
const AtBorder& AtRepObj::GetBorder(DWORD* pRow, BOOL bUseConditions) {
    if (bUseConditions && HasConditionalFormats()) {
        const AtBorder* pBorder = FirstMatch(
            pRow, [](ZVStyle* pStyle) -> const AtBorder* { return pStyle->HasBorder() ? &pStyle->GetBorder() : nullptr; });
        if (pBorder != nullptr) return *pBorder;
    }
    return *m_pBorder;
}

const AtPattrn& AtRepObj::GetPattern(DWORD* pRow, BOOL bUseConditions) {
    if (bUseConditions && HasConditionalFormats()) {
        const AtPattrn* pPattern = FirstMatch(pRow, [](ZVStyle* pStyle) -> const AtPattrn* {
            return pStyle->HasPattern() ? &pStyle->GetPattern() : nullptr;
        });
        if (pPattern != nullptr) return *pPattern;
    }
    return *m_pPattern;
}

// The automatic size is reset with every border change, which SetPattern does not do. The parent
// hears of the change only while the default-format link is on; SelectRelated switches that link.
void AtRepObj::SetBorder(const AtBorder& border) {
    ResetAutoSize();
    m_pBorder->CopySides(border);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildBorderChanged(this);
}

void AtRepObj::SetPattern(const AtPattrn& pattern) {
    m_pPattern->Copy(pattern);
    if (m_bDefaultFormatLink && m_pParent != nullptr) m_pParent->OnChildPatternChanged(this);
}

void AtRepObj::SetAlign(const AtAlign& align) { m_align = align; }

// Goes through SetBorder, so the size reset and the notice to the parent happen here too.
void AtRepObj::ResetBorder() { SetBorder(GetReportLayoutServices()->GetDefaultObjectBorder()); }

void AtRepObj::ResetPattern() { SetPattern(GetReportLayoutServices()->GetDefaultObjectPattern()); }

void AtRepObj::ApplyStyleBorder(const ZVStyle& style) { SetBorder(style.GetBorder()); }

void AtRepObj::ApplyStylePattern(const ZVStyle& style) { SetPattern(style.GetPattern()); }

void AtRepObj::CopyFormat(AtRepObj& other) {
    DWORD dwRow = 0;
    // Copies first: the other object may be this one.
    AtPattrn pattern;
    // Conditions are evaluated for row 0, so what the other object shows there becomes this
    // object's fixed format. The conditional formats themselves are not copied.
    pattern.Copy(other.GetPattern(&dwRow, TRUE));
    AtBorder border;
    border.CopySides(other.GetBorder(&dwRow, TRUE));
    const AtAlign align(other.GetAlign());
    SetPattern(pattern);
    SetBorder(border);
    SetAlign(align);
    // IsHidden answers for the current layout only, while SetHidden sets both flags. A source
    // hidden just on screen, copied in screen layout, hides this object on the page too.
    SetHidden(other.IsHidden());
}

// Within a list frame a size taken from the parent is turned into a fixed one. The height always
// changes; the width changes only when the list has at least one column. Other parents leave the
// modes alone.
void AtRepObj::AdaptToParent(CDC*, AtFrame* pNewParent) {
    if (pNewParent == nullptr || !pNewParent->IsListFrame()) return;
    if (m_nHorizontalMode == SIZE_MODE_PARENT && pNewParent->GetColumnCount() >= 1)
        m_nHorizontalMode = SIZE_MODE_FIXED;
    if (m_nVerticalMode == SIZE_MODE_PARENT) m_nVerticalMode = SIZE_MODE_FIXED;
}

AtFrame* AtRepObj::FindGroupFrame() { return m_pParent != nullptr ? m_pParent->FindGroupFrameFor(this) : nullptr; }

AtFrame* AtRepObj::FindGroupFrameFor(AtRepObj*) { return FindGroupFrame(); }

// Both results are cleared before the climb, so they are defined even when no list is found and
// null comes back. Each level passes itself as the child, which tells the list which of its
// branches the search came from.
AtFrame* AtRepObj::FindBand(AtRepObj*& rpBand, BOOL& rbRepeating, AtRepObj*) {
    rpBand = nullptr;
    rbRepeating = FALSE;
    return m_pParent != nullptr ? m_pParent->FindBand(rpBand, rbRepeating, this) : nullptr;
}

void AtRepObj::RemapReferences(ReportColumnRemap& map, BOOL) {
    m_pQueryMediator->RemapConditions(map);
    // The predicate answers true for an entry to be deleted: one that is no conditional format, or
    // whose columns the map cannot carry over.
    DeleteListObjectsWhere(m_conditionalFormats, [&](CObject* pObject) {
        IReportConditionalFormat* pFormat = AsConditionalFormat(pObject);
        return pFormat == nullptr || !pFormat->RemapColumns(map);
    });
}

void AtRepObj::SelectRelated(IReportSelection& selection, BOOL bCtrlDown) {
    CObList related;
    if (m_pParent != nullptr) m_pParent->CollectRelated(related, this);
    // The flag left by the previous click decides. With three related objects, the first click
    // marks all three, turns their links off and selects only the clicked one. The second clears
    // the marks, turns the links on and selects all three, so a third click starts again with one.
    // Holding Ctrl always takes the single path.
    if (m_bSingleSelection && !bCtrlDown) {
        // The second click: the whole role group, formatted together.
        for (POSITION pos = related.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(related.GetNext(pos));
            pObject->m_bSingleSelection = FALSE;
            pObject->m_bDefaultFormatLink = TRUE;
            selection.AddObject(pObject);
        }
        if (related.IsEmpty()) selection.AddObject(this);
        return;
    }
    for (POSITION pos = related.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(related.GetNext(pos));
        pObject->m_bSingleSelection = TRUE;
        pObject->m_bDefaultFormatLink = FALSE;
    }
    // With just one related object there is no group to keep apart, so the link stays on.
    if (related.GetCount() == 1) m_bDefaultFormatLink = TRUE;
    selection.AddObject(this);
}

BOOL AtRepObj::IsHorizontalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_FIXED) return TRUE;
    if (nMode != SIZE_MODE_PARENT) return FALSE;
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pList = FindBand(pBand, bRepeating, this);
    // In the repeating band of a list, parent width is allowed only with exactly one column: 1
    // passes, 0 and 3 do not. Outside a list or its repeating band it is allowed.
    return !(pList != nullptr && bRepeating && pList->GetColumnCount() != 1);
}

BOOL AtRepObj::IsVerticalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_FIXED) return TRUE;
    if (nMode != SIZE_MODE_PARENT) return FALSE;
    // Unlike the width rule, this looks at the direct parent only, not at lists further up.
    return !(m_pParent != nullptr && m_pParent->IsListFrame());
}

BOOL AtRepObj::CanAcceptDrop(AtRepObj* pDragged) {
    // The limits below apply only to an object with a query of its own; one without accepts any
    // drop, even a null object.
    if (!m_pQueryMediator->IsQuery(nullptr)) return TRUE;
    if (pDragged == nullptr) return FALSE;
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pDraggedParent = pDragged->GetParent();
    // The search starts at the dragged object's parent, so a list that is itself dragged is not
    // rejected here; the column test below deals with frames.
    if (pDraggedParent != nullptr && pDraggedParent->FindBand(pBand, bRepeating, pDragged) != nullptr) return FALSE;
    AtFrame* pDraggedFrame = pDragged->AsFrame();
    if (pDraggedFrame != nullptr && pDraggedFrame->HasColumns()) return FALSE;
    if (pDragged->IsInRepeatingArea()) return FALSE;
    // If this query asks for parameters, the dragged object must already be under a query that
    // shares prompts with it.
    if (m_pQueryMediator->HasParameterPrompts()) {
        ReportQueryMediator* pOther = pDragged->FindQueryMediator();
        return pOther != nullptr && pOther->HasCommonPrompts(*m_pQueryMediator);
    }
    return TRUE;
}

// A condition of a column of the object's query follows that column to the
// new query under the new column's expression name; a condition the map
// does not carry over (or one that is not of the query) goes. Validating and
// moving the query bindings: ReportQueryColumns.cpp.
void AtRepObj::RemapColumnsForQuery(ReportColumnFanOut& map, int) {
    if (!HasConditionalFormats()) return;
    QMedList queryColumns;
    // Reads the query in force at this moment, so the call must come before the object moves to
    // the new query. Otherwise the old columns are not found and their conditions are deleted, as
    // they are when no query is found at all.
    if (ReportQueryMediator* pQuery = FindQueryMediator()) {
        pQuery->GetColumns(queryColumns);
        pQuery->GetExtraColumns(queryColumns);
    }
    DeleteListObjectsWhere(m_conditionalFormats, [&](CObject* pObject) {
        IReportConditionalFormat* pFormat = AsConditionalFormat(pObject);
        AtQCol* pColumn = pFormat != nullptr ? pFormat->GetConditionColumn() : nullptr;
        if (pColumn == nullptr) return true;
        const ReportQColMediator condition(pColumn);
        if (condition.FindInMediatorList(queryColumns) == nullptr) return true;
        std::vector<ReportQColMediator*> mapped;
        if (!condition.FindInMap(map, mapped) || mapped.empty() || mapped.front() == nullptr ||
            mapped.front()->GetExpression() == nullptr)
            return true;
        // A condition is one column's: it follows the first that takes the
        // old column's place.
        pFormat->SetConditionName(mapped.front()->GetExpression()->GetName());
        return false;
    });
}

// The base makes no copies and leaves the list untouched; its conditions just follow the map.
void AtRepObj::MakeCopiesForQuery(ReportColumnFanOut& map, CObList&) { RemapColumnsForQuery(map, 0); }

AtFrame* AtRepObj::GetEnclosingBand() {
    AtRepObj* pBand = nullptr;
    BOOL bRepeating = FALSE;
    AtFrame* pList = FindBand(pBand, bRepeating, this);
    // Outside a list the owning frame stands in for the band.
    return pList != nullptr ? pList : GetOwningFrame();
}

void AtRepObj::RebindPromptSegments(AtQuery* pQuery) {
    RepRebindPromptVisitor visitor(pQuery);
    BreadthFirstReportObjectIter walk(this);
    for (walk.First(); !walk.IsDone(); walk.Next()) walk.CurrentItem()->Accept(visitor);
}

// ---- the object as its mediator sees it ---------------------------------------------------------------

IQueryMediatorHost* AtRepObj::GetParentHost() { return m_pParent; }

IQueryMediatorHost* AtRepObj::GetReportFrameHost() { return GetReportFrame(); }

BOOL AtRepObj::IsReportFrame() { return dynamic_cast<IReportRoot*>(this) != nullptr; }

void AtRepObj::GetChildHosts(std::vector<IQueryMediatorHost*>& children) {
    // Appends the children the frame reports, without clearing the vector; an object that is no
    // frame adds nothing.
    if (AtFrame* pFrame = AsFrame()) {
        CObList list;
        pFrame->GetChildren(list);
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            if (auto* pChild = dynamic_cast<AtRepObj*>(list.GetNext(pos))) children.push_back(pChild);
    }
}


// ---- query --------------------------------------------------------------------------------------------

AtQuery* AtRepObj::GetQueryOfMediator() const { return m_pQueryMediator->GetQuery(); }

ReportQueryMediator* AtRepObj::FindQueryMediator() {
    // Starts at the object itself, so an inner query hides the outer ones. The mediator returned
    // still belongs to the object that holds it.
    for (AtRepObj* p = this; p != nullptr; p = p->m_pParent)
        if (p->m_pQueryMediator->IsQuery(nullptr)) return p->m_pQueryMediator;
    return nullptr;
}

// The deepest group level among the object's columns, or 0 as soon as one column has level 0.
// Levels 1 and 3 give 3, levels 1 and 0 give 0, and an object without columns gives 0.
int AtRepObj::GetGroupLevel() {
    QMedList columns;
    CollectColumnMediators(columns, FALSE, 0);
    int nLevel = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        // Only the low byte counts as the level: 0x0102 is level 2.
        const int nColumnLevel = columns.MediatorAt(pos)->GetLevel() & 0xFF;
        columns.GetNext(pos);
        if (nColumnLevel == 0) return 0;
        if (nColumnLevel > nLevel) nLevel = nColumnLevel;
    }
    return nLevel;
}

BOOL AtRepObj::IsCrosstabBound() {
    ReportQueryMediator* pMediator = FindQueryMediator();
    return pMediator != nullptr && pMediator->IsXtabQuery();
}

void AtRepObj::BindQuery(AtQuery* pQuery) {
    // Binding the query already held must stop here, because the next step would have DeleteQuery
    // act on the very query being set.
    if (m_pQueryMediator->IsBoundTo(pQuery)) return;
    m_pQueryMediator->DeleteQuery();
    m_pQueryMediator->SetQuery(pQuery);
}

void AtRepObj::BindQueryOf(const ReportQueryMediator& other) {
    // Compares the two mediators first, so objects that already share a query are left as they
    // are.
    if (m_pQueryMediator->HasSameQuery(other)) return;
    BindQuery(other.GetBoundQuery());
}

// ---- tree queries -------------------------------------------------------------------------------------

BOOL AtRepObj::HasAncestor(const AtFrame* pFrame) const {
    // Starts at the parent: a frame is not its own ancestor.
    for (const AtRepObj* p = m_pParent; p != nullptr; p = p->m_pParent)
        if (p == pFrame) return TRUE;
    return FALSE;
}

BOOL AtRepObj::HasNoDataBoundObjects() {
    CObList objects;
    CollectObjects(objects);
    // Stops at the first data-bound object; an empty collection gives TRUE.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        if (static_cast<AtRepObj*>(objects.GetNext(pos))->IsDataBound()) return FALSE;
    return TRUE;
}

void AtRepObj::RemovePromptSegments(const CObList& prompts) {
    RepRemovePromptVisitor visitor(prompts);
    // Visits this object as well as everything below it, so calling this on a frame covers its
    // whole subtree.
    BreadthFirstReportObjectIter walk(this);
    for (walk.First(); !walk.IsDone(); walk.Next()) walk.CurrentItem()->Accept(visitor);
}
