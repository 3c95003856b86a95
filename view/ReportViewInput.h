// The report view's input side: the routing of the window's mouse and key
// events to the view's current mouse handler (MouseHandlers.h), the switch
// between tools, the selection (InstanceSelection.h), the keys that scroll,
// the drag's auto-scrolling and the feedback painted over the page.
//
// The window (app/frames) turns its toolkit events into the plain calls
// below and does what IViewInputWindow asks: capture, timers, cursors,
// repaints, the context menu. Everything here runs headless.
//
// A handler may be replaced from inside one of its own operations (the
// select-tool command run from a click); the replaced handler is deleted
// only once the event that called it has been handled.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

#include "view/InstanceSelection.h"
#include "view/MouseHandlers.h"
#include "view/ReportView.h"

#include <functional>
#include <memory>
#include <vector>

class AtRepObj;
class InFrame;
class InRepObj;

// The view's timer of drag auto-scrolling and its period.
constexpr UINT kAutoScrollTimer = 1;
constexpr UINT kAutoScrollPeriod = 100;

// Virtual keys the view reads.
constexpr UINT kVkReturn = 13;
constexpr UINT kVkControl = 17;
constexpr UINT kVkEscape = 27;
constexpr UINT kVkPrior = 33;
constexpr UINT kVkNext = 34;
constexpr UINT kVkEnd = 35;
constexpr UINT kVkHome = 36;
constexpr UINT kVkLeft = 37;
constexpr UINT kVkUp = 38;
constexpr UINT kVkRight = 39;
constexpr UINT kVkDown = 40;
constexpr UINT kVkB = 66;
constexpr UINT kVkI = 73;
constexpr UINT kVkF3 = 114;

// Cursors of the view beyond the tracker's: 0 is the arrow.
constexpr UINT kCursorArrow = 0;
// Over a list's selection zones: the whole column, the whole row.
constexpr UINT kCursorColumnZone = 1022;
constexpr UINT kCursorRowZone = 1023;
constexpr UINT kCursorCannotPlace = 1024;

// What the input side asks of its window.
class IViewInputWindow {
public:
    virtual ~IViewInputWindow() = default;
    // The mouse captured for the view; whether the view holds it; whether
    // any window of the program does.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual bool AnyCapture() const { return HasCapture(); }
    virtual void StartTimer(UINT nId, UINT nPeriod) = 0;
    virtual void KillTimer(UINT nId) = 0;
    virtual void SetCursor(UINT nCursorId) = 0;
    virtual CPoint ClientToScreen(CPoint point) const = 0;
    // The cursor's position in client coordinates.
    virtual CPoint GetCursorPos() const = 0;
    virtual ReportView::ScreenExtent GetScreenExtent() const = 0;
    // The feedback over the page changed: paint it again.
    virtual void RepaintFeedback() = 0;
    // Paint what is pending now.
    virtual void UpdateWindow() {}
    virtual void Beep() {}
    // The context menu of the objects at a screen point; the chosen
    // command goes to the view.
    virtual void ShowContextMenu(const std::vector<AtRepObj*>& objects, CPoint screen) = 0;
    // The rulers' cursor marks follow the screen point.
    virtual void ShowRulerMarks(CPoint) {}
    // The status bar shows the selection again; its message pane empties.
    virtual void ShowSelectionInfo() {}
    virtual void ClearStatusMessage() {}
    // The format bar from the selection, or disabled (no view).
    virtual void UpdateFormatBar(bool) {}
    // The tool-bar customisation dialog is open: the view takes no clicks.
    virtual bool IsCustomizingToolBars() const { return false; }
};

// The drag of selected instances out of the view (the drag-and-drop layer
// installs it); without one nothing can be dragged.
class IViewDragSource {
public:
    virtual ~IViewDragSource() = default;
    virtual bool CanDragInstances(const std::vector<InRepObj*>& instances) = 0;
    virtual void DragInstances(const std::vector<InRepObj*>& instances, CPoint point) = 0;
};

// The in-place text editor of a text frame instance; without one a text
// frame cannot be edited in place.
class IViewTextEditor {
public:
    virtual ~IViewTextEditor() = default;
    // False when the instance refuses.
    virtual bool BeginEdit(InRepObj& instance) = 0;
    virtual void EndEdit(InRepObj& instance) = 0;
};

class ReportViewInput {
public:
    ReportViewInput(ReportView& view, IReportViewDocument& document, IViewInputWindow& window);
    ~ReportViewInput();
    ReportViewInput(const ReportViewInput&) = delete;
    ReportViewInput& operator=(const ReportViewInput&) = delete;

    ReportView& View() { return m_view; }
    IReportViewDocument& Document() { return m_document; }
    IViewInputWindow& Window() { return m_window; }
    InstanceSelection& Selection() { return m_selection; }
    RatHdlr& Handler() { return *m_pHandler; }
    void SetDragSource(IViewDragSource* pSource) { m_pDragSource = pSource; }
    void SetTextEditor(IViewTextEditor* pEditor) { m_pTextEditor = pEditor; }
    void SetUndo(IReportViewUndo* pUndo) { m_pUndo = pUndo; }
    // Ctrl+B (0) and Ctrl+I (1) go to the format commands' font shortcut,
    // which the window supplies.
    void SetFontShortcut(std::function<void(int nWhich)> shortcut) { m_fontShortcut = std::move(shortcut); }
    // F3 goes to the view's find of the next occurrence, which the window
    // supplies (it keeps the find settings).
    void SetFindNextKey(std::function<void()> findNext) { m_findNextKey = std::move(findNext); }
    // A double click goes to the drill-through first; true consumes it.
    void SetDoubleClickDrill(std::function<bool()> drill) { m_doubleClickDrill = std::move(drill); }

    // ---- events (client device pixels) ----
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnSetCursor(CPoint point);
    // bCtrlDown: the Ctrl key's state now.
    void OnKeyDown(UINT nKey, bool bCtrlDown);
    void OnKeyUp(UINT nKey);
    // The capture went to another window.
    void OnCaptureLost();
    // The timer ticked with the cursor at the client point.
    void OnTimer(UINT nId, CPoint cursor);

    // ---- tools ----
    // The selection tool in place of the current one (command 41012).
    void OnSelectTool();
    bool IsSelectToolEnabled() const;
    bool IsSelectToolChecked() const;
    // A plain band tool while the layout may not be edited.
    void ResetHandler();
    // The handler in place of the current one; the old one lives until the
    // event being handled is done.
    void SetHandler(std::unique_ptr<RatHdlr> pHandler);
    // Whether the current tool is a placing tool of the insert text id (the
    // insert commands' check marks).
    bool IsInsertToolActive(UINT nInsertTextId) const;
    // Snap to grid on and off (command 39940), written at once.
    void OnSnapToGrid();
    bool IsSnapToGridChecked() const;
    bool IsCtrlState() const { return m_bCtrlState; }

    // ---- selection and activation commands ----
    // Escape (command 39934): the selection cleared, the tool back to the
    // selection tool, the views repainted.
    void OnEscape();
    // The whole report selected (39933); enabled while the layout may be
    // edited.
    void OnSelectReport();
    bool CanSelectReport() const { return IsSelectToolEnabled(); }
    // The parent frames of the selected instances in place of them (39932):
    // enabled when the instances share one parent frame that is not the
    // report frame.
    bool CanSelectParent();
    void OnSelectParent();
    // The current tool's double-click action (39943, 39944): the in-place
    // editor of a single selected text frame.
    void OnEditInPlace();
    // The context menu's tests.
    bool IsSingleTextInstanceSelected();

    // ---- what the handlers use ----
    InRepFr* GetCurrentPageInstance() { return m_view.GetCurrentPageInstance(); }
    CPoint ToLogical(CPoint device);
    CSize ToDevice(CSize logical);
    CPoint ToDevice(CPoint logical);
    CSize ToLogicalSize(CSize device);
    // The view's client rectangle (device pixels).
    CRect GetViewClientRect() const { return m_view.GetViewClientRect(); }
    // Whether the client point calls for auto-scrolling; the code as
    // ReportView::GetAutoScrollCode gives it.
    bool GetAutoScrollCode(CPoint client, WORD& rwCode);
    // The same codes against another rectangle of the client area (a drag
    // over the view scrolls it along an inset of its edges).
    bool GetAutoScrollCode(CPoint client, const CRect& area, WORD& rwCode);
    void AutoScroll(WORD wCode);
    void PushUndo(UINT nTextId) {
        if (m_pUndo != nullptr) m_pUndo->PushUndo(nTextId, TRUE);
    }
    void UpdateAllViews(int nHint) { m_document.UpdateAllViews(nHint); }
    bool CanDragInstances(const std::vector<InRepObj*>& instances) const;
    void DragInstances(const std::vector<InRepObj*>& instances, CPoint point);
    bool BeginTextEdit(InRepObj& instance);
    void EndTextEdit(InRepObj& instance);

    // ---- placing at a page point ----
    // New objects into the frame at the rectangle's top-left corner (their
    // size the rectangle's when asked), with an undo step when asked; the
    // objects the frame does not take are deleted.
    void PlaceObjects(std::vector<std::unique_ptr<AtRepObj>> objects, const CRect& rect, bool bSizeFromRect,
                      int nOrientation, bool bRecordUndo);
    // Objects from the clipboard, re-bound to the target's query.
    void PasteObjectsAt(std::vector<std::unique_ptr<AtRepObj>> objects, const CRect& rect, bool bRecordUndo);
    // Hands the objects to the frame instance (a form stacks them from the
    // point, a list makes them columns there, a text field merges their
    // text); what it does not take is deleted. True when it took them.
    bool InsertIntoTarget(InFrame& target, std::vector<std::unique_ptr<AtRepObj>> objects, const POINT& client,
                          const SIZE& grabOffset);

    // ---- feedback ----
    // The selection's highlight and tracker, the band and a resize's focus
    // rectangle, over the page on the DC it was drawn on.
    void DrawFeedback(CDC& dc);

private:
    // Runs an event on the current handler; a replaced handler goes after.
    template <class Call>
    void Dispatch(Call call);
    void ScrollByKey(bool bVertical, int nCode);
    void RefreshFormatBarAfter(RatHdlr& handler);

    ReportView& m_view;
    IReportViewDocument& m_document;
    IViewInputWindow& m_window;
    IViewDragSource* m_pDragSource = nullptr;
    IViewTextEditor* m_pTextEditor = nullptr;
    IReportViewUndo* m_pUndo = nullptr;
    std::function<void(int)> m_fontShortcut;
    std::function<void()> m_findNextKey;
    std::function<bool()> m_doubleClickDrill;
    InstanceSelection m_selection;
    std::unique_ptr<RatHdlr> m_pHandler;
    std::vector<std::unique_ptr<RatHdlr>> m_retired;
    int m_nDispatchDepth = 0;
    bool m_bCtrlState = false;
};
