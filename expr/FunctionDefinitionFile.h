// Function definition files: hand-written INI files in the program's folder
// that describe defined functions. List sections name the functions a
// reader covers (their keys; the values are unused); each function has a
// section of its own, named by the function:
//
//   [Built In Functions]            list section (or the common or the
//   left=                           database-specific one)
//
//   [left]
//   Type=                           "D" same-type, "R" argument groups
//   Returns=string                  type words (a single letter for "D")
//   Arguments=2
//   1=string:text                   types [@letter] [:name]
//   Help1=The text to cut
//   2=number:count
//   Help2=How many characters to keep
//   Definition=substring ( ^1 , 1 , ^2 )
//   Help=The first characters of a text
//   DisplayName=left                optional
//
// A definition file is outside input: an entry with any error is reported
// by its error bits and skipped whole, never half read. The files are read
// only; nothing is ever written into them.
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "ZelIniFile.h"
#include "wintypes.h"

#include <map>
#include <string>
#include <vector>

// Error bits of one function section (ORed).
namespace FnDefError {
constexpr WORD ResultMissing = 0x0001;      // no result type, or no valid type word
constexpr WORD ResultNotSingle = 0x0002;    // the result type is not exactly one type
constexpr WORD ArgumentMissing = 0x0004;
constexpr WORD CountMissing = 0x0008;       // number of arguments missing
constexpr WORD ArgumentUnnamedTypes = 0x0010;  // the argument begins with the name separator
constexpr WORD ArgumentType = 0x0020;       // an argument without a valid type word
constexpr WORD ArgumentHelpMissing = 0x0040;
constexpr WORD DefinitionMissing = 0x0080;
constexpr WORD HelpMissing = 0x0100;
constexpr WORD LetterMarker = 0x0200;       // the letter marker not followed by exactly one character
constexpr WORD GroupNotClosed = 0x0400;
constexpr WORD TwoRepeatingGroups = 0x0800;
constexpr WORD TwoOptionalGroups = 0x1000;
constexpr WORD KindLetter = 0x2000;         // "type" holds another letter than D or R
}  // namespace FnDefError

// One definition file as its reader sees it: the profile rules of the
// Windows calls (section and key names without case, the first of equal
// ones wins, values trimmed and unquoted) and their fixed buffers, which
// cut a longer value. The file is read once when the reader is made.
class FunctionDefinitionFile {
public:
    // The buffers of the profile calls: values, function help texts, key
    // lists.
    static constexpr int kValueBuffer = 4096;
    static constexpr int kHelpBuffer = 1024;
    static constexpr int kKeyListBuffer = 32767;

    explicit FunctionDefinitionFile(const CString& path);
    const CString& GetPath() const { return m_path; }
    BOOL Exists() const { return m_exists; }

    // The value, cut to bufferSize - 1 bytes; defaultValue when the key or
    // the section is absent.
    CString ReadString(const CString& section, const CString& key, const CString& defaultValue,
                       int bufferSize = kValueBuffer) const;
    // The integer rules of GetPrivateProfileInt.
    int ReadInt(const CString& section, const CString& key, int defaultValue) const;
    // The key names of a section in file order, as many as the key-list
    // buffer holds; none for a missing file or section.
    std::vector<CString> ReadKeyNames(const CString& section) const;

private:
    CString m_path;
    BOOL m_exists = FALSE;
    ZelIniFile m_ini;
};

// The type words of definition files (strings 37370 to 37377 name the data
// types 1 to 8) and the prefix of a database type number (string 37394).
class TypeNameTable {
public:
    TypeNameTable();
    // Splits text at ","; each piece that is a type word adds its type's bit
    // to mask. TRUE when a piece named a type; otherwise, when the text
    // begins with the number prefix, TRUE with an empty mask and the number
    // after the prefix; otherwise FALSE.
    BOOL ParseTypeList(const CString& text, int& number, WORD& mask) const;

private:
    std::map<std::string, int> m_types;
    CString m_numberPrefix;
};

// One function section as read.
struct FunctionDefinitionEntry {
    CString name;
    WORD resultMask = 0;
    int resultNumber = 0;
    CUIntArray argumentMasks;
    CUIntArray argumentNumbers;
    std::vector<CString> argumentNames;
    std::vector<CString> argumentHelpTexts;
    CString definitionText;
    CString helpText;
    CString displayName;

    explicit FunctionDefinitionEntry(const CString& functionName) : name(functionName) {}
};

// What an entry's reading learns of its argument groups and type letters.
struct FunctionDefinitionCodes {
    int plainCount = 0;     // argument references in the optional group
    int markedCount = 0;    // argument references in the repeating group
    WORD resultLetter = 0;  // 0: none
    CWordArray letters;     // one per argument read, 0 for none
};

// Reads one function's section into entry (the name set, the lists empty)
// and codes; answers the error bits, 0 for a usable entry.
WORD ReadDefinitionEntry(const FunctionDefinitionFile& file, FunctionDefinitionEntry& entry,
                         FunctionDefinitionCodes& codes, const TypeNameTable& types);

// Reads argument n (1-based) of the function's section: its types into
// masks and numbers, its name, and its letter into letters when given
// (same-type functions). The argument is appended only when it has no
// error of ArgumentMissing, ArgumentUnnamedTypes or ArgumentType.
WORD ReadDefinitionParameter(const FunctionDefinitionFile& file, const CString& function, int n,
                             const TypeNameTable& types, BOOL sameType, CUIntArray& masks,
                             CUIntArray& numbers, std::vector<CString>* names, CWordArray* letters);

// The definition text of the function's section; FALSE (text empty) when
// the key is missing.
BOOL ReadDefinitionText(const FunctionDefinitionFile& file, const CString& function, CString& text);

// Takes the argument groups out of a definition text: the group contents
// stay, their opener, closer and mark go; the reference counts of the
// repeating (marked) and the optional (plain) group go to codes. Answers
// the error bits of the groups.
WORD ExtractArgumentGroups(CString& text, FunctionDefinitionCodes& codes);

// Traces one line per error bit of a skipped entry.
void ReportDefinitionEntryErrors(const CString& function, WORD errors);

// One trace line of the definition readers, to the application's trace
// (category "FunctionDefinitions"), which the product keeps switched off.
void TraceDefinitionReader(const char* format, ...);
