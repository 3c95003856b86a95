#include "PromptPreferences.h"

#include <cstdlib>

#include "CString.h"
#include "ExprEnvironment.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

constexpr int kDefaultMaxPickListValues = 100;

CString ReadOption(UINT key, const char* defaultText) {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(key), defaultText,
                          PrefGetIniFileForSection(IDS_SECTION_OPTIONS));
    return text;
}

}  // namespace

int PrefGetMaxPickListValues() {
    const CString text = ReadOption(IDS_KEY_MAX_PICKLIST_VALUES, "");
    if (text.IsEmpty()) return kDefaultMaxPickListValues;
    // A 16-bit count, as the preference page stores it.
    return static_cast<int>(static_cast<WORD>(std::strtol(text, nullptr, 10)));
}

// The delimiter has a key of its own: preference 37030 already names an
// option flag of new queries.
char PrefGetPickListDelimiter() {
    const CString text = ReadOption(IDS_KEY_PICKLIST_DELIMITER, "");
    if (!text.IsEmpty()) return text[0];
    return GetExprEnvironment().GetListSeparator() == "," ? ' ' : ',';
}
