#include "services/toolbars/LaunchRun.h"

#include "PathUtils.h"

namespace toolbars {

LaunchDecision DecideLaunch(const LaunchItem* pItem, bool bCtrlDown) {
    if (pItem == nullptr || pItem->flags == 0 || bCtrlDown) return {LaunchAction::EditItem, {}};
    const bool program = (pItem->flags & kLaunchRunsProgram) != 0;
    const std::string& target = program ? pItem->commandLine : pItem->macroPath;
    // The first path of the target (quoted or not) must name a file.
    if (!FileExistsAtPath(target.c_str())) return {LaunchAction::ReportMissingTarget, target};
    return {program ? LaunchAction::StartProgram : LaunchAction::RunMacro, target};
}

}  // namespace toolbars
