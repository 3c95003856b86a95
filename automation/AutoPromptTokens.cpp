/*
 * Turns the loose arguments of a client's append call, in its plain or extended form, into a
 * prompt token for an expression. PromptTokenFromArguments checks the kind and the message, then
 * hands over to one builder per kind, which reads its own argument positions. What the kinds have
 * in common travels in a PromptRecord: the builder fills it, and the entry function copies it into
 * the prompt at the end. The value type must be in the record before the extended arguments are
 * read, since the default database type follows from it. Refused input raises an automation error
 * before a token is made.
 */
#include "AutoPromptTokens.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "AutoErrors.h"
#include "AutoFolders.h"
#include "AutoVariant.h"
#include "CTime.h"
#include "CatListID.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtFolder.h"
#include "expr/AtExpr.h"
#include "expr/ExprTypes.h"
#include "prompts/AtCatalogPickListPrompt.h"
#include "prompts/AtDataSetPrompt.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtFilePickListPrompt.h"
#include "prompts/AtReportPickListPrompt.h"
#include "prompts/AtTypeInPrompt.h"
#include "prompts/PromptCatalog.h"

namespace {

// Clients pass these numbers as argument 2. They must stay contiguous, as the entry function tests
// the range from TypeIn to DataSet.
enum PromptKind { TypeIn = 1, FilePickList = 2, ReportPickList = 3, CatalogPickList = 4, DataSet = 5 };

// The prompt's data-type numbers.
enum PromptType { PromptNumber = 2, PromptString = 3, PromptDate = 4, PromptTime = 5, PromptDateTime = 6, PromptInterval = 7 };

// The vector starts at the client's argument 2, so position 6 is args[4]. A position past the end
// gives the shared missing value, and callers need no length check of their own.
const VARIANT& Argument(const std::vector<VARIANT>& args, int nPosition) {
    static const VARIANT s_missing = VARIANT::Missing();
    const size_t i = static_cast<size_t>(nPosition - 2);
    return i < args.size() ? args[i] : s_missing;
}

BOOL IsGiven(const std::vector<VARIANT>& args, int nPosition) { return !VariantIsMissing(Argument(args, nPosition)); }

void RequireMissing(const std::vector<VARIANT>& args, int nPosition, UINT nError) {
    // Callers pass the first position that their kind does not take; later positions are not
    // looked at.
    if (IsGiven(args, nPosition)) ThrowAutomationError(nError);
}

// The error with the text of nWhat (and a number) inserted.
[[noreturn]] void RaiseWith(UINT nError, UINT nWhat) {
    CString text;
    AfxFormatString1(text, nError, ZelGetString(nWhat));
    ThrowAutomationError(nError, text);
}

// For a broken limit: the text of nWhat goes in first, the limit itself second.
[[noreturn]] void RaiseWithBound(UINT nError, UINT nWhat, long nBound) {
    CString bound, text;
    bound.Format("%d", static_cast<int>(nBound));
    AfxFormatString2(text, nError, ZelGetString(nWhat), bound);
    ThrowAutomationError(nError, text);
}

// The errors of one text argument: missing, not a text, empty, and (for a
// name the append form writes in brackets) without them.
struct TextErrors {
    // Zero has a meaning in two of these: nMissing 0 makes the argument optional, and nBrackets 0
    // means that no brackets are asked for.
    UINT nMissing, nNotText, nEmpty, nBrackets;
};

// The text of the argument; missing gives FALSE when nMissing is 0.
BOOL ReadText(const std::vector<VARIANT>& args, int nPosition, const TextErrors& errors, AppendMode mode, CString& text) {
    const VARIANT& value = Argument(args, nPosition);
    if (VariantIsMissing(value)) {
        if (errors.nMissing == 0) return FALSE;
        ThrowAutomationError(errors.nMissing);
    }
    if (!VariantToString(value, text)) ThrowAutomationError(errors.nNotText);
    if (text.IsEmpty()) ThrowAutomationError(errors.nEmpty);
    // In the append form "[Region]" becomes "Region" and "[]" counts as empty; the extended form
    // leaves the text as it came.
    if (errors.nBrackets != 0 && mode == AppendMode::Append) {
        if (text.GetLength() < 2 || text[0] != '[' || text[text.GetLength() - 1] != ']')
            ThrowAutomationError(errors.nBrackets);
        text = text.Mid(1, text.GetLength() - 2);
        if (text.IsEmpty()) ThrowAutomationError(errors.nEmpty);
    }
    return TRUE;
}

// A whole number of the argument: nNotNumber when it is none (or does not
// fit), nZero for 0 (and, with bPositive, below 1).
long ReadNumber(const std::vector<VARIANT>& args, int nPosition, UINT nMissing, UINT nNotNumber, UINT nZero,
                BOOL bPositive) {
    const VARIANT& value = Argument(args, nPosition);
    if (VariantIsMissing(value)) ThrowAutomationError(nMissing);
    long n = 0;
    if (!VariantToLong(value, n)) ThrowAutomationError(nNotNumber);
    // With bPositive FALSE a negative number passes: -3 is refused just for callers that pass
    // TRUE, and with the same error as 0.
    if (n == 0 || (bPositive && n < 1)) ThrowAutomationError(nZero);
    return n;
}

// The prompt data type of a client's value-type code 1 to 6; 0 for others.
int PromptValueTypeCode(short nCode) {
    // Indexed by the client's code, whose order differs from the prompt's own numbers: code 1
    // gives PromptString (3), code 2 gives PromptNumber (2). The range test keeps the index inside
    // the array.
    constexpr int kTypes[] = {0, PromptString, PromptNumber, PromptDate, PromptTime, PromptDateTime, PromptInterval};
    return nCode >= 1 && nCode <= 6 ? kTypes[nCode] : 0;
}

// The value type of the pick lists and data sets: missing is a string.
int ReadValueType(const std::vector<VARIANT>& args, int nPosition) {
    const VARIANT& value = Argument(args, nPosition);
    if (VariantIsMissing(value)) return PromptString;
    short nCode = 0;
    // Three failures have three errors: a value that is no integer, one such as 70000 that does
    // not fit a short, and one such as 7 that fits but names no type.
    if (!VariantIsInteger(value)) ThrowAutomationError(IDS_AUTO_PROMPT_TYPE_NOT_NUMBER);
    if (!VariantToShort(value, nCode)) RaiseWith(IDS_AUTO_PROMPT_NUMBER_RANGE, IDS_AUTO_PROMPT_WHAT_PICK_TYPE);
    const int nType = PromptValueTypeCode(nCode);
    if (nType == 0) ThrowAutomationError(IDS_AUTO_PROMPT_VALUE_TYPE);
    return nType;
}

BOOL ReadSortFlag(const std::vector<VARIANT>& args, int nPosition) {
    const VARIANT& value = Argument(args, nPosition);
    BOOL bSort = TRUE;
    if (!VariantIsMissing(value) && !VariantToBool(value, bSort)) ThrowAutomationError(IDS_AUTO_PROMPT_SORT_FLAG);
    return bSort;
}

BOOL ReadOptionalFlag(const std::vector<VARIANT>& args, int nPosition) {
    BOOL bOptional = FALSE;
    GetBoolArgument(&Argument(args, nPosition), &bOptional, nPosition, TRUE);
    return bOptional;
}

// ---- the database type of a value ----------------------------------------------------

struct DatabaseTypeRow {
    long nType;
    // Unsigned, so that the limit 65535 fits in 16 bits.
    unsigned short nDefaultLength, nMinLength, nMaxLength, nDefaultPrecision, nMinPrecision, nMaxPrecision;
};
// Columns follow the struct: the row of type 6 has length 6 by default with 1 to 20 allowed, and
// precision 12 by default with 1 to 38 allowed. The rows with a default precision of 0 are exactly
// the types of IsUnscaledType, whose precision limits are not consulted.
constexpr DatabaseTypeRow kDatabaseTypes[] = {
    {1, 256, 1, 65535, 0, 1, 32767}, {2, 4096, 1, 4096, 0, 1, 32767}, {3, 65535, 1, 65535, 0, 1, 32767},
    {5, 4, 4, 4, 9, 1, 9},           {4, 2, 2, 2, 4, 1, 4},           {6, 6, 1, 20, 12, 1, 38},
    {7, 4, 4, 4, 6, 1, 6},           {8, 8, 8, 8, 15, 1, 15},         {11, 8, 8, 8, 15, 1, 19},
    {12, 4, 4, 4, 0, 1, 8},          {13, 4, 4, 4, 0, 1, 9},          {14, 8, 8, 8, 0, 1, 17},
    {15, 4, 4, 4, 0, 1, 17},
};

// Numbers without a row, such as 9 or 10, give null, which the caller reports as an unknown type.
const DatabaseTypeRow* FindDatabaseType(long nType) {
    for (const DatabaseTypeRow& row : kDatabaseTypes)
        if (row.nType == nType) return &row;
    return nullptr;
}

// Character, long character and the temporal types carry no scale.
BOOL IsUnscaledType(long nType) {
    // Must agree with the table: a type added there that has no scale belongs here as well, or its
    // precision and scale would be kept.
    return nType == 1 || nType == 2 || nType == 3 || nType == 12 || nType == 13 || nType == 14 || nType == 15;
}

// An integer argument that fits a short: 34011 or 34005 with nWhat.
BOOL ReadShortPart(const std::vector<VARIANT>& args, int nPosition, UINT nWhat, short& n) {
    const VARIANT& value = Argument(args, nPosition);
    // A missing argument leaves n as the caller set it, so callers give it its default first.
    if (VariantIsMissing(value)) return FALSE;
    if (!VariantIsInteger(value)) RaiseWith(IDS_AUTO_PROMPT_DB_NOT_NUMBER, nWhat);
    if (!VariantToShort(value, n)) RaiseWith(IDS_AUTO_PROMPT_NUMBER_RANGE, nWhat);
    return TRUE;
}

// The database type a value type takes when the client names none.
void DefaultDatabaseType(int nValueType, short& nType, long& nLength) {
    // Each type set here has a row in kDatabaseTypes with the same default length, so the lookup
    // that follows finds one; keep the two in step.
    switch (nValueType) {
        case PromptNumber: nType = 5, nLength = 4; break;
        case PromptDate: nType = 12, nLength = 4; break;
        case PromptTime: nType = 13, nLength = 4; break;
        case PromptDateTime: nType = 14, nLength = 8; break;
        case PromptInterval: nType = 15, nLength = 4; break;
        default: nType = 1, nLength = 256; break;
    }
}

}  // namespace

// Works on local values and writes to type in the last lines, so an error raised on the way leaves
// the caller's record as it was. The positions are those of type, length, precision, scale and
// flag, in this order. The type is settled first, because the limits and defaults of length and
// precision depend on it.
void ReadPromptDatabaseType(const std::vector<VARIANT>& args, const int positions[5], int nValueType,
                            PromptDatabaseType& type) {
    const int nTypeAt = positions[0], nLengthAt = positions[1], nPrecisionAt = positions[2], nScaleAt = positions[3],
              nFlagAt = positions[4];
    short nType = 0;
    const BOOL bTypeGiven = ReadShortPart(args, nTypeAt, IDS_AUTO_PROMPT_WHAT_DB_TYPE, nType);
    if (bTypeGiven && nType < 0) ThrowAutomationError(IDS_AUTO_PROMPT_DB_TYPE_NEGATIVE);
    long nLength = 0;
    const DatabaseTypeRow* pRow = nullptr;
    // Type 0 counts as no type. Then, as with a missing type, the length argument is not read at
    // all, and the value type decides both.
    if (bTypeGiven && nType != 0) {
        const VARIANT& length = Argument(args, nLengthAt);
        const BOOL bLengthGiven = !VariantIsMissing(length);
        if (bLengthGiven) {
            if (!VariantIsInteger(length)) RaiseWith(IDS_AUTO_PROMPT_DB_NOT_NUMBER, IDS_AUTO_PROMPT_WHAT_LENGTH);
            if (!VariantToLong(length, nLength)) ThrowAutomationError(IDS_AUTO_PROMPT_LENGTH_RANGE);
        }
        // Looked up after the form of the length is checked: given both a length that is no
        // integer and an unknown type, the client hears about the length.
        pRow = FindDatabaseType(nType);
        if (pRow == nullptr) ThrowAutomationError(IDS_AUTO_PROMPT_DB_TYPE_UNKNOWN);
        if (!bLengthGiven) nLength = pRow->nDefaultLength;
        if (nLength < pRow->nMinLength)
            RaiseWithBound(IDS_AUTO_PROMPT_DB_BELOW_MIN, IDS_AUTO_PROMPT_WHAT_LENGTH, pRow->nMinLength);
        // Type 4, for example, has 2 as both limits: a length of 4 raises this error with 2
        // inserted.
        if (nLength > pRow->nMaxLength)
            RaiseWithBound(IDS_AUTO_PROMPT_DB_ABOVE_MAX, IDS_AUTO_PROMPT_WHAT_LENGTH, pRow->nMaxLength);
    } else {
        DefaultDatabaseType(nValueType, nType, nLength);
        pRow = FindDatabaseType(nType);
    }

    short nScale = 0;
    // Read even for types without a scale: a value that is no integer still raises, and a good one
    // is then replaced by 0.
    ReadShortPart(args, nScaleAt, IDS_AUTO_PROMPT_WHAT_SCALE, nScale);
    const BOOL bUnscaled = IsUnscaledType(nType);
    if (bUnscaled) nScale = 0;

    short nGivenPrecision = 0;
    const BOOL bPrecisionGiven = ReadShortPart(args, nPrecisionAt, IDS_AUTO_PROMPT_WHAT_PRECISION, nGivenPrecision);
    long nPrecision = type.nPrecision;
    if (bUnscaled) {
        // Zero falls outside the range tested before the precision is stored, so these types leave
        // type.nPrecision unchanged.
        nPrecision = 0;
    } else if (pRow != nullptr) {
        if (!bPrecisionGiven) {
            // Type 6 derives its precision from the length: the default length 6 gives 11, not the
            // row's 12. A derived value is not held against the row's limits, just against the
            // general range further down.
            nPrecision = nType == 6 ? 2 * nLength - 1 : pRow->nDefaultPrecision;
        } else {
            nPrecision = nGivenPrecision;
            if (nPrecision < pRow->nMinPrecision)
                RaiseWithBound(IDS_AUTO_PROMPT_DB_BELOW_MIN, IDS_AUTO_PROMPT_WHAT_PRECISION, pRow->nMinPrecision);
            if (nPrecision > pRow->nMaxPrecision)
                RaiseWithBound(IDS_AUTO_PROMPT_DB_ABOVE_MAX, IDS_AUTO_PROMPT_WHAT_PRECISION, pRow->nMaxPrecision);
        }
    }

    short nFlag = 0;
    const BOOL bFlagGiven = ReadShortPart(args, nFlagAt, IDS_AUTO_PROMPT_WHAT_TYPE_FLAG, nFlag);

    type.nType = nType;
    type.nLength = nLength;
    // A computed precision outside 1 to 38 is not kept (twice a decimal's
    // 20 digits less one is 39).
    if (nPrecision >= 1 && nPrecision <= 38) type.nPrecision = static_cast<short>(nPrecision);
    type.nScale = nScale;
    // A missing flag keeps the value the record already had.
    if (bFlagGiven) type.bLastType = nFlag != 0 ? TRUE : FALSE;
}

namespace {

// ---- type-in prompts -------------------------------------------------------------------

CString FormatDate(const COleDateTime& date, UINT nPattern) {
    struct tm parts = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    // The weekday and the day of the year stay 0, so the patterns must not depend on them.
    parts.tm_year = date.GetYear() - 1900;
    parts.tm_mon = date.GetMonth() - 1;
    parts.tm_mday = date.GetDay();
    parts.tm_hour = date.GetHour();
    parts.tm_min = date.GetMinute();
    parts.tm_sec = date.GetSecond();
    char buffer[64] = {};
    // strftime returns 0 when the text does not fit, and the buffer's content is then undefined;
    // the caller gets an empty text instead.
    if (strftime(buffer, sizeof buffer, ZelGetString(nPattern), &parts) == 0) return CString();
    return CString(buffer);
}

// The default value text of a type-in prompt of that type.
CString TypeInDefault(int nType, const VARIANT& value) {
    CString text;
    COleDateTime date;
    double number = 0;
    // A missing default is accepted for every type and gives an empty text.
    if (VariantIsMissing(value)) return text;
    switch (nType) {
        case PromptString:
            if (!VariantToString(value, text)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_TEXT);
            return text;
        case PromptNumber:
            if (!VariantToDouble(value, number)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_NUMBER);
            // Six decimals are written: 12.5 becomes "12.500000".
            text.Format("%f", number);
            return text;
        case PromptDate:
            // The two flags choose the parts that must be valid: the date here, the time or both
            // in the cases below.
            if (!VariantToDate(value, date) || !DateHasValidParts(date, TRUE, FALSE)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_DATE);
            return FormatDate(date, IDS_PROMPT_DATE_PATTERN);
        case PromptTime:
            if (!VariantToDate(value, date) || !DateHasValidParts(date, FALSE, TRUE)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_TIME);
            return FormatDate(date, IDS_PROMPT_TIME_PATTERN);
        case PromptDateTime:
            if (!VariantToDate(value, date) || !DateHasValidParts(date, TRUE, TRUE))
                ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_DATETIME);
            return FormatDate(date, IDS_PROMPT_DATETIME_PATTERN);
        default:
            // Intervals end up here, since the caller has already refused codes that stand for no
            // type.
            if (!AppendIntervalText(value, text)) ThrowAutomationError(IDS_AUTO_PROMPT_DEFAULT_INTERVAL);
            return text;
    }
}

// What every kind reads into the prompt besides its source.
struct PromptRecord {
    // Stays a string for a type-in prompt whose client names no type.
    int nValueType = PromptString;
    BOOL bOptional = FALSE;
    PromptDatabaseType database;
};

// Where a kind's AppendEx arguments stand: the sort switch (0: none), the
// optional switch and the five of the database type.
struct ExtendedPositions {
    int nSort;
    int nOptional;
    // In the order type, length, precision, scale, flag. They are listed singly because in each
    // kind the optional switch stands between length and precision.
    int database[5];
};

// The AppendEx arguments into the record; the sort switch (TRUE for
// Append, or for a kind without one).
BOOL ReadExtendedArguments(const std::vector<VARIANT>& args, AppendMode mode, const ExtendedPositions& at,
                           PromptRecord& record) {
    // The append form has none of these arguments, so the record keeps its defaults.
    if (mode != AppendMode::Extended) return TRUE;
    const BOOL bSort = at.nSort != 0 ? ReadSortFlag(args, at.nSort) : TRUE;
    record.bOptional = ReadOptionalFlag(args, at.nOptional);
    // Uses record.nValueType, which the builder must have set: without a database type, a number
    // prompt gets type 5 with length 4 and a string prompt type 1 with length 256.
    ReadPromptDatabaseType(args, at.database, record.nValueType, record.database);
    return bSort;
}

std::unique_ptr<AtPrompt> TypeInPrompt(const std::vector<VARIANT>& args, AppendMode mode, PromptRecord& record) {
    // The last argument of this kind is 5 in the append form and 11 in the extended one; the
    // position after it is refused before the others are read.
    if (mode == AppendMode::Append) RequireMissing(args, 6, IDS_AUTO_PROMPT_TYPEIN_EXTRA);
    if (mode == AppendMode::Extended) RequireMissing(args, 12, IDS_AUTO_PROMPT_TYPEIN_EXTRA_EX);
    CString defaultText;
    const VARIANT& typeCode = Argument(args, 4);
    // The default value in argument 5 is read according to the type in argument 4; without that
    // type it is not looked at.
    if (!VariantIsMissing(typeCode)) {
        short nCode = 0;
        if (!VariantIsInteger(typeCode)) ThrowAutomationError(IDS_AUTO_PROMPT_TYPE_NOT_NUMBER);
        if (!VariantToShort(typeCode, nCode)) RaiseWith(IDS_AUTO_PROMPT_NUMBER_RANGE, IDS_AUTO_PROMPT_WHAT_VALUE_TYPE);
        record.nValueType = PromptValueTypeCode(nCode);
        if (record.nValueType == 0) ThrowAutomationError(IDS_AUTO_PROMPT_TYPEIN_TYPE);
        defaultText = TypeInDefault(record.nValueType, Argument(args, 5));
    }
    // Sort position 0: this kind has no sort switch, so the returned value is ignored.
    ReadExtendedArguments(args, mode, {0, 8, {6, 7, 9, 10, 11}}, record);
    auto pPrompt = std::make_unique<AtTypeInPrompt>();
    pPrompt->SetDefaultValue(defaultText);
    return pPrompt;
}

std::unique_ptr<AtPrompt> FilePickListPrompt(const std::vector<VARIANT>& args, AppendMode mode, PromptRecord& record) {
    if (mode == AppendMode::Append) RequireMissing(args, 6, IDS_AUTO_PROMPT_FILE_EXTRA);
    if (mode == AppendMode::Extended) RequireMissing(args, 13, IDS_AUTO_PROMPT_FILE_EXTRA_EX);
    CString path;
    ReadText(args, 4, {IDS_AUTO_PROMPT_FILE_MISSING, IDS_AUTO_PROMPT_FILE_NOT_TEXT, IDS_AUTO_PROMPT_FILE_EMPTY, 0}, mode, path);
    record.nValueType = ReadValueType(args, 5);
    // The sort switch at 6 moves the database type to 7, one position later than for a type-in
    // prompt.
    const BOOL bSort = ReadExtendedArguments(args, mode, {6, 9, {7, 8, 10, 11, 12}}, record);
    auto pPrompt = std::make_unique<AtFilePickListPrompt>();
    pPrompt->SetSortValues(bSort);
    pPrompt->SetFilePath(path);
    return pPrompt;
}

std::unique_ptr<AtPrompt> ReportPickListPrompt(const std::vector<VARIANT>& args, AppendMode mode, PromptRecord& record) {
    CString report, displayName, useName;
    ReadText(args, 4, {IDS_AUTO_PROMPT_REPORT_MISSING, IDS_AUTO_PROMPT_REPORT_NOT_TEXT, IDS_AUTO_PROMPT_REPORT_EMPTY, 0}, mode,
             report);
    record.nValueType = ReadValueType(args, 5);
    ReadText(args, 6,
             {IDS_AUTO_PROMPT_DISPLAY_NAME_MISSING, IDS_AUTO_PROMPT_DISPLAY_NAME_NOT_TEXT, IDS_AUTO_PROMPT_DISPLAY_NAME_EMPTY,
              IDS_AUTO_PROMPT_DISPLAY_NAME_BRACKETS},
             mode, displayName);
    const long nDisplay = ReadNumber(args, 7, IDS_AUTO_PROMPT_DISPLAY_NUMBER_MISSING, IDS_AUTO_PROMPT_DISPLAY_NUMBER_BAD,
                                     IDS_AUTO_PROMPT_DISPLAY_NUMBER_ZERO, FALSE);
    // Name and number of the use column go together: with a name the number is required, without
    // one it is refused. For the display column "City", 2 and no use column, the use column
    // becomes "City", 2 as well.
    long nUse = nDisplay;
    // Without a use column the display column gives the values used too.
    if (ReadText(args, 8, {0, IDS_AUTO_PROMPT_USE_NAME_NOT_TEXT, IDS_AUTO_PROMPT_USE_NAME_EMPTY, IDS_AUTO_PROMPT_USE_NAME_BRACKETS},
                 mode, useName)) {
        nUse = ReadNumber(args, 9, IDS_AUTO_PROMPT_USE_NUMBER_MISSING, IDS_AUTO_PROMPT_USE_NUMBER_BAD,
                          IDS_AUTO_PROMPT_USE_NUMBER_ZERO, FALSE);
    } else {
        RequireMissing(args, 9, IDS_AUTO_PROMPT_USE_NUMBER_ALONE);
        useName = displayName;
    }
    const BOOL bSort = ReadExtendedArguments(args, mode, {10, 13, {11, 12, 14, 15, 16}}, record);
    auto pPrompt = std::make_unique<AtReportPickListPrompt>();
    pPrompt->SetSortValues(bSort);
    pPrompt->SetReportPath(report);
    pPrompt->SetDisplayColumnName(displayName);
    pPrompt->SetDisplayColumnNumber(static_cast<int>(nDisplay));
    pPrompt->SetUseColumnName(useName);
    pPrompt->SetUseColumnNumber(static_cast<int>(nUse));
    return pPrompt;
}

// The errors of one catalog item argument, in the order of the checks.
struct ItemErrors {
    UINT nMissing, nBrackets, nNotFound, nNotItem, nKind, nFolder, nPrompt, nNotScalar;
};

// An identifier text: 17 characters of hexadecimal digits and the comma.
BOOL IsIdentifierText(const CString& text) {
    // A test of form alone: where the comma stands is left to CatListID::Parse, and a text that
    // fails there is taken as a folder path.
    if (text.GetLength() != 17) return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) && text[i] != ',') return FALSE;
    return TRUE;
}

// The catalog item a text (an identifier, else a folder path) or a folder
// item object names, checked for a pick list.
AtNode* ReadCatalogItem(const VARIANT& value, AppendMode mode, const ItemErrors& errors) {
    AtNode* pNode = nullptr;
    IDispatch* pDispatch = nullptr;
    if (VariantIsString(value)) {
        CString text;
        VariantToString(value, text);
        CatListID id;
        if (IsIdentifierText(text) && id.Parse(text)) {
            // An identifier that parses but finds no node raises nNotFound; it is not tried again
            // as a path.
            pNode = FindCatalogNodeById(id);
        } else {
            // Identifiers are accepted bare in both forms, while a path needs brackets in the
            // append form. There "[]" leaves an empty text, which ends as not found.
            if (mode == AppendMode::Append) {
                if (text.GetLength() < 2 || text[0] != '[' || text[text.GetLength() - 1] != ']')
                    ThrowAutomationError(errors.nBrackets);
                text = text.Mid(1, text.GetLength() - 2);
            }
            AtNode* pFolders = GetPromptCatalogFolders();
            pNode = pFolders != nullptr && !text.IsEmpty() ? pFolders->FindByName(text) : nullptr;
        }
        if (pNode == nullptr) ThrowAutomationError(errors.nNotFound);
    } else if (VariantGetDispatch(value, pDispatch) && pDispatch != nullptr) {
        // An object that is not an AutoFolderItem raises the same error as a wrapper without a
        // model.
        auto* pItem = dynamic_cast<AutoFolderItem*>(CDispatchTarget::FromIDispatch(pDispatch));
        if (pItem == nullptr || pItem->GetModel() == nullptr) ThrowAutomationError(errors.nNotItem);
        pNode = pItem->GetModel();
    } else {
        ThrowAutomationError(errors.nKind);
    }
    // From here on the checks are the same whether the item came as an identifier, a path or an
    // object.
    if (dynamic_cast<AtFolder*>(pNode) != nullptr) ThrowAutomationError(errors.nFolder);
    if (auto* pExpr = dynamic_cast<AtExpr*>(pNode); pExpr != nullptr && (pExpr->IsSingleBackslashPrompt() || pExpr->HasPromptToken()))
        ThrowAutomationError(errors.nPrompt);
    // CatalogPickListPrompt casts the display node to AtValue without a test of its own and relies
    // on this check.
    auto* pValue = dynamic_cast<AtValue*>(pNode);
    if (pValue == nullptr || !IsTypeInMask(pValue->GetDataType(), ExprMask::AnyScalar)) ThrowAutomationError(errors.nNotScalar);
    return pNode;
}

std::unique_ptr<AtPrompt> CatalogPickListPrompt(const std::vector<VARIANT>& args, AppendMode mode, PromptRecord& record) {
    if (mode == AppendMode::Append) RequireMissing(args, 6, IDS_AUTO_PROMPT_CATALOG_EXTRA);
    if (mode == AppendMode::Extended) RequireMissing(args, 13, IDS_AUTO_PROMPT_CATALOG_EXTRA_EX);
    const VARIANT& displayArg = Argument(args, 4);
    if (VariantIsMissing(displayArg)) ThrowAutomationError(IDS_AUTO_PROMPT_DISPLAY_ITEM_MISSING);
    AtNode* pDisplay = ReadCatalogItem(
        displayArg, mode,
        {IDS_AUTO_PROMPT_DISPLAY_ITEM_MISSING, IDS_AUTO_PROMPT_DISPLAY_ITEM_BRACKETS, IDS_AUTO_PROMPT_DISPLAY_ITEM_NOT_FOUND,
         IDS_AUTO_PROMPT_DISPLAY_ITEM_NOT_ITEM, IDS_AUTO_PROMPT_DISPLAY_ITEM_KIND, IDS_AUTO_PROMPT_DISPLAY_ITEM_FOLDER,
         IDS_AUTO_PROMPT_DISPLAY_ITEM_PROMPT, IDS_AUTO_PROMPT_DISPLAY_ITEM_NOT_SCALAR});
    // Without a use item the display item serves as both; a given one passes the same checks with
    // its own errors.
    AtNode* pUse = pDisplay;
    if (IsGiven(args, 5))
        pUse = ReadCatalogItem(Argument(args, 5), mode,
                               {0, IDS_AUTO_PROMPT_USE_ITEM_BRACKETS, IDS_AUTO_PROMPT_USE_ITEM_NOT_FOUND,
                                IDS_AUTO_PROMPT_USE_ITEM_NOT_ITEM, IDS_AUTO_PROMPT_USE_ITEM_KIND, IDS_AUTO_PROMPT_USE_ITEM_FOLDER,
                                IDS_AUTO_PROMPT_USE_ITEM_PROMPT, IDS_AUTO_PROMPT_USE_ITEM_NOT_SCALAR});
    // The type comes from the display item and not from an argument, which leaves position 5 to
    // the use item.
    record.nValueType = static_cast<AtValue*>(pDisplay)->GetDataType();
    const BOOL bSort = ReadExtendedArguments(args, mode, {6, 9, {7, 8, 10, 11, 12}}, record);
    auto pPrompt = std::make_unique<AtCatalogPickListPrompt>();
    pPrompt->SetSortValues(bSort);
    pPrompt->SetDisplayItem(pDisplay->GetID());
    pPrompt->SetUseItem(pUse->GetID());
    return pPrompt;
}

std::unique_ptr<AtPrompt> DataSetPrompt(const std::vector<VARIANT>& args, PromptRecord& record) {
    // There is no test for the append form: the entry function refuses data sets there, so the
    // mode passed on below is fixed to Extended.
    RequireMissing(args, 14, IDS_AUTO_PROMPT_DATASET_EXTRA);
    CString file, column;
    ReadText(args, 4, {IDS_AUTO_PROMPT_REPORT_MISSING, IDS_AUTO_PROMPT_REPORT_NOT_TEXT, IDS_AUTO_PROMPT_REPORT_EMPTY, 0},
             AppendMode::Extended, file);
    record.nValueType = ReadValueType(args, 5);
    ReadText(args, 6,
             {IDS_AUTO_PROMPT_DATASET_NAME_MISSING, IDS_AUTO_PROMPT_DATASET_NAME_NOT_TEXT, IDS_AUTO_PROMPT_DATASET_NAME_EMPTY, 0},
             AppendMode::Extended, column);
    // TRUE refuses any number below 1, unlike the column numbers of a report pick list.
    const long nColumn = ReadNumber(args, 7, IDS_AUTO_PROMPT_DATASET_NUMBER_MISSING, IDS_AUTO_PROMPT_DATASET_NUMBER_BAD,
                                    IDS_AUTO_PROMPT_DATASET_NUMBER_LOW, TRUE);
    ReadExtendedArguments(args, AppendMode::Extended, {0, 10, {8, 9, 11, 12, 13}}, record);
    auto pPrompt = std::make_unique<AtDataSetPrompt>();
    pPrompt->SetReportPath(file);
    pPrompt->SetColumnName(column);
    pPrompt->SetColumnNumber(static_cast<int>(nColumn));
    return pPrompt;
}

}  // namespace

std::unique_ptr<AtExprToken> PromptTokenFromArguments(const std::vector<VARIANT>& args, AppendMode mode,
                                                      const AtExpr& workingCopy, const CString& modelName) {
    short nKind = 0;
    if (!VariantToShort(Argument(args, 2), nKind)) ThrowAutomationArgumentError(2);
    // Every kind but a data set must be the first token of the expression. This test comes before
    // the range check of the kind, so kind 9 raises this error when the expression already has
    // tokens.
    if (!workingCopy.GetTokens().empty() && nKind != DataSet) ThrowAutomationError(IDS_AUTO_PROMPT_NOT_FIRST);
    const VARIANT& messageArg = Argument(args, 3);
    CString message;
    if (VariantIsMissing(messageArg)) ThrowAutomationError(IDS_AUTO_PROMPT_NO_MESSAGE);
    // The message must arrive as a text: other kinds of value are refused even if they could be
    // converted. An empty text passes.
    if (!VariantIsString(messageArg) || !VariantToString(messageArg, message)) ThrowAutomationError(IDS_AUTO_PROMPT_MESSAGE_TEXT);
    // Data sets exist in the extended form alone. After this test the switch below can take
    // DataSet as its default case.
    if (nKind < TypeIn || nKind > DataSet || (nKind == DataSet && mode == AppendMode::Append))
        ThrowAutomationError(IDS_AUTO_PROMPT_KIND);

    PromptRecord record;
    std::unique_ptr<AtPrompt> pPrompt;
    switch (nKind) {
        case TypeIn: pPrompt = TypeInPrompt(args, mode, record); break;
        case FilePickList: pPrompt = FilePickListPrompt(args, mode, record); break;
        case ReportPickList: pPrompt = ReportPickListPrompt(args, mode, record); break;
        case CatalogPickList: pPrompt = CatalogPickListPrompt(args, mode, record); break;
        default: pPrompt = DataSetPrompt(args, record); break;
    }
    // A catalog prompt is named after its item; a data set keeps its own name.
    if (nKind != DataSet && pPrompt->GetName().IsEmpty()) pPrompt->SetName("\\" + modelName);
    pPrompt->SetDataType(record.nValueType);
    pPrompt->SetMessage(message);
    // In the append form the database part of the record was not read from the client, so none of
    // it is written to the prompt.
    if (mode == AppendMode::Extended) {
        pPrompt->SetParameterType(record.database.nType);
        pPrompt->SetParameterLength(static_cast<int>(record.database.nLength));
        pPrompt->SetNeverAsked(record.bOptional);
        pPrompt->SetScale(record.database.nScale);
        pPrompt->SetPrecision(record.database.nPrecision);
        pPrompt->SetParameterFlag(record.database.bLastType ? 1 : 0);
    }
    // The unique_ptr gives the prompt up here, and the token receives the bare pointer.
    return std::make_unique<AtExprPromptToken>(pPrompt.release());
}
