/*
 * Runs one script file without a window and turns the outcome into an exit status. The file is
 * read and checked first, so an unreadable one ends the run before any automation session exists.
 * The command line's answers then go two ways: to the session's host for report prompts, and
 * through PrepareBatchRun into the script's own table.
 */
#include "BatchRun.h"

#include <lua.hpp>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>

#include "ReportScript.h"
#include "ScriptDispatch.h"
#include "WindowlessAutomation.h"

namespace {

// Borrowed pointers, handed through the sandbox's untyped context; what they point at must outlive
// the run.
struct BatchGlobals {
    IDispatch* pApplication;
    const std::vector<std::pair<std::string, std::string>>* pAnswers;
};

// Inside the protected run: the script's globals.
void PrepareBatchRun(lua_State* L, void* pContext) {
    auto* pGlobals = static_cast<BatchGlobals*>(pContext);
    RegisterScriptDispatchFunctions(L);
    PushScriptDispatch(L, pGlobals->pApplication);
    lua_setglobal(L, "Application");
    lua_createtable(L, 0, static_cast<int>(pGlobals->pAnswers->size()));
    for (const auto& [name, value] : *pGlobals->pAnswers) {
        // Values stay strings, so 5 arrives as "5". A repeated name overwrites: A=1 then A=2
        // leaves "2".
        lua_pushlstring(L, value.data(), value.size());
        lua_setfield(L, -2, name.c_str());
    }
    lua_setglobal(L, "answers");
}

// The script's text; false with the reason when it cannot be read.
bool ReadScript(const std::string& path, std::string& text, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // Checked before opening: a pipe could block the open, and a device may report size 0 yet
    // never end.
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return false;
    }
    // A file of exactly 4194304 bytes still passes.
    if (static_cast<unsigned long long>(info.st_size) > kBatchScriptMaxBytes) {
        why = "larger than " + std::to_string(kBatchScriptMaxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "read error";
        return false;
    }
    return true;
}

}  // namespace

// Splits at the first "=": "A=b=c" gives A and "b=c", "A=" an empty value. On false the output is
// unchanged.
bool ParseBatchAnswer(const std::string& text, std::pair<std::string, std::string>& answer) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    answer = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

int RunBatchScript(const BatchRunRequest& request, std::ostream& err) {
    std::string script;
    std::string why;
    if (!ReadScript(request.scriptPath, script, why)) {
        err << "zelvorant: cannot read the script " << request.scriptPath << ": " << why << "\n";
        return 1;
    }
    // Must live until the script has ended, since the globals borrow its application object.
    WindowlessAutomation program(err);
    if (program.Application() == nullptr) {
        err << "zelvorant: the application object could not be made\n";
        return 1;
    }
    // Set before the script starts, so that the reports it runs find them.
    for (const auto& [name, value] : request.answers) program.Host().promptAnswers[name.c_str()] = value.c_str();
    BatchGlobals globals{program.Application(), &request.answers};
    std::string error;
    if (!RunSandboxedScript(script.data(), script.size(), &PrepareBatchRun, &globals, error)) {
        err << "zelvorant: " << request.scriptPath << ": " << error << "\n";
        return 1;
    }
    return 0;
}
