// Context help of the dialogs: what F1 or the question-mark pointer on a
// control and the Help button of a dialog or sheet ask of the help system.
// The help system itself is a service the windows reach (IDialogHelp): the
// program's help pages (app/HelpPages.h), or one a test installs that
// records the requests.
#pragma once

#include <string>

#include "wintypes.h"

// Control ids of the buttons that never get a pop-up.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdHelpButton = 9;
constexpr int kIdCommonDialogHelp = 1038;
constexpr int kIdApplyNow = 0x3021;
constexpr int kIdSheetTabControl = 0x3020;
constexpr int kIdFrameworkHelp = 0xE146;

// Help commands.
constexpr UINT kHelpContext = 0x0001;
constexpr UINT kHelpContextPopup = 0x0008;

// The pop-up context of a control (0x80000000 + id); 0 for the buttons that
// show none (OK, Cancel, Help, Apply, a sheet's tab control).
DWORD ZelControlHelpContext(int controlId);
// The topic of a dialog's Help button: its help id (or, in a sheet, the
// template id of the active page) + 0x20000.
DWORD ZelDialogHelpTopic(UINT helpId);
// Whether a command id is one of the help commands a dialog answers.
bool ZelIsHelpCommand(int commandId);

// The help system. Process-wide (ZelService): one help file serves every
// dialog.
class IDialogHelp {
public:
    virtual ~IDialogHelp() = default;
    // command is kHelpContext or kHelpContextPopup; overview: the topic opens
    // in the help file's overview window.
    virtual void ShowHelp(DWORD context, UINT command, bool overview) = 0;
    // The Help button of a dialog that names its own help page (the
    // program's help is a page per dialog): that page. topic: the dialog's
    // topic, which a help system without pages shows instead.
    virtual void ShowDialogPage(const std::string& page, DWORD topic) {
        (void)page;
        ShowHelp(topic, kHelpContext, true);
    }
};
