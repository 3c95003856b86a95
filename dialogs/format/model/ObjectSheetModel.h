// The object property sheet's model: the values the selected report objects
// share, gathered when the sheet opens (mixed where they differ), edited by
// the pages, and written back into every selected object by OK as one undo
// step of the view. Cancel writes nothing: the objects are not touched while
// the sheet is open.
//
// Mixed values: a width or height choice 0, suppression words 0xFFFF, a
// repeat value 2, and the alignment page's mixed words (AlignModel.h); each
// is left alone on OK unless a page changed it.
//
// Spacing is the number of rows that size mode 3 measures over (the
// objects' sample rows); the two page-event words are the objects'
// suppression by page position, down and across.
//
//     ReportViewSheetHost host(view, input, undo);           // or a test fake
//     ObjectSheetModel sheet(selected, host);
//     ... pages edit sheet ...
//     if (sheet.ConfirmOK([&] { return tabs.CurrentPageAccepts(); })) close;
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "dialogs/format/model/AlignModel.h"
#include "wintypes.h"

#include <functional>
#include <vector>

class AtDetail;
class AtRepObj;
class InRepObj;

namespace fmtdlg {

// Page ids of the object sheets (their tab buttons and page templates).
constexpr int kPageAlign = 10014;
constexpr int kPageSize = 10015;
constexpr int kPageEvent = 10016;
constexpr int kPageColumnTitle = 11490;

// What the sheet asks of the report view that opened it.
class IObjectSheetView {
public:
    virtual ~IObjectSheetView() = default;
    virtual void PushUndo(UINT nTextId, BOOL bClearRedo) = 0;
    // The instances of the selected objects on the page shown, and the
    // rectangle the view draws around the selection.
    virtual std::vector<PlacedInstance> CollectInstances() = 0;
    virtual CRect GetSelectionRect() = 0;
    // The first selected object's width (height) over its content for the
    // first row (bScan: the largest over the rows); nAvailableWidth is the
    // room a height is measured in. 0 when no row can be fetched.
    virtual int MeasureContent(bool bWidth, bool bScan, int nAvailableWidth) = 0;
    // A width fitted into the parent of the first selected instance.
    virtual int FitToParent(int nWidth) = 0;
    // Message 24664: take the proposed unique name? (OK or Cancel)
    virtual bool AskTakeProposedName(const CString& typed, const CString& proposal) = 0;
    // The page instance the view shows (the graph sheet's group labels);
    // null when none is.
    virtual InRepObj* CurrentPageInstance() { return nullptr; }
};

class ObjectSheetModel {
public:
    ObjectSheetModel(std::vector<AtRepObj*> selection, IObjectSheetView& view);

    const std::vector<AtRepObj*>& Selection() const { return m_selection; }
    bool IsSingle() const { return m_selection.size() == 1; }
    IObjectSheetView& View() { return m_view; }

    // ---- which tabs the sheet offers ----
    // The same parent frame for all, no title frame, and that parent neither
    // a list frame nor the report frame.
    bool IsAlignTabEnabled() const { return m_bAlignTab; }
    // No selected object is or holds a data-bound object.
    bool IsPageEventTabEnabled() const { return m_bPageEventTab; }
    // Some object has a list column (it is a title frame or a column object
    // of a list frame): the column-title tab shows.
    bool HasListColumn() const { return m_bListColumn; }
    // Band flags: no object is a column object of a list frame or a title
    // frame (outside), or every one is (inside; not for a crosstab's
    // objects with a format role).
    bool IsOutsideBands() const { return m_bOutsideBands; }
    bool IsInsideBands() const { return m_bInsideBands; }

    // ---- the size model ----
    // Width: 0 mixed, 1 fixed, 2 mode 1, 3 mode 3, 4 mode 2, 5 mode 4;
    // height: 0 mixed, 1 fixed, 2 mode 1, 3 mode 3, 4 mode 2.
    int nWidthChoice = 0;
    int nHeightChoice = 0;
    int nWidth = 0;   // layout units, the first object's
    int nHeight = 0;
    int nSpacing = 0;
    bool bStretchable = true;
    bool bAllPictures = false;
    bool bPictureMode = false;
    bool bPictureOption = false;
    bool IsHorizontalModeAllowed(int nMode) const { return nMode >= 0 && nMode <= 4 && m_horzAllowed[nMode]; }
    bool IsVerticalModeAllowed(int nMode) const { return nMode >= 0 && nMode <= 3 && m_vertAllowed[nMode]; }
    // A page of one object kind narrows what the objects allow (the text
    // page: the widths a frame's line layout permits).
    void RestrictHorizontalMode(int nMode, bool bAllowed) {
        if (nMode >= 0 && nMode <= 4 && !bAllowed) m_horzAllowed[nMode] = false;
    }

    // ---- the page-event words and the repeat value ----
    WORD wDownSuppression = 0;    // 0xFFFF: mixed
    WORD wAcrossSuppression = 0;
    int nRepeat = 0;              // the kind code; 2: mixed

    // ---- the alignment model ----
    AlignWords align;
    // Objects that may serve as horizontal reference: the children of the
    // list frame's band the selected objects share (none otherwise).
    const std::vector<AtRepObj*>& ReferenceCandidates() const { return m_candidates; }

    // ---- the column title (one object that is a list column) ----
    // The list column the single object is or titles; null otherwise.
    AtDetail* ColumnEntry() const { return m_pColumn; }
    // Whether the title may follow the column's values (its body shows a
    // query column and is no frame).
    bool CanNameFromColumns() const;
    CString columnTitle;
    // On: the title is the names of the body's query columns.
    bool bColumnTitleFromColumns = false;
    // The names of the body's query columns, as such a title reads.
    CString ColumnNames() const;

    // ---- the name (one object) ----
    CString name;
    bool bNameModified = false;

    // ---- OK ----
    // The name check, then the page's CanAccept, then one undo step and the
    // writing; false (nothing written) when either refuses.
    bool ConfirmOK(const std::function<bool()>& currentPageAccepts);
    bool ValidateObjectName();
    void ApplyCommon();
    bool IsApplied() const { return m_bApplied; }
    // How the views are updated after OK: 2 (the pages again, keeping the
    // position), or 4 from the first page when a sheet changed the bands
    // of a list.
    int nUpdateHint = 2;

private:
    void GatherSize();
    void GatherTabs();
    void GatherCandidates();

    std::vector<AtRepObj*> m_selection;
    IObjectSheetView& m_view;
    bool m_horzAllowed[5] = {};
    bool m_vertAllowed[4] = {};
    bool m_bAlignTab = false;
    bool m_bPageEventTab = false;
    bool m_bListColumn = false;
    bool m_bOutsideBands = true;
    bool m_bInsideBands = true;
    bool m_bApplied = false;
    std::vector<AtRepObj*> m_candidates;
    AtDetail* m_pColumn = nullptr;
};

}  // namespace fmtdlg
