// The view of a report window: the report view (view/ReportView.h) in a
// window. In page layout the sheet lies on a grey workspace inside two
// scroll bars of the view's own, with the page buttons at their ends
// (previous and next page on the vertical bar, previous and next panel on
// the horizontal one); in screen layout the page is the window. Every
// visible page is drawn by the drawing layer on the window's cairo context.
//
// Keys: the arrows, Page Up and Page Down, Home and End scroll the sheet;
// Ctrl with Page Up and Page Down steps pages, Ctrl with Home and End goes
// to the first and the last page, Ctrl with the left and right arrows steps
// panels; Ctrl with + and - zooms by 10 percent, Ctrl with 0 goes back to
// 100 percent. The mouse wheel scrolls (across with Shift).
//
// The first update (formatting the first page) comes once the window is
// shown, as the document updates its views when they show. It is the long
// work of opening a large report: the main window's status bar shows the
// activity with its Cancel button while the windows keep repainting;
// Cancel or Escape stops it, and the window shows what was formatted.
#pragma once

#include <wx/window.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "view/ReportView.h"
#include "view/UndoStack.h"
#include "view/ViewCommandTarget.h"
#include "view/commands/FindCommands.h"

class AtRepFr;
class CZelDoc;
class InPlaceTextEditor;
class wxMenu;
class ViewPrinterCache;
class ReportViewMouse;
class ReportViewInput;
class ReportViewDragDrop;
class TavBitmapButton;
class ViewDrillSpots;
class ViewListScrolling;
class wxScrollBar;
class wxActivateEvent;
class wxScrollEvent;

// The audit event of a report window that becomes the active one, and its
// attributes.
constexpr const char* AUDIT_REPORT_ACTIVATE = "Report Activate";
constexpr const char* AUDIT_ATTR_REPORT_NAME = "REPORT NAME";
constexpr const char* AUDIT_ATTR_REPORT_TYPE = "REPORT TYPE";

// Window ids of the page buttons.
constexpr int ID_VIEW_PREVIOUS_PAGE = kPreviousPageButton;
constexpr int ID_VIEW_NEXT_PAGE = kNextPageButton;
constexpr int ID_VIEW_PREVIOUS_PANEL = kPreviousPanelButton;
constexpr int ID_VIEW_NEXT_PANEL = kNextPanelButton;

// The commands of the View menu of a report window: the two layouts (the
// view's commands 40020 and 40021), the steps between pages and the zoom.
constexpr int ID_VIEW_SCREEN_LAYOUT = 20120;
constexpr int ID_VIEW_PAGE_LAYOUT = 20121;
constexpr int ID_VIEW_FIRST_PAGE = 20122;
constexpr int ID_VIEW_PREVIOUS_PAGE_COMMAND = 20123;
constexpr int ID_VIEW_NEXT_PAGE_COMMAND = 20124;
constexpr int ID_VIEW_LAST_PAGE = 20125;
constexpr int ID_VIEW_ZOOM_IN = 20126;
constexpr int ID_VIEW_ZOOM_OUT = 20127;
constexpr int ID_VIEW_ZOOM_100 = 20128;
// The selection tool (the Insert menu's Select): the view's command.
constexpr int ID_SELECT_TOOL = 21012;

// The View menu (the layouts with their check marks).
wxMenu* BuildReportViewMenu();

// Called as a window's first update begins, inside its long work (null:
// none). Tests make the opening long with it.
void SetFirstUpdateHook(std::function<void()> hook);

// The Edit menu's Undo and Redo of a report window's layout changes.
constexpr int ID_EDIT_UNDO_STEP = 20140;
constexpr int ID_EDIT_REDO_STEP = 20141;
wxMenu* BuildReportEditMenu();

class ReportPageView : public wxWindow, private IReportViewHost {
public:
    // A document without a report frame shows an empty window.
    ReportPageView(wxWindow* pParent, CZelDoc& document, ViewPrinterCache& printers);
    ~ReportPageView() override;

    // Whether a page is shown (false also when formatting failed: the
    // user was told, the window stays empty and the report open).
    bool HasPage() const;
    // The report view; null without a report frame.
    ReportView* Core() { return m_pView.get(); }
    // Its mouse and keys: the tools, the selection; null without a report
    // frame.
    ReportViewInput* Input();
    // Called while painting with the DC as the view prepared it and the
    // origin of the page's printable area in its logical units (the
    // window's rulers follow the zoom and the scroll position).
    void SetPreparedDCHook(std::function<void(const CDC&, POINT)> hook);
    // The window's dialogs for objects being placed, kept over a rebind.
    void SetPlacementDialogs(IPlacementDialogs* pDialogs);
    // The document's update, sent to this view (its only one).
    void UpdateView(int nHint);
    // Whether an update is under way (it pumps the toolkit's events while
    // it runs the report's queries and formats its pages).
    bool IsUpdating() const;
    // Runs the step once no update is under way: now, or from the event
    // queue after the update that is under way has ended. A step that may
    // change or close the report (the new report's set-up, its window's
    // close) must not run from the events an update pumps: the update would
    // go on over the objects it freed. Steps still waiting when the view
    // goes are dropped.
    void WhenNotUpdating(std::function<void()> step);
    // A change that gives the document another report object (a template
    // applied): the view and its input over the old report go first and are
    // made again over the new one, which is then shown from its start with
    // the hint the change answers (0: the report stayed; nothing to show).
    int ReplaceReport(const std::function<int()>& change);

    // What a page button does: the step, a repaint when the page changed,
    // and the focus to the view in any case. Answers whether it changed.
    bool RunPageButton(int nId);
    // Zoom to a percentage (20 to 200).
    void ZoomTo(int nPercent);
    // A command of the View menu; false for one that is not the view's.
    bool RunCommand(int nId);
    // Whether the view's command is enabled and checked; false for one
    // that is not the view's.
    bool GetCommandState(int nId, bool& rbEnabled, bool& rbChecked) const;

    // The undo stack of the report's layout changes.
    Undo& UndoStack() { return m_undo; }
    // What the report view's commands act on (view/ViewCommandTarget.h);
    // none without a report frame.
    std::optional<ViewCommandTarget> CommandTarget(bool bCtrlDown = false);
    // The id of the cursor the view shows over its page (0: the arrow).
    UINT ShownCursorId() const;
    // The search settings of find in list columns, kept while the window
    // lives; the in-place text editor over the view.
    ViewFindSettings& FindSettings() { return m_findSettings; }
    InPlaceTextEditor* TextEditor() { return m_pTextEditor.get(); }
    // Drag and drop of the view (ReportViewDragDrop.h); null without a
    // report frame.
    ReportViewDragDrop* DragDrop() { return m_pDragDrop.get(); }

    // The lists of the page shown in screen layout that scroll themselves.
    ViewListScrolling& ListScrolling() { return *m_pListScrolling; }
    // The drill spots the drill-through tool button shows while it is held.
    ViewDrillSpots& DrillSpots() { return *m_pDrillSpots; }

    // The own scroll bars while page layout is on.
    wxScrollBar* HorizontalBar() const { return m_pHBar; }
    wxScrollBar* VerticalBar() const { return m_pVBar; }

private:
    class Document;
    class UndoDocument;

    // The report view and its input over the document's report as it is
    // now (again after an undo step replaced the report), and without.
    void BindView();
    void UnbindView();

    // IReportViewHost. The whole view repainted may have another sheet
    // (the zoom changed): the bars follow it once the step is done.
    void InvalidateView() override;
    void InvalidateRect(const CRect& rect) override;
    void EnablePageButtons(bool bOn) override;

    // The report window became the active one (or stopped being it).
    void OnFrameActivate(wxActivateEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnWheel(wxMouseEvent& event);
    // The client rectangle to the view, then FollowView.
    void PlaceParts();
    // What the window shows beside the page follows the view, never from
    // a paint (a paint only draws): the sheet measured as the next paint
    // will draw it (the fitted zoom, the scroll sizes, the rulers), the
    // page's scrolling lists, and the bars.
    void FollowView();
    // FollowView once the events queued now are handled (a step of the
    // view that repainted it, from wherever it came).
    void FollowViewLater();
    // The own bars and the page buttons where the view places them, their
    // ranges and positions as it keeps them: only what differs from what
    // they show is set (setting a bar makes the toolkit lay it out and
    // paint it again).
    void SyncBars();
    // Runs a step of the view at the window's boundary: a failure is told
    // and leaves the view as it stands (the report stays open).
    template <class Step>
    bool Guarded(Step step);
    int ScrollBarWidth() const;

    CZelDoc& m_document;
    ViewPrinterCache& m_printers;
    AtRepFr* m_pReport = nullptr;
    std::function<void(const CDC&, POINT)> m_preparedDCHook;
    std::unique_ptr<UndoDocument> m_pUndoDocument;
    Undo m_undo;
    std::unique_ptr<Document> m_pDocument;
    std::unique_ptr<ReportView> m_pView;
    IPlacementDialogs* m_pPlacement = nullptr;
    std::unique_ptr<ReportViewMouse> m_pMouse;
    std::unique_ptr<InPlaceTextEditor> m_pTextEditor;
    std::unique_ptr<ReportViewDragDrop> m_pDragDrop;
    std::unique_ptr<ViewListScrolling> m_pListScrolling;
    std::unique_ptr<ViewDrillSpots> m_pDrillSpots;
    ViewFindSettings m_findSettings;
    bool m_bUpdated = false;
    // A screen layout's formatting for a new size waits for the end of the
    // toolkit's layout pass.
    bool m_bResizeFormatPending = false;
    bool m_bDrawFailed = false;
    // A paint came while an update was formatting the pages and drew only
    // the background.
    bool m_bPaintedWhileUpdating = false;
    // A FollowViewLater waits in the queue.
    bool m_bFollowQueued = false;
    // Steps that wait for the update under way to end.
    std::vector<std::function<void()>> m_afterUpdate;
    wxScrollBar* m_pHBar = nullptr;
    wxScrollBar* m_pVBar = nullptr;
    // The sizes below which the toolkit cannot lay the horizontal and the
    // vertical bar out.
    std::array<wxSize, 2> m_barLeast{};
    std::array<TavBitmapButton*, 4> m_buttons{};
};
