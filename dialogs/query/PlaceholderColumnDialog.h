// The placeholder dialog over a column of a template's meta-query: its
// name (required), prompt text, data type and the optional, multiple and
// option switches, with what the meta-query still uses of the placeholder
// locked (model/PlaceholderColumnEdit.h). The crosstab template page and
// the template data page open it, by the name "placeholder-column"; the
// placeholder of an open report's query column has its own dialog
// (dialogs/report/SmallReportDialogs.h) with the same controls.
#pragma once

#include <optional>

#include "Column.h"

class IWxModalRunner;
class MetaQuery;
class wxWindow;

namespace querydlg {

// The control ids, the same as the report's placeholder dialog has.
enum PlaceholderColumnControlId {
    kPlaceholderPromptId = 10517,
    kPlaceholderNameId = 10518,
    kPlaceholderTypeId = 10519,
    kPlaceholderOptionalId = 11246,
    kPlaceholderMultipleId = 11247,
    kPlaceholderOptionId = 11512,
};

// The dialog over the placeholder (the null column for a new one); the
// meta-query (may be null) locks what it uses. After OK the edited
// placeholder, which keeps an existing one's id; nothing after Cancel.
std::optional<Column> RunPlaceholderColumnDialog(wxWindow* pParent, IWxModalRunner& runner, const Column& placeholder,
                                                 const MetaQuery* pMetaQuery);

}  // namespace querydlg
