/*
 * Turns a client's numeric token code and further arguments into one expression token.
 * TokenFromCode picks the way: constants are checked and written as text in the form the
 * expression language reads, user functions take their name from the arguments, prompts are handed
 * on, and the remaining codes are looked up in a table. A bad code or argument raises an error
 * before a token is returned, so the caller's expression stays as it was.
 */
#include "AutoTokenCodes.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <regex>

#include "AutoErrors.h"
#include "AutoPromptTokens.h"
#include "AutoVariant.h"
#include "CTime.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "expr/AtExpr.h"
#include "expr/AtExprToken.h"
#include "expr/AtExprTokenFactory.h"

namespace {

// Operators, aggregates and structural tokens: code and token id.
struct PlainToken {
    // The two numbers keep no fixed distance (20 goes with 14, but 33 with 29), so the pairs must
    // be listed and cannot be computed.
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

// Positions are counted as the client counts them, with the code itself as 1: position 2 is
// args[0]. Past the end the answer is a static missing value, so the returned reference stays
// valid; otherwise it lives as long as args.
const VARIANT& Argument(const std::vector<VARIANT>& args, int nPosition) {
    static const VARIANT s_missing = VARIANT::Missing();
    const size_t i = static_cast<size_t>(nPosition - 2);
    return i < args.size() ? args[i] : s_missing;
}

// The value holds a plain CString pointer, hence the const_cast. It points at the caller's text,
// which must exist until the factory returns.
std::unique_ptr<AtExprToken> TextToken(int nId, const CString& text, DWORD dwExtra = 0) {
    return std::unique_ptr<AtExprToken>(
        CreateExprTokenFromValue(nId, ExprTokenValue(ExprTokenValue::Text, const_cast<CString*>(&text), dwExtra)));
}

// An interval as the expression language writes it: up to three digits of
// days, a blank, then hours and minutes with optional seconds and
// thousandths ("001 12:00:00.000").
BOOL IsIntervalText(const CString& text) {
    // Built once, at the first call. "1 12:00" and "001 12:00:00.5" match; "1000 12:00" has too
    // many digits of days, and "12:00" has no days at all.
    static const std::regex kInterval(R"(^\s*\d{1,3} +\d{1,2}:\d{2}(:\d{2}(\.\d{1,3})?)?\s*$)");
    return std::regex_match(text.GetString(), kInterval) ? TRUE : FALSE;
}

}  // namespace

// Only the parts asked for are looked at; a negative part counts as absent. The status is tested
// first, since the parts mean nothing in an invalid date.
BOOL DateHasValidParts(const COleDateTime& date, BOOL bDate, BOOL bTime) {
    if (date.GetStatus() != COleDateTime::valid) return FALSE;
    if (bDate && (date.GetYear() < 0 || date.GetMonth() < 0 || date.GetDay() < 0)) return FALSE;
    if (bTime && (date.GetHour() < 0 || date.GetMinute() < 0 || date.GetSecond() < 0)) return FALSE;
    return TRUE;
}

BOOL AppendIntervalText(const VARIANT& value, CString& text) {
    COleDateTime date;
    // Text is kept out of this branch even if it could be read as a date; it has to pass as an
    // interval text further down.
    if (!VariantIsString(value) && VariantToDate(value, date)) {
        double days = 0;
        if (!DateHasValidParts(date, FALSE, TRUE) || !VariantToDouble(value, days) || days < 0) return FALSE;
        // Rounded to whole seconds before it is split, so that no part can come out as 60. A value
        // of 1.5 days gives 129600 seconds and the text "001 12:00:00.000".
        const long long nSeconds = std::llround(days * 86400.0);
        text.Format("%03lld %02lld:%02lld:%02lld.000", nSeconds / 86400, nSeconds / 3600 % 24, nSeconds / 60 % 60,
                    nSeconds % 60);
        return TRUE;
    }
    return VariantToString(value, text) && IsIntervalText(text) ? TRUE : FALSE;
}

namespace {

std::unique_ptr<AtExprToken> ConstantToken(short nCode, const VARIANT& value) {
    CString text;
    COleDateTime date;
    double number = 0;
    switch (nCode) {
        case 1:
            if (!VariantToString(value, text)) ThrowAutomationArgumentError(2);
            break;
        case 2:
            // The number itself is not used further: the conversion only proves that the value is
            // numeric, and the token is made from its text.
            if (!VariantToDouble(value, number) || !VariantToString(value, text)) ThrowAutomationArgumentError(2);
            break;
        case 3:
            // Each of the date and time cases demands just the parts it writes: the date here, the
            // time for code 4, both for code 5.
            if (!VariantToDate(value, date) || !DateHasValidParts(date, TRUE, FALSE)) ThrowAutomationArgumentError(2);
            text.Format("%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
            break;
        case 4:
            if (!VariantToDate(value, date) || !DateHasValidParts(date, FALSE, TRUE)) ThrowAutomationArgumentError(2);
            text.Format("%02d:%02d:%02d.000", date.GetHour(), date.GetMinute(), date.GetSecond());
            break;
        case 5:
            if (!VariantToDate(value, date) || !DateHasValidParts(date, TRUE, TRUE)) ThrowAutomationArgumentError(2);
            text.Format("%04d-%02d-%02d %02d:%02d:%02d.000", date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                        date.GetMinute(), date.GetSecond());
            break;
        default:
            // Only code 6 gets here, because TokenFromCode passes on nothing outside 1 to 6.
            if (!AppendIntervalText(value, text)) ThrowAutomationArgumentError(2);
            break;
    }
    // The first entry of the table is a filler, so the code can be the index: code 3 takes id 4
    // and code 6 takes id 7. A code outside 0 to 6 would read beyond the table.
    std::unique_ptr<AtExprToken> pToken = TextToken(kConstantIds[nCode], text);
    // An empty text is an empty string constant, and no other constant.
    if (pToken == nullptr) ThrowAutomationArgumentError(2);
    return pToken;
}

}  // namespace

std::unique_ptr<AtExprToken> TokenFromCode(short nCode, const std::vector<VARIANT>& args, AppendMode mode,
                                           const AtExpr& workingCopy, const CString& modelName) {
    if (nCode >= 1 && nCode <= 6) return ConstantToken(nCode, Argument(args, 2));
    // These two codes are not in kPlainTokens; without this line they would end in the error for
    // an unknown code.
    if (nCode == 81 || nCode == 83) return nullptr;
    if (nCode == 90) {
        CString name;
        if (!VariantToString(Argument(args, 2), name)) ThrowAutomationArgumentError(2);
        // The extra value 1 is passed for user functions only; constants leave it at 0.
        std::unique_ptr<AtExprToken> pToken = TextToken(kUserFunctionId, name, 1);
        if (pToken == nullptr) ThrowAutomationArgumentError(2);
        return pToken;
    }
    if (nCode == 110) return PromptTokenFromArguments(args, mode, workingCopy, modelName);
    for (const PlainToken& plain : kPlainTokens)
        if (plain.code == nCode) {
            // Id 0 is a real entry, belonging to code 106, and not a mark for a missing token.
            // Failure shows only in the null pointer tested next.
            std::unique_ptr<AtExprToken> pToken(plain.id == 0 ? CreateExprToken(0) : CreateExprToken(plain.id));
            if (pToken == nullptr) ThrowAutomationError(IDS_AUTO_TOKEN_CODE);
            return pToken;
        }
    ThrowAutomationError(IDS_AUTO_TOKEN_CODE);
}
