/*
 * Gives a frame the behaviour it shares with its children: operations are passed down to each
 * child, and row stepping is passed up to the parent when the frame has no query of its own. It
 * also keeps a table of default formats, keyed by format role and nesting level. The change
 * notifications write a child's current format into that table, AddDefaultFormat fills a new entry
 * whole, and ApplyDefaultFormat puts matching entries back on a child. The table is stored with
 * the frame, after the base object's data.
 */
#include "layout/model/AtFrame.h"

#include "layout/model/OwnedObList.h"
#include "layout/model/XtabDefaultFormat.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

// The schema number is 0; which data a stored frame holds is decided by the file's build number in
// Serialize.
IMPLEMENT_SERIAL(AtFrame, AtRepObj, 0)

namespace {

// The key of an object in the default-format table: its role, and its
// nesting level when it is a crosstab title (else 0).
int LevelOf(AtRepObj& object) { return object.IsCrosstabTitle() ? object.GetNestingLevel() : 0; }

}  // namespace

// CObList holds bare pointers and does not delete what they point to, so the frame has to free its
// entries itself.
AtFrame::~AtFrame() { ClearDefaultFormats(); }

void AtFrame::Serialize(MFCArchive& ar) {
    AtRepObj::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeObList(ar, m_defaultFormats);
        return;
    }
    // Older files hold no table at this point. Reading on would consume the data that follows the
    // frame, so the method stops and leaves the table as it is.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_FRAME_DEFAULT_FORMATS)) return;
    ReadObList read;
    // Entries are read into a temporary list with a type test, because the lookups below
    // static_cast every table entry to XtabDefaultFormat without checking.
    read.Read(ar, [](CObject* p) { return dynamic_cast<XtabDefaultFormat*>(p) != nullptr; });
    read.MoveTo(m_defaultFormats);
}

// ---- children ---------------------------------------------------------------------------------------

std::vector<AtRepObj*> AtFrame::Children() {
    // GetChildren supplies the list, so a derived frame decides what counts as a child. The result
    // is a snapshot of pointers: a child added during a walk is not visited, and a call made in
    // the walk must not delete a child that is still to come.
    CObList list;
    GetChildren(list);
    std::vector<AtRepObj*> children;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (auto* pChild = dynamic_cast<AtRepObj*>(list.GetNext(pos))) children.push_back(pChild);
    return children;
}

void AtFrame::CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) {
    for (AtRepObj* pChild : Children()) pChild->CollectColumnMediators(list, bConditions, nReserved);
    AtRepObj::CollectColumnMediators(list, bConditions, nReserved);
}

void AtFrame::SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) {
    for (AtRepObj* pChild : Children()) pChild->SetGroupAssociation(bLevel, column);
}

void AtFrame::SetColumnAssociation(int nFirst, int nSecond) {
    for (AtRepObj* pChild : Children()) pChild->SetColumnAssociation(nFirst, nSecond);
}

// Children are not visited here, and without the flag nothing happens at all; RemapReferencesDeep
// is the variant that goes down the tree.
void AtFrame::RemapReferences(ReportColumnRemap& map, BOOL bFlag) {
    if (bFlag) AtRepObj::RemapReferences(map, bFlag);
}

void AtFrame::RemapReferencesDeep(ReportColumnRemap& map) {
    for (AtRepObj* pChild : Children()) pChild->RemapReferencesDeep(map);
    // The base version is called by name with TRUE, so the frame's own references are remapped
    // whatever a derived RemapReferences does.
    AtRepObj::RemapReferences(map, TRUE);
}

BOOL AtFrame::ValidateQueryBinding(void* pWindow) {
    BOOL bValid = AtRepObj::ValidateQueryBinding(pWindow);
    // The loop goes on after a failure, so every child is validated even when the answer is
    // already FALSE.
    for (AtRepObj* pChild : Children())
        if (!pChild->ValidateQueryBinding(pWindow)) bValid = FALSE;
    return bValid;
}

BOOL AtFrame::MoveToQuery(ReportQueryMediator& newMediator, ReportQueryMediator& oldMediator,
                          ReportColumnRemap& columns) {
    BOOL bMoved = AtRepObj::MoveToQuery(newMediator, oldMediator, columns);
    // Every child is moved, whatever the earlier ones answered; TRUE means that at least one
    // object, the frame or a child, reported a move.
    for (AtRepObj* pChild : Children())
        if (pChild->MoveToQuery(newMediator, oldMediator, columns)) bMoved = TRUE;
    return bMoved;
}

// ---- rows ---------------------------------------------------------------------------------------------

BOOL AtFrame::GetRowAfter(DWORD dwRow, DWORD& rdwNext) {
    ReportQueryMediator* pMediator = GetQueryMediator();
    // The nearest frame with its own query decides. When that query has no further row its answer
    // is final and the parent is not asked; a frame without query or parent answers FALSE.
    if (pMediator->IsQuery(nullptr)) return pMediator->FetchNextRow(dwRow, rdwNext, TRUE);
    return GetParent() != nullptr ? GetParent()->GetRowAfter(dwRow, rdwNext) : FALSE;
}

BOOL AtFrame::GetRowBefore(DWORD dwRow, DWORD& rdwPrevious) {
    ReportQueryMediator* pMediator = GetQueryMediator();
    if (pMediator->IsQuery(nullptr)) return pMediator->GetPreviousRow(dwRow, rdwPrevious);
    return GetParent() != nullptr ? GetParent()->GetRowBefore(dwRow, rdwPrevious) : FALSE;
}

BOOL AtFrame::IsFrameEnabled() { return GetParent() != nullptr ? GetParent()->IsFrameEnabled() : TRUE; }

BOOL AtFrame::HasOtherQueryFrame() {
    CObList objects;
    CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        // The frame itself is passed over, so its own query does not count.
        if (pObject != this && pObject->GetQueryMediator()->IsQuery(nullptr)) return TRUE;
    }
    return FALSE;
}

// ---- default formats ----------------------------------------------------------------------------------

XtabDefaultFormat* AtFrame::FindDefaultFormat(BYTE byRole, int nLevel, BOOL bRoleOnly) const {
    for (POSITION pos = m_defaultFormats.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(m_defaultFormats.GetNext(pos));
        // The first match in list order wins. With bRoleOnly the level is ignored, so an entry of
        // level 1 also answers a search for level 2.
        if (pEntry->GetRole() == byRole && (bRoleOnly || pEntry->GetLevel() == nLevel)) return pEntry;
    }
    return nullptr;
}

// Answers the entry a change should be written to, or null when nothing is left to write. A child
// without a role is not recorded. On a child's first change no entry exists: AddDefaultFormat
// copies its present format, which already includes the change, and null makes the caller skip its
// own update. The second change finds that entry and overwrites just the changed part.
XtabDefaultFormat* AtFrame::EntryToUpdate(AtRepObj* pChild, BOOL bRoleOnly) {
    if (pChild == nullptr || pChild->GetFormatRole() == 0) return nullptr;
    XtabDefaultFormat* pEntry = FindDefaultFormat(pChild->GetFormatRole(), LevelOf(*pChild), bRoleOnly);
    if (pEntry == nullptr) AddDefaultFormat(pChild);
    return pEntry;
}

namespace {

void RecordWidth(XtabDefaultFormat& entry, AtRepObj& child) {
    entry.SetHorizontalMode(child.GetHorizontalMode());
    entry.SetWidth(child.GetWidth());
    // Width and height share one sample row count. It is written only in content mode, so a change
    // to another mode keeps the count recorded earlier.
    if (child.GetHorizontalMode() == SIZE_MODE_CONTENT) entry.SetSampleRows(child.GetSampleRows());
}

void RecordHeight(XtabDefaultFormat& entry, AtRepObj& child) {
    entry.SetVerticalMode(child.GetVerticalMode());
    entry.SetHeight(child.GetHeight());
    if (child.GetVerticalMode() == SIZE_MODE_CONTENT) entry.SetSampleRows(child.GetSampleRows());
}

}  // namespace

void AtFrame::OnChildBorderChanged(AtRepObj* pChild) {
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) pEntry->SetBorder(&pChild->GetBorder(nullptr, FALSE));
}

void AtFrame::OnChildPatternChanged(AtRepObj* pChild) {
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) pEntry->SetPattern(&pChild->GetPattern(nullptr, FALSE));
}

void AtFrame::OnChildFontChanged(AtRepObj* pChild) {
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) pEntry->SetFont(pChild->GetOwnFont());
}

void AtFrame::OnChildFormatChanged(AtRepObj* pChild) {
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) pEntry->SetTextFlags(pChild->GetTextFlags());
}

// Crosstab titles take their sizes from the crosstab band, never from the
// table: the three size operations record nothing for them.
void AtFrame::OnChildSizeChanged(AtRepObj* pChild) {
    if (pChild == nullptr || pChild->IsCrosstabTitle()) return;
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) {
        RecordWidth(*pEntry, *pChild);
        RecordHeight(*pEntry, *pChild);
    }
}

void AtFrame::OnChildWidthChanged(AtRepObj* pChild) {
    if (pChild == nullptr || pChild->IsCrosstabTitle()) return;
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) RecordWidth(*pEntry, *pChild);
}

void AtFrame::OnChildHeightChanged(AtRepObj* pChild) {
    if (pChild == nullptr || pChild->IsCrosstabTitle()) return;
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) RecordHeight(*pEntry, *pChild);
}

void AtFrame::OnChildTextChanged(AtRepObj* pChild) {
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild)) pEntry->SetText(pChild->GetText());
}

void AtFrame::OnChildConditionsChanged(AtRepObj* pChild) {
    // Conditions are looked up by role alone, so the first entry of the child's role takes them,
    // whatever its level.
    if (XtabDefaultFormat* pEntry = EntryToUpdate(pChild, TRUE))
        pEntry->SetConditions(pChild->GetConditionalFormats());
}

void AtFrame::AddDefaultFormat(AtRepObj* pChild) {
    if (pChild == nullptr) return;
    auto* pEntry = new XtabDefaultFormat;
    pEntry->SetBorder(&pChild->GetBorder(nullptr, FALSE));
    pEntry->SetPattern(&pChild->GetPattern(nullptr, FALSE));
    pEntry->SetFont(pChild->GetOwnFont());
    pEntry->SetText(pChild->GetText());
    pEntry->SetTextFlags(pChild->GetTextFlags());
    pEntry->SetRole(pChild->GetFormatRole());
    if (pChild->IsCrosstabTitle()) {
        // The level is set only for titles, matching LevelOf, which gives every other object level
        // 0. A title's entry gets neither sizes nor conditions here.
        pEntry->SetLevel(pChild->GetNestingLevel());
    } else {
        // The size fields take the size in every mode, as the change
        // operations record them.
        RecordWidth(*pEntry, *pChild);
        RecordHeight(*pEntry, *pChild);
        pEntry->SetConditions(pChild->GetConditionalFormats());
    }
    m_defaultFormats.AddTail(pEntry);
}

// A member the entry never recorded (or whose copy failed) is left alone on
// the child: applying it would reach the child's setters with nothing.
void AtFrame::ApplyDefaultFormat(AtRepObj* pChild) {
    if (pChild == nullptr) return;
    const BYTE byRole = pChild->GetFormatRole();
    const int nLevel = LevelOf(*pChild);
    for (POSITION pos = m_defaultFormats.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(m_defaultFormats.GetNext(pos));
        // The loop does not stop at a match: if several entries share role and level, all are
        // applied in list order and later values replace earlier ones.
        if (pEntry->GetRole() != byRole || pEntry->GetLevel() != nLevel) continue;
        if (!pChild->IsCrosstabTitle()) {
            // A fixed entry applies its recorded width; any other mode applies the mode alone and
            // leaves the recorded width unused. With a fixed width of 100 and content height, the
            // child gets SetWidth(100), SetVerticalMode and the sample rows.
            if (pEntry->GetHorizontalMode() != SIZE_MODE_FIXED)
                pChild->SetHorizontalMode(pEntry->GetHorizontalMode());
            else
                pChild->SetWidth(pEntry->GetWidth());
            if (pEntry->GetVerticalMode() != SIZE_MODE_FIXED)
                pChild->SetVerticalMode(pEntry->GetVerticalMode());
            else
                pChild->SetHeight(pEntry->GetHeight());
            if (pEntry->GetHorizontalMode() == SIZE_MODE_CONTENT || pEntry->GetVerticalMode() == SIZE_MODE_CONTENT)
                pChild->SetSampleRows(pEntry->GetSampleRows());
        }
        if (pEntry->GetBorder() != nullptr) pChild->SetBorder(*pEntry->GetBorder());
        if (pEntry->GetPattern() != nullptr) pChild->SetPattern(*pEntry->GetPattern());
        pChild->SetText(pEntry->GetText());
        if (pEntry->GetFont() != nullptr) pChild->SetFont(*pEntry->GetFont());
        pChild->SetAlignment(pEntry->GetTextFlags());
        // An entry without conditions leaves the child's own conditions in place instead of
        // clearing them.
        if (!pEntry->GetConditions().IsEmpty()) pChild->SetConditionalFormats(pEntry->GetConditions());
    }
}

void AtFrame::ClearDefaultFormats() { DeleteListObjects(m_defaultFormats); }
