// The main window's status bar as the report view and the long operations
// use it, without its window: four states of panes over the window's
// multi-state bar, of which one is shown at a time.
//
//   0 prompt    menu prompts and timed idle texts (the bar's single pane)
//   1 activity  Cancel button, caption, activity text, bouncing indicator
//   2 progress  Cancel button, caption, progress text, progress value
//   3 report    report title, database connection, timed message, row
//               count, query state, open catalog
//
// The bar starts in the report state. A menu prompt switches to the prompt
// state and the idle prompt switches back to the state it interrupted (the
// saved state); the activity and progress states are entered by their
// Begin operation and left by their End operation, and when a prompt
// interrupted them End only makes the report state the one to return to.
//
// The process controllers (base/ProcessController.h) drive the activity and
// progress states through the bar's IZelStatusBar side: the window installs
// the bar with ZelSetStatusBar, and the Cancel button's press sets the flag
// the controller reads. Other code reaches the bar's own operations through
// StatusBarHandle.
//
// User-interface thread only; timer 300 clears timed texts from the loop.
#pragma once

#include "CString.h"
#include "ZelStatusBar.h"
#include "wintypes.h"

#include <string>

// What the status bar asks of its window: the window's multi-state bar of
// panes (the pane operations address a state and a pane in it), the bar's
// font, timers, and the Cancel button.
class IViewStatusBarWindow {
public:
    virtual ~IViewStatusBarWindow() = default;

    virtual BOOL SetStateCount(int nStates) = 0;
    virtual BOOL SetPaneCount(int nState, int nPanes) = 0;
    virtual BOOL SetState(int nState) = 0;
    virtual int GetState() const = 0;
    virtual void SetPaneStyle(int nState, int nPane, DWORD dwStyle, int nWidth) = 0;
    virtual BOOL SetPaneText(int nState, int nPane, const std::string& text, UINT nAlign) = 0;
    virtual BOOL SetPanePercent(int nState, int nPane, int nPercent) = 0;
    virtual BOOL SetPaneMarker(int nState, int nPane, int nPercent, int nKind) = 0;
    virtual BOOL SetPaneImage(int nState, int nPane, UINT nImageId) = 0;

    // The width of the text in the bar's font, in pixels.
    virtual int MeasureText(const std::string& text) = 0;
    // Timers post their id back to OnTimer; setting one again restarts it.
    virtual void SetTimer(UINT nId, UINT nMilliseconds) = 0;
    virtual void KillTimer(UINT nId) = 0;
    // A push button without text over the pane, shown; answers its window.
    virtual HWND CreateCancelButton(int nState, int nPane, UINT nId) = 0;
    virtual void DestroyCancelButton(HWND hButton) = 0;
};

// One report object's instance on the displayed page, as the selection
// describes it to the bar (positions and sizes in report units, 0.1 mm).
struct StatusSelectionInfo {
    bool isDataFrame = false;  // the data frame of its report
    std::string name;          // the object's, or its single column's, name
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

class CZelStatusBar : public IZelStatusBar {
public:
    enum State { kPromptState = 0, kActivityState = 1, kProgressState = 2, kReportState = 3 };

    // Pane styles of the window's bar.
    static constexpr DWORD kTextPane = 0x10000000;
    static constexpr DWORD kImagePane = 0x20000000;
    static constexpr DWORD kValuePane = 0x40000000;
    static constexpr DWORD kActivityPane = 0x80000000;
    static constexpr DWORD kStretch = 0x08000000;
    static constexpr UINT kAlignRight = 2;

    // Panes of the report state.
    static constexpr int kTitlePane = 0;
    static constexpr int kConnectionPane = 1;
    static constexpr int kMessagePane = 2;
    static constexpr int kRowCountPane = 3;
    static constexpr int kQueryStatePane = 4;
    static constexpr int kCatalogPane = 5;

    // Images of the connection and query-state panes.
    static constexpr UINT kImageNotConnected = 123;
    static constexpr UINT kImageConnected = 125;

    static constexpr UINT kMessageTimer = 300;
    static constexpr UINT kCancelButtonId = 40000;

    explicit CZelStatusBar(IViewStatusBarWindow& window);
    ~CZelStatusBar() override;
    CZelStatusBar(const CZelStatusBar&) = delete;
    CZelStatusBar& operator=(const CZelStatusBar&) = delete;

    // Four states, their panes, the report state shown; FALSE when the
    // window refused them.
    BOOL Create();

    // ---- report state ----
    void SetReportTitle(const std::string& title);
    void SetRetrievedImage(BOOL bConnected);
    // The open catalog's name (empty: none).
    void SetCatalogName(const std::string& name);
    void ShowMessageText(const std::string& text, UINT nSeconds);
    // Id 0: an empty text and no timer.
    void ShowMessageById(UINT nStringId, UINT nSeconds);
    void ClearMessage() { ShowMessageById(0, 0); }
    void SetRowCount(DWORD dwCount, BOOL bMore);
    // The report query's data state (null: none) and whether it has a
    // remote snapshot.
    void SetQueryStateIcon(const int* pState, BOOL bRemoteSnapshot);
    // null: no view (clears the message, FALSE); a view whose selection is
    // not one instance on the page passes an empty info (clears, TRUE).
    BOOL ShowSelectionInfo(const StatusSelectionInfo* pInfo, bool bHasView, UINT nSeconds);

    // ---- prompt state ----
    // The frame's menu prompt or idle prompt (null: the idle prompt).
    BOOL OnSetText(const char* lpszText);
    void SetIdleText(const std::string& text, UINT nSeconds);
    void SetIdleTextId(UINT nStringId, UINT nSeconds);
    void OnTimer(UINT nId);
    void SetInPlaceActive(BOOL bActive) { m_bInPlaceActive = bActive; }

    // ---- activity and progress states ----
    void BeginActivity(BOOL bCancel) override;
    void SetActivityCaption(const std::string& text);
    void SetActivityText(const char* lpszText) override;
    // TRUE while the activity state is shown or saved.
    BOOL StepActivityIndicator();
    // TRUE when the activity state was shown or saved.
    BOOL EndActivityState();
    void BeginProgress(BOOL bCancel) override;
    void SetProgressText(const char* lpszText) override;
    void SetProgressCaption(const std::string& text);
    BOOL ShowProgress();
    BOOL EndProgressState();
    // The Cancel button (a child of the bar) got a mouse press.
    void OnParentNotify(UINT nMessage, HWND hChild);

    // ---- IZelStatusBar (the process controllers' side) ----
    void ShowMessage(const char* lpszText, UINT nSeconds) override { ShowMessageText(lpszText != nullptr ? lpszText : "", nSeconds); }
    void ShowMessageId(UINT nStringId) override { ShowMessageById(nStringId, 0); }
    void EndActivity() override { EndActivityState(); }
    void EndProgress() override { EndProgressState(); }
    void SetActivityTitle(const char* lpszText) override { SetActivityCaption(lpszText != nullptr ? lpszText : ""); }
    void SetProgressPosition(int nPosition) override;
    void StepActivity() override { StepActivityIndicator(); }
    void ShowDatabaseConnected(BOOL bConnected) override { SetRetrievedImage(bConnected); }
    BOOL IsCancelButton(HWND hWnd) const override { return hWnd != nullptr && hWnd == m_hCancelButton; }
    BOOL IsCancelPressed() const override { return m_bCancel; }
    void OnCancelButtonPressed() override { m_bCancel = TRUE; }

    // ---- what it shows ----
    int GetShownState() const { return m_window.GetState(); }
    int GetSavedState() const { return m_nSavedState; }
    HWND GetCancelButton() const { return m_hCancelButton; }
    int GetActivityPosition() const { return m_nActivityPosition; }
    int GetProgressValue() const { return m_nProgress; }
    const std::string& GetRowCountText() const { return m_rowCountText; }
    UINT GetQueryStateImage() const { return m_nQueryStateImage; }
    UINT GetConnectionImage() const { return m_nConnectionImage; }

private:
    void SetupReportPanes();
    void SetMessageTimer(UINT nSeconds);
    // Leaves the activity or progress state.
    BOOL EndBusyState(int nState);
    void CreateCancelButton(int nState);
    void DestroyCancelButton();

    IViewStatusBarWindow& m_window;
    std::string m_idleText;
    int m_nSavedState = kReportState;
    int m_nProgress = 0;
    BOOL m_bCancel = FALSE;
    BOOL m_bInPlaceActive = FALSE;
    HWND m_hCancelButton = nullptr;
    UINT m_nQueryStateImage = 0;
    UINT m_nConnectionImage = 0;
    std::string m_rowCountText;
    int m_nActivityPosition = 0;
    bool m_bActivityUp = true;
};

// The row-count pane's text: " " for none, the digits with "+" when more
// rows may follow (" " otherwise) below a million, "1M++" from a million.
std::string StatusRowCountText(DWORD dwCount, BOOL bMore);
// The image of the query-state pane for the report query's data state.
UINT StatusQueryStateImage(const int* pState, BOOL bRemoteSnapshot);
// The selection's message: the name with its prefix, then its size and
// place in centimetres (bMetric) or inches, decimal points localised.
std::string StatusSelectionMessage(const StatusSelectionInfo& info, bool bMetric);

// The main window's status bar when one is installed (ZelSetStatusBar), else
// empty: Get answers null and the caller skips the operation.
class StatusBarHandle {
public:
    StatusBarHandle();
    CZelStatusBar* Get() const { return m_pBar; }

private:
    CZelStatusBar* m_pBar;
};

// Formats printf-style (at most 1033 characters) and appends to the string;
// answers the length appended.
int AppendFormatted(CString& target, const char* lpszFormat, ...);
