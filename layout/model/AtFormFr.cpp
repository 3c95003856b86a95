/*
 * Holds child objects at free offsets inside a frame and decides for which query rows that frame
 * is formed. An entry pairs a child with its offset, and a change to the entry list goes together
 * with the child's parent link through AdoptChild or DetachChild. The group mode and the group
 * mediator steer the row walks, the remapping and the navigator: a nonzero mode means one form per
 * row, a bound column with mode 0 one form per group, and neither leaves the answer to the base
 * class. Formatted instances come from the IFormInstanceLayout service, which is handed this frame
 * as its model.
 */
#include "layout/model/AtFormFr.h"

#include "layout/model/FormController.h"
#include "layout/model/FormInstanceLayout.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/ReportObjectVisitor.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtQCol.h"
#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "PrefAccessors.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(AtFormObj, ZelObject, 0)
IMPLEMENT_SERIAL(AtFormFr, AtFrame, 0)

namespace {

// The level mode of a grouping column.
constexpr int kGroupingLevelMode = 1;
// The association kind a group binding gives its column.
constexpr int kGroupAssociation = 1;

// The unchecked cast relies on the list holding nothing but AtFormObj entries: AddChild and
// MoveObjectsToFrame create them, and Serialize refuses a list with an entry of another class.
AtFormObj* EntryAt(const CObList& list, POSITION pos) { return static_cast<AtFormObj*>(list.GetAt(pos)); }

IFormInstanceLayout& InstanceLayout() { return ZelService<IFormInstanceLayout>::Get(); }

}  // namespace

// Rounds to the nearest grid line, with halves going away from zero. With a grid of 10, 14 gives
// 10, 15 gives 20 and -15 gives -20.
int SnapToLayoutGrid(int nValue) {
    if (PrefGetSnapToGrid() == 0) return nValue;
    const LONG nGrid = static_cast<LONG>(PrefGetGridSize());
    // A grid size below 1 would make the division below fail or turn the sign, so the value passes
    // through unrounded.
    if (nGrid < 1) return nValue;
    const LONG nHalf = nGrid / 2;
    // Integer division cuts toward zero, so a negative value is rounded as its positive
    // counterpart and negated afterwards. Adding half a grid to -15 directly would give -10
    // instead of -20.
    const LONG nRounded = nValue >= 0 ? (nValue + nHalf) / nGrid * nGrid : -((-nValue + nHalf) / nGrid * nGrid);
    return static_cast<int>(nRounded);
}

// ---- AtFormObj ----------------------------------------------------------------------------------

void AtFormObj::SetObject(AtRepObj* pObject) {
    // Setting the object the entry already has must do nothing, since the delete below would
    // destroy the very object being stored.
    if (pObject == m_pObject) return;
    delete m_pObject;
    m_pObject = pObject;
}

// Stores the child as an object record followed by its offset. Reading fills locals first and
// changes the entry at the end, so an exception from the stream leaves the old child and offset in
// place.
void AtFormObj::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pObject);
        ar.WriteDWord(static_cast<LONG>(m_offset.cx));
        ar.WriteDWord(static_cast<LONG>(m_offset.cy));
        return;
    }
    std::unique_ptr<AtRepObj> pRead(ReadTypedOwnedObject<AtRepObj>(ar));
    SIZE offset{0, 0};
    try {
        // Older files hold the offset as a point of two 16-bit values; newer ones use 32 bits for
        // each coordinate. Reading with the wrong width would shift whatever follows in the
        // stream.
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_FORM_32BIT_OFFSETS)) {
            POINT point{0, 0};
            ar.ReadPoint16(point);
            offset = SIZE{point.x, point.y};
        } else {
            LONG cx = 0;
            LONG cy = 0;
            ar.ReadDWord(cx);
            ar.ReadDWord(cy);
            offset = SIZE{cx, cy};
        }
    } catch (...) {
        // The unique_ptr deletes the child as the exception leaves, so the archive has to let go
        // of it while it still exists; otherwise it would be left with a pointer to a deleted
        // object.
        ar.ForgetObject(pRead.get());
        throw;
    }
    // Ownership passes to the entry here, and SetObject deletes the child it held before.
    SetObject(pRead.release());
    m_offset = offset;
}

// ---- construction -------------------------------------------------------------------------------

AtFormFr::AtFormFr() { SetDefaults(); }

AtFormFr::AtFormFr(const SIZE& size) {
    SetDefaults();
    SetSize(size);
}

// The frame owns its entries, its form controller and its group mediator. The controller may be
// null, as it is made on demand.
AtFormFr::~AtFormFr() {
    DeleteListObjects(m_children);
    delete m_pFormController;
    delete m_pGroupMediator;
}

void AtFormFr::SetDefaults() {
    // Creates the mediator if there is none yet. From here on the pointer stays non-null, which
    // the other methods rely on when they use it without a test; "no group column" is a mediator
    // without a query column, not a null pointer.
    if (m_pGroupMediator == nullptr) m_pGroupMediator = new ReportQColMediator;
    m_pGroupMediator->SetQCol(nullptr);
    m_nGroupMode = 0;
    m_nAcross = 1;
    m_nDown = 1;
    m_bDownFirst = FALSE;
    ReportLayoutServices* pServices = GetReportLayoutServices();
    SetBorder(pServices->GetDefaultFormBorder());
    SetPattern(pServices->GetDefaultFormPattern());
    // A name free in the report, but not entered in its index: a frame
    // without a parent is no object of that report yet (a frame being read
    // from a file, or one the user is placing), and its entry would outlive
    // it. Placing the frame enters its name.
    SetName(MakeUniqueName(CString(ZelGetString(IDS_FORM_FRAME_NAME)), CString()));
    m_bRepeatOnNewPage = FALSE;
}

// ---- stored form --------------------------------------------------------------------------------

void AtFormFr::Serialize(MFCArchive& ar) {
    AtFrame::Serialize(ar);
    if (ar.IsStoring()) {
        SerializeObList(ar, m_children);
        // The order and width of these fields are the file format: the reading half below takes
        // them back in the same sequence, and a new field needs a build test like the one for the
        // repeat-on-new-page flag.
        ar.WriteUInt16(static_cast<UINT>(m_nGroupMode));
        ar.WriteWord(static_cast<WORD>(m_nAcross));
        ar.WriteWord(static_cast<WORD>(m_nDown));
        ar.WriteUInt16(m_bDownFirst ? 1u : 0u);
        ar.WriteObject(m_pGroupMediator);
        ar.WriteUInt16(m_bRepeatOnNewPage ? 1u : 0u);
        return;
    }
    // Everything is read before the frame changes: a damaged stream leaves
    // the frame as it was.
    ReadObList children;
    // The check lets in AtFormObj entries and nothing else, which is what makes the static casts
    // in the child walks valid.
    children.Read(ar, [](CObject* p) { return dynamic_cast<AtFormObj*>(p) != nullptr; });
    // The mark is taken after the children and before the mediator, so the cleanup below concerns
    // objects loaded for the mediator and not the children.
    const size_t nMark = ar.GetLoadMark();
    const UINT nGroupMode = ar.ReadUInt16();
    const WORD wAcross = ar.ReadWord();
    const WORD wDown = ar.ReadWord();
    const UINT nDownFirst = ar.ReadUInt16();
    ReportQColMediator* pRead = nullptr;
    LoadGroupMediator(ar, pRead);
    std::unique_ptr<ReportQColMediator> pMediator(pRead);
    UINT nRepeatOnNewPage = 0;
    try {
        if (!IsFileBuildOlderThan(ar, ZEL_BUILD_FORM_REPEAT_ON_NEW_PAGE)) nRepeatOnNewPage = ar.ReadUInt16();
    } catch (...) {
        // A stream that fails on the last field has already delivered a mediator and perhaps a
        // query column. The column is dealt with first, while the mediator can still name it; then
        // the archive forgets the mediator, which the unique_ptr deletes on the way out.
        if (pMediator != nullptr) {
            FreeUnclaimedSince(ar, nMark, pMediator->GetQCol());
            ar.ForgetObject(pMediator.get());
        }
        throw;
    }
    // Reading from the stream is finished here, so the members can change without a later read
    // error leaving the frame half old and half new.
    children.MoveTo(m_children);
    m_nGroupMode = static_cast<int>(nGroupMode);
    // A damaged count of 0 would leave cells of no size: one cell instead.
    m_nAcross = std::max<int>(wAcross, 1);
    m_nDown = std::max<int>(wDown, 1);
    m_bDownFirst = nDownFirst != 0;
    // A stored null keeps the mediator the frame has.
    if (pMediator != nullptr) {
        // The archive drops the old mediator before it is deleted, so that it keeps no pointer to
        // freed memory.
        ar.ForgetObject(m_pGroupMediator);
        delete m_pGroupMediator;
        m_pGroupMediator = pMediator.release();
    }
    m_bRepeatOnNewPage = nRepeatOnNewPage != 0;
    // The use is not part of what this method reads, so a bound column is given its group
    // association again after loading.
    if (m_pGroupMediator->IsBound()) m_pGroupMediator->AddUse(kGroupAssociation, *m_pGroupMediator);
    // MoveTo fills the entry list, and this loop then links the loaded children to the frame.
    // GetParent, on which the sizing and row rules depend, needs that link.
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        if (AtRepObj* pChild = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject()) AdoptChild(pChild);
}

// Files older than build 15883 hold the query column itself (its address
// in the in-memory copy modes); newer ones the mediator's record.
void AtFormFr::LoadGroupMediator(MFCArchive& ar, ReportQColMediator*& rpRead) {
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_MEDIATOR_REPORT_OBJECT)) {
        const int nMode = GetArchiveMode();
        AtQCol* pColumn = nullptr;
        // The copy modes carry a plain address, which has a meaning inside the running process and
        // refers to the existing column. A file has to carry the column as an object record
        // instead.
        if (nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY)
            pColumn = static_cast<AtQCol*>(ar.ReadRawPointer());
        else
            pColumn = ReadQColObject(ar);
        // An old record gives a mediator even when its column is null, so the caller replaces its
        // own mediator by an unbound one. A null result can come from the newer form below and
        // there means "keep the present mediator".
        rpRead = new ReportQColMediator(pColumn);
        return;
    }
    rpRead = ReadTypedOwnedObject<ReportQColMediator>(ar);
}

// ---- children -----------------------------------------------------------------------------------

void AtFormFr::AddChild(AtRepObj* pObject, const SIZE& offset) {
    // The entry takes the object over and goes to the end of the list. The object's name is not
    // entered in the report's index here; RemapColumnsForQuery, InsertObjects and InsertAligned do
    // that after calling this.
    m_children.AddTail(new AtFormObj(pObject, offset));
    AdoptChild(pObject);
}

AtFormObj* AtFormFr::FindEntry(const AtRepObj* pObject) const {
    POSITION pos = FindEntryPosition(pObject);
    return pos != nullptr ? EntryAt(m_children, pos) : nullptr;
}

// Compares addresses from the head on and returns null when the object is not a direct child;
// objects nested in a child frame are not found.
POSITION AtFormFr::FindEntryPosition(const AtRepObj* pObject) const {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr; m_children.GetNext(pos))
        if (EntryAt(m_children, pos)->GetObject() == pObject) return pos;
    return nullptr;
}

// Stores the offset as given, without snapping it to the grid; FALSE means the object is no direct
// child and nothing changed.
BOOL AtFormFr::SetChildOffset(const AtRepObj* pObject, const SIZE& offset) {
    AtFormObj* pEntry = FindEntry(pObject);
    if (pEntry == nullptr) return FALSE;
    pEntry->SetOffset(offset);
    return TRUE;
}

// On FALSE the caller's offset is left untouched, so it must not be used without testing the
// result.
BOOL AtFormFr::GetChildOffset(const AtRepObj* pObject, SIZE& rOffset) const {
    AtFormObj* pEntry = FindEntry(pObject);
    if (pEntry == nullptr) return FALSE;
    rOffset = pEntry->GetOffset();
    return TRUE;
}

void AtFormFr::GetChildren(CObList& list) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        list.AddTail(static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject());
}

// Unlike GetChildren, this leaves out objects the list already has, so a caller can gather several
// frames into one list without duplicates.
void AtFormFr::CollectAllChildren(CObList& list) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pObject = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        if (list.Find(pObject) == nullptr) list.AddTail(pObject);
    }
}

// Picks the children aligned to one of the given objects. The children themselves need not be in
// that list, and the order of the result is the order of the entries.
void AtFormFr::CollectAnchoredChildren(const CObList& objects, CObList& out) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pObject = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        ZelObject* pReference = pObject->GetAlign().GetReferenceObject();
        if (pReference != nullptr && objects.Find(pReference) != nullptr) out.AddTail(pObject);
    }
}

// Moves the entry within the list without touching the object, its offset or its parent link. An
// object that is not a child, or an unknown way of moving, changes nothing.
void AtFormFr::ReorderChild(AtRepObj* pObject, int nHow) {
    POSITION pos = FindEntryPosition(pObject);
    if (pos == nullptr) return;
    CObject* pEntry = m_children.GetAt(pos);
    switch (nHow) {
        case FORM_REORDER_TO_END:
            m_children.RemoveAt(pos);
            m_children.AddTail(pEntry);
            break;
        case FORM_REORDER_TO_START:
            m_children.RemoveAt(pos);
            m_children.AddHead(pEntry);
            break;
        case FORM_REORDER_LATER: {
            POSITION next = pos;
            m_children.GetNext(next);
            // The last entry has no later neighbour and stays put. Leaving before RemoveAt
            // matters, as the entry would otherwise be out of the list with nowhere to go.
            if (next == nullptr) break;
            m_children.RemoveAt(pos);
            // The neighbour's position stays valid after the removal, since a CObList position
            // belongs to its own node. In A B C, moving A later gives B A C.
            m_children.InsertAfter(next, pEntry);
            break;
        }
        case FORM_REORDER_EARLIER: {
            POSITION previous = pos;
            m_children.GetPrev(previous);
            if (previous == nullptr) break;
            m_children.RemoveAt(pos);
            m_children.InsertBefore(previous, pEntry);
            break;
        }
        default:
            break;
    }
}

// Takes the entry away but leaves the child alive: it is released from the entry and detached, and
// then the entry alone is deleted. The caller must see to the child, as MoveObjectOut does by
// deleting it and RemoveColumnReferences by listing it as obsolete.
void AtFormFr::DeleteEntry(POSITION pos) {
    AtFormObj* pEntry = EntryAt(m_children, pos);
    m_children.RemoveAt(pos);
    if (AtRepObj* pObject = pEntry->ReleaseObject()) DetachChild(pObject);
    delete pEntry;
}

// After TRUE the object no longer belongs to the frame and the caller has to keep or delete it.
BOOL AtFormFr::RemoveChild(AtRepObj* pObject) {
    POSITION pos = FindEntryPosition(pObject);
    if (pos == nullptr) return FALSE;
    DeleteEntry(pos);
    return TRUE;
}

// The offset is a distance added to the present place, not a new place: a child at (10, 20) moved
// by (5, -5) ends at (15, 15).
void AtFormFr::MoveChildBy(AtRepObj* pObject, const SIZE& offset) {
    if (AtFormObj* pEntry = FindEntry(pObject))
        pEntry->SetOffset(SIZE{pEntry->GetOffset().cx + offset.cx, pEntry->GetOffset().cy + offset.cy});
}

// Sides 0 and 2 look toward the tail of the list, the others toward the head. With children A, B
// and C, side 0 gives TRUE for A and B and FALSE for C, while side 1 gives FALSE for A alone. The
// object is not checked to be a child.
BOOL AtFormFr::IsInnerChild(AtRepObj* pObject, int nSide) {
    if (m_children.GetCount() < 2) return FALSE;
    if (nSide == 0 || nSide == 2) return EntryAt(m_children, m_children.GetTailPosition())->GetObject() != pObject;
    return EntryAt(m_children, m_children.GetHeadPosition())->GetObject() != pObject;
}

// ---- walks --------------------------------------------------------------------------------------

BOOL AtFormFr::PromptForQuery(IReportViewState* pView, const RECT&, AtFrame* pTemporaryParent) {
    // A frame without a query of its own has nothing to ask for and counts as done. With a query
    // but no view there is nobody to ask, which counts as a refusal.
    if (!GetQueryMediator()->IsQuery(nullptr)) return TRUE;
    if (pView == nullptr) return FALSE;
    // The named local keeps the temporary parent in force until DefineFrameQuery has returned; an
    // unnamed temporary would end on this line.
    TemporaryParent link(*this, pTemporaryParent);
    return pView->DefineFrameQuery(this);
}

// Adds itself at the head before going down, so a nested form frame lands in front of the frame
// that holds it: a form F holding a form G gives G, F.
void AtFormFr::CollectFrames(CObList& list) {
    list.AddHead(this);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject()->CollectFrames(list);
}

void AtFormFr::CollectObjects(CObList& list) {
    list.AddHead(this);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject()->CollectObjects(list);
}

// The object is tested for its kind, while the children counted are those of this frame, not those
// of the object.
BOOL AtFormFr::HasChildrenFor(AtRepObj* pObject) {
    return pObject != nullptr && pObject->IsFormFrame() && !m_children.IsEmpty();
}

void AtFormFr::CollectValueSegments(CObList& list) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject()->CollectValueSegments(list);
}

void AtFormFr::RefreshChildren() {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;)
        static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject()->RefreshChildren();
}

void AtFormFr::Accept(ReportObjectVisitor& visitor) { visitor.VisitFormFrame(*this); }

BiDirReportObjectIter* AtFormFr::CreateChildIterator() { return new BiDirAtFormFrameListIter(m_children); }

// Finds the text frames that share a format role with the given one, for a form that is a direct
// child of a list frame. Role 0 means no role and matches nothing. The given object is added too
// when it is itself a child here.
void AtFormFr::CollectRelated(CObList& list, AtRepObj* pObject) {
    if (pObject == nullptr || GetParent() == nullptr || !GetParent()->IsListFrame()) return;
    if (dynamic_cast<AtTextFr*>(pObject) == nullptr || pObject->GetFormatRole() == 0) return;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pChild = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        if (dynamic_cast<AtTextFr*>(pChild) != nullptr && pChild->GetFormatRole() == pObject->GetFormatRole())
            list.AddTail(pChild);
    }
}

// ---- formats and modes --------------------------------------------------------------------------

void AtFormFr::ResetBorder() { SetBorder(GetReportLayoutServices()->GetDefaultFormBorder()); }

void AtFormFr::ResetPattern() { SetPattern(GetReportLayoutServices()->GetDefaultFormPattern()); }

// A frame moved to another parent may bring a sizing mode that parent does not allow. Its present
// width or height is then set explicitly. The parent link must be in place before the call, since
// both tests go by it.
void AtFormFr::AdaptToParent(CDC*, AtFrame*) {
    if (!IsHorizontalModeAllowed(GetHorizontalMode())) SetWidth(GetWidth());
    if (!IsVerticalModeAllowed(GetVerticalMode())) SetHeight(GetHeight());
}

// The report test comes first because a report can be a form frame too, as GroupOwner shows by its
// cast; the form rule below would otherwise answer for the report's direct children, which must
// follow the report's width.
BOOL AtFormFr::IsHorizontalModeAllowed(int nMode) {
    AtFrame* pParent = GetParent();
    if (pParent != nullptr && dynamic_cast<IReportRoot*>(pParent) != nullptr) return nMode == SIZE_MODE_PARENT;
    if (pParent != nullptr && pParent->IsFormFrame())
        return nMode != SIZE_MODE_GROW && nMode != SIZE_MODE_CONTENT && nMode != SIZE_MODE_CLIENT_WIDTH;
    // Only the list frame's bands stretch to its content width; the list
    // frame names its bands.
    if (pParent != nullptr && pParent->IsListFrame() && nMode == SIZE_MODE_CLIENT_WIDTH) {
        auto* pList = dynamic_cast<AtListFr*>(pParent);
        if (pList == nullptr) ZEL_NOT_BUILT();
        CObList bands;
        pList->CollectBands(bands);
        // Other forms in the list frame, such as a column body, are not among its bands and are
        // refused this mode.
        return bands.Find(this) != nullptr;
    }
    return AtFrame::IsHorizontalModeAllowed(nMode);
}

// Accepts fixed height and parent height under conditions and refuses the other modes. Without a
// report root a fixed height is refused as well, because the screen layout cannot be asked.
BOOL AtFormFr::IsVerticalModeAllowed(int nMode) {
    if (nMode == SIZE_MODE_FIXED) {
        IReportRoot* pRoot = GetReportRoot();
        if (pRoot == nullptr) return FALSE;
        // The report body of a screen layout has no fixed height.
        return !(pRoot->IsScreenLayout() && GetParent() != nullptr && dynamic_cast<IReportRoot*>(GetParent()) &&
                 !pRoot->IsPageBand(this));
    }
    if (nMode == SIZE_MODE_PARENT) {
        AtFrame* pParent = GetParent();
        if (pParent == nullptr || dynamic_cast<IReportRoot*>(pParent) != nullptr) return FALSE;
        // Inside a list frame, following the parent's height is left to its header and footer;
        // inside other parents below the report it is allowed.
        return !pParent->IsListFrame() || pParent->IsListHeaderOrFooter(this);
    }
    return FALSE;
}

// ---- group binding ------------------------------------------------------------------------------

AtFormFr* AtFormFr::GroupOwner() {
    AtFrame* pParent = GetParent();
    if (pParent != nullptr && dynamic_cast<IReportRoot*>(pParent) != nullptr) {
        if (auto* pReport = dynamic_cast<AtFormFr*>(pParent)) return pReport;
    }
    return this;
}

// Forwards to the owner first, so that mode, column and suppression change on the same frame. The
// column is copied out of the argument's mediator; the frame's own mediator object stays.
void AtFormFr::SetGroupMediator(int nMode, const ReportQColMediator& column) {
    AtFormFr* pOwner = GroupOwner();
    if (pOwner != this) {
        pOwner->SetGroupMediator(nMode, column);
        return;
    }
    m_nGroupMode = nMode;
    m_pGroupMediator->SetQCol(column.GetQCol());
    if (m_pGroupMediator->IsBound()) m_pGroupMediator->AddUse(kGroupAssociation, *m_pGroupMediator);
    // Both suppression settings are cleared once the frame stands for rows or groups. Removing a
    // binding does not bring earlier settings back.
    if (IsDataBound()) {
        SetDownSuppression(0);
        SetAcrossSuppression(0);
    }
}

void AtFormFr::SetGroupBinding(int nMode, AtQCol* pColumn) { SetGroupMediator(nMode, ReportQColMediator(pColumn)); }

// Returns the owner's group mode and hands out its column, so a frame directly in the report gives
// the report's binding and not its own fields.
int AtFormFr::GetGroupMediator(ReportQColMediator& rColumn) {
    AtFormFr* pOwner = GroupOwner();
    rColumn.SetQCol(pOwner->m_pGroupMediator->GetQCol());
    return pOwner->m_nGroupMode;
}

int AtFormFr::GetGroupBinding(AtQCol*& rpColumn) {
    AtFormFr* pOwner = GroupOwner();
    rpColumn = pOwner->m_pGroupMediator->GetQCol();
    return pOwner->m_nGroupMode;
}

// Drops the column but leaves the group mode, so a frame formed once per row still counts as data
// bound afterwards. It acts on this frame and not on the group owner.
void AtFormFr::UnbindGroup() { m_pGroupMediator->SetQCol(nullptr); }

BOOL AtFormFr::IsDataBound() { return m_nGroupMode != 0 || m_pGroupMediator->IsBound(); }

// An unbound frame passes the question to the base class; a bound one answers for itself. Callers
// must test rbFound before the column: nonzero stands for one form per row, and zero with a bound
// column for one form per group.
void AtFormFr::FindColumnContext(BOOL& rbFound, ReportQColMediator& rColumn) {
    if (m_nGroupMode == 0 && !m_pGroupMediator->IsBound()) {
        AtFrame::FindColumnContext(rbFound, rColumn);
        return;
    }
    // The first answer is the frame's group mode (0 for a grouped form).
    rbFound = m_nGroupMode;
    rColumn.SetQCol(m_pGroupMediator->GetQCol());
}

// A bound group column takes the place of the column passed in, so the frames below are associated
// with the nearest group. A frame formed once per row also turns the level flag off for them.
void AtFormFr::SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) {
    const ReportQColMediator* pColumn = &column;
    if (m_pGroupMediator->IsBound()) {
        pColumn = m_pGroupMediator;
        m_pGroupMediator->AddUse(kGroupAssociation, *m_pGroupMediator);
    }
    AtFrame::SetGroupAssociation(m_nGroupMode != 0 ? FALSE : bLevel, *pColumn);
}

// A frame formed once per row passes on associations of kind 0.
void AtFormFr::SetColumnAssociation(int nFirst, int nSecond) {
    AtFrame::SetColumnAssociation(m_nGroupMode != 0 ? 0 : nFirst, nSecond);
}

void AtFormFr::CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) {
    // With bConditions the column is added even when the list has it already; otherwise duplicates
    // are left out. It goes in before the base class adds its own, so on an empty list the group
    // column comes first, which RemapColumnBindings relies on when it reads the head.
    if (m_pGroupMediator->IsBound() && (bConditions || list.Find(*m_pGroupMediator) == nullptr))
        list.AddColumn(*m_pGroupMediator);
    AtFrame::CollectColumnMediators(list, bConditions, nReserved);
}

// The binding follows its column to the new one if that has the grouping level mode; a column that
// is missing from the map, mapped to null or not grouping unbinds the frame. With bFlag FALSE the
// change stops at the group column.
void AtFormFr::RemapReferences(ReportColumnRemap& map, BOOL bFlag) {
    if (m_pGroupMediator->IsBound()) {
        ReportQColMediator* pNew = nullptr;
        if (m_pGroupMediator->FindInMap(map, pNew) && pNew != nullptr && pNew->GetLevelMode() == kGroupingLevelMode)
            m_pGroupMediator->SetQCol(pNew->GetQCol());
        else
            m_pGroupMediator->SetQCol(nullptr);
    }
    if (bFlag) AtFrame::RemapReferences(map, bFlag);
}

void AtFormFr::RemapReferencesDeep(ReportColumnRemap& map) {
    RemapReferences(map, FALSE);
    AtFrame::RemapReferencesDeep(map);
}

// Unbinds a removed group column and then asks the children. A child that reports itself as no
// longer needed stays if it has a query of its own; otherwise it moves to the obsolete list. The
// constant FALSE means that the form does not report itself for removal.
BOOL AtFormFr::RemoveColumnReferences(const QMedList& removed, CObList& obsolete, BOOL bFlag) {
    AtFrame::RemoveColumnReferences(removed, obsolete, bFlag);
    if (m_pGroupMediator->IsBound() && removed.Find(*m_pGroupMediator) != nullptr) m_pGroupMediator->SetQCol(nullptr);
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        // The walk moves on before the entry can be deleted, because GetNext on a deleted position
        // would read a freed node.
        POSITION at = pos;
        AtRepObj* pChild = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        if (pChild->RemoveColumnReferences(removed, obsolete, bFlag) && !pChild->GetQueryMediator()->IsQuery(nullptr)) {
            // The child goes on the obsolete list before its entry is dropped: DeleteEntry leaves
            // it alive, and this list is then what still refers to it.
            obsolete.AddTail(pChild);
            DeleteEntry(at);
        }
    }
    return FALSE;
}

// Children that count themselves as deleted lose their entry here but are not destroyed by this
// method. The base class then handles this frame's own references and gives the answer for the
// frame.
BOOL AtFormFr::RemoveDeleted(const CObList& deleted) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        AtRepObj* pChild = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        if (pChild->RemoveDeleted(deleted)) DeleteEntry(at);
    }
    return AtFrame::RemoveDeleted(deleted);
}

// Moving a layout to another query: the group column follows its new
// column (or goes when that does not group), and every child gives way to
// the copies that show the new columns, at its own place; a copy aligned
// under a list column moves under the column that replaces it.
void AtFormFr::RemapColumnsForQuery(ReportColumnFanOut& map, int) {
    AtFrame::RemapColumnsForQuery(map, 0);
    // A copy, because RemapGroupColumn narrows it for the children; the caller's map stays as it
    // was for the other frames it serves.
    ReportColumnFanOut work = map;
    if (m_pGroupMediator->IsBound()) RemapGroupColumn(map, work);

    // The entries are noted beforehand since AddChild below appends to the same list. A walk over
    // the live list would reach the new copies and try to replace them too.
    std::vector<AtFormObj*> before;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) before.push_back(EntryAt(m_children, pos)), m_children.GetNext(pos);
    CObList obsolete;
    IReportRoot* pRoot = GetReportRoot();
    for (AtFormObj* pEntry : before) {
        AtRepObj* pChild = pEntry->GetObject();
        CObList replacements;
        pChild->MakeCopiesForQuery(work, replacements);
        // No copies means the child stays as it is; it is neither replaced nor put on the obsolete
        // list.
        if (replacements.IsEmpty()) continue;
        obsolete.AddTail(pChild);
        const SIZE at = pEntry->GetOffset();
        int y = at.cy;
        int nLastHeight = 0;
        int nIndex = 0;
        for (POSITION pos = replacements.GetHeadPosition(); pos != nullptr; ++nIndex) {
            auto* pNew = static_cast<AtRepObj*>(replacements.GetNext(pos));
            // A copy placed by its list column keeps the place; the others
            // stack below each other. No report view lends its device
            // context here, so a copy's height is its stored one.
            if (!RemapColumnBindings(replacements, nIndex, *pChild)) {
                // The first copy that is not placed by a column starts at the old child's height,
                // and the next follows below it. With a grid of 10, an old offset of 20 and copies
                // 16 high, the copies stand at 20 and 40, as 36 is rounded up.
                y = SnapToLayoutGrid(y + nLastHeight);
                nLastHeight = pNew->GetHeight();
            }
            AddChild(pNew, SIZE{at.cx, y});
            if (pRoot != nullptr) pRoot->AddObjectName(pNew->GetName(), pNew);
        }
    }
    // The replaced children go after the loop, because RemapColumnBindings still reads the old
    // child while its copies are being placed.
    DeleteFromReport(*this, obsolete);
    // The copies carry the names of the objects they replaced.
    RebuildReportNames(*this);
}

// The group column's new column takes its place in the frame's name and, when
// it groups, becomes the group column; the children then see the group
// column map to that column only, and a summary of the old group's level map
// only to a column of the new group's level.
void AtFormFr::RemapGroupColumn(ReportColumnFanOut& map, ReportColumnFanOut& work) {
    // A separate copy of the old group is needed: RemapReferences changes the frame's mediator,
    // while the name, the small map and the comparisons below still need the old column.
    const ReportQColMediator oldGroup(*m_pGroupMediator);
    std::vector<ReportQColMediator*> newGroups;
    if (!oldGroup.FindInMap(map, newGroups) || newGroups.empty() || newGroups.front() == nullptr) {
        m_pGroupMediator->SetQCol(nullptr);
        return;
    }
    // A group column can fan out to several new columns, but a frame has a single one to group by,
    // so the first is taken.
    ReportQColMediator* pNewGroup = newGroups.front();
    ReplaceInName(oldGroup.GetName(), pNewGroup->GetName());
    ReportColumnRemap one{{&oldGroup, pNewGroup}};
    RemapReferences(one, FALSE);
    for (auto& [pOld, news] : work) {
        if (pOld == nullptr) continue;
        if (*pOld == oldGroup) {
            news = {pNewGroup};
            continue;
        }
        if (!pOld->IsSummary() || pOld->GetLevel() != oldGroup.GetLevel()) continue;
        // For example, with an old group of level 2 and a new one of level 1, a summary of level 2
        // keeps its new columns of level 1 and loses the others. Its list can end up empty.
        std::erase_if(news, [&](const ReportQColMediator* pNew) {
            return pNew == nullptr || pNew->GetLevel() != pNewGroup->GetLevel();
        });
    }
}

// Settles the alignment of one copy under a list column. TRUE tells the caller that the column
// places the copy, so it keeps the old height; FALSE lets it stack below the previous one. Outside
// a list frame there is no column to align to.
BOOL AtFormFr::RemapColumnBindings(CObList& replacements, int nIndex, AtRepObj& old) {
    auto* pList = dynamic_cast<AtListFr*>(GetParent());
    if (pList == nullptr) return FALSE;
    auto* pNew = static_cast<AtRepObj*>(replacements.GetAt(replacements.FindIndex(nIndex)));
    AtAlign align = pNew->GetAlign();
    int nHorizontal = 0, nReference = 0;
    ZelObject* pObject = nullptr;
    align.GetHorizontal(nHorizontal, nReference, pObject);
    auto* pReference = dynamic_cast<AtRepObj*>(pObject);
    AtDetail* pColumn = pReference != nullptr ? pList->FindColumnOf(pReference) : nullptr;
    // A copy not aligned to an object in one of the list's columns gives up its horizontal
    // alignment, so that it does not hang on an object outside the columns being replaced.
    if (nHorizontal == 0 || nReference == 0 || pColumn == nullptr) {
        align.ClearHorizontal();
        pNew->SetAlign(align);
        return FALSE;
    }
    // The copy keeps its alignment but lets go of the object it aligned to.
    auto keepAlignmentOnly = [&]() {
        align.Set(nHorizontal, nReference, nullptr, align.GetVerticalAlignment(), align.GetVerticalReference());
        pNew->SetAlign(align);
        return FALSE;
    };
    QMedList shown;
    pNew->CollectColumnMediators(shown, FALSE, 0);
    // A copy that shows several columns has no single column to stand under.
    if (shown.GetCount() > 1) return keepAlignmentOnly();
    QMedList referenced;
    pReference->CollectColumnMediators(referenced, FALSE, 0);
    if (referenced.IsEmpty()) return FALSE;
    const CObList& remapped = pColumn->GetRemapList();
    // Copies and new columns are paired by index, which works if the counts agree: three copies
    // need three columns in the remap list. This test also keeps the FindIndex lookups in alignTo
    // within the list.
    if (referenced.GetCount() > 1 || remapped.GetCount() != replacements.GetCount()) return keepAlignmentOnly();

    QMedList oldColumns;
    old.CollectColumnMediators(oldColumns, FALSE, 0);
    const ReportQColMediator first = oldColumns.IsEmpty() ? ReportQColMediator() : *oldColumns.MediatorAt(oldColumns.GetHeadPosition());
    auto alignTo = [&](int n, BOOL bPlaced) {
        auto* pTarget = static_cast<AtDetail*>(remapped.GetAt(remapped.FindIndex(n)));
        align.Set(nHorizontal, nReference, pTarget->GetBody(), align.GetVerticalAlignment(), align.GetVerticalReference());
        pNew->SetAlign(align);
        return bPlaced;
    };
    // A summary is spread over the columns, copy 0 under column 0 and copy 1 under column 1, all
    // at the same height. A grouping value goes under the first column instead and returns FALSE,
    // so that several copies stack there.
    if (first.IsBound() && first.IsSummary()) return alignTo(nIndex, TRUE);
    if (first.IsBound() && first.GetLevelMode() == kGroupingLevelMode) return alignTo(0, FALSE);
    // A plain column standing under itself is spread in the same way, so that each copy stays with
    // the column showing its values.
    if (first.IsBound() && first == *referenced.MediatorAt(referenced.GetHeadPosition())) return alignTo(nIndex, TRUE);
    return alignTo(0, FALSE);
}

// ---- rows ---------------------------------------------------------------------------------------

BOOL AtFormFr::GetRowAfter(DWORD dwRow, DWORD& rdwNext) {
    if (m_nGroupMode != 0) return FALSE;
    if (!m_pGroupMediator->IsBound()) return AtFrame::GetRowAfter(dwRow, rdwNext);
    ReportQueryMediator mediator = m_pGroupMediator->GetQueryMediator();
    DWORD dwNext = 0;
    if (!mediator.FetchNextRow(dwRow, dwNext, TRUE)) return FALSE;
    if (mediator.IsGroupBreakFor(*m_pGroupMediator, dwNext)) return FALSE;
    rdwNext = dwNext;
    return TRUE;
}

BOOL AtFormFr::GetRowBefore(DWORD dwRow, DWORD& rdwPrevious) {
    if (m_nGroupMode != 0) return FALSE;
    if (!m_pGroupMediator->IsBound()) return AtFrame::GetRowBefore(dwRow, rdwPrevious);
    ReportQueryMediator mediator = m_pGroupMediator->GetQueryMediator();
    // A break belongs to the first row of a group, so going back tests the row itself, while
    // GetRowAfter tests the row it would reach. In the same example row 3 has no previous row in
    // its group, but row 2 has row 1.
    if (mediator.IsGroupBreakFor(*m_pGroupMediator, dwRow)) return FALSE;
    return mediator.GetPreviousRow(dwRow, rdwPrevious);
}

// A frame inside a frame with a grouping column stops at that column's
// breaks; a frame inside a frame formed once per row has no rows of its own.
BOOL AtFormFr::StopsAtParentBreak(DWORD dwRow) {
    if (GetParent() == nullptr) return FALSE;
    BOOL nContext = FALSE;
    ReportQColMediator column;
    GetParent()->FindColumnContext(nContext, column);
    // The context's nonzero mode is tested before its column, because a parent formed once per row
    // ends after that row whatever its column says.
    if (nContext != 0) return TRUE;
    if (!column.IsBound()) return FALSE;
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (pMediator == nullptr) return FALSE;
    ReportQueryMediator columnQuery = column.GetQueryMediator();
    // Breaks of another query say nothing about this frame's rows, so they do not stop it.
    if (!pMediator->HasSameQuery(columnQuery)) return FALSE;
    const int nBreak = pMediator->GetGroupBreakLevel(dwRow);
    // Break levels count from the outermost group, and 0 means no break. For a parent grouped at
    // level 2, a break of level 1 or 2 ends its group, while one of level 3 lies inside it.
    return nBreak >= 1 && nBreak <= column.GetLevel();
}

// Finds the row for the next form: the next row in the once-per-row mode, else the start of the
// next group. The first branch does not set rbInterrupted, so the caller must give it a starting
// value.
BOOL AtFormFr::NextOwnRow(DWORD dwRow, DWORD& rdwNext, BOOL& rbInterrupted) {
    if (m_nGroupMode != 0) {
        ReportQueryMediator* pMediator = FindQueryMediator();
        return pMediator != nullptr && pMediator->FetchNextRow(dwRow, rdwNext, TRUE);
    }
    if (!m_pGroupMediator->IsBound()) return FALSE;
    return m_pGroupMediator->GetQueryMediator().FindNextGroupBreak(*m_pGroupMediator, dwRow, rdwNext, rbInterrupted);
}

BOOL AtFormFr::NextNestedRow(DWORD dwRow, DWORD& rdwNext, BOOL& rbInterrupted) {
    DWORD dwNext = 0;
    if (!NextOwnRow(dwRow, dwNext, rbInterrupted)) return FALSE;
    // The row that would be reached is tested, since it is the first row of the parent's next
    // group that must not be entered. The caller's rdwNext stays unchanged in that case.
    if (StopsAtParentBreak(dwNext)) return FALSE;
    rdwNext = dwNext;
    return TRUE;
}

BOOL AtFormFr::PreviousNestedRow(DWORD dwRow, DWORD& rdwPrevious, BOOL& rbInterrupted) {
    // Going back, the present row is tested and the test comes first: when it begins the parent's
    // group, the previous row already belongs to another one.
    if (StopsAtParentBreak(dwRow)) return FALSE;
    if (m_nGroupMode != 0) {
        ReportQueryMediator* pMediator = FindQueryMediator();
        return pMediator != nullptr && pMediator->GetPreviousRow(dwRow, rdwPrevious);
    }
    if (!m_pGroupMediator->IsBound()) return FALSE;
    return m_pGroupMediator->GetQueryMediator().FindPreviousGroupBreak(*m_pGroupMediator, dwRow, rdwPrevious,
                                                                       rbInterrupted);
}

// Finds the row of the last form the frame can show within its parent. The result is TRUE even
// when the search was cut short, so rbInterrupted has to be read along with the row.
BOOL AtFormFr::LastNestedRow(DWORD dwRow, DWORD& rdwLast, BOOL& rbInterrupted) {
    BOOL nContext = FALSE;
    ReportQColMediator column;
    if (GetParent() != nullptr) GetParent()->FindColumnContext(nContext, column);
    if (nContext == 0 && column.IsBound()) {
        if (m_nGroupMode != 0) {
            ReportQueryMediator* pMediator = FindQueryMediator();
            rbInterrupted = pMediator == nullptr || !pMediator->FetchAllRows(rdwLast);
            return TRUE;
        }
        if (!m_pGroupMediator->IsBound()) return FALSE;
        return m_pGroupMediator->GetQueryMediator().FindLastGroupBreak(*m_pGroupMediator, dwRow, rdwLast,
                                                                       rbInterrupted);
    }
    // Without a grouping parent the last row is found by stepping on from the present one, which
    // is itself the answer if no step succeeds. Under a parent formed once per row
    // StopsAtParentBreak ends this at once.
    rdwLast = dwRow;
    DWORD dwNext = 0;
    while (NextNestedRow(rdwLast, dwNext, rbInterrupted) && !rbInterrupted) rdwLast = dwNext;
    return TRUE;
}

// ---- repeating and the navigator ----------------------------------------------------------------

void AtFormFr::SetRepeat(int nAcross, int nDown, BOOL bDownFirst) {
    // The lower bound keeps at least one cell, and the upper one matches the 16-bit words
    // Serialize writes. A count of 0 becomes 1 and 70000 becomes 65535; unclamped, 65536 would be
    // stored as 0.
    m_nAcross = std::clamp(nAcross, 1, 0xFFFF);
    m_nDown = std::clamp(nDown, 1, 0xFFFF);
    m_bDownFirst = bDownFirst;
}

BOOL AtFormFr::IsInRepeatingAreaFor(AtRepObj* pChild) {
    return IsRepeating() || AtFrame::IsInRepeatingAreaFor(pChild);
}

// Asks for a navigator on a data-bound form of a screen layout that stands alone or in other
// forms. In a list frame, or under an ancestor that repeats, it gets none. The frame's own repeat
// counts do not matter, as the walk starts at the parent.
BOOL AtFormFr::NeedsFormController() {
    if (!IsScreenLayout() || !IsDataBound()) return FALSE;
    AtFrame* pParent = GetParent();
    if (pParent == nullptr) return TRUE;
    if (!pParent->IsFormFrame()) return FALSE;
    for (AtFrame* p = pParent; p != nullptr; p = p->GetParent()) {
        auto* pForm = dynamic_cast<AtFormFr*>(p);
        if (pForm != nullptr && pForm->IsRepeating()) return FALSE;
    }
    return TRUE;
}

// The frame keeps ownership of the controller, and a later call can delete it, so callers should
// ask again instead of holding on to the pointer.
IFormController* AtFormFr::GetFormController(CDC*) {
    if (!NeedsFormController()) {
        IReportViewState* pView = GetReportView();
        const BOOL bPrinting = pView != nullptr && pView->IsPrinting();
        // While printing, the controller is kept although null is returned, so it is still there
        // when the frame needs it again. A frame without a view counts as not printing.
        if (m_pFormController != nullptr && !bPrinting) {
            delete m_pFormController;
            m_pFormController = nullptr;
        }
        return nullptr;
    }
    if (m_pFormController == nullptr)
        m_pFormController = ZelService<IFormControllerFactory>::Get().CreateFormController(*this);
    else if (m_pFormController->IsDetached())
        m_pFormController->Attach(*this);
    return m_pFormController;
}

// ---- formatting ---------------------------------------------------------------------------------

InRepObj* AtFormFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                                   int) {
    // The two values of the size are handed on as the position, and a missing row pointer means
    // row 0.
    return CreateFormFrameInstance(pDC, POINT{room.cx, room.cy}, pRow != nullptr ? *pRow : 0, pParent, nPagingMode,
                                   nullptr);
}

InRepObj* AtFormFr::CreateFormFrameInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                            int nPagingMode, InRepObj* pPrevious) {
    return InstanceLayout().CreateInstance(*this, pDC, position, dwRow, pParent, nPagingMode, pPrevious);
}

// Makes the form first and then fills it, so the children have a parent instance to go into. On
// failure the exception goes on to the caller, which gets no form to clean up.
InRepObj* AtFormFr::CreateFormInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                       int nPagingMode, InRepObj* pPrevious) {
    InRepObj* pForm = InstanceLayout().NewFormInstance(*this, pDC, position, dwRow, pParent);
    // A child that fails to format ends the page: the form and the children
    // it holds so far go with it.
    try {
        LayOutChildren(pDC, pForm, nPagingMode, pPrevious);
    } catch (...) {
        InstanceLayout().DeleteInstance(pForm);
        throw;
    }
    return pForm;
}

void AtFormFr::LayOutChildren(CDC* pDC, InRepObj* pForm, int nPagingMode, InRepObj* pPrevious) {
    InstanceLayout().LayOutChildren(*this, pDC, pForm, nPagingMode, pPrevious);
}

// ---- editing ------------------------------------------------------------------------------------

BOOL AtFormFr::InsertObjects(CObList& objects, BOOL) {
    // Stacks the objects from the frame's top left corner, without regard to children already
    // there. With a grid of 10 and a first object 37 high, the second one stands at 40.
    int y = 0;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        AddChild(pObject, SIZE{0, y});
        y = SnapToLayoutGrid(y + pObject->GetHeight());
    }
    // The report frame keeps its name index by the names it is given.
    if (IReportRoot* pRoot = GetReportRoot()) {
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
            pRoot->AddObjectName(pObject->GetName(), pObject);
        }
    }
    return TRUE;
}

// Two objects share an anchor if they refer to the same kind of thing horizontally, and for
// alignment to an object also to the same object. InsertAligned uses this to stack objects of one
// anchor.
BOOL AtFormFr::SameAnchor(AtRepObj& first, AtRepObj& second) {
    const AtAlign& a = first.GetAlign();
    const AtAlign& b = second.GetAlign();
    if (a.GetHorizontalReference() != b.GetHorizontalReference()) return FALSE;
    if (a.GetHorizontalReference() == ALIGN_REF_OBJECT) return a.GetReferenceObject() == b.GetReferenceObject();
    return TRUE;
}

void AtFormFr::InsertAligned(CObList& objects) {
    int y = 5;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        for (POSITION c = m_children.GetHeadPosition(); c != nullptr;) {
            auto* pEntry = static_cast<AtFormObj*>(m_children.GetNext(c));
            if (!SameAnchor(*pEntry->GetObject(), *pObject)) continue;
            // Entries of the same anchor push the new object down: first to at least their own
            // top, then by their height. In an empty frame a first object 20 high stands at 5 and
            // a second one of the same anchor at 25.
            y = std::max(y, static_cast<int>(pEntry->GetOffset().cy));
            y += pEntry->GetObject()->GetHeight();
        }
        AddChild(pObject, SIZE{5, y});
        if (pObject->GetFormatRole() != 0 && pObject->IsCrosstabBound()) ApplyDefaultFormat(pObject);
        if (IReportRoot* pRoot = GetReportRoot()) pRoot->AddObjectName(pObject->GetName(), pObject);
    }
}

// Puts the given children into a new frame that covers the union of the rectangles, and returns
// it, or null without rectangles. The rectangles must use the same coordinates as the child
// offsets, since the corner of the union is subtracted from those.
AtFormFr* AtFormFr::MoveObjectsToFrame(const CObList& objects, const std::vector<RECT>& instanceRects) {
    if (instanceRects.empty()) return nullptr;
    RECT box = instanceRects.front();
    for (const RECT& r : instanceRects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    auto* pGroup = new AtFormFr(SIZE{box.right - box.left, box.bottom - box.top});
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        auto* pEntry = static_cast<AtFormObj*>(m_children.GetNext(pos));
        AtRepObj* pObject = pEntry->GetObject();
        // Objects that are not direct children of this frame are passed over without notice.
        if (objects.Find(pObject) == nullptr) continue;
        m_children.RemoveAt(at);
        DetachChild(pObject);
        // Keeps the object where it was on the layout: with the new frame at (10, 20), a child at
        // (30, 60) gets the offset (20, 40). The entry itself moves over, so the object changes
        // neither owner record nor order.
        pEntry->SetOffset(SIZE{pEntry->GetOffset().cx - box.left, pEntry->GetOffset().cy - box.top});
        pGroup->m_children.AddTail(pEntry);
        pGroup->AdoptChild(pObject);
        // The object aligned to may stay behind in the old frame, so such an alignment is given
        // up; alignments to something other than an object are kept.
        if (pObject->GetAlign().GetHorizontalReference() == ALIGN_REF_OBJECT) {
            AtAlign align = pObject->GetAlign();
            align.ClearHorizontal();
            pObject->SetAlign(align);
        }
    }
    m_children.AddHead(new AtFormObj(pGroup, SIZE{box.left, box.top}));
    AdoptChild(pGroup);
    // The new frame gets its name after it has its parent, because the constructor picks a name
    // without entering it in the report's index.
    pGroup->RenewUniqueName();
    return pGroup;
}

// The reverse of MoveObjectsToFrame: the inner frame's children take its place in this one, and
// the frame is deleted. The caller's pointer to it is invalid afterwards, unless it was no child
// here, in which case nothing happens.
void AtFormFr::MoveObjectOut(AtFormFr* pChild, CObList& moved) {
    POSITION at = FindEntryPosition(pChild);
    if (at == nullptr) return;
    const SIZE origin = EntryAt(m_children, at)->GetOffset();
    while (!pChild->m_children.IsEmpty()) {
        auto* pEntry = static_cast<AtFormObj*>(pChild->m_children.RemoveHead());
        pEntry->SetOffset(SIZE{pEntry->GetOffset().cx + origin.cx, pEntry->GetOffset().cy + origin.cy});
        // Inserting before the frame's own entry keeps the children's order and their place among
        // the neighbours. With the frame at (100, 50), a child at (10, 20) moves to (110, 70).
        m_children.InsertBefore(at, pEntry);
        AdoptChild(pEntry->GetObject());
        moved.AddTail(pEntry->GetObject());
    }
    // The emptied frame leaves the layout; what referred to it forgets it.
    DeleteEntry(at);
    CObList gone;
    gone.AddTail(pChild);
    // The report must drop its references while the frame still exists, so this comes before the
    // delete. DeleteEntry above took the frame out of the list without destroying it.
    if (AtRepObj* pReport = GetReportFrame()) pReport->RemoveDeleted(gone);
    delete pChild;
}

// An empty frame gives TRUE. A child other than a text frame, or a text without a column, gives
// FALSE, and a text is judged by the first column it shows.
BOOL AtFormFr::HoldsOnlyAggregates() {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pChild = static_cast<AtFormObj*>(m_children.GetNext(pos))->GetObject();
        if (dynamic_cast<AtTextFr*>(pChild) == nullptr) return FALSE;
        QMedList columns;
        pChild->CollectColumnMediators(columns, FALSE, 0);
        if (columns.IsEmpty()) return FALSE;
        AtQCol* pColumn = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
        if (pColumn == nullptr || !pColumn->IsAggregate()) return FALSE;
    }
    return TRUE;
}

// Marks the query's columns according to the binding, which for a frame directly in the report is
// the report's, as in GroupOwner.
void AtFormFr::MarkQueryColumns() {
    AtFrame* pParent = GetParent();
    if (pParent != nullptr && dynamic_cast<IReportRoot*>(pParent) != nullptr) {
        if (auto* pReport = dynamic_cast<AtFormFr*>(pParent)) {
            pReport->MarkQueryColumns();
            return;
        }
    }
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (pMediator == nullptr) return;
    QMedList columns;
    pMediator->GetColumns(columns);
    const int nGroupLevel = m_pGroupMediator->IsBound() ? m_pGroupMediator->GetLevel() : 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos)) {
        AtQCol* pColumn = columns.MediatorAt(pos)->GetQCol();
        if (pColumn == nullptr) continue;
        // An unbound frame clears the marks, and one formed once per row sets them all. A grouped
        // frame sets those of a level below its group column's: with a group of level 2, a level 1
        // column is marked, and one of level 2 or more keeps the mark it had.
        if (m_nGroupMode == 0 && !m_pGroupMediator->IsBound())
            pColumn->SetLayoutMark(0);
        else if (m_nGroupMode != 0 || pColumn->GetLevel() < nGroupLevel)
            pColumn->SetLayoutMark(1);
    }
}
