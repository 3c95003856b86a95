// The joins dialog's expression view on the program's expression editor:
// a join condition edited in the editor panel, whose "database column"
// entry opens the database picker over the join's two tables only, so that
// a condition names no other table's column.
#pragma once

#include "dialogs/catalog/JoinConditionEditor.h"

class IWxModalRunner;

// The factory the joins dialog makes its expression view with; the editor's
// pickers run through the runner.
JoinConditionEditorFactory MakeJoinConditionEditorFactory(IWxModalRunner& runner);
