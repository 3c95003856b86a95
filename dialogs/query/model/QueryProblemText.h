// The text of the query error window and of the warning box: one paragraph
// per problem of the list, each after its heading line (the warning box
// heads every one as a warning, the error window by its severity), with no
// blank lines at the end whatever the last message ends with.
#pragma once

#include <string>

class CObList;

namespace querydlg {

std::string QueryProblemText(const CObList& problems, bool bWarningBox);

// The text without its trailing tabs, line breaks, vertical tabs, form
// feeds, carriage returns and blanks.
std::string TrimTrailingWhiteSpace(std::string text);

}  // namespace querydlg
