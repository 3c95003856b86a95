// The report view's Data Definition command (41010, also 39924): the
// definition of the one query column the selected object shows. A column
// the query described from its database result (a placeholder of a
// template's query) is edited in the placeholder dialog: its name, prompt
// text, type and flags; any other column in the data definition dialog:
// its expression and the level its summary is computed at. OK records one
// undo step (Data Definition) that holds the column as it was, and the
// report follows the new definition; Cancel changes nothing.
//
// A placeholder renamed to the name of another column of its query (in any
// letter case) is refused with a message, and its dialog opens again with
// the typed values until the name is free or the dialog is cancelled.
//
// User-interface thread only.
#pragma once

#include "view/commands/SelectionCommands.h"

constexpr UINT kCommandDataDefinition = 41010;  // viewcmd::kDataDefinition
constexpr UINT kCommandDataDefinitionMenu = 39924;

bool IsDataDefinitionCommand(UINT nCommand);
// The report's query is a list or grouped query, exactly one object is
// selected and it shows exactly one query column (the query commands'
// rule, viewcmd::IsDataDefinitionEnabled).
bool CanEditDataDefinition(const ViewCommandTarget& target);
void EditDataDefinition(const ViewCommandTarget& target, ISelectionCommandHost& host);
