/*
 * Turns a page name into a file in the help folder, checks that the file exists and hands it to
 * the program starter as a file address. Both ways in from the dialogs end in ShowHelpPage and do
 * nothing when no starter is installed.
 */
#include "HelpPages.h"

#include <sys/stat.h>

#include "AppToolCommands.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelService.h"
#include "ZelTextIds.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A page name is a plain word of the folder: nothing that reaches out of it.
bool IsPageName(const std::string& page) {
    if (page.empty()) return false;
    for (char c : page)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

std::string HelpPagesFolder() { return ZelGetProgramFolder() + "/help"; }

std::string HelpPageFile(const std::string& page) {
    // The name becomes part of a path, so one with a capital, dot or slash is replaced by the
    // index: "Print" gives index.html, "report-properties" gives report-properties.html.
    return HelpPagesFolder() + "/" + (IsPageName(page) ? page : std::string(kHelpIndexPage)) + ".html";
}

bool ShowHelpPage(IProgramStarter& starter, const std::string& page) {
    const std::string file = HelpPageFile(page);
    if (!IsFile(file)) {
        ZelMessageBoxById(IDS_HELP_PAGE_MISSING, MB_ICONEXCLAMATION, file.c_str());
        return false;
    }
    return starter.OpenDocument("file://" + file);
}

void ProgramHelpPages::ShowHelp(DWORD, UINT command, bool) {
    // A control's pop-up has no page: the pages are the dialogs'.
    if (command == kHelpContextPopup) return;
    if (IProgramStarter* pStarter = ZelService<IProgramStarter>::Find()) ShowHelpPage(*pStarter, kHelpIndexPage);
}

void ProgramHelpPages::ShowDialogPage(const std::string& page, DWORD) {
    if (IProgramStarter* pStarter = ZelService<IProgramStarter>::Find()) ShowHelpPage(*pStarter, page);
}
