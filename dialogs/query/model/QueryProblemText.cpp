/*
 * Turns a problem list into display text and cuts the white space that the last message may leave
 * at its end.
 */
#include "QueryProblemText.h"

#include "QueryErrorDisplay.h"

namespace querydlg {

std::string TrimTrailingWhiteSpace(std::string text) {
    const size_t nEnd = text.find_last_not_of(" \t\n\v\f\r");
    // A text of white space alone finds npos and is emptied; "ab \n" finds 1 and is cut from 2.
    text.erase(nEnd == std::string::npos ? 0 : nEnd + 1);
    return text;
}

std::string QueryProblemText(const CObList& problems, bool bWarningBox) {
    const CString text = FormatErrorListText(problems, bWarningBox ? TRUE : FALSE);
    return TrimTrailingWhiteSpace(std::string(static_cast<const char*>(text)));
}

}  // namespace querydlg
