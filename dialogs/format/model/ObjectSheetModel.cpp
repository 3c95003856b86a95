/*
 * Collects what the selected objects share into plain fields that the sheet's pages edit, and
 * writes those fields back to the objects on OK. The constructor runs the gathering steps, so the
 * fields are filled before a page reads them; a size choice, suppression word or repeat value on
 * which the objects differ becomes a marker that ApplyCommon skips. ConfirmOK leads to
 * ApplyCommon: it checks the name, lets the current page refuse, and pushes the undo step before
 * the first write. The model holds plain pointers to the objects and the column, so these must
 * stay alive while it is used.
 */
#include "dialogs/format/model/ObjectSheetModel.h"

#include "AtQuery.h"
#include "CollLists.h"
#include "ZelTextIds.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"

#include <algorithm>

namespace fmtdlg {

namespace {

// The choice numbers do not follow the order of the modes: CONTENT gives 3 and GROW gives 4. A
// mode not listed gives 0, the same as a mixed choice, so OK leaves it as it is.
int WidthChoiceOfMode(int nMode) {
    switch (nMode) {
    case SIZE_MODE_FIXED: return 1;
    case SIZE_MODE_PARENT: return 2;
    case SIZE_MODE_GROW: return 4;
    case SIZE_MODE_CONTENT: return 3;
    case SIZE_MODE_CLIENT_WIDTH: return 5;
    default: return 0;
    }
}

int HeightChoiceOfMode(int nMode) {
    // Vertically there is no client-width mode.
    return nMode == SIZE_MODE_CLIENT_WIDTH ? 0 : WidthChoiceOfMode(nMode);
}

bool IsTitleFrame(AtRepObj* pObject) { return dynamic_cast<AtTitleFr*>(pObject) != nullptr; }

}  // namespace

ObjectSheetModel::ObjectSheetModel(std::vector<AtRepObj*> selection, IObjectSheetView& view)
    : m_selection(std::move(selection)), m_view(view) {
    GatherSize();
    GatherTabs();
    GatherCandidates();
    align = GatherAlignWords(m_selection);
    if (IsSingle()) name = m_selection.front()->GetName();
    if (IsSingle()) {
        AtRepObj* pObject = m_selection.front();
        // A title frame leads to its column through the entry it titles, a column object through
        // the list frame that is its parent. Otherwise, and for a selection of several, m_pColumn
        // stays null, which turns off the column-title code here and in ApplyCommon.
        if (auto* pTitle = dynamic_cast<AtTitleFr*>(pObject)) m_pColumn = dynamic_cast<AtDetail*>(pTitle->GetTitledEntry());
        else if (auto* pList = dynamic_cast<AtListFr*>(pObject->GetParent())) m_pColumn = pList->FindColumnOf(pObject);
    }
    if (m_pColumn != nullptr) {
        columnTitle = m_pColumn->GetName();
        bColumnTitleFromColumns = !m_pColumn->IsNameFixed();
    }
}

bool ObjectSheetModel::CanNameFromColumns() const { return m_pColumn != nullptr && m_pColumn->IsDataColumn(); }

// The const covers the model only: the column itself is written through the pointer for the length
// of the call.
CString ObjectSheetModel::ColumnNames() const {
    if (m_pColumn == nullptr) return CString();
    // The column names itself from its body; its own name and mark are put
    // back at once, so that nothing changes while the sheet is open.
    const CString own = m_pColumn->GetName();
    const BOOL bFixed = m_pColumn->IsNameFixed();
    m_pColumn->SetNameAndFixed(own, FALSE);
    m_pColumn->RefreshName();
    const CString joined = m_pColumn->GetName();
    m_pColumn->SetNameAndFixed(own, bFixed);
    return joined;
}

void ObjectSheetModel::GatherSize() {
    if (m_selection.empty()) return;
    // The first object's values stand for the selection and the loop only downgrades them. Two
    // fixed widths of 100 and 200 give nWidthChoice 0, while nWidth stays 100.
    AtRepObj& first = *m_selection.front();
    nWidth = first.GetWidth();
    nHeight = first.GetHeight();
    nSpacing = first.GetSampleRows();
    nWidthChoice = WidthChoiceOfMode(first.GetHorizontalMode());
    nHeightChoice = HeightChoiceOfMode(first.GetVerticalMode());
    wDownSuppression = first.GetDownSuppression();
    wAcrossSuppression = first.GetAcrossSuppression();
    nRepeat = first.GetKindCode();
    std::fill(std::begin(m_horzAllowed), std::end(m_horzAllowed), true);
    std::fill(std::begin(m_vertAllowed), std::end(m_vertAllowed), true);
    bAllPictures = true;
    for (AtRepObj* pObject : m_selection) {
        // A choice is shared only when the mode is, and with it what the
        // mode uses: the fixed length, the rows measured.
        const int nHorz = pObject->GetHorizontalMode();
        if (nHorz != first.GetHorizontalMode() || (nHorz == SIZE_MODE_FIXED && pObject->GetWidth() != nWidth) ||
            (nHorz == SIZE_MODE_CONTENT && pObject->GetSampleRows() != nSpacing))
            nWidthChoice = 0;
        const int nVert = pObject->GetVerticalMode();
        if (nVert != first.GetVerticalMode() || (nVert == SIZE_MODE_FIXED && pObject->GetHeight() != nHeight) ||
            (nVert == SIZE_MODE_CONTENT && pObject->GetSampleRows() != nSpacing))
            nHeightChoice = 0;
        if (!pObject->IsStretchable()) bStretchable = false;
        if (!pObject->IsPicture()) bAllPictures = false;
        for (int n = 0; n < 5; ++n)
            if (!pObject->IsHorizontalModeAllowed(n)) m_horzAllowed[n] = false;
        for (int n = 0; n < 4; ++n)
            if (!pObject->IsVerticalModeAllowed(n)) m_vertAllowed[n] = false;
        // The marker sticks: with words 1, 4, 1 the second object sets 0xFFFF, and the third
        // differs from that and sets it again.
        if (pObject->GetDownSuppression() != wDownSuppression) wDownSuppression = 0xFFFF;
        if (pObject->GetAcrossSuppression() != wAcrossSuppression) wAcrossSuppression = 0xFFFF;
        if (pObject->GetKindCode() != nRepeat) nRepeat = 2;
    }
    if (bAllPictures) {
        // Pictures have no mixed state: the last object's settings fill the two flags, and
        // ApplyCommon writes the flags to the whole selection. The option counts only while the
        // mode is on.
        AtRepObj& last = *m_selection.back();
        bPictureMode = last.GetPictureMode() != 0;
        bPictureOption = bPictureMode && last.GetPictureOption() != 0;
    }
}

void ObjectSheetModel::GatherTabs() {
    if (m_selection.empty()) return;
    AtFrame* pParent = m_selection.front()->GetParent();
    m_bAlignTab = pParent != nullptr && dynamic_cast<AtListFr*>(pParent) == nullptr &&
                  dynamic_cast<AtRepFr*>(pParent) == nullptr;
    m_bPageEventTab = true;
    for (AtRepObj* pObject : m_selection) {
        if (pObject->GetParent() != pParent || IsTitleFrame(pObject)) m_bAlignTab = false;
        if (!pObject->HasNoDataBoundObjects()) m_bPageEventTab = false;
        // A column object sits directly in its list frame, outside the bands.
        const bool bColumn = dynamic_cast<AtListFr*>(pObject->GetParent()) != nullptr;
        if (bColumn || IsTitleFrame(pObject)) {
            // A selection with both kinds clears both flags: a column object beside an object in a
            // band is neither outside nor inside.
            m_bListColumn = true;
            m_bOutsideBands = false;
        } else {
            m_bInsideBands = false;
        }
    }
    AtQuery* pQuery = m_selection.front()->GetQueryOfMediator();
    if (m_bInsideBands && pQuery != nullptr && pQuery->IsXtabQuery()) {
        for (AtRepObj* pObject : m_selection)
            if (pObject->GetFormatRole() != 0) m_bInsideBands = false;
    }
}

void ObjectSheetModel::GatherCandidates() {
    // Objects in one band of a list frame may align against the band's other
    // objects.
    if (m_selection.empty()) return;
    AtFrame* pBand = m_selection.front()->GetParent();
    // The candidates stay empty unless the first object's parent sits directly in a list frame;
    // the loop below then demands that same parent of the others.
    if (pBand == nullptr || dynamic_cast<AtListFr*>(pBand->GetParent()) == nullptr) return;
    for (AtRepObj* pObject : m_selection)
        if (pObject->GetParent() != pBand) return;
    CObList children;
    pBand->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = dynamic_cast<AtRepObj*>(children.GetNext(pos));
        if (pChild != nullptr && std::find(m_selection.begin(), m_selection.end(), pChild) == m_selection.end())
            m_candidates.push_back(pChild);
    }
}

bool ObjectSheetModel::ValidateObjectName() {
    if (!IsSingle() || !bNameModified) return true;
    AtRepObj& object = *m_selection.front();
    // A proposal equal to the typed name means the name can stand. When the user declines a
    // different one, the typed name is kept in the model for further editing.
    const CString proposal = object.MakeUniqueName(name, CString());
    if (proposal == name) return true;
    if (!m_view.AskTakeProposedName(name, proposal)) return false;
    name = proposal;
    return true;
}

bool ObjectSheetModel::ConfirmOK(const std::function<bool()>& currentPageAccepts) {
    // Both refusals come before PushUndo, so a refused OK leaves no undo step behind. A proposal
    // taken in the name check stays in the model even if the page then refuses.
    if (!ValidateObjectName()) return false;
    if (currentPageAccepts && !currentPageAccepts()) return false;
    m_view.PushUndo(IDS_UNDO_OBJECT_PROPERTIES, TRUE);
    ApplyCommon();
    return true;
}

void ObjectSheetModel::ApplyCommon() {
    // A mode the objects do not all allow becomes a fixed width that fits.
    if (nWidthChoice == 4 && !IsHorizontalModeAllowed(SIZE_MODE_GROW)) {
        // The first selected object's content for its first row gives the width, and choice 1 then
        // sets that one width on each selected object.
        nWidth = m_view.FitToParent(m_view.MeasureContent(true, false, 0));
        nWidthChoice = 1;
    } else if (nWidthChoice == 3 && !IsHorizontalModeAllowed(SIZE_MODE_CONTENT)) {
        nWidth = m_view.FitToParent(nWidth);
        nWidthChoice = 1;
    }
    // The instance and selection rectangles are read before the loop below writes sizes, so
    // placement works from the layout as it stood when OK was pressed.
    ApplyPlacement(align, m_view.CollectInstances(), m_view.GetSelectionRect());
    for (AtRepObj* pObject : m_selection) {
        if (bNameModified && IsSingle()) pObject->SetUniqueName(name, CString());
        switch (nWidthChoice) {
        case 1: pObject->SetWidth(nWidth); break;
        case 2: pObject->SetHorizontalMode(SIZE_MODE_PARENT); break;
        case 3:
            pObject->SetSampleRows(nSpacing);
            pObject->SetHorizontalMode(SIZE_MODE_CONTENT);
            break;
        case 4: pObject->SetHorizontalMode(SIZE_MODE_GROW); break;
        case 5: pObject->SetHorizontalMode(SIZE_MODE_CLIENT_WIDTH); break;
        default: break;
        }
        switch (nHeightChoice) {
        case 1: pObject->SetHeight(nHeight); break;
        case 2: pObject->SetVerticalMode(SIZE_MODE_PARENT); break;
        case 3:
            pObject->SetSampleRows(nSpacing);
            pObject->SetVerticalMode(SIZE_MODE_CONTENT);
            break;
        case 4: pObject->SetVerticalMode(SIZE_MODE_GROW); break;
        default: break;
        }
        // WriteAlign starts from the object's own alignment, so each object can keep its value
        // where the sheet's word is mixed.
        pObject->SetAlign(WriteAlign(pObject->GetAlign(), align));
        if (bAllPictures) {
            pObject->SetPictureMode(bPictureMode ? 1 : 0);
            pObject->SetPictureOption(bPictureOption ? 1 : 0);
        }
        if (wDownSuppression != 0xFFFF) pObject->SetDownSuppression(wDownSuppression);
        if (wAcrossSuppression != 0xFFFF) pObject->SetAcrossSuppression(wAcrossSuppression);
        if (nRepeat != 2) pObject->SetKindCode(nRepeat);
    }
    if (m_pColumn != nullptr) {
        // With the title taken from the columns the mark is FALSE and RefreshName builds the name
        // from the body, as in ColumnNames; otherwise the typed title is stored as fixed.
        m_pColumn->SetNameAndFixed(columnTitle, bColumnTitleFromColumns ? FALSE : TRUE);
        m_pColumn->RefreshName();
    }
    m_bApplied = true;
}

}  // namespace fmtdlg
