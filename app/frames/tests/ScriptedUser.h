// A user at the keyboard and the mouse of the program under the virtual X
// server: a script of steps, each waiting until the screen shows what it
// needs (a dialog by its title, a control, a report window) and then acting
// as a person does, through the X server's input (wxUIActionSimulator:
// pointer moves, clicks, key presses, typed text). The steps run on a timer,
// so they act inside the modal loops of the dialogs they answer.
//
//     ScriptedUser user;
//     user.Step("the Welcome dialog", [&] { return user.ClickButtonOf("Welcome to Zelvorant", "Create a new report"); });
//     ...
//     ASSERT_TRUE(user.Run(120000)) << user.Failure();
//
// The X server's input is made once per process, before the program under
// test starts (ScriptedUser::Input()): making it runs the events already
// posted, a dialog the program opens at its start among them.
//
// The toolkit's own dialogs of the desktop (message boxes, the file
// chooser) are GTK windows without wx children: they are found among GTK's
// windows and answered by keys, with the pointer over them (without a
// window manager the keys go to the window under the pointer).
#pragma once

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WxToolkit.h"

class ScriptedUser {
public:
    // A step answers true once it did its part; until then it is asked again.
    using Action = std::function<bool()>;

    ScriptedUser() { m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); }); }

    // nPatience: how long the step may wait for what it needs.
    void Step(std::string what, Action act, int nPatience = 30000) {
        m_steps.push_back({std::move(what), std::move(act), nPatience});
    }
    // A step that only waits.
    void Pause(int nMilliseconds) {
        auto until = std::make_shared<std::chrono::steady_clock::time_point>();
        Step("a pause", [until, nMilliseconds] {
            const auto now = std::chrono::steady_clock::now();
            if (*until == std::chrono::steady_clock::time_point{}) *until = now + std::chrono::milliseconds(nMilliseconds);
            return now >= *until;
        });
    }

    // Runs the script; false when a step waited in vain (Failure() says
    // which) or the whole took longer than nMilliseconds.
    bool Run(int nMilliseconds) {
        m_next = 0;
        m_stepStart = std::chrono::steady_clock::now();
        m_timer.Start(100);
        const bool bDone = ZelWxPumpUntil([this] { return m_next >= m_steps.size() || !m_failure.empty(); },
                                          nMilliseconds);
        if (!bDone && m_failure.empty() && m_next < m_steps.size()) m_failure = "waited in vain for " + m_steps[m_next].what;
        // The dialogs a failure left open close (the timer ticks inside
        // their loops), then the timer stops.
        if (!m_failure.empty()) ZelWxPumpUntil([] { return false; }, 1000);
        m_timer.Stop();
        return m_failure.empty() && m_next >= m_steps.size();
    }
    const std::string& Failure() const { return m_failure; }

    // ---- what the screen shows ----

    // The shown wx dialog of that title, the newest first.
    static wxDialog* ShownDialog(const wxString& title) {
        for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious()) {
            auto* pDialog = dynamic_cast<wxDialog*>(node->GetData());
            if (pDialog != nullptr && pDialog->IsShownOnScreen() && pDialog->GetTitle() == title) return pDialog;
        }
        return nullptr;
    }
    // A child of the window that is a button with that label (mnemonics
    // left out).
    static wxButton* FindButton(wxWindow& window, const wxString& label) {
        for (wxWindow* pChild : window.GetChildren()) {
            if (auto* pButton = dynamic_cast<wxButton*>(pChild);
                pButton != nullptr && wxStripMenuCodes(pButton->GetLabel()) == label && pButton->IsShownOnScreen())
                return pButton;
            if (wxButton* pFound = FindButton(*pChild, label)) return pFound;
        }
        return nullptr;
    }
    // The visible GTK window that is a message box or a file chooser (the
    // toolkit's own dialogs), the newest; null when none shows.
    static GtkWindow* ShownDesktopDialog(bool bFileChooser) {
        GtkWindow* pFound = nullptr;
        GList* pAll = gtk_window_list_toplevels();
        for (GList* p = pAll; p != nullptr; p = p->next) {
            auto* pWindow = GTK_WINDOW(p->data);
            if (!gtk_widget_get_visible(GTK_WIDGET(pWindow)) || !gtk_widget_get_mapped(GTK_WIDGET(pWindow))) continue;
            const bool bIsChooser = GTK_IS_FILE_CHOOSER_DIALOG(pWindow);
            const bool bIsMessage = GTK_IS_MESSAGE_DIALOG(pWindow);
            if ((bFileChooser && bIsChooser) || (!bFileChooser && bIsMessage)) pFound = pWindow;
        }
        g_list_free(pAll);
        return pFound;
    }
    // The text a GTK message box shows (its primary text).
    static std::string DesktopDialogText(GtkWindow* pWindow) {
        if (pWindow == nullptr || !GTK_IS_MESSAGE_DIALOG(pWindow)) return {};
        gchar* pText = nullptr;
        g_object_get(G_OBJECT(pWindow), "text", &pText, nullptr);
        std::string text = pText != nullptr ? pText : "";
        g_free(pText);
        return text;
    }

    // ---- the hands ----

    void PointAt(const wxPoint& at) {
        Input().MouseMove(at);
        Input().MouseMove(at + wxPoint(1, 1));
    }
    void PointAt(wxWindow& window) {
        PointAt(window.GetScreenPosition() + wxPoint(window.GetSize().GetWidth() / 2, window.GetSize().GetHeight() / 2));
    }
    void PointAt(GtkWindow* pWindow) {
        gint x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(pWindow)), &x, &y);
        const int w = gtk_widget_get_allocated_width(GTK_WIDGET(pWindow));
        const int h = gtk_widget_get_allocated_height(GTK_WIDGET(pWindow));
        // The upper part: a message box's text, a chooser's path bar.
        PointAt(wxPoint(x + w / 2, y + std::min(h / 4, 40)));
    }
    void Click(const wxPoint& at) {
        PointAt(at);
        Input().MouseClick();
    }
    void Click(wxWindow& window) {
        PointAt(window);
        Input().MouseClick();
    }
    void Key(int nKey, int nModifiers = wxMOD_NONE) { Input().Char(nKey, nModifiers); }
    void Type(const std::string& text) { Input().Text(text.c_str()); }

    static wxUIActionSimulator& Input() {
        static wxUIActionSimulator input;
        return input;
    }

    // The text of the entry that has the focus in a GTK window (a file
    // chooser's location or name); false when the focus is no entry.
    static bool FocusedEntryText(GtkWindow* pWindow, std::string& rText) {
        GtkWidget* pFocus = pWindow != nullptr ? gtk_window_get_focus(pWindow) : nullptr;
        if (pFocus == nullptr || !GTK_IS_ENTRY(pFocus)) return false;
        rText = gtk_entry_get_text(GTK_ENTRY(pFocus));
        return true;
    }
    // Types the text into the focused entry of the window, as a person
    // does until it reads right: true once it holds the text (the keys of
    // one try may reach the window before its entry has the focus).
    bool TypeIntoFocusedEntry(GtkWindow* pWindow, const std::string& text) {
        std::string shown;
        if (!FocusedEntryText(pWindow, shown)) return false;
        if (shown == text) return true;
        PointAt(pWindow);
        Key('a', wxMOD_CONTROL);
        Type(text);
        return false;
    }

    // Clicks the dialog's button once both show; false while they do not.
    // A picture button is found by the label beside it (the text that
    // follows it in the dialog, as a person reads it).
    bool ClickButtonOf(const wxString& title, const wxString& label) {
        wxDialog* pDialog = ShownDialog(title);
        if (pDialog == nullptr) return false;
        wxWindow* pButton = FindButton(*pDialog, label);
        if (pButton == nullptr) pButton = FindPictureButton(*pDialog, label);
        if (pButton == nullptr || !pButton->IsEnabled()) return false;
        Click(*pButton);
        return true;
    }
    // The control just before the shown static text that reads the label,
    // among its siblings; null when there is none.
    static wxWindow* FindPictureButton(wxWindow& window, const wxString& label) {
        wxWindow* pBefore = nullptr;
        for (wxWindow* pChild : window.GetChildren()) {
            if (auto* pText = dynamic_cast<wxStaticText*>(pChild); pText != nullptr &&
                wxStripMenuCodes(pText->GetLabel()) == label && pText->IsShownOnScreen() && pBefore != nullptr &&
                dynamic_cast<wxStaticText*>(pBefore) == nullptr)
                return pBefore;
            if (wxWindow* pFound = FindPictureButton(*pChild, label)) return pFound;
            pBefore = pChild;
        }
        return nullptr;
    }

private:
    struct Entry {
        std::string what;
        Action act;
        int nPatience;
    };
    // After a failure the dialogs still open are closed, so that the modal
    // loops they run give the test back its control.
    static void CloseOpenDialogs() {
        for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious())
            if (auto* pDialog = dynamic_cast<wxDialog*>(node->GetData()); pDialog != nullptr && pDialog->IsModal())
                pDialog->EndModal(wxID_CANCEL);
        for (bool bChooser : {false, true})
            if (GtkWindow* pWindow = ShownDesktopDialog(bChooser); pWindow != nullptr && GTK_IS_DIALOG(pWindow))
                gtk_dialog_response(GTK_DIALOG(pWindow), GTK_RESPONSE_CANCEL);
    }
    void Tick() {
        if (!m_failure.empty()) {
            if (!m_bActing) CloseOpenDialogs();
            return;
        }
        if (m_next >= m_steps.size() || m_bActing) return;
        // A step that opens a modal dialog does not return from the timer
        // until the dialog closes: the next ticks run inside it.
        m_bActing = true;
        const size_t nStep = m_next;
        if (std::getenv("ZEL_SCRIPT_TRACE") != nullptr) fprintf(stderr, "step %zu: %s\n", nStep, m_steps[nStep].what.c_str());
        const bool bDone = m_steps[nStep].act();
        m_bActing = false;
        if (nStep != m_next) return;
        if (bDone) {
            ++m_next;
            m_stepStart = std::chrono::steady_clock::now();
            return;
        }
        const auto waited = std::chrono::steady_clock::now() - m_stepStart;
        if (waited > std::chrono::milliseconds(m_steps[nStep].nPatience))
            m_failure = "waited in vain for " + m_steps[nStep].what;
    }

    std::vector<Entry> m_steps;
    size_t m_next = 0;
    std::chrono::steady_clock::time_point m_stepStart;
    std::string m_failure;
    bool m_bActing = false;
    wxTimer m_timer;
};
