// Report scripts: a text the client wrote, run against the report of a
// document to sort, group and associate its query's columns, add to its
// filters, choose its primary frame and align its objects.
//
// The script language is Lua 5.4, run in a state of its own for each run
// with no access to files, programs, the environment or code loading, a cap
// on its memory, and a budget of steps and time that ends it whatever it
// catches (ScriptSandbox.h). The script reaches the report
// through four tables of operations - report, query, object and title -
// each answering true or false; an operation that fails adds the line
// "code: detail" to the run's errors.
#pragma once

#include <cstddef>
#include <string>

#include "CString.h"
#include "wintypes.h"

class CZelDoc;
struct lua_State;

// The error lines of one run, each followed by "\r\n".
class CTVScriptErrorHandler {
public:
    void AddLine(const CString& line) { m_text += line + "\r\n"; }
    BOOL HasErrors() const { return !m_text.IsEmpty(); }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};

// Runs the script on the document's report; TRUE when the whole script ran
// (the operations' own answers are the script's business). A run without
// a report to work on is refused. The document is marked changed.
BOOL ExecuteReportScript(CZelDoc& document, const CString& script, CTVScriptErrorHandler& errors);

// Runs a script text in the same sandbox; prepare (when given) adds the
// caller's globals inside the protected run. False with the error's text
// (its __tostring for an error value that is no text) when the script
// failed to load or run.
bool RunSandboxedScript(const char* lpszScript, size_t nLength, void (*pfnPrepare)(lua_State*, void*), void* pContext,
                        std::string& error);
