// The question the crosstab page asks after a new calculation, on the
// toolkit ("calculation-placement"): cells, rows or columns, the cells
// checked at the start.
#pragma once

#include <optional>

#include "dialogs/query/model/DataSourcePageModel.h"

class IWxModalRunner;
class wxWindow;

namespace querydlg {

// Nothing after Cancel.
std::optional<CalculationPlacement> AskCalculationPlacement(wxWindow* pParent, IWxModalRunner& runner);

}  // namespace querydlg
