/*
 * Formats form frames into instances, one row or group value per form. CreateInstance picks the
 * starting row and either returns a single form to its caller or, for a repeating frame, adds a
 * grid of cells to the parent form and returns null. LayOutChildren fills one form with its
 * children and leaves a continuation on it when another row follows. That continuation drives the
 * grid: each data-bound cell hands its key to the next, and the key left over is stored on the
 * first cell for the next page.
 */
#include "output/instances/InFormFrLayout.h"

#include "output/instances/InFormFr.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/FormController.h"
#include "layout/model/ReportRoot.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>

namespace {

InFormFr* AsForm(InRepObj* pInstance) { return dynamic_cast<InFormFr*>(pInstance); }

// The row the navigator stands on for a repeated or same-page formatting;
// the navigator follows the key otherwise.
void FollowNavigator(IFormController* pController, int nPagingMode, DWORD& rdwRow) {
    if (pController == nullptr) return;
    if (nPagingMode == FORM_PAGE_SAME) {
        DWORD dwCurrent = 0;
        if (pController->GetCurrentRow(dwCurrent))
            rdwRow = dwCurrent;
        else
            pController->SetRow(rdwRow);
    } else {
        pController->SetRow(rdwRow);
    }
}

// The continuation of a data-bound cell moves on to the next cell: FALSE
// when the cell's rows ended.
bool TakeContinuation(InFormFr& cell, DWORD& rdwRow) {
    if (!cell.IsContinuationPending()) return false;
    // The key moves to the caller and the cell is cleared, since a cell whose following rows stand
    // in the next cell must not report more down. Without a pending continuation rdwRow keeps its
    // value.
    rdwRow = cell.GetContinuationKey();
    cell.ClearContinuation();
    return true;
}

}  // namespace

// Makes the bare instance without laying out children; the caller owns it.
InRepObj* FormInstanceLayout::NewFormInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow,
                                              InRepObj* pParent) {
    return new InFormFr(pDC, &frame, position, dwRow, pParent);
}

// A null result is normal for a repeating frame, whose cells already belong to the parent form,
// and also when its rows have ended. Callers must not take it for a failure.
InRepObj* FormInstanceLayout::CreateInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow,
                                             InRepObj* pParent, int nPagingMode, InRepObj* pPrevious) {
    DWORD dwKey = dwRow;
    // A frame with its own query starts that query's rows.
    ReportQueryMediator* pOwn = frame.GetQueryMediator();
    // The row passed in belongs to the outer query and means nothing in the frame's own one, so
    // the key starts at 0 or is taken from the previous instance. The report frame is excepted and
    // keeps the row it was given.
    if (pOwn->IsQuery(nullptr) && !frame.IsReportFrame()) {
        pOwn->EnsureQueryData();
        dwKey = pPrevious != nullptr ? pPrevious->GetKey() : 0;
    }
    ReportQColMediator group;
    if (frame.GetGroupMediator(group) == 0 && group.IsBound() && group.GetLevelMode() == 0) frame.UnbindGroup();
    InFormFr* pParentForm = AsForm(pParent);
    // The cells of a grid are added to a parent form, so without one the repeat is set back to 1
    // by 1. The grid code below relies on this and uses pParentForm untested.
    if (pParentForm == nullptr) frame.SetRepeat(1, 1, FALSE);

    IFormController* pController = frame.GetFormController(pDC);
    if (!frame.IsRepeating()) {
        if (pController != nullptr) {
            DWORD dwCurrent = 0;
            // On a repeated page the navigator's row wins over the one passed in; otherwise the
            // navigator is moved to the form's row.
            if (nPagingMode == FORM_PAGE_SAME && pController->GetCurrentRow(dwCurrent))
                dwKey = dwCurrent;
            else
                pController->SetRow(dwKey);
            // A pending restart drops the previous instance, so the children are formatted from
            // their beginning. The request is cleared so that it acts once.
            if (pController->IsRestartPending()) {
                pController->ClearRestart();
                nPagingMode = FORM_PAGE_FIRST;
                pPrevious = nullptr;
            }
        }
        InRepObj* pForm = frame.CreateFormInstance(pDC, position, dwKey, pParent, nPagingMode, pPrevious);
        if (pController != nullptr && AsForm(pForm) != nullptr) AsForm(pForm)->SetNavigator(TRUE);
        return pForm;
    }

    // A repeating frame: a grid of cells, one row (or group value) each, all
    // children of the parent form.
    if (nPagingMode == FORM_PAGE_NEXT_DOWN) {
        InFormFr* pPreviousForm = AsForm(pPrevious);
        // Without a pending continuation the rows ended on the page before, and no cell is added.
        if (pPreviousForm == nullptr || !pPreviousForm->IsContinuationPending()) return nullptr;
        dwKey = pPreviousForm->GetContinuationKey();
    } else if (nPagingMode == FORM_PAGE_NEXT_ACROSS && pPrevious != nullptr) {
        // The next panel across shows the rows of the panel before it.
        dwKey = pPrevious->GetKey();
    } else if (nPagingMode == FORM_PAGE_SAME || nPagingMode == FORM_PAGE_FIRST) {
        // The same page again starts at the row the page started at.
        if (nPagingMode == FORM_PAGE_SAME && pPrevious != nullptr) dwKey = pPrevious->GetKey();
        FollowNavigator(pController, nPagingMode, dwKey);
        if (nPagingMode == FORM_PAGE_SAME && pController != nullptr && pController->IsRestartPending())
            pController->ClearRestart();
    }
    // The first cell settles the position and size that the others are derived from. It is
    // formatted as a first page without a predecessor because dwKey already holds the row to start
    // at.
    InFormFr* pFirst = AsForm(frame.CreateFormInstance(pDC, position, dwKey, pParent, FORM_PAGE_FIRST, nullptr));
    pParentForm->AlignChild(pFirst, pParentForm->GetClientSize());
    pParentForm->AddChild(pFirst);

    SIZE cell = pFirst->GetSize();
    // A size taken from the parent covers the whole block, so it is shared out among the cells: a
    // height of 900 with three down gives 300 each. The division drops the remainder.
    if (frame.GetVerticalMode() == SIZE_MODE_PARENT) cell.cy /= frame.GetDownCount();
    if (frame.GetHorizontalMode() == SIZE_MODE_PARENT) cell.cx /= frame.GetAcrossCount();
    pFirst->SetSize(cell);
    if (pController != nullptr) pFirst->SetNavigator(TRUE);

    const bool bDataBound = frame.IsFrameEnabled() && frame.IsDataBound();
    // No continuation means the first cell showed the last row, and the grid ends there. Cells
    // that are not data-bound skip this test and all show the same row.
    if (bDataBound && !TakeContinuation(*pFirst, dwKey)) return nullptr;

    const BOOL bDownFirst = frame.IsDownFirst();
    // The inner loop runs in the direction that fills first. With two across and three down, down
    // first, the outer loop counts two columns and the inner one three cells in each.
    const int nOuter = bDownFirst ? frame.GetAcrossCount() : frame.GetDownCount();
    const int nInner = bDownFirst ? frame.GetDownCount() : frame.GetAcrossCount();
    const POINT first = pFirst->GetPosition();
    POINT at = first;
    for (int h = 0; h < nOuter; ++h) {
        if (bDownFirst)
            at.x = h * cell.cx + first.x;
        else
            at.y = h * cell.cy + first.y;
        // The cell at 0,0 exists already, so the first pass starts at 1. With cells of 300 by 200,
        // the first at (50,40) and down first, h = 1 and l = 2 give (350,440).
        for (int l = h == 0 ? 1 : 0; l < nInner; ++l) {
            if (bDownFirst)
                at.y = l * cell.cy + first.y;
            else
                at.x = l * cell.cx + first.x;
            auto pCell = std::make_unique<InFormFr>(pDC, &frame, position, dwKey, pParent);
            pCell->SetPosition(at);
            pCell->SetSize(cell);
            frame.LayOutChildren(pDC, pCell.get(), FORM_PAGE_FIRST, nullptr);
            // The reference is taken before release, as the parent form holds the cell from then
            // on while its continuation is still needed.
            InFormFr& added = *pCell;
            pParentForm->AddChild(pCell.release());
            if (bDataBound && !TakeContinuation(added, dwKey)) return nullptr;
        }
    }
    // Here the grid is full and dwKey is the first row not shown. It goes to the first cell, where
    // the next page down reads it. The parent is marked separately because SetContinuation does
    // not do so for a repeating frame.
    if (bDataBound) {
        pFirst->SetContinuation(dwKey);
        pParentForm->SetMoreDown();
    }
    return nullptr;
}

// Fills pInstance, which must be a form; pPrevious may be null.
void FormInstanceLayout::LayOutChildren(AtFormFr& frame, CDC* pDC, InRepObj* pInstance, int nPagingMode,
                                        InRepObj* pPrevious) {
    InFormFr* pForm = AsForm(pInstance);
    InFormFr* pPreviousForm = AsForm(pPrevious);
    const SIZE room = pForm->GetClientSize();
    IReportViewState* pView = frame.GetReportView();
    const BOOL bShowHidden = pView != nullptr && pView->IsShowingHiddenObjects();
    const bool bContinuing =
        pPreviousForm != nullptr && (nPagingMode == FORM_PAGE_SAME || pPreviousForm->HasMore(nPagingMode));
    // If the previous page showed row 7 with row 8 pending, a continuing page keeps key 7 and
    // carries 8 along, while a page that does not continue starts at 8. On the same page the form
    // keeps the key it was created with.
    if (bContinuing) {
        if (pPreviousForm->IsContinuationPending()) pForm->SetContinuation(pPreviousForm->GetContinuationKey());
        if (nPagingMode != FORM_PAGE_SAME) pForm->SetKey(pPreviousForm->GetKey());
    } else if (pPreviousForm != nullptr && pPreviousForm->IsContinuationPending()) {
        pForm->SetKey(pPreviousForm->GetContinuationKey());
    }

    const DWORD dwKey = pForm->GetKey();
    for (POSITION pos = frame.GetEntries().GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<AtFormObj*>(frame.GetEntries().GetNext(pos));
        AtRepObj* pObject = pEntry->GetObject();
        DWORD dwRow = dwKey;
        // The row goes in by address and may be changed, so it is set again from dwKey before the
        // child is created.
        if (!bShowHidden && (pObject->IsHidden() || pObject->IsConditionallyHidden(&dwRow))) continue;
        // An object with its own query takes the values of the row for the
        // prompts it links to this one's columns.
        if (pObject->GetQueryMediator()->IsQuery(nullptr)) {
            if (ReportQueryMediator* pNearest = frame.FindQueryMediator()) pNearest->PropagateRowToParameters(dwKey);
        }
        InRepObj* pPreviousChild = nullptr;
        if (bContinuing) {
            // Matched by layout object, not by index, since hidden or dropped children shift the
            // positions. A child without a counterpart is formatted from its beginning.
            for (int i = 0; i < pPreviousForm->GetChildCount() && pPreviousChild == nullptr; ++i)
                if (pPreviousForm->GetChild(i)->GetLayoutObject() == pObject) pPreviousChild = pPreviousForm->GetChild(i);
        }
        const int nChildMode = pPreviousChild != nullptr ? nPagingMode : FORM_PAGE_FIRST;
        const SIZE offset = pEntry->GetOffset();
        dwRow = dwKey;
        InRepObj* pChild = nullptr;
        if (auto* pChildForm = dynamic_cast<AtFormFr*>(pObject))
            pChild = pChildForm->CreateFormFrameInstance(pDC, POINT{offset.cx, offset.cy}, dwRow, pForm, nChildMode,
                                                         pPreviousChild);
        else if (auto* pList = dynamic_cast<AtListFr*>(pObject))
            // A list goes on from its instance on the page before; without
            // it every page would start again at the list's first row.
            pChild = pList->FormatListInstance(pDC, POINT{offset.cx, offset.cy}, dwRow, pForm, nChildMode,
                                               pPreviousChild);
        else
            pChild = pObject->CreateInstance(pDC, offset, &dwRow, pForm, nChildMode, 0);
        // A repeating child frame put its cells into this form itself.
        if (pChild == nullptr) continue;
        if (!pForm->AlignChild(pChild, room)) {
            // The child has not been added to the form yet, so it must be freed here.
            delete pChild;
            continue;
        }
        // The aligned position is written back to the layout entry, so the next formatting starts
        // from it.
        pEntry->SetOffset(SIZE{pChild->GetPosition().x, pChild->GetPosition().y});
        pForm->AddChild(pChild);
    }

    // A continuing page has already taken over its continuation; working it out again from dwKey
    // would replace it.
    if (bContinuing) return;
    const BOOL bPageLayout = !frame.IsScreenLayout();
    DWORD dwNext = 0;
    BOOL bInterrupted = FALSE;
    // A frame in screen layout gets a continuation only when it repeats, as its cells need one to
    // pass on the rows.
    if (frame.IsFrameEnabled() && (bPageLayout || frame.IsRepeating()) &&
        frame.NextNestedRow(dwKey, dwNext, bInterrupted))
        pForm->SetContinuation(dwNext);
}
