/*
 * Turns the sections of a definition file into FunctionDefinitionEntry and
 * FunctionDefinitionCodes. ReadDefinitionEntry leads: it reads the kind letters first, because
 * they decide whether type letters are accepted and whether ExtractArgumentGroups runs, then the
 * result, the arguments, the definition text and the help. Errors are ORed together while reading
 * goes on, so one pass can report several of them, and the entry is usable only when the bits come
 * back as 0. Key names and special characters come from the resource library; a special character
 * it lacks switches its feature off.
 */
#include "FunctionDefinitionFile.h"

#include "ExprTypes.h"
#include "FunctionDefinitionStrings.h"
#include "ZelAppContext.h"
#include "ZelProfile.h"
#include "ZelStrings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

CString TextOf(UINT id) { return LoadFunctionDefinitionText(id); }

// The first character of a string's text; 0 when it has none.
char FirstCharOf(UINT id) {
    // Callers test for 0 before they search with the character, so an absent text means "no such
    // separator" and not a search for a zero byte.
    const CString text = TextOf(id);
    return text.IsEmpty() ? '\0' : text[0];
}

CString MissingMarker() { return TextOf(IDS_FUNCDEF_MISSING_MARKER); }

// Reads a key with the missing marker as default; FALSE when it is missing
// (absent, or set to the marker, which is the same for the reader).
BOOL ReadKey(const FunctionDefinitionFile& file, const CString& section, const CString& key, CString& value,
             int bufferSize = FunctionDefinitionFile::kValueBuffer) {
    // On FALSE, value is left holding the marker, so a caller that passes value on has to clear it
    // first. With an empty marker text, a key with an empty value counts as missing too.
    const CString marker = MissingMarker();
    value = file.ReadString(section, key, marker, bufferSize);
    return value != marker;
}

// In help texts the pair backslash, n stands for a line break.
CString HelpLineBreaks(const CString& text) {
    // Both forms are two characters long, so a text that was cut to its buffer keeps its length.
    CString out = text;
    out.Replace("\\n", "\r\n");
    return out;
}

// Counts in the half-open range from..to. Repeated references count again: "^1 , ^1" gives 2.
int CountCarets(const CString& text, int from, int to) {
    int count = 0;
    for (int i = from; i < to; ++i)
        if (text[i] == '^') ++count;
    return count;
}

}  // namespace

CString LoadFunctionDefinitionText(UINT id) { return ZelHasString(id) ? CString(ZelGetString(id)) : CString(); }

// ---------------------------------------------------------------- the file

FunctionDefinitionFile::FunctionDefinitionFile(const CString& path) : m_path(path) {
    bool existed = false;
    m_ini = ZelIniFile::Load(path.Str(), &existed);
    m_exists = existed ? TRUE : FALSE;
}

CString FunctionDefinitionFile::ReadString(const CString& section, const CString& key, const CString& defaultValue,
                                           int bufferSize) const {
    // The optional keeps an absent key apart from a key with an empty value: the default replaces
    // the first, while the second stays empty.
    const std::optional<std::string> value = m_ini.Get(section.Str(), key.Str());
    CString text = value ? CString(*value) : defaultValue;
    // One byte is reserved for the terminator, so a buffer of 4096 keeps 4095 bytes. The default
    // is cut the same way; a bufferSize of 0 or less cuts nothing.
    if (bufferSize > 0 && text.GetLength() > bufferSize - 1) text = text.Left(bufferSize - 1);
    return text;
}

int FunctionDefinitionFile::ReadInt(const CString& section, const CString& key, int defaultValue) const {
    // The default stands for an absent key only. A value that is present goes through the parser,
    // whatever its text.
    const std::optional<std::string> value = m_ini.Get(section.Str(), key.Str());
    return value ? ZelParseProfileInt(*value) : defaultValue;
}

std::vector<CString> FunctionDefinitionFile::ReadKeyNames(const CString& section) const {
    std::vector<CString> names;
    // Each name and its terminator, then the list's own terminator.
    int used = 1;
    // Names "left" and "mid" bring used to 1 + 5 + 4 = 10. The first name that does not fit ends
    // the list, even if a shorter one follows.
    for (const std::string& name : m_ini.KeyNames(section.Str())) {
        used += static_cast<int>(name.size()) + 1;
        if (used > kKeyListBuffer) break;
        names.emplace_back(name);
    }
    return names;
}

// ---------------------------------------------------------------- type words

TypeNameTable::TypeNameTable() {
    // The word of each data type 1 to 8.
    static constexpr UINT kWords[] = {IDS_FUNCDEF_TYPE_BOOLEAN,  IDS_FUNCDEF_TYPE_NUMBER, IDS_FUNCDEF_TYPE_STRING,
                                      IDS_FUNCDEF_TYPE_DATE,     IDS_FUNCDEF_TYPE_TIME,   IDS_FUNCDEF_TYPE_DATETIME,
                                      IDS_FUNCDEF_TYPE_INTERVAL, IDS_FUNCDEF_TYPE_OTHER};
    // A word the library lacks is left out, otherwise the empty piece in "a,,b" would match it. If
    // two types share a word, emplace keeps the lower type number.
    for (int type = 1; type <= 8; ++type) {
        const CString word = TextOf(kWords[type - 1]);
        if (!word.IsEmpty()) m_types.emplace(word.Str(), type);
    }
    m_numberPrefix = TextOf(IDS_FUNCDEF_TYPE_NUMBER_PREFIX);
}

BOOL TypeNameTable::ParseTypeList(const CString& text, int& number, WORD& mask) const {
    number = 0;
    mask = 0;
    BOOL found = FALSE;
    int start = 0;
    // The test is <= so that an empty text or a trailing comma still yields its empty piece. In
    // "string,number" (13 characters) the pieces start at 0 and 7, then start becomes 14 and the
    // loop ends.
    while (start <= text.GetLength()) {
        int comma = text.Find(',', start);
        if (comma < 0) comma = text.GetLength();
        CString piece = text.Mid(start, comma - start);
        piece.Trim(" \t");
        const auto it = m_types.find(piece.Str());
        if (it != m_types.end()) {
            AddTypeToMask(it->second, mask);
            found = TRUE;
        }
        start = comma + 1;
    }
    if (found) return TRUE;
    // Reached only when no piece was a type word, so mask is still 0 here. The prefix has to match
    // at the first character of the untrimmed text; atoi gives 0 when no digits follow it.
    if (!m_numberPrefix.IsEmpty() && text.Left(m_numberPrefix.GetLength()) == m_numberPrefix) {
        number = std::atoi(text.Mid(m_numberPrefix.GetLength()));
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- one entry

WORD ReadDefinitionParameter(const FunctionDefinitionFile& file, const CString& function, int n,
                             const TypeNameTable& types, BOOL sameType, CUIntArray& masks, CUIntArray& numbers,
                             std::vector<CString>* names, CWordArray* letters) {
    CString value;
    char key[16];
    std::snprintf(key, sizeof key, "%d", n);
    if (!ReadKey(file, function, key, value)) return FnDefError::ArgumentMissing;
    WORD errors = 0;
    CString typeText = value;
    CString name;
    const char separator = FirstCharOf(IDS_FUNCDEF_NAME_SEPARATOR);
    // With ":" as separator, "string:text" splits at 6 into the types "string" and the name
    // "text". Without a separator the whole value is the type list and the name stays empty.
    const int split = separator ? value.Find(separator) : -1;
    if (split == 0) return FnDefError::ArgumentUnnamedTypes;
    if (split > 0) {
        typeText = value.Left(split);
        name = value.Mid(split + 1);
    }
    WORD letter = 0;
    if (sameType) {
        const char marker = FirstCharOf(IDS_FUNCDEF_LETTER_MARKER);
        // The last marker in the type part counts. With "@" as marker, "number@A" has it at 6, and
        // 8 - 6 - 1 = 1 character follows, so "A" is the letter. Otherwise the text stays uncut
        // and the types are still read, so further errors can be reported.
        const int at = marker ? typeText.ReverseFind(marker) : -1;
        if (at >= 0) {
            if (typeText.GetLength() - at - 1 == 1) {
                // The cast through BYTE stops sign extension where char is signed: the byte 0xE4
                // becomes 0x00E4, not 0xFFE4.
                letter = static_cast<BYTE>(typeText[at + 1]);
                typeText = typeText.Left(at);
            } else {
                errors |= FnDefError::LetterMarker;
            }
        }
    }
    int number = 0;
    WORD mask = 0;
    if (!types.ParseTypeList(typeText, number, mask)) return static_cast<WORD>(errors | FnDefError::ArgumentType);
    // Nothing is appended before every returning check has passed, so masks, numbers, names and
    // letters grow together and one index fits them all.
    masks.Add(mask);
    numbers.Add(static_cast<UINT>(number));
    if (names) names->push_back(name);
    if (letters) letters->Add(letter);
    return errors;
}

BOOL ReadDefinitionText(const FunctionDefinitionFile& file, const CString& function, CString& text) {
    text.Empty();
    const CString key = TextOf(IDS_FUNCDEF_KEY_DEFINITION);
    // ReadKey would look up an empty key name if the library lacked the text, and it leaves the
    // marker in text when the key is missing, hence the clearing below.
    if (key.IsEmpty() || !ReadKey(file, function, key, text)) {
        text.Empty();
        return FALSE;
    }
    return TRUE;
}

WORD ExtractArgumentGroups(CString& text, FunctionDefinitionCodes& codes) {
    const char opener = FirstCharOf(IDS_FUNCDEF_GROUP_OPENER);
    const char closer = FirstCharOf(IDS_FUNCDEF_GROUP_CLOSER);
    const char mark = FirstCharOf(IDS_FUNCDEF_GROUP_MARK);
    // Without both characters there is no group syntax, and the text stays as it is.
    if (!opener || !closer) return 0;
    // An opener at the very first character does not open a group.
    int open = text.Find(opener, 1);
    if (open < 0) return 0;
    WORD errors = 0;
    // result collects the new text piece by piece, and text itself is replaced only at the end if
    // no error occurred. With "[", "]" and "*" as opener, closer and mark, "f ( ^1 [, ^2 ]* )"
    // becomes "f ( ^1 , ^2  )" with markedCount 1.
    CString result = text.Left(open);
    bool haveRepeating = false;
    bool haveOptional = false;
    int end = open;
    for (int group = 0; group < 2; ++group) {
        const int close = text.Find(closer, open + 1);
        if (close < 0) {
            errors |= FnDefError::GroupNotClosed;
            break;
        }
        result += text.Mid(open + 1, close - open - 1);
        const int references = CountCarets(text, open + 1, close);
        end = close + 1;
        // The mark has to follow the closer directly. With a blank between them the group counts
        // as the optional one and the mark stays in the text.
        if (mark && end < text.GetLength() && text[end] == mark) {
            if (haveRepeating) {
                errors |= FnDefError::TwoRepeatingGroups;
                break;
            }
            haveRepeating = true;
            codes.markedCount = references;
            ++end;
        } else {
            if (haveOptional) {
                errors |= FnDefError::TwoOptionalGroups;
                break;
            }
            haveOptional = true;
            codes.plainCount = references;
        }
        // At most two groups are taken out; whatever follows the second is copied unchanged,
        // further openers included.
        if (group == 1) break;
        const int next = text.Find(opener, end);
        if (next < 0) break;
        // The text between the groups has to be copied before open moves on, or it would be lost
        // from the result.
        result += text.Mid(end, next - end);
        open = next;
    }
    if (errors == 0) {
        result += text.Mid(end);
        text = result;
    }
    return errors;
}

WORD ReadDefinitionEntry(const FunctionDefinitionFile& file, FunctionDefinitionEntry& entry,
                         FunctionDefinitionCodes& codes, const TypeNameTable& types) {
    WORD errors = 0;
    const CString& function = entry.name;
    // The counts and the result letter are reset here, but codes.letters is only appended to, so
    // it must arrive empty.
    codes.plainCount = 0;
    codes.markedCount = 0;
    codes.resultLetter = 0;

    // What the function is: letters read from the last to the first.
    BOOL sameType = FALSE;
    BOOL groups = FALSE;
    CString kind;
    // A missing key is no error and leaves both features off. The letters are case-sensitive: "d"
    // gives KindLetter.
    if (ReadKey(file, function, "type", kind)) {
        for (int i = kind.GetLength() - 1; i >= 0; --i) {
            if (kind[i] == 'D')
                sameType = TRUE;
            else if (kind[i] == 'R')
                groups = TRUE;
            else
                errors |= FnDefError::KindLetter;
        }
    }

    CString result;
    ReadKey(file, function, TextOf(IDS_FUNCDEF_KEY_RESULT), result);
    // A single character names a type letter instead of a type, so the mask stays 0 and the type
    // is left to the argument group with that letter.
    if (sameType && result.GetLength() == 1) {
        codes.resultLetter = static_cast<BYTE>(result[0]);
        entry.resultMask = 0;
    } else if (!types.ParseTypeList(result, entry.resultNumber, entry.resultMask)) {
        errors |= FnDefError::ResultMissing;
    } else if (SingleTypeOfMask(entry.resultMask) == 0) {
        errors |= FnDefError::ResultNotSingle;
    }

    const CString displayKey = TextOf(IDS_FUNCDEF_KEY_DISPLAY_NAME);
    if (displayKey.IsEmpty() || !ReadKey(file, function, displayKey, entry.displayName)) entry.displayName = function;

    // The largest int serves as "no count", which leaves 0 usable for a function without
    // arguments. Excluding it in the loop also means n cannot overflow in ++n.
    constexpr int kNoCount = 2147483647;
    const int count = file.ReadInt(function, TextOf(IDS_FUNCDEF_KEY_ARGUMENT_COUNT), kNoCount);
    if (count == kNoCount) errors |= FnDefError::CountMissing;
    const CString helpKey = TextOf(IDS_FUNCDEF_KEY_HELP);
    for (int n = 1; count != kNoCount && n <= count; ++n) {
        errors |= ReadDefinitionParameter(file, function, n, types, sameType, entry.argumentMasks,
                                          entry.argumentNumbers, &entry.argumentNames,
                                          sameType ? &codes.letters : nullptr);
        CString help;
        char key[16];
        std::snprintf(key, sizeof key, "%d", n);
        // A missing help text ends the loop, so a count far above the arguments present stops at
        // the first gap. After an argument error the loop goes on and help texts may outnumber the
        // masks; the lists line up only in an entry without errors.
        if (!ReadKey(file, function, helpKey + key, help)) {
            errors |= FnDefError::ArgumentHelpMissing;
            break;
        }
        entry.argumentHelpTexts.push_back(HelpLineBreaks(help));
    }

    if (!ReadDefinitionText(file, function, entry.definitionText)) errors |= FnDefError::DefinitionMissing;
    // Has to follow the reading of the text, which it rewrites in place. Without the letter R,
    // group characters stay in the text as ordinary ones.
    if (groups) errors |= ExtractArgumentGroups(entry.definitionText, codes);

    CString help;
    if (!ReadKey(file, function, helpKey, help, FunctionDefinitionFile::kHelpBuffer))
        errors |= FnDefError::HelpMissing;
    else
        entry.helpText = HelpLineBreaks(help);
    return errors;
}

// ---------------------------------------------------------------- trace

void ReportDefinitionEntryErrors(const CString& function, WORD errors) {
    // Each line is used as a format with the function name as its one argument, so a new line
    // needs exactly one %s.
    static constexpr struct {
        WORD bit;
        const char* line;
    } kLines[] = {
        {FnDefError::ResultMissing, "%s: Return type missing\n\r"},
        {FnDefError::ResultNotSingle, "%s: Must be one and only one return type\n\r"},
        {FnDefError::ArgumentMissing, "%s: parameter missing\n\r"},
        {FnDefError::CountMissing, "%s: Number of params missing\n\r"},
        {FnDefError::ArgumentUnnamedTypes, "%s: parameter begins with the name separator\n\r"},
        {FnDefError::ArgumentType, "%s: parameter without a valid type\n\r"},
        {FnDefError::ArgumentHelpMissing, "%s: missing help text of a parameter\n\r"},
        {FnDefError::DefinitionMissing, "%s: missing funct def\n\r"},
        {FnDefError::HelpMissing, "%s: missing funct help\n\r"},
        {FnDefError::LetterMarker, "%s: type letter marker not followed by one letter\n\r"},
        {FnDefError::GroupNotClosed, "%s: argument group not closed\n\r"},
        {FnDefError::TwoRepeatingGroups, "%s: two repeating argument groups\n\r"},
        {FnDefError::TwoOptionalGroups, "%s: two optional argument groups\n\r"},
        {FnDefError::KindLetter, "%s: type= arguments must be D or R\n\r"},
    };
    for (const auto& entry : kLines)
        if (errors & entry.bit) TraceDefinitionReader(entry.line, function.GetString());
}

void TraceDefinitionReader(const char* format, ...) {
    // vsnprintf cuts a longer line to 1023 characters. The finished line is then passed as an
    // argument to "%s", so percent signs from a definition file are not read as formats.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    GetZelApp()->TraceCategory("FunctionDefinitions", "%s", line);
}
