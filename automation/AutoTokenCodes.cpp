#include "AutoTokenCodes.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <regex>

#include "AutoErrors.h"
#include "AutoVariant.h"
#include "CTime.h"
#include "NotBuilt.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "expr/AtExpr.h"
#include "expr/AtExprToken.h"
#include "expr/AtExprTokenFactory.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtTypeInPrompt.h"

namespace {

// Operators, aggregates and structural tokens: code and token id.
struct PlainToken {
    short code;
    int id;
};
constexpr PlainToken kPlainTokens[] = {
    {20, 14},  {21, 15},  {22, 16},  {23, 17},  {24, 18},  {25, 19},  {26, 20},  {27, 21},  {28, 22},  {29, 23},
    {30, 24},  {31, 25},  {32, 26},  {33, 29},  {34, 30},  {35, 31},  {36, 32},  {37, 33},  {40, 28},  {41, 35},
    {42, 36},  {43, 37},  {44, 38},  {45, 39},  {46, 40},  {47, 34},  {48, 27},  {60, 42},  {61, 43},  {62, 44},
    {63, 45},  {64, 46},  {65, 47},  {66, 48},  {67, 137}, {68, 49},  {69, 50},  {70, 51},  {71, 52},  {72, 53},
    {73, 140}, {74, 153}, {75, 152}, {76, 151}, {77, 150}, {78, 149}, {79, 154}, {80, 54},  {82, 56},  {84, 59},
    {85, 142}, {100, 112}, {101, 113}, {102, 114}, {103, 115}, {104, 116}, {105, 143}, {106, 0},  {107, 106},
};

// Constants: code and token id.
constexpr int kConstantIds[] = {0, 1, 2, 4, 5, 6, 7};   // by code 1 to 6
constexpr int kUserFunctionId = 60;
constexpr int kTypeInPrompt = 1;
constexpr int kDataSetPrompt = 5;

// The prompt's data-type numbers.
enum PromptType { PromptNumber = 2, PromptString = 3, PromptDate = 4, PromptTime = 5, PromptDateTime = 6, PromptInterval = 7 };

const VARIANT& Argument(const std::vector<VARIANT>& args, int nPosition) {
    static const VARIANT s_missing = VARIANT::Missing();
    const size_t i = static_cast<size_t>(nPosition - 2);
    return i < args.size() ? args[i] : s_missing;
}

std::unique_ptr<AtExprToken> TextToken(int nId, const CString& text, DWORD dwExtra = 0) {
    return std::unique_ptr<AtExprToken>(
        CreateExprTokenFromValue(nId, ExprTokenValue(ExprTokenValue::Text, const_cast<CString*>(&text), dwExtra)));
}

// An interval as the expression language writes it: up to three digits of
// days, a blank, then hours and minutes with optional seconds and
// thousandths ("001 12:00:00.000").
BOOL IsIntervalText(const CString& text) {
    static const std::regex kInterval(R"(^\s*\d{1,3} +\d{1,2}:\d{2}(:\d{2}(\.\d{1,3})?)?\s*$)");
    return std::regex_match(text.GetString(), kInterval) ? TRUE : FALSE;
}

BOOL DateParts(const COleDateTime& date, BOOL bDate, BOOL bTime) {
    if (date.GetStatus() != COleDateTime::valid) return FALSE;
    if (bDate && (date.GetYear() < 0 || date.GetMonth() < 0 || date.GetDay() < 0)) return FALSE;
    if (bTime && (date.GetHour() < 0 || date.GetMinute() < 0 || date.GetSecond() < 0)) return FALSE;
    return TRUE;
}

// The interval text of a date value (the span from the base date), or of
// an interval text; FALSE when the value is neither.
BOOL IntervalText(const VARIANT& value, CString& text) {
    COleDateTime date;
    if (!VariantIsString(value) && VariantToDate(value, date)) {
        double days = 0;
        if (!DateParts(date, FALSE, TRUE) || !VariantToDouble(value, days) || days < 0) return FALSE;
        const long long nSeconds = std::llround(days * 86400.0);
        text.Format("%03lld %02lld:%02lld:%02lld.000", nSeconds / 86400, nSeconds / 3600 % 24, nSeconds / 60 % 60,
                    nSeconds % 60);
        return TRUE;
    }
    return VariantToString(value, text) && IsIntervalText(text) ? TRUE : FALSE;
}

std::unique_ptr<AtExprToken> ConstantToken(short nCode, const VARIANT& value) {
    CString text;
    COleDateTime date;
    double number = 0;
    switch (nCode) {
        case 1:
            if (!VariantToString(value, text)) ThrowAutomationArgumentError(2);
            break;
        case 2:
            if (!VariantToDouble(value, number) || !VariantToString(value, text)) ThrowAutomationArgumentError(2);
            break;
        case 3:
            if (!VariantToDate(value, date) || !DateParts(date, TRUE, FALSE)) ThrowAutomationArgumentError(2);
            text.Format("%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
            break;
        case 4:
            if (!VariantToDate(value, date) || !DateParts(date, FALSE, TRUE)) ThrowAutomationArgumentError(2);
            text.Format("%02d:%02d:%02d.000", date.GetHour(), date.GetMinute(), date.GetSecond());
            break;
        case 5:
            if (!VariantToDate(value, date) || !DateParts(date, TRUE, TRUE)) ThrowAutomationArgumentError(2);
            text.Format("%04d-%02d-%02d %02d:%02d:%02d.000", date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                        date.GetMinute(), date.GetSecond());
            break;
        default:
            if (!IntervalText(value, text)) ThrowAutomationArgumentError(2);
            break;
    }
    std::unique_ptr<AtExprToken> pToken = TextToken(kConstantIds[nCode], text);
    // An empty text is an empty string constant, and no other constant.
    if (pToken == nullptr) ThrowAutomationArgumentError(2);
    return pToken;
}

// 34005 with the text of nWhat inserted.
[[noreturn]] void RaiseShortRange(UINT nWhat) {
    CString text;
    AfxFormatString1(text, IDS_AUTO_PROMPT_NUMBER_RANGE, ZelGetString(nWhat));
    ThrowAutomationError(IDS_AUTO_PROMPT_NUMBER_RANGE, text);
}

// The prompt data type of a client's value-type code 1 to 6; 0 for others.
int PromptValueTypeCode(short nCode) {
    constexpr int kTypes[] = {0, PromptString, PromptNumber, PromptDate, PromptTime, PromptDateTime, PromptInterval};
    return nCode >= 1 && nCode <= 6 ? kTypes[nCode] : 0;
}

CString FormatDate(const COleDateTime& date, UINT nPattern) {
    struct tm parts = {};
    parts.tm_year = date.GetYear() - 1900;
    parts.tm_mon = date.GetMonth() - 1;
    parts.tm_mday = date.GetDay();
    parts.tm_hour = date.GetHour();
    parts.tm_min = date.GetMinute();
    parts.tm_sec = date.GetSecond();
    char buffer[64] = {};
    if (strftime(buffer, sizeof buffer, ZelGetString(nPattern), &parts) == 0) return CString();
    return CString(buffer);
}

// The default value text of a type-in prompt of that type.
CString TypeInDefault(int nType, const VARIANT& value) {
    CString text;
    COleDateTime date;
    double number = 0;
    if (VariantIsMissing(value)) return text;
    switch (nType) {
        case PromptString:
            if (!VariantToString(value, text)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_TEXT);
            return text;
        case PromptNumber:
            if (!VariantToDouble(value, number)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_NUMBER);
            text.Format("%f", number);
            return text;
        case PromptDate:
            if (!VariantToDate(value, date) || !DateParts(date, TRUE, FALSE)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_DATE);
            return FormatDate(date, IDS_PROMPT_DATE_PATTERN);
        case PromptTime:
            if (!VariantToDate(value, date) || !DateParts(date, FALSE, TRUE)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_TIME);
            return FormatDate(date, IDS_PROMPT_TIME_PATTERN);
        case PromptDateTime:
            if (!VariantToDate(value, date) || !DateParts(date, TRUE, TRUE))
                ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_DATETIME);
            return FormatDate(date, IDS_PROMPT_DATETIME_PATTERN);
        default:
            if (!IntervalText(value, text)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_INTERVAL);
            return text;
    }
}

std::unique_ptr<AtExprToken> TypeInPromptToken(const std::vector<VARIANT>& args, AppendMode mode, const CString& message,
                                                const CString& name) {
    if (mode == AppendMode::Append && !VariantIsMissing(Argument(args, 6))) ThrowAutomationError(IDS_AUTO_PROMPT_TYPEIN_EXTRA);
    if (mode == AppendMode::Extended && !VariantIsMissing(Argument(args, 12)))
        ThrowAutomationError(IDS_AUTO_PROMPT_TYPEIN_EXTRA_EX);
    // The database type of the value comes with the extended arguments.
    if (mode == AppendMode::Extended) ZEL_NOT_BUILT();
    int nType = PromptString;
    CString defaultText;
    const VARIANT& typeCode = Argument(args, 4);
    if (!VariantIsMissing(typeCode)) {
        short nCode = 0;
        if (!VariantIsInteger(typeCode)) ThrowAutomationError(IDS_AUTO_PROMPT_TYPE_NOT_NUMBER);
        if (!VariantToShort(typeCode, nCode)) RaiseShortRange(IDS_AUTO_PROMPT_WHAT_VALUE_TYPE);
        nType = PromptValueTypeCode(nCode);
        if (nType == 0) ThrowAutomationError(IDS_AUTO_PROMPT_TYPEIN_TYPE);
        defaultText = TypeInDefault(nType, Argument(args, 5));
    }
    auto pPrompt = std::make_unique<AtTypeInPrompt>();
    pPrompt->SetDefaultValue(defaultText);
    if (pPrompt->GetName().IsEmpty()) pPrompt->SetName(name);
    pPrompt->SetDataType(nType);
    pPrompt->SetMessage(message);
    return std::make_unique<AtExprPromptToken>(pPrompt.release());
}

std::unique_ptr<AtExprToken> PromptToken(const std::vector<VARIANT>& args, AppendMode mode, const AtExpr& workingCopy,
                                         const CString& modelName) {
    short nKind = 0;
    if (!VariantToShort(Argument(args, 2), nKind)) ThrowAutomationArgumentError(2);
    if (!workingCopy.GetTokens().empty() && nKind != kDataSetPrompt) ThrowAutomationError(IDS_AUTO_PROMPT_NOT_FIRST);
    const VARIANT& messageArg = Argument(args, 3);
    CString message;
    if (VariantIsMissing(messageArg)) ThrowAutomationError(IDS_AUTO_PROMPT_NO_MESSAGE);
    if (!VariantIsString(messageArg) || !VariantToString(messageArg, message)) ThrowAutomationError(IDS_AUTO_PROMPT_MESSAGE_TEXT);
    if (nKind < 1 || nKind > kDataSetPrompt || (nKind == kDataSetPrompt && mode == AppendMode::Append))
        ThrowAutomationError(IDS_AUTO_PROMPT_KIND);
    if (nKind == kTypeInPrompt) return TypeInPromptToken(args, mode, message, "\\" + modelName);
    // File, report and catalog pick lists and data sets come with their
    // sources' automation arguments.
    ZEL_NOT_BUILT();
}

}  // namespace

std::unique_ptr<AtExprToken> TokenFromCode(short nCode, const std::vector<VARIANT>& args, AppendMode mode,
                                           const AtExpr& workingCopy, const CString& modelName) {
    if (nCode >= 1 && nCode <= 6) return ConstantToken(nCode, Argument(args, 2));
    if (nCode == 81 || nCode == 83) return nullptr;
    if (nCode == 90) {
        CString name;
        if (!VariantToString(Argument(args, 2), name)) ThrowAutomationArgumentError(2);
        std::unique_ptr<AtExprToken> pToken = TextToken(kUserFunctionId, name, 1);
        if (pToken == nullptr) ThrowAutomationArgumentError(2);
        return pToken;
    }
    if (nCode == 110) return PromptToken(args, mode, workingCopy, modelName);
    for (const PlainToken& plain : kPlainTokens)
        if (plain.code == nCode) {
            std::unique_ptr<AtExprToken> pToken(plain.id == 0 ? CreateExprToken(0) : CreateExprToken(plain.id));
            if (pToken == nullptr) ThrowAutomationError(IDS_AUTO_TOKEN_CODE);
            return pToken;
        }
    ThrowAutomationError(IDS_AUTO_TOKEN_CODE);
}
