// The summary dialog of the report window's summary commands: the user
// picks one summary kind for the selected columns, and the view adds that
// aggregate's summaries itself.
#pragma once

#include <vector>

class AtExprToken;
class AtQRef;
class IWxModalRunner;
class wxWindow;

// The aggregate token of the kind chosen (the caller owns it); null when
// the dialog was cancelled or no column took the kind.
AtExprToken* ChooseSummaryAggregate(wxWindow* pParent, IWxModalRunner& runner, const std::vector<AtQRef*>& columns);
