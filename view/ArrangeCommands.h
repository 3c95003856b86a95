// The report view's commands that open the property sheet of the selected
// layout objects, line them up against each other, change their drawing
// order inside a form frame, switch the grid lines of list frames and show
// the full text of one cell. Direct changes record one undo step and
// refresh every view; the sheets record their own.
//
// User-interface thread only.
#pragma once

#include "view/FormatCommands.h"

#include "wintypes.h"

class AtRepObj;
class IFormatViewDialogs;
class ViewCommandTarget;

constexpr UINT kCmdObjectProperties = 39921;
constexpr UINT kCmdShowCellText = 39923;
constexpr UINT kCmdObjectAlignmentPage = 39956;
constexpr UINT kCmdObjectSizePage = 39957;
constexpr UINT kCmdAlignLeft = 41003;
constexpr UINT kCmdAlignCenter = 41004;
constexpr UINT kCmdAlignRight = 41005;
constexpr UINT kCmdAlignTop = 41081;
constexpr UINT kCmdAlignMiddle = 41079;
constexpr UINT kCmdAlignBottom = 41080;
constexpr UINT kCmdMoveToEnd = 40025;
constexpr UINT kCmdMoveToStart = 40026;
constexpr UINT kCmdMoveLater = 40023;
constexpr UINT kCmdMoveEarlier = 40024;
constexpr UINT kCmdGridSwitch1 = 41046;
constexpr UINT kCmdGridSwitch2 = 41045;
constexpr UINT kCmdGridSwitch3 = 41043;
constexpr UINT kCmdGridSwitch4 = 41044;
// Group several objects into a new form frame, or ungroup one form frame.
constexpr UINT kCmdGroupObjects = 39935;
constexpr UINT kCmdGroupObjectsForm = 41071;

// Property-sheet pages.
constexpr int kObjectPageAlignment = 10014;
constexpr int kChartPageData = 10022;
constexpr int kReportPageDefault = 10027;

// Alignment ids.
constexpr int kAlignIdLeft = 10038;
constexpr int kAlignIdCentre = 10039;
constexpr int kAlignIdRight = 10040;
constexpr int kAlignIdTop = 10058;
constexpr int kAlignIdMiddle = 10059;
constexpr int kAlignIdBottom = 10060;

bool IsArrangeCommand(UINT nCommand);
ViewCommandState GetArrangeCommandState(const ViewCommandTarget& target, UINT nCommand);
void RunArrangeCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand);

// The property sheet that fits the selection, at the page; nothing on an
// empty selection.
void ShowObjectProperties(ViewCommandTarget& target, IFormatViewDialogs& dialogs, int nPage);
// The selection is not empty, its common frame can be aligned and no title
// frame is selected.
bool CanAlignSelection(const ViewCommandTarget& target);
// False for null, a list frame and the report frame.
bool IsAlignableObject(AtRepObj* pObject);
// One object: its alignment property gets the id's value; several: the
// instances of the page inside form frames move to the tracker's edge or
// middle.
void AlignSelection(ViewCommandTarget& target, int nAlignId);
// The group item's text: ungroup for one form frame that can be ungrouped,
// else group.
UINT GroupObjectsItemText(const ViewCommandTarget& target);
