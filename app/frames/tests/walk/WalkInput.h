// What the menu walk does as a user does it, through the X server's input
// (XTest, by wxUIActionSimulator): the menu bar opened with F10 and walked
// with the arrow keys to an item, which Enter chooses; a tool-bar button
// pressed with the mouse; every dialog that shows closed with Escape. The
// walk waits for what the toolkit reports (a menu opened, an item
// highlighted, a dialog shown), each wait bounded, never a fixed sleep.
#pragma once

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WxModal.h"

namespace walk {

// The menus the toolkit has open and the item highlighted in them, as its
// events tell (every event of the program passes the filter first).
class MenuEvents : public wxEventFilter {
public:
    MenuEvents();
    ~MenuEvents() override;
    int FilterEvent(wxEvent& event) override;

    int Highlighted() const { return m_nHighlighted; }
    int HighlightCount() const { return m_nHighlights; }
    bool IsOpen(const wxMenu* pMenu) const;
    bool AnyOpen() const { return !m_open.empty(); }
    // Menus shown since the count was taken (popup menus of buttons too).
    int OpenCount() const { return m_nOpened; }
    void Forget();
    // Top-level windows shown so far (dialogs too), in order: what each
    // showed as its title.
    const std::vector<std::string>& ShownWindows() const { return m_shownWindows; }

private:
    int m_nHighlighted = wxID_NONE;
    int m_nHighlights = 0;
    int m_nOpened = 0;
    std::vector<const wxMenu*> m_open;
    std::vector<std::string> m_shownWindows;
};

// Handles events until done() holds or nMilliseconds passed.
bool WaitFor(const std::function<bool()>& done, int nMilliseconds);
// Handles the events that are queued now, and what they queue, for at
// most nMilliseconds.
void Settle(int nMilliseconds = 400);

// One item of a menu bar: the path of items from the bar's menu down to it.
struct MenuPath {
    size_t nTopMenu = 0;
    std::vector<const wxMenuItem*> items;  // submenus first, the item last
};

// Drives the shown menu bar by keys.
class MenuKeys {
public:
    MenuKeys(MenuEvents& events, wxMenuBar& bar) : m_events(events), m_bar(bar) {}

    // Opens the bar's menu n with F10 and Right; false when it did not open.
    bool OpenTopMenu(size_t nTopMenu);
    // With the item's menu open: highlights it with Down (Right opens a
    // submenu item's menu). False when the keys never reach it.
    bool Highlight(const wxMenuItem& item);
    bool OpenSubmenu(const wxMenuItem& item);
    // Opens the path's menus and highlights its last item; why on failure.
    bool Reach(const MenuPath& path, std::string& why);
    void Choose();
    // Escape until no menu is open.
    void CloseAll();

private:
    MenuEvents& m_events;
    wxMenuBar& m_bar;
};

// Presses the tool with the mouse: the pointer to the middle of its button
// on the screen, then a click. False when the button has no place on the
// screen (its bar hidden).
bool ClickTool(wxToolBar& bar, int nToolPosition);
// The tool's rectangle on the screen (empty when it has none).
wxRect ToolScreenRect(wxToolBar& bar, int nToolPosition);

// What a dialog did in the walk.
struct DialogSeen {
    std::string name;   // the runner's name of it ("message" for a message box)
    std::string text;   // a message box's text, else its title
    bool bClosedByEscape = false;
};

// The program's dialogs as the walk meets them: shown as the program shows
// them, then closed with Escape once on the screen. A dialog that Escape
// does not close is ended after a while and marked so. Before the walk
// starts, answers() may answer a dialog instead (the logon of the start).
class EscapingRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override;

    // Answers a dialog of the start instead of showing it; answers -1 to
    // show it.
    std::function<int(wxDialog&, const std::string&)> answers;
    std::vector<DialogSeen> seen;
    // Every dialog's name, answered or shown.
    std::vector<std::string> asked;
    // Dialogs open inside each other now.
    int nDepth = 0;
};

// Every modal dialog of the program, whether it runs through the runner or
// not: once it is on the screen the pointer goes over it and Escape is
// pressed, again after a second, up to three times; a dialog that is still
// open then is ended by the test and counted as not closed by Escape.
class DialogCloser : public wxModalDialogHook {
public:
    DialogCloser() { Register(); }
    ~DialogCloser() override;

    struct Closed {
        std::string title;
        bool bByEscape = false;
    };
    std::vector<Closed> closed;
    // Dialogs shown since the walk started; open now.
    int nShown = 0;
    int OpenCount() const { return static_cast<int>(m_watches.size()); }

protected:
    int Enter(wxDialog* pDialog) override;
    void Exit(wxDialog* pDialog) override;

private:
    struct Watch {
        wxDialog* pDialog = nullptr;
        wxTimer timer;
        int nTicks = 0;
        int nEscapes = 0;
        int nLastEscape = 0;
        bool bForced = false;
    };
    void Tick(Watch& watch);
    std::vector<std::unique_ptr<Watch>> m_watches;
};

// Gives the keys to a window the way a window manager does when the user
// clicks into it (the virtual server runs none): the X input focus.
void GiveKeysTo(wxWindow& window);

// A widget's rectangle on the screen (empty while it is not shown).
wxRect GtkScreenRect(void* pGtkWidget);

}  // namespace walk
