// String numbers of the function definition files and tables: file names,
// list sections, keys, type words, special characters, the words of
// definition texts, the cache file's extension and its message. The texts
// live in the resource library (resources/strings-funcs.txt); the shipped
// definition files are written in them.
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace FnDefString {
constexpr UINT CacheUnreadable = 36239;     // message box: the cache could not be read
constexpr UINT ResultKey = 37350;           // result type
constexpr UINT ArgumentCountKey = 37351;    // number of arguments
constexpr UINT MissingMarker = 37352;       // default value: the key is missing
constexpr UINT DefinitionKey = 37353;       // definition text
constexpr UINT HelpKey = 37354;             // help text; + number: help of that argument
constexpr UINT NameSeparator = 37356;       // first character: types before, name after
constexpr UINT FirstTypeWord = 37370;       // 37370..37377 name the data types 1..8
constexpr UINT LetterMarker = 37390;        // first character: type letter of an argument
constexpr UINT GroupOpener = 37391;         // first character
constexpr UINT GroupCloser = 37392;         // first character
constexpr UINT GroupMark = 37393;           // first character after a repeating group
constexpr UINT TypeNumberPrefix = 37394;    // a database type number instead of type words
constexpr UINT DatabaseFileSuffix = 37419;  // database definition file, after the code
constexpr UINT DisplayNameKey = 37420;
constexpr UINT BuiltInFile = 37570;
constexpr UINT BuiltInSection = 37571;
constexpr UINT CommonSection = 37631;
constexpr UINT SpecificSection = 37632;
constexpr UINT CacheExtension = 38001;
}  // namespace FnDefString

// The text of one of these string numbers from the resource library; empty
// when the library does not have it (nothing then matches: no file, key or
// word is read by an empty name). These texts are a file format of the
// resource library's own, unlike the expression language's words
// (ExprStrings.h), which the library never overrides.
CString LoadFunctionDefinitionText(UINT id);
