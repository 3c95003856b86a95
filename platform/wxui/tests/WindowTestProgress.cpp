// The progress mark of a window test program, for the watchdog of
// scripts/with-xvfb.sh: each input a window of the program is handed (a
// pointer move, a button, a wheel turn, a key), whatever sent it (the
// real-input helpers, the toolkit's simulator, xdotool), rewrites the file
// ZEL_PROGRESS_FILE names with what it was and where. A test that takes no
// input and prints nothing for the watchdog's bound is stuck; the mark says
// the last input it took beside the stacks. Every window test program is
// built with it (cmake/ZelTargets.cmake); without ZEL_PROGRESS_FILE it does
// nothing.
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The input events, by what a log reader calls them; null for the rest.
const char* InputKind(wxEventType type) {
    if (type == wxEVT_MOTION) return "a pointer move";
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) return "a button press";
    if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) return "a button release";
    if (type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK) return "a double click";
    if (type == wxEVT_MOUSEWHEEL) return "a wheel turn";
    if (type == wxEVT_KEY_DOWN) return "a key press";
    if (type == wxEVT_KEY_UP) return "a key release";
    if (type == wxEVT_CHAR) return "a character";
    return nullptr;
}

class ProgressMark : public wxEventFilter {
public:
    ProgressMark() {
        const char* lpszPath = std::getenv("ZEL_PROGRESS_FILE");
        if (lpszPath == nullptr || *lpszPath == '\0') return;
        m_path = lpszPath;
        wxEvtHandler::AddFilter(this);
    }
    ~ProgressMark() override {
        if (!m_path.empty()) wxEvtHandler::RemoveFilter(this);
    }
    ProgressMark(const ProgressMark&) = delete;
    ProgressMark& operator=(const ProgressMark&) = delete;

    int FilterEvent(wxEvent& event) override {
        const char* lpszKind = InputKind(event.GetEventType());
        if (lpszKind == nullptr) return Event_Skip;
        // A drag sends moves by the hundred: one mark in a quarter second
        // says as much.
        const Clock::time_point now = Clock::now();
        if (event.GetEventType() == wxEVT_MOTION && now - m_lastMark < std::chrono::milliseconds(250))
            return Event_Skip;
        m_lastMark = now;
        std::string text = std::string("the last input taken: ") + lpszKind;
        if (event.GetEventType() == wxEVT_KEY_DOWN || event.GetEventType() == wxEVT_CHAR)
            text += " (key code " + std::to_string(static_cast<wxKeyEvent&>(event).GetKeyCode()) + ")";
        if (const auto* pWindow = dynamic_cast<const wxWindow*>(event.GetEventObject())) {
            text += " in a ";
            text += wxString(pWindow->GetClassInfo()->GetClassName()).utf8_str().data();
            const wxString label = pWindow->GetLabel();
            if (!label.empty()) text += " \"" + std::string(label.utf8_str().data()) + "\"";
        }
        const double dSeconds = std::chrono::duration<double>(now - m_start).count();
        char at[48];
        std::snprintf(at, sizeof at, ", %.1f s into the run", dSeconds);
        text += at;
        if (std::FILE* pFile = std::fopen(m_path.c_str(), "w")) {
            std::fputs(text.c_str(), pFile);
            std::fputc('\n', pFile);
            std::fclose(pFile);
        }
        return Event_Skip;
    }

private:
    std::string m_path;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastMark;
};

ProgressMark s_mark;

}  // namespace
