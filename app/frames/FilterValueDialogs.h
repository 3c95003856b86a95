// The value filters' dialogs: the values a filter takes typed in (one
// value, two bounds or a list, one value a line), or picked from the values
// of the selection's column. Each answers the texts in order, or false on
// Cancel; the query model turns them into constants of the column's type.
#pragma once

#include <string>
#include <utility>
#include <vector>

class IWxModalRunner;
class wxWindow;

// kind: kEntryOneValue, kEntryTwoValues or kEntryList (ValueFilterCommands.h);
// first and second are shown at the start ("filter-values").
bool EnterFilterValueTexts(wxWindow* pParent, IWxModalRunner& runner, int nKind, const std::string& label,
                           const std::string& hint, const std::string& first, const std::string& second,
                           std::vector<std::string>& values);

// pairs: the text shown and the text answered of each value; nPicks 1, 2 or
// 0 (any number) ("filter-pick-values").
bool PickFilterValueTexts(wxWindow* pParent, IWxModalRunner& runner, const std::string& column,
                          const std::string& operatorText, int nPicks,
                          const std::vector<std::pair<std::string, std::string>>& pairs,
                          std::vector<std::string>& picked);
