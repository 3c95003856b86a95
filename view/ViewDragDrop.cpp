#include "view/ViewDragDrop.h"

#include "ClipboardFormats.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/DropRebind.h"
#include "view/ViewFeedback.h"

#include <algorithm>

namespace {

UINT ReportObjectFormat() { return ZelRegisterClipboardFormat(kReportObjectClipboardFormat); }

// Data type of long raw data, which a list column cannot be moved with.
constexpr int kLongRawDataType = 8;

bool Contains(const std::vector<AtRepObj*>& objects, const AtRepObj* pObject) {
    return std::find(objects.begin(), objects.end(), pObject) != objects.end();
}

// The query columns the objects show, each once.
std::vector<AtQCol*> ShownColumns(const std::vector<AtRepObj*>& objects, bool& rbLongRaw) {
    std::vector<AtQCol*> columns;
    rbLongRaw = false;
    for (AtRepObj* pObject : objects) {
        QMedList list;
        pObject->CollectColumnMediators(list, FALSE, 0);
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pColumn = list.MediatorAt(pos);
            list.GetNext(pos);
            if (pColumn->GetDataType() == kLongRawDataType) rbLongRaw = true;
            if (AtQCol* pQCol = pColumn->GetQCol(); pQCol != nullptr && std::find(columns.begin(), columns.end(), pQCol) == columns.end())
                columns.push_back(pQCol);
        }
    }
    return columns;
}

// Whether the query lets the columns move: never a typed-in SQL query; a
// crosstab by the columns its shown ones are associated with, in its inner
// query; otherwise when they are not all of the query's columns.
bool QueryCanMoveColumns(const ReportQueryMediator& mediator, const std::vector<AtQCol*>& shown) {
    if (mediator.IsTypeInQuery()) return false;
    if (mediator.IsXtabQuery()) {
        std::vector<AtQCol*> associated;
        for (AtQCol* pColumn : shown) {
            if (pColumn->GetAssociatedColumn() == nullptr) return false;
            associated.push_back(pColumn->GetAssociatedColumn());
        }
        const ReportQueryMediator inner = mediator.GetInnerQueryMediator();
        return inner.GetQuery() != nullptr && QueryCanMoveColumns(inner, associated);
    }
    AtQuery* pQuery = mediator.GetQuery();
    if (pQuery == nullptr || shown.empty()) return false;
    return static_cast<size_t>(pQuery->GetColumnList().GetCount()) > shown.size();
}

}  // namespace

ViewDragDrop::ViewDragDrop(ReportViewInput& input, IViewDragHost& host) : m_input(input), m_host(host) {}

ViewDragDrop::~ViewDragDrop() { DeleteDroppedCopies(); }

// ---- the drag out of this view ----

bool ViewDragDrop::CanDragInstances(const std::vector<InRepObj*>& instances) {
    if (instances.empty()) return false;
    InRepObj* pParent = instances.front()->GetParent();
    for (InRepObj* pInstance : instances) {
        AtRepObj* pObject = pInstance->GetLayoutObject();
        if (pObject == nullptr || pInstance->GetParent() != pParent) return false;
        AtRepObj* pOwner = pObject->GetTitleOwner();
        if (pOwner == nullptr || !pOwner->IsNestedElsewhere()) return false;
    }
    return true;
}

void ViewDragDrop::DragInstances(const std::vector<InRepObj*>& instances, CPoint point) {
    if (instances.empty()) return;
    m_bColumnDrag = false;
    m_dragged.clear();
    CRect page;  // the dragged instances on the page, logical
    for (InRepObj* pInstance : instances) {
        AtRepObj* pObject = pInstance->GetLayoutObject();
        AtRepObj* pOwner = pObject->GetTitleOwner();
        if (pOwner != pObject) m_bColumnDrag = true;
        if (!Contains(m_dragged, pOwner)) m_dragged.push_back(pOwner);
        const CRect rect(pInstance->GetPageRect());
        if (page.IsRectEmpty()) page = rect;
        else page.UnionRect(&page, &rect);
    }
    m_dragOrigin = page.TopLeft();
    CDC& dc = m_input.View().GetViewDC();
    CRect device = page;
    dc.LPtoDP(&device);
    m_input.View().ReleaseViewDC();
    m_dragSize = device.Size();
    m_dragOffset = CSize(point.x - device.left, point.y - device.top);

    ClipboardData data;
    if (m_host.RenderDragData(m_dragged, data) && !data.IsEmpty())
        m_host.RunDrag(data, device, m_dragOffset, kDragAllowedEffects);
    // A drop into this view that asks through the drop menu empties the
    // list when the menu's command ran.
    if (!m_bDropPending) m_dragged.clear();
}

// ---- the view as drop target ----

DWORD ViewDragDrop::OnDragEnter(const ClipboardData& data, UINT nKeys, CPoint point) {
    m_host.ActivateForDrop();
    m_lastDragPoint = CPoint(-1, -1);
    return OnDragOver(data, nKeys, point);
}

DWORD ViewDragDrop::OnDragOver(const ClipboardData& data, UINT nKeys, CPoint point) {
    // The toolkit asks once more with the buttons already up; the last real
    // move's answer keeps its right-button mark.
    if (point.x == m_lastDragPoint.x && point.y == m_lastDragPoint.y) return m_dwLastDropEffect;
    DWORD dwEffect = kDropEffectNone;
    std::vector<AtRepObj*> sources;
    const bool bCtrl = (nKeys & kDragKeyControl) != 0;
    if (data.Has(ReportObjectFormat())) {
        if (m_dragged.empty()) {
            dwEffect = kDropEffectCopy;
            sources = m_host.ObjectsDraggedElsewhere();
        } else {
            dwEffect = bCtrl ? kDropEffectCopy : kDropEffectMove;
            sources = m_dragged;
        }
    } else if (data.Has(CF_TEXT)) {
        if (bCtrl && (nKeys & kDragKeyShift) != 0) dwEffect = kDropEffectLink;
        else if ((nKeys & kDragKeyAlt) != 0) dwEffect = kDropEffectMove;
        else dwEffect = kDropEffectCopy;
    }
    if (!m_input.Document().IsLayoutEditAllowed()) dwEffect = kDropEffectNone;
    m_input.Window().ShowRulerMarks(m_input.Window().ClientToScreen(point));
    const BOOL nMode = GetColumnDropMode(ZoneSources());
    EraseFeedback();
    if (dwEffect != kDropEffectNone) {
        POINT client{0, 0};
        InFrame* pTarget = LocateTarget(m_input.ToLogical(point), nMode, client);
        if (pTarget == nullptr) {
            dwEffect = kDropEffectNone;
        } else {
            m_lastDragPoint = point;
            if (!TargetAccepts(*pTarget, sources)) {
                dwEffect = kDropEffectNone;
            } else {
                const DWORD dwFeedback = ShowFeedback(*pTarget, point, client, nMode, sources);
                dwEffect = dwFeedback == 0 ? kDropEffectNone : (dwEffect | dwFeedback);
            }
        }
    }
    if ((dwEffect & (kDropEffectCopy | kDropEffectMove)) != 0 && (nKeys & kDragKeyRButton) != 0)
        dwEffect |= kDropEffectRightButton;
    m_dwLastDropEffect = dwEffect;
    return dwEffect;
}

void ViewDragDrop::OnDragLeave() {
    if (m_dwLastDropEffect == kDropEffectNone) return;
    m_dwLastDropEffect = kDropEffectNone;
    EraseFeedback();
}

bool ViewDragDrop::OnDragScroll(CPoint point) {
    CRect inner = m_input.View().GetViewClientRect();
    if (!inner.PtInRect(point)) return false;
    inner.DeflateRect(kDragScrollInset, kDragScrollInset);
    WORD wCode = 0;
    if (!m_input.GetAutoScrollCode(point, inner, wCode)) return false;
    // The feedback belongs to the page as it was.
    EraseFeedback();
    m_input.AutoScroll(wCode);
    m_lastDragPoint = CPoint(-1, -1);
    return true;
}

BOOL ViewDragDrop::OnDrop(const ClipboardData& data, DWORD dwEffect, CPoint point) {
    OnDragLeave();
    const CPoint logical = m_input.ToLogical(point);
    m_zoneSources = ZoneSources();
    BOOL nMode = GetColumnDropMode(m_zoneSources);
    m_bQueryColumnDrop = nMode == 2;
    POINT client{0, 0};
    InFrame* pTarget = LocateTarget(logical, nMode, client);
    if (nMode == 2) {
        POINT plain{0, 0};
        if (LocateTarget(logical, 1, plain) == pTarget) nMode = 1;
        else m_bColumnDrag = true;
    }
    DeleteDroppedCopies();
    m_pDropInstance = pTarget;
    m_dropPoint = client;
    m_bDropPending = true;
    if (pTarget == nullptr) {
        OnDropCancel(false);
        return TRUE;
    }
    // This view's own objects moved, or this report's objects taken across
    // or into the rows of a list, need no copies read.
    const bool bMenu = (dwEffect & kDropEffectRightButton) != 0;
    if (!bMenu && !m_zoneSources.empty() && (DropAcrossList() || RegroupOnTitleLevel())) return TRUE;
    if (!bMenu && !m_dragged.empty() && (dwEffect & kDropEffectMove) != 0) {
        OnDropMove();
        return TRUE;
    }
    // The copies are bound to the target's query only once they go in, after
    // the step is recorded: a drop refused or cancelled leaves the queries
    // as they were, and Edit > Undo takes the columns back with the drop.
    BOOL bRead = ReadDroppedObjects(0, data, m_input.View().Report(), m_dropped);
    m_bDroppedNeedBinding = bRead && DroppedObjectsNeedBinding(0, data);
    if (bRead && !m_bDroppedNeedBinding && m_dropped.empty()) bRead = FALSE;
    if (bRead && bMenu) {
        const UINT nCommand = m_host.TrackDropMenu(m_input.Window().ClientToScreen(point));
        RunDropMenuCommand(nCommand == 0 ? kCommandDropCancel : nCommand);
    } else if (bRead && (dwEffect & kDropEffectMove) != 0) {
        OnDropMove();
    } else {
        OnDropCopy();
    }
    return TRUE;
}

// ---- the drop menu's commands ----

void ViewDragDrop::RunDropMenuCommand(UINT nCommand) {
    switch (nCommand) {
        case kCommandDropMove:
            OnDropMove();
            break;
        case kCommandDropCopy:
        case kCommandDropCopyAlt:
            OnDropCopy();
            break;
        default:
            OnDropCancel(true);
            break;
    }
}

bool ViewDragDrop::DropAcrossList() {
    if (m_zoneSources.empty() || !m_bQueryColumnDrop) return false;
    return ChangeListAtZone(InListFr::DROP_QUERY_COLUMNS, TRUE, FALSE,
                            [this](InListFr& list, const POINT& client, const std::function<void()>& before) {
                                return list.AddDroppedColumns(m_zoneSources, client, before);
                            });
}

bool ViewDragDrop::RegroupOnTitleLevel() {
    InListFr* pList = m_zoneSources.empty() ? nullptr : DropList(m_pDropInstance);
    if (pList == nullptr || !pList->AreAcrossTitles(m_zoneSources)) return false;
    return ChangeListAtZone(InListFr::DROP_CROSSTAB_LEVEL, FALSE, TRUE,
                            [this](InListFr& list, const POINT&, const std::function<void()>& before) {
                                return list.RegroupCrosstabLevels(m_zoneSources, before);
                            });
}

std::vector<AtRepObj*> ViewDragDrop::ZoneSources() const {
    if (!m_dragged.empty()) return m_dragged;
    std::vector<AtRepObj*> elsewhere = m_host.ObjectsDraggedElsewhere();
    AtRepObj* pReport = &m_input.View().Report();
    for (AtRepObj* pObject : elsewhere) {
        // A crosstab title lies in its band, which lies in the list.
        auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
        AtRepObj* pInTree = pTitle != nullptr && pTitle->GetParent() == nullptr ? pTitle->GetBand() : pObject;
        if (pInTree == nullptr || pInTree->GetReportFrame() != pReport) return {};
    }
    return elsewhere;
}

bool ViewDragDrop::ChangeListAtZone(int nZone, BOOL bDropMode, BOOL bTitles, const ListChange& change) {
    InListFr* pList = DropList(m_pDropInstance);
    if (pList == nullptr) return false;
    const POINT client = PointInList(*pList);
    AtDetail* pColumn = nullptr;
    if (pList->ColumnAt(client, pColumn, bDropMode, TRUE, nullptr, FALSE, bTitles) != nZone) return false;
    DeleteDroppedCopies();
    // The step is recorded only once the list is sure to change.
    if (change(*pList, client, [this] {
            m_input.Selection().Clear();
            m_input.PushUndo(IDS_UNDO_DRAG_DROP);
        }))
        m_input.UpdateAllViews(kHintRebuild);
    OnDropCancel(false);
    return true;
}

void ViewDragDrop::OnDropMove() {
    if (!m_bDropPending) return;
    if (DropAcrossList() || RegroupOnTitleLevel()) return;
    // Data from another program, another view or the text editor: the copies
    // read go in.
    if (m_dragged.empty()) {
        OnDropCopy();
        return;
    }
    DeleteDroppedCopies();
    // Onto a list (or a title of it) that holds them all as its columns:
    // its columns re-ordered.
    if (InListFr* pList = DropList(m_pDropInstance); pList != nullptr && AreColumnsOf(pList->GetListFrame())) {
        const POINT client = PointInList(*pList);
        if (pList->GetLayoutObject() != m_dragged.front()->GetParent()) m_input.Selection().Clear();
        ColumnMove move;
        if (pList->DropColumnsAt(m_dragged, client, [this] { m_input.PushUndo(IDS_UNDO_DRAG_DROP); }, &move))
            FollowColumnMove(pList->GetListFrame(), move);
        OnDropCancel(false);
        return;
    }
    auto* pForm = dynamic_cast<InFormFr*>(m_pDropInstance);
    if (pForm == nullptr || !AllComeFromForms()) {
        MoveIntoTarget();
        OnDropCancel(false);
        return;
    }
    m_input.PushUndo(IDS_UNDO_DRAG_DROP);
    if (m_bColumnDrag) {
        AtFrame* pOldParent = m_dragged.front()->GetParent();
        if (m_pDropInstance->GetLayoutObject() != pOldParent) m_input.Selection().Clear();
    }
    CObList objects;
    for (AtRepObj* pObject : m_dragged) objects.AddTail(pObject);
    const CSize offset = m_input.ToLogicalSize(m_dragOffset);
    POINT start = m_dragOrigin;
    pForm->FromPagePoint(start);
    SIZE delta{0, 0};
    pForm->DropObjects(objects, m_dropPoint, SIZE{offset.cx, offset.cy}, start, delta);
    m_input.UpdateAllViews(kHintRebuild);
    OnDropCancel(false);
}

void ViewDragDrop::FollowColumnMove(AtListFr& list, const ColumnMove& move) {
    if (!move.bInPlace) {
        m_input.UpdateAllViews(kHintRebuild);
        return;
    }
    // Every formatted page keeps its place and scroll position: the list's
    // instances on it rearrange their cells and titles.
    ReportView& view = m_input.View();
    for (int nRow = 0; nRow < view.GetPageRowCount(); ++nRow) {
        for (int nPanel = 0;; ++nPanel) {
            InRepFr* pPage = view.GetPageInstanceAt(nRow, nPanel);
            if (pPage == nullptr) break;
            std::vector<InRepObj*> instances;
            pPage->CollectInstancesOf(&list, instances);
            for (InRepObj* pInstance : instances)
                if (auto* pList = dynamic_cast<InListFr*>(pInstance)) pList->FollowColumnMove(move);
        }
    }
    m_input.UpdateAllViews(kHintRepaint);
}

bool ViewDragDrop::AreColumnsOf(AtListFr& list) const {
    for (AtRepObj* pObject : m_dragged) {
        // A crosstab title of the list's band stands for its columns.
        if (auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject)) {
            if (pTitle->GetBand() == nullptr || pTitle->GetBand() != list.GetTitleBand()) return false;
            continue;
        }
        if (pObject->GetParent() != &list || list.FindColumnOf(pObject) == nullptr) return false;
    }
    return true;
}

bool ViewDragDrop::AllComeFromForms() const {
    for (AtRepObj* pObject : m_dragged)
        if (dynamic_cast<AtFormFr*>(pObject->GetParent()) == nullptr) return false;
    return true;
}

bool ViewDragDrop::RefusedByTarget(const std::vector<AtRepObj*>& objects) const {
    for (AtRepObj* pObject : objects) {
        if (!m_pDropInstance->AcceptsObjects(pObject)) {
            const bool bText = m_pDropInstance->IsKindOf(RUNTIME_CLASS(InTextFr));
            ZelMessageBoxById(bText ? IDS_PLACE_TEXT_ONLY : IDS_PLACE_NOT_HERE, MB_ICONSTOP, pObject->GetName().GetString());
            return true;
        }
    }
    return false;
}

void ViewDragDrop::MoveIntoTarget() {
    if (RefusedByTarget(m_dragged)) return;
    // The objects leave the frames they were in (list columns, form
    // children) and go into the target as new ones.
    m_input.PushUndo(IDS_UNDO_DRAG_DROP);
    m_input.Selection().Clear();
    std::vector<std::unique_ptr<AtRepObj>> moved;
    for (AtRepObj* pObject : m_dragged) {
        AtFrame* pOldParent = pObject->GetParent();
        if (pOldParent == nullptr || !pOldParent->RemoveChild(pObject)) continue;
        pObject->SetAlign(AtAlign());
        moved.emplace_back(pObject);
    }
    m_dragged.clear();
    if (moved.empty()) return;
    POINT client = m_dropPoint;
    if (InListFr* pList = DropList(m_pDropInstance)) client = PointInList(*pList);
    const CSize offset = m_input.ToLogicalSize(m_dragOffset);
    m_input.InsertIntoTarget(*m_pDropInstance, std::move(moved), client, SIZE{offset.cx, offset.cy});
    m_input.UpdateAllViews(kHintRebuild);
}

void ViewDragDrop::OnDropCopy() {
    if (!m_bDropPending) return;
    if (DropAcrossList() || RegroupOnTitleLevel()) return;
    // Nothing read: no step, no change.
    if (m_dropped.empty() || m_pDropInstance == nullptr) {
        OnDropCancel(false);
        return;
    }
    if (InListFr* pList = DropList(m_pDropInstance)) {
        // A crosstab takes no objects of another query, as the drag-over
        // showed: nothing changes and no step is recorded.
        if (!pList->CanDropObjectsIn(InListFr::DROP_AMONG_COLUMNS, m_host.ObjectsDraggedElsewhere())) {
            OnDropCancel(false);
            return;
        }
        // The copies become new columns at the point.
        m_input.PushUndo(IDS_UNDO_DRAG_DROP);
        BindDroppedCopies();
        std::vector<AtRepObj*> objects;
        for (auto& pObject : m_dropped) objects.push_back(pObject.release());
        m_dropped.clear();
        CDC& dc = m_input.View().GetViewDC();
        pList->InsertColumnObjectsAt(&dc, objects, PointInList(*pList));
        m_input.View().ReleaseViewDC();
        m_input.UpdateAllViews(kHintRebuild);
        OnDropCancel(false);
        return;
    }
    // Into a form, stacked from the point; onto a text field, merged.
    std::vector<AtRepObj*> dropped;
    for (auto& pObject : m_dropped) dropped.push_back(pObject.get());
    if (RefusedByTarget(dropped)) {
        OnDropCancel(false);
        return;
    }
    m_input.PushUndo(IDS_UNDO_DRAG_DROP);
    BindDroppedCopies();
    for (auto& pObject : m_dropped) pObject->SetAlign(AtAlign());
    const CSize offset = m_input.ToLogicalSize(m_dragOffset);
    m_input.InsertIntoTarget(*m_pDropInstance, std::move(m_dropped), m_dropPoint, SIZE{offset.cx, offset.cy});
    m_dropped.clear();
    m_input.UpdateAllViews(kHintRebuild);
    OnDropCancel(false);
}

void ViewDragDrop::OnDropCancel(bool) {
    DeleteDroppedCopies();
    m_pDropInstance = nullptr;
    m_bDropPending = false;
    m_dragged.clear();
    m_zoneSources.clear();
}

void ViewDragDrop::DeleteDroppedCopies() {
    // The copies read from a drop are nobody's yet: an OLE object among them
    // holds only the picture it was read with, and gets a container item of
    // the document only once it goes in (the insertion takes in copied
    // items). Deleting the copies frees everything they hold.
    // Copies never bound carry column copies that nothing else owns.
    if (m_bDroppedNeedBinding) DiscardReadObjects(m_dropped);
    m_dropped.clear();
    m_bDroppedNeedBinding = false;
}

void ViewDragDrop::BindDroppedCopies() {
    if (!m_bDroppedNeedBinding || m_pDropInstance == nullptr) return;
    RebindReadObjects(m_dropped, m_input.View().Report(), m_pDropInstance->GetLayoutObject());
    m_bDroppedNeedBinding = false;
}

// ---- list columns ----

BOOL ViewDragDrop::GetColumnDropMode(const std::vector<AtRepObj*>& objects) const {
    if (CanReorderListColumns(objects)) return 2;
    // Text frames of one query's columns elsewhere (a group's value in its
    // header) may go across a list of that query too.
    if (objects.empty()) return 1;
    const ReportQueryMediator* pMediator = nullptr;
    for (AtRepObj* pObject : objects) {
        if (!pObject->IsKindOf(RUNTIME_CLASS(AtTextFr)) || pObject->IsKindOf(RUNTIME_CLASS(AtTitleFr))) return 1;
        const ReportQueryMediator* pOwn = pObject->FindQueryMediator();
        if (pOwn == nullptr || !pOwn->IsQuery(nullptr) || pOwn->IsTypeInQuery()) return 1;
        if (pMediator == nullptr) pMediator = pOwn;
        else if (!pMediator->HasSameQuery(*pOwn)) return 1;
    }
    bool bLongRaw = false;
    if (ShownColumns(objects, bLongRaw).empty() || bLongRaw) return 1;
    QMedList columns;
    pMediator->GetColumns(columns);
    return columns.GetCount() >= 2 ? 2 : 1;
}

bool ViewDragDrop::CanReorderListColumns(const std::vector<AtRepObj*>& objects) const {
    if (objects.empty()) return false;
    const ReportQueryMediator* pMediator = nullptr;
    for (AtRepObj* pObject : objects) {
        if (!pObject->IsKindOf(RUNTIME_CLASS(AtTextFr))) return false;
        auto* pList = dynamic_cast<AtListFr*>(pObject->GetParent());
        if (pList == nullptr || pList->GetDataFrame() != pList) return false;
        const ReportQueryMediator* pOwn = pObject->FindQueryMediator();
        if (pOwn == nullptr || !pOwn->IsQuery(nullptr)) return false;
        if (pMediator == nullptr) pMediator = pOwn;
        else if (!pMediator->HasSameQuery(*pOwn)) return false;
    }
    bool bLongRaw = false;
    const std::vector<AtQCol*> shown = ShownColumns(objects, bLongRaw);
    if (bLongRaw) return false;
    QMedList columns;
    pMediator->GetColumns(columns);
    if (columns.GetCount() < 2) return false;
    return QueryCanMoveColumns(*pMediator, shown);
}

// ---- targets and feedback ----

InFrame* ViewDragDrop::LocateTarget(CPoint logical, BOOL nMode, POINT& rClient) const {
    InRepFr* pPage = m_input.View().GetCurrentPageInstance();
    if (pPage == nullptr) return nullptr;
    InFrame* pTarget = pPage->LocateAt(logical, rClient, nMode);
    return pTarget != nullptr ? EscapeDragged(pTarget, logical, rClient) : nullptr;
}

// An object cannot be dropped into itself: a target inside a dragged
// object gives way to that object's parent.
InFrame* ViewDragDrop::EscapeDragged(InFrame* pTarget, CPoint logical, POINT& rClient) const {
    for (InRepObj* pAt = pTarget; pAt != nullptr; pAt = pAt->GetParent()) {
        if (!Contains(m_dragged, pAt->GetLayoutObject())) continue;
        InRepObj* pParent = pAt->GetParent();
        InFrame* pFrame = pParent != nullptr ? pParent->AsFrame() : nullptr;
        if (pFrame == nullptr) return nullptr;
        pTarget = pFrame;
    }
    POINT client = logical;
    pTarget->FromPagePoint(client);
    rClient = client;
    return pTarget;
}

bool ViewDragDrop::TargetAccepts(InFrame& target, const std::vector<AtRepObj*>& sources) const {
    for (AtRepObj* pObject : sources)
        if (!target.AcceptsObjects(pObject)) return false;
    for (AtRepObj* pObject : m_dragged)
        if (!pObject->CanAcceptDrop(target.GetLayoutObject())) return false;
    return true;
}

POINT ViewDragDrop::PointInList(InListFr& list) const {
    POINT client = m_dropPoint;
    if (&list != m_pDropInstance) {
        m_pDropInstance->ToPagePoint(client);
        list.FromPagePoint(client);
    }
    return client;
}

InListFr* ViewDragDrop::DropList(InFrame* pInstance) {
    if (auto* pList = dynamic_cast<InListFr*>(pInstance)) return pList;
    if (auto* pTitles = dynamic_cast<InColumnTitles*>(pInstance)) return pTitles->FindOwningList();
    if (pInstance != nullptr && pInstance->IsKindOf(RUNTIME_CLASS(InTitleFr))) {
        for (InRepObj* pAt = pInstance->GetParent(); pAt != nullptr; pAt = pAt->GetParent())
            if (auto* pList = dynamic_cast<InListFr*>(pAt)) return pList;
    }
    return nullptr;
}

DWORD ViewDragDrop::ShowFeedback(InFrame& target, CPoint device, const POINT& client, BOOL nMode,
                                 const std::vector<AtRepObj*>& sources) {
    // A list shows where the columns would go.
    if (auto* pList = dynamic_cast<InListFr*>(&target)) {
        RECT marker{0, 0, 0, 0};
        const DWORD dwAnswer = pList->GetDropMarker(client, nMode, sources, marker);
        if (dwAnswer == 0) return 0;
        CRect rect(marker);
        CDC& dc = m_input.View().GetViewDC();
        dc.LPtoDP(&rect);
        m_input.View().ReleaseViewDC();
        rect.NormalizeRect();
        m_feedback = rect;
        m_bHasFeedback = true;
        m_input.Window().RepaintFeedback();
        return dwAnswer;
    }
    // The outline of the dragged rectangle where it would land, inside the
    // target's page rectangle.
    CRect outline(CPoint(device.x - m_dragOffset.cx, device.y - m_dragOffset.cy), m_dragSize);
    if (outline.IsRectEmpty()) {
        CRect page(target.GetPageRect());
        CDC& dc = m_input.View().GetViewDC();
        dc.LPtoDP(&page);
        m_input.View().ReleaseViewDC();
        outline = page;
    }
    m_feedback = outline;
    m_bHasFeedback = true;
    m_input.Window().RepaintFeedback();
    return kDropEffectOwnFeedback;
}

void ViewDragDrop::EraseFeedback() {
    if (!m_bHasFeedback) return;
    m_bHasFeedback = false;
    m_input.Window().RepaintFeedback();
}

bool ViewDragDrop::GetFeedbackRect(CRect& rect) const {
    if (!m_bHasFeedback) return false;
    rect = m_feedback;
    return true;
}

void ViewDragDrop::DrawFeedback(CDC& dc) const {
    if (m_bHasFeedback) DrawFocusDeviceRect(dc, m_feedback);
}
