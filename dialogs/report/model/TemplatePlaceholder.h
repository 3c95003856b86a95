// A placeholder column of an open report's query as the placeholder dialog
// edits it: its name (the described column's database name), its prompt
// text (the alias), its data type and three flags. What the query still
// does with the placeholder locks what would break it: a placeholder the
// detail filter uses keeps its type and both flags; one that calculations
// use keeps its type, and stays single when such a calculation also uses a
// placeholder of several columns.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <utility>
#include <vector>

class AtQCol;
class AtQuery;

struct TemplatePlaceholderEdit {
    CString name;
    CString prompt;
    int type = 0;            // query data type; 0 any
    BOOL optional = FALSE;   // a placeholder that may stay unbound
    BOOL multiple = FALSE;   // it takes several columns
    BOOL option = FALSE;     // offered as an option
    BOOL typeLocked = FALSE;
    BOOL optionalLocked = FALSE;
    BOOL multipleLocked = FALSE;

    // The column's values and the locks that its query sets.
    static TemplatePlaceholderEdit FromColumn(const AtQCol& column, AtQuery& query);
    // OK may close the dialog: the name is not blank.
    BOOL CanAccept() const;
    // Writes the edit into the column, the texts trimmed of white space. A
    // type the choices do not offer (boolean) is kept as the column has it.
    void ApplyTo(AtQCol& column) const;
};

// The types the dialog offers, in order, with their names: every query
// data type but boolean (1), which no placeholder is made with.
std::vector<std::pair<int, CString>> PlaceholderTypeChoices();
