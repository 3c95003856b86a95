// What the fuzz targets of report scripts share: calls of the script
// operations a client's report script makes, their argument texts taken
// from the fuzz input and written into the script as escaped string
// literals (so that any bytes arrive as the operation's texts, never as
// script code), run on a freshly opened sample report, whose query then
// runs with what the script changed.
#pragma once

#include <string>
#include <vector>

// One call: the table and operation name as scripts name them, its texts,
// and, when hasNumber, a number as its first argument.
struct ScriptCall {
    const char* lpszTable;
    const char* lpszOperation;
    std::vector<std::string> texts;
    bool hasNumber = false;
    long nNumber = 0;
};

// Every operation the script tables offer, as {table, operation}.
const std::vector<std::pair<const char*, const char*>>& ScriptOperations();

// The script text of the calls.
std::string ScriptOfCalls(const std::vector<ScriptCall>& calls);

// Runs the calls on a newly opened sample report and then its query.
void RunScriptCalls(const std::vector<ScriptCall>& calls);
