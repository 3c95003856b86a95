// What a launch button does when it is pressed: edit its item (Ctrl held,
// or no item defined yet), tell that its program or macro is missing, or
// start the program (without a shell) or run the macro.
#pragma once

#include <string>

#include "services/toolbars/LaunchItem.h"

namespace toolbars {

enum class LaunchAction { EditItem, ReportMissingTarget, StartProgram, RunMacro };

struct LaunchDecision {
    LaunchAction action;
    std::string target;  // the command line or the macro path
};

// pItem null: the command has no item.
LaunchDecision DecideLaunch(const LaunchItem* pItem, bool bCtrlDown);

}  // namespace toolbars
