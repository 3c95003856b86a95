#include "PromptPreferences.h"

#include <cstdlib>

#include "CString.h"
#include "ExprEnvironment.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"

namespace {

constexpr UINT kSectionOptions = 37209;
constexpr UINT kKeyMaxPickListValues = 37028;
// The delimiter has a key of its own: preference 37030 already names an
// option flag of new queries.
constexpr UINT kKeyPickListDelimiter = 47300;
constexpr int kDefaultMaxPickListValues = 100;

CString ReadOption(UINT key, const char* defaultText) {
    CString text;
    PrefReadProfileString(text, ZelGetString(kSectionOptions), ZelGetString(key), defaultText,
                          PrefGetIniFileForSection(kSectionOptions));
    return text;
}

}  // namespace

int PrefGetMaxPickListValues() {
    const CString text = ReadOption(kKeyMaxPickListValues, "");
    if (text.IsEmpty()) return kDefaultMaxPickListValues;
    // A 16-bit count, as the preference page stores it.
    return static_cast<int>(static_cast<WORD>(std::strtol(text, nullptr, 10)));
}

char PrefGetPickListDelimiter() {
    const CString text = ReadOption(kKeyPickListDelimiter, "");
    if (!text.IsEmpty()) return text[0];
    return GetExprEnvironment().GetListSeparator() == "," ? ' ' : ',';
}
