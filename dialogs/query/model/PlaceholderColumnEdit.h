// A placeholder column of a template's meta-query as the placeholder dialog
// edits it: its name, prompt text, data type and three switches (optional:
// not a direct column; multiple: not single-valued; the option flag). What
// the meta-query still does with the placeholder locks what would break
// it: one that a filter uses keeps its type and both flags; one that a
// calculation uses keeps its type, and stays single-valued when such a
// calculation also uses a placeholder of several columns.
//
// OK makes a new placeholder (single and multiple placeholders are columns
// of two kinds); an existing one keeps its id, so what refers to it stays
// bound once the caller puts it in place.
#pragma once

#include <utility>
#include <vector>

#include "CString.h"
#include "Column.h"
#include "wintypes.h"

class MetaQuery;

namespace querydlg {

struct PlaceholderColumnEdit {
    CString name;
    CString prompt;
    int type = 0;          // query data type; 0 any
    bool optional = false;
    bool multiple = false;
    bool option = false;
    bool typeLocked = false;
    bool optionalLocked = false;
    bool multipleLocked = false;

    // The column's values (a new placeholder's are empty) with the locks
    // its meta-query sets (none without one).
    static PlaceholderColumnEdit FromColumn(const Column& column, const MetaQuery* pMetaQuery);
    // OK may close the dialog: the name is not blank.
    bool CanAccept() const;
    // The edited placeholder, the texts trimmed of white space: with the
    // original's id, or a new id for the null column.
    Column MakeColumn(const Column& original) const;
};

// Puts the edited placeholder (same id, new body) in the meta-query in
// place of the old one: in its column table, a crosstab's cells, and every
// reference of the columns' expressions and the filters, so that what used
// the placeholder goes on using it. Answers the columns whose expressions
// changed.
std::vector<Column> ReplacePlaceholder(MetaQuery& metaQuery, const Column& edited);

// The types a placeholder is made with, in order, with their names: every
// query data type but boolean (1), which no placeholder is made with.
std::vector<std::pair<int, CString>> PlaceholderTypeChoices();

}  // namespace querydlg
