// The program's help: pages of HTML of its own in the folder "help" beside
// the program, one per dialog that has a Help button and an index, opened
// in the desktop's browser (xdg-open, through the program starter). The
// Help menu opens the index; a dialog's Help button opens its own page; a
// topic without a page of its own opens the index.
//
// The dialogs' pages, by name: "options" (the Options dialog), "object-format"
// (the format sheet of a selected object), "format" (the Format sheet),
// "styles" (Edit Style), "report-properties", "print".
#pragma once

#include <string>

#include "controls/model/DialogHelp.h"

class IProgramStarter;

// The page names of the help folder.
inline constexpr const char* kHelpIndexPage = "index";

// <program folder>/help, and a page's file in it.
std::string HelpPagesFolder();
std::string HelpPageFile(const std::string& page);

// Opens the page (the index for an empty name) as a file:// address; a page
// that is not there is told by a message naming it (nothing opens): false.
bool ShowHelpPage(IProgramStarter& starter, const std::string& page);

// The dialogs' help system on those pages, installed at start-up
// (InstallApplicationServices) unless one is installed already.
class ProgramHelpPages : public IDialogHelp {
public:
    void ShowHelp(DWORD context, UINT command, bool overview) override;
    void ShowDialogPage(const std::string& page, DWORD topic) override;
};
