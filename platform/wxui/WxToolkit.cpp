#include "WxToolkit.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>

namespace {

// The toolkit's application object. The program's own application object
// (CZelApp) holds the program's state; this one only owns the event loop.
class ZelWxApplication : public wxApp {
public:
    bool OnInit() override { return true; }
    // The program's windows stay up when an event handler raised: the
    // handler that raised has reported it (frames guard their commands).
    bool OnExceptionInMainLoop() override { return true; }
};

bool g_bStarted = false;

// Failed toolkit checks are the program's faults: they go to standard
// error and never stop the program with a dialog of the toolkit's own.
void ReportAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "zelvorant: toolkit check failed at %s:%d: %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
}

}  // namespace

bool ZelWxStart(std::string& rError) {
    if (g_bStarted) return true;
    static int argc = 1;
    static char name[] = "zelvorant";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new ZelWxApplication);
    if (!wxEntryStart(argc, argv)) {
        rError = "no display";
        return false;
    }
    wxSetAssertHandler(ReportAssert);
    wxTheApp->CallOnInit();
    g_bStarted = true;
    return true;
}

bool ZelWxIsStarted() { return g_bStarted; }

void ZelWxEnd() {
    if (!g_bStarted) return;
    g_bStarted = false;
    wxEntryCleanup();
}

int ZelWxRunLoop() { return g_bStarted ? wxTheApp->OnRun() : 0; }

void ZelWxPost(std::function<void()> fn) {
    if (g_bStarted) wxTheApp->CallAfter(std::move(fn));
}

bool ZelWxPumpUntil(const std::function<bool()>& done, int nMilliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (g_bStarted && !done() && std::chrono::steady_clock::now() < end) {
        // Outside the main loop the toolkit makes a loop for the yield; it
        // delivers posted calls, timers and paints.
        wxTheApp->Yield();
        if (!done()) wxMilliSleep(20);
    }
    return done();
}

void ZelWxPump(int nMilliseconds) {
    ZelWxPumpUntil([] { return false; }, nMilliseconds);
}

bool ZelWxIsCtrlDown() { return g_bStarted && wxGetKeyState(WXK_CONTROL); }
