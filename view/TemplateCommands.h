// The report view's two report-wide commands: Apply Template replaces the
// layout of the report by that of a template chosen in the template sheet,
// keeping the report's queries; Format Styles opens the styles dialog and,
// when styles were applied, has every object of the report measure itself
// again. Each records one undo step.
//
// User-interface thread only.
#pragma once

#include "view/FormatCommands.h"

#include "wintypes.h"

class IFormatViewDialogs;
class ViewCommandTarget;

constexpr UINT kCmdApplyTemplate = 39971;
constexpr UINT kCmdFormatStyles = 40008;

bool IsTemplateCommand(UINT nCommand);
ViewCommandState GetTemplateCommandState(const ViewCommandTarget& target, UINT nCommand);
void RunTemplateCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand);
