/*
 * Works out help contexts and topics from ids by plain arithmetic and comparison, keeping no
 * state.
 */
#include "controls/model/DialogHelp.h"

DWORD ZelControlHelpContext(int controlId) {
    switch (controlId) {
    case kIdOk:
    case kIdCancel:
    case kIdFrameworkHelp:
    case kIdHelpButton:
    case kIdCommonDialogHelp:
    case kIdApplyNow:
    case kIdSheetTabControl: return 0;
    // Control id 5 gives 0x80000005; a positive id never yields 0.
    default: return 0x80000000u + static_cast<DWORD>(controlId);
    }
}

DWORD ZelDialogHelpTopic(UINT helpId) { return static_cast<DWORD>(helpId) + 0x20000u; }

bool ZelIsHelpCommand(int commandId) {
    return commandId == kIdFrameworkHelp || commandId == kIdHelpButton || commandId == kIdCommonDialogHelp;
}
