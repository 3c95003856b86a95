/*
 * A refused OK leaves the earlier text as it was.
 */
#include "TextPrompt.h"

namespace catdlg {

UINT TextPrompt::Accept(const std::string& fieldText) {
    if (nEmptyMessageId != 0 && fieldText.empty()) return nEmptyMessageId;
    text = fieldText;
    return 0;
}

}  // namespace catdlg
