// The main window's tool bars: the bar model of services/toolbars shown as
// toolkit tool bars docked around the report windows (or floating), their
// buttons running the program's commands, the format bar's three boxes,
// the right-button menu of the bars, and the layout read when the window
// is made and kept when it closes.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/toolbars/ToolBarSet.h"
#include "wintypes.h"

class CBitComboBox;
class IWxModalRunner;
class ToolBarButtonDrag;
class wxIdleEvent;
class wxMenu;
class wxToolBar;

typedef struct _GtkToolbar GtkToolbar;

// The toolkit's own bar inside a tool-bar window (which wraps it); null
// when there is none.
GtkToolbar* ToolkitBarOf(wxToolBar& bar);

class MainToolBars {
public:
    // The frame's client window (the report windows' area) is the centre.
    MainToolBars(wxFrame& frame, wxWindow& centre);
    ~MainToolBars();
    MainToolBars(const MainToolBars&) = delete;
    MainToolBars& operator=(const MainToolBars&) = delete;

    // Reads the layout from the programs INI file and shows the bars.
    void LoadLayout(const std::string& file);
    // Takes the bars' places from the windows and writes the layout.
    bool SaveLayout(const std::string& file);

    toolbars::ToolBarSet& Set() { return m_set; }
    wxToolBar* BarWindow(UINT nBarId);
    bool IsBarShown(UINT nBarId);
    // Shows or hides a bar (the bar commands and the right-button menu).
    void ToggleBar(UINT nBarId);
    // A size command: every bar is made again with the other pictures.
    void ChooseButtonSize(UINT nSizeCommand);

    // The program's command behind a button; 0 when the command is not
    // offered yet (the button shows disabled).
    static int ProgramCommandOf(UINT nButtonCommand);

    // Told after the user closed a bar with its own button (null: nobody).
    void SetBarClosedHandler(std::function<void()> handler) { m_onBarClosed = std::move(handler); }
    // Where the bars' own dialogs (the launch-item dialog) run; not owned.
    void SetModalRunner(IWxModalRunner* pRunner) { m_pRunner = pRunner; }
    // A launch button pressed: edit its item (Ctrl held or none defined),
    // tell that its target is missing, or start its program or macro.
    void RunLaunchCommand(UINT nCommand, bool bCtrlDown);
    // The item's step before its program or macro starts: a part of the
    // active report put on the clipboard for it to paste (nothing without
    // a report window). A failed copy is told; the launch goes on.
    void CopyBeforeLaunch(const toolbars::LaunchItem& item);

    // The bars made again from the set (after bars were added, reset,
    // deleted or given buttons), their places first taken from the windows.
    void Rebuild();
    // Every bar shown or hidden as the set says.
    void ApplyVisibility();
    // The bar under a point of the screen that takes dropped buttons (not
    // closed to customising); null when none.
    toolbars::ToolBar* DropTargetAt(const wxPoint& screenPoint);
    // A button dropped at a point of the screen: before the button there,
    // or at the end in the bar's empty space. False when no bar takes it.
    bool DropCommandAt(UINT nCommand, const wxPoint& screenPoint);
    // Button k of a bar carried with the mouse and let go at a point of the
    // screen: before the button of the bar there, or removed off every bar.
    // False when nothing changed.
    bool DropBarButtonAt(UINT nBarId, size_t nButton, const wxPoint& screenPoint);

    // A submenu of the bars (View > Tool Bars) that fills itself again as
    // it opens: one check item per bar, ID_VIEW_TOOLBAR_FIRST + its place.
    wxMenu* NewBarsMenu();
    // The bar of an item of that menu; 0 for none.
    UINT BarOfMenuItem(int nId) const;

    // The format bar with no report view: every box disabled and cleared.
    void UpdateFormatBar(bool bAvailable);
    // The boxes follow the active report window's selection: the face, size
    // and colour of its text objects (blank where they differ), enabled only
    // while text objects are selected. Cheap when nothing changed.
    void FollowSelection();
    // A box's value chosen: applied to the selection as one undo step,
    // unless it is the value the box showed.
    void ApplyFormatBox(UINT nBox);
    // The keys to the active report window; nothing without one.
    void FocusActiveView();
    // The face, size and colour boxes of the bars, in bar order.
    const std::vector<wxWindow*>& FormatBoxes() const { return m_formatBoxes; }

    // The frame's smallest size made what its docked bars and the report
    // windows' area between them need at their smallest, with the frame's
    // own parts (the menu bar, the status bar while it shows); a frame
    // smaller than that grows to it. Also done whenever the frame is idle.
    void KeepFrameAroundBars();

private:
    struct BarWindowEntry {
        UINT nBarId;
        wxToolBar* pWindow;
    };
    void ShowBars();
    void DestroyBars();
    // The manager lays the frame out again, and the frame's smallest size
    // becomes what its parts need (KeepFrameAroundBars).
    void LayOut();
    // The client size that the docked, shown bars need at their smallest,
    // and the report windows' area with them.
    wxSize DockedBarsMinimum();
    void OnFrameIdle(wxIdleEvent& event);
    wxToolBar* MakeBarWindow(const toolbars::ToolBar& bar);
    void TakePlacesFromWindows();
    void ShowContextMenu(wxToolBar& bar, const wxPoint& screenPoint);
    // The place in the bar a button dropped at the point takes.
    size_t DropIndexIn(const toolbars::ToolBar& bar, const wxPoint& screenPoint);
    // The drop-down of the filter (296) or drill-through (315) button, its
    // top-left corner at the point (the bar's client coordinates).
    void ShowButtonMenu(wxToolBar& bar, const wxPoint& below, UINT nCommand);

    wxFrame& m_frame;
    wxWindow& m_centre;
    wxAuiManager m_manager;
    toolbars::ToolBarSet m_set;
    std::vector<BarWindowEntry> m_windows;
    std::vector<wxWindow*> m_formatBoxes;
    // What the format bar shows now.
    struct FormatBarValues {
        bool bAvailable = false;
        std::string face;
        short nSize = 0;
        COLORREF colour = 0;
        bool operator==(const FormatBarValues&) const = default;
    };
    FormatBarValues m_shown;
    // A face, size or colour box of a bar, wired to the selection.
    CBitComboBox* MakeFormatBox(wxToolBar& bar, UINT nBarId, UINT nCommand);
    // The boxes show the values (the size box the sizes of their face).
    void ShowFormat(const FormatBarValues& values);
    class ChildFrame* ActiveWindow();
    bool m_bFormatAvailable = false;
    IWxModalRunner* m_pRunner = nullptr;
    std::function<void()> m_onBarClosed;
    std::unique_ptr<ToolBarButtonDrag> m_pButtonDrag;
    wxSize m_frameMinimum;
};
