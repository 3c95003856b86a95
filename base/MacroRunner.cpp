/*
 * Runs a macro file through an external program and keeps the caller waiting while messages are
 * still dispatched. RunMacro settles the program and the path, starts the child, then hands a
 * watch on it to WaitForMacro. The path passes through the installed locator first, so a
 * replacement must be set before the call.
 */
#include "MacroRunner.h"

#include "NativePath.h"
#include "PathUtils.h"
#include "ProgramLauncher.h"
#include "StringUtils.h"
#include "ZelAppContext.h"
#include "ZelMessagePump.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstring>
#include <string>

namespace {

constexpr int kQuitExitCode = 18;
// Only when no descriptor could be made for the child: look again this often.
constexpr int kFallbackWaitMs = 100;

ZelMacroLocator g_pfnLocator = nullptr;

// Returning does not imply that the child has ended: the termination message or a quit also ends
// the wait.
void WaitForMacro(UINT nTermination, const ZelChildWatch& watch) {
    IZelMessagePump* pPump = ZelGetMessagePump();
    for (;;) {
        ZelMsg msg;
        while (pPump->PeekMessage(msg)) {
            if (msg.message == WM_QUIT) {
                // PeekMessage has already taken the quit message off the queue, so it is posted
                // again for the outer loop to see.
                pPump->PostQuitMessage(kQuitExitCode);
                return;
            }
            if (msg.message == nTermination) return;
            pPump->DispatchMessage(msg);
            if (pPump->GetMainWindow() != nullptr) {
                pPump->OnIdle(0);
                pPump->OnIdle(1);
            }
        }
        // Tested only once the queue is empty, so messages already waiting are dispatched even if
        // the child is gone.
        if (watch.HasEnded()) return;
        pPump->WaitForMessageOrDescriptor(watch.Descriptor(), watch.Descriptor() >= 0 ? -1 : kFallbackWaitMs);
    }
}

}  // namespace

// Returns the previous locator so that a caller can restore it; null turns the lookup off.
ZelMacroLocator ZelSetMacroLocator(ZelMacroLocator pfnLocator) {
    ZelMacroLocator previous = g_pfnLocator;
    g_pfnLocator = pfnLocator;
    return previous;
}

UINT ZelGetRunMacroTerminationMessage() { return ZelRegisterWindowMessage("RunMacroTermination"); }

void RunMacro(const char* lpszMacroPath, UINT nMessageId) {
    if (lpszMacroPath == nullptr || lpszMacroPath[0] == '\0') return;
    const CString program = TrimWhiteSpace(PrefGetMacroProgram());
    if (program.IsEmpty()) return;

    CString path(lpszMacroPath);
    if (g_pfnLocator != nullptr) {
        CString found;
        if (g_pfnLocator(path, found) && !found.IsEmpty()) path = found;
    }
    if (!FileExists(path)) {
        ZelMessageBoxById(nMessageId, MB_OK | MB_ICONEXCLAMATION, path);
        return;
    }

    // This quoted text serves only the trace; the child gets the path as its own argv element, so
    // spaces cannot split it.
    const CString commandLine = program + " \"" + path + "\"";
    GetZelApp()->TraceCategory("OLEGeneral", "RunMacro: Attempting to execute \"%s\"\n", (LPCTSTR)commandLine);
    const UINT nTermination = ZelGetRunMacroTerminationMessage();

    std::vector<std::string> argv = ZelSplitCommandLine(program);
    // The full path: the program gets one argument that names a file and can
    // never be taken for an option.
    argv.push_back(ZelNativePath(GetFullPath(path).View()));
    int error = 0;
    const pid_t pid = ZelStartProgram(argv, error);
    if (pid < 0) {
        if (ZelResolveProgram(argv[0]).empty())
            ZelMessageBoxById(IDS_PROGRAM_REFUSED, MB_OK | MB_ICONINFORMATION, argv[0].c_str());
        else
            ZelMessageBoxById(IDS_PROGRAM_NOT_STARTED, MB_OK | MB_ICONINFORMATION, argv[0].c_str(), std::strerror(error));
        return;
    }
    ZelChildWatch watch(pid);
    WaitForMacro(nTermination, watch);
}
