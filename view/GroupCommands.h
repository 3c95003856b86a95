// The report view's commands that group the query behind the selected
// cells: Group groups the query by the selected columns (or, with none
// selected, asks and removes its grouping), Group Header and Group Footer
// add group frames for the selected columns to their list frame. Each
// records one undo step and refreshes every view.
//
// The query's stored group flag, which these commands clear, is not part of
// the query model yet: the commands treat it as clear.
//
// User-interface thread only.
#pragma once

#include "view/FormatCommands.h"

#include "wintypes.h"

class IFormatViewDialogs;
class ViewCommandTarget;

constexpr UINT kCmdGroupColumns = 41036;
constexpr UINT kCmdGroupHeader = 41033;
constexpr UINT kCmdGroupFooter = 41034;
// The list frame's property sheet page that group bands open with Ctrl.
constexpr int kListPageGroups = 10123;

bool IsGroupCommand(UINT nCommand);
ViewCommandState GetGroupCommandState(const ViewCommandTarget& target, UINT nCommand);
void RunGroupCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand);

// The selected columns not grouped yet are grouped after the deepest
// level, in selection order.
void GroupSelectedColumns(ViewCommandTarget& target);
// Group header (bHeader) or footer frames for the selected objects' columns
// in their list frame; a selected list frame opens its sheet instead.
void AddGroupBands(ViewCommandTarget& target, IFormatViewDialogs& dialogs, bool bHeader);
