// Automation errors raised by number, the argument offset of members that
// forward their arguments, and the conversion of VARIANT arguments into
// numbers, flags, texts and query columns.
//
// Every error is raised through ThrowAutomationError (catalog/logon), which
// the application object hooks: the call levels are unwound and the number
// is kept as the last error (AppAuto.h). The dispatch boundary of the
// wrappers turns it into the client's dispatch exception.
#pragma once

#include <filesystem>
#include <initializer_list>

#include "CString.h"
#include "OleVariant.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "wintypes.h"

class AtQuery;
class AtQCol;

// The default argument error: its text receives the argument's position.
constexpr WORD AUTO_ERROR_ARGUMENT = 24584;
// A call refused while a long operation runs or a modal dialog is open.
constexpr WORD AUTO_ERROR_BUSY = 24608;
// A call ended while query errors are pending.
constexpr WORD AUTO_ERROR_QUERY_ERRORS = 24616;
// The text of a number outside the automation range.
constexpr WORD AUTO_ERROR_NOT_AUTOMATION = 24618;
constexpr WORD AUTO_ERROR_FIRST = 24577;
constexpr WORD AUTO_ERROR_LAST = 28670;

// Raises the argument error (nNumber, 0 for the default) for the 1-based
// position plus the argument offset. Does not return.
[[noreturn]] void ThrowAutomationArgumentError(int nPosition, WORD nNumber = 0);

// Raises error nNumber with its text's placeholders %1, %2, ... filled
// with the inserts in their order. Does not return.
[[noreturn]] void ThrowAutomationErrorWith(WORD nNumber, std::initializer_list<const char*> inserts);

// Raises the error that names the folder an output goes into when that
// folder does not exist. The folder is the given one, or the folder part of
// an output file's path (a bare file name is placed by the run itself).
void ThrowIfOutputFolderMissing(const std::filesystem::path& folder);
void ThrowIfOutputFileFolderMissing(const std::filesystem::path& file);

// The offset added to every reported position.
int GetAutomationArgumentOffset();
void AddAutomationArgumentOffset(int n);
void SubtractAutomationArgumentOffset(int n);

// Raises the offset by n for a nested call, restored when the scope ends,
// also when the nested call raises.
class AutomationArgumentOffsetScope {
public:
    explicit AutomationArgumentOffsetScope(int n) : m_n(n) { AddAutomationArgumentOffset(n); }
    ~AutomationArgumentOffsetScope() { SubtractAutomationArgumentOffset(m_n); }
    AutomationArgumentOffsetScope(const AutomationArgumentOffsetScope&) = delete;
    AutomationArgumentOffsetScope& operator=(const AutomationArgumentOffsetScope&) = delete;

private:
    int m_n;
};

// FALSE for VT_ERROR, and for any value whose first four bytes hold
// DISP_E_PARAMNOTFOUND (a VT_I4 of that value too).
BOOL IsArgumentPresent(const VARIANT* pArgument);

// Each answers TRUE with the output set; FALSE for a missing argument
// (output unchanged) and for one that does not convert, which with bRaise
// raises the argument error for nPosition.
BOOL ArgumentToShort(const VARIANT* pArgument, short* pOut, int nPosition, BOOL bRaise);
BOOL ArgumentToLong(const VARIANT* pArgument, long* pOut, int nPosition, BOOL bRaise);
BOOL ArgumentToBool(const VARIANT* pArgument, BOOL* pOut, int nPosition, BOOL bRaise);
// A text only: no other type is coerced.
BOOL ArgumentToString(const VARIANT* pArgument, CString* pOut, int nPosition, BOOL bRaise);

// The same after following one reference to a VARIANT.
BOOL GetShortArgument(const VARIANT* pArgument, short* pOut, int nPosition, BOOL bRaise);
BOOL GetLongArgument(const VARIANT* pArgument, long* pOut, int nPosition, BOOL bRaise);
BOOL GetBoolArgument(const VARIANT* pArgument, BOOL* pOut, int nPosition, BOOL bRaise);
BOOL GetStringArgument(const VARIANT* pArgument, CString* pOut, int nPosition, BOOL bRaise);

// The column a name or a 1-based position names; null only for a missing
// argument with bAllowMissing; otherwise raises the argument error.
AtQCol* GetQueryColumnArgument(AtQuery* pQuery, const VARIANT* pArgument, int nPosition, BOOL bAllowMissing);

// The byte-wise translator of the database layer: mode 1 scrambles, 2
// unscrambles, in place.
using TextTranslator = void (*)(CString& text, int nMode);
// Scrambles text and writes each byte as a signed decimal of four
// characters ("-005", "0065").
void EncodeTranslatedText(const CString& text, CString& out, TextTranslator pfnTranslate);
// The reverse; FALSE for a text that is not groups of four such characters.
BOOL DecodeTranslatedText(const CString& digits, CString& out, TextTranslator pfnTranslate);

// The translator of the automation layer's transport form of passwords: the
// string scrambler (platform/vexil) over a seed fixed in the program, fresh
// for every text. Every copy of the program reads the form, so it hides a
// password from a glance at a script, nothing more: it is no secret.
void TranslateTransportText(CString& text, int nMode);
