/*
 * Gives the file location tests a world they can arrange and observe: a temporary folder tree,
 * preferences, environment variables and a working folder on one side, recorded trace lines and
 * file requests on the other. The two scopes note the old state before they change it and put it
 * back when they end, so nested scopes must end in reverse order.
 */
#include "FileLocTestSupport.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"

namespace fs = std::filesystem;

TempTree::TempTree() {
    if (!m_folder.Ok()) throw std::runtime_error("mkdtemp failed");
}

std::string TempTree::MakeFile(const std::string& relative) const {
    const std::string path = Path(relative);
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content is
    // written before the path is returned.
    std::ofstream(path) << "content of " << relative << "\n";
    return path;
}

std::string TempTree::MakeFolder(const std::string& relative) const {
    const std::string path = Path(relative);
    fs::create_directories(path);
    return path;
}

void TempTree::Rename(const std::string& from, const std::string& to) const {
    // Renaming does not create folders, so the target's parent must exist first.
    fs::create_directories(fs::path(Path(to)).parent_path());
    fs::rename(Path(from), Path(to));
}

EnvScope::EnvScope(const char* name, std::optional<std::string> value) : m_name(name) {
    // Copied before the change, since setting the variable may invalidate the pointer. A variable
    // that was not set leaves m_previous without a value, which differs from an empty string and
    // makes the destructor unset it again.
    if (const char* old = std::getenv(name)) m_previous = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

EnvScope::~EnvScope() {
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

std::string CurrentFolder() {
    char buf[4096];
    return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

WorkingFolderScope::WorkingFolderScope(const std::string& folder) : m_previous(CurrentFolder()) {
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("chdir failed");
}

WorkingFolderScope::~WorkingFolderScope() {
    // A destructor must not throw, and going on would run later tests in the wrong folder, so the
    // process ends.
    if (chdir(m_previous.c_str()) != 0) std::abort();
}

void SetPreference(UINT nSection, UINT nKey, const std::string& value) {
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(ZelProfileWrite(PrefGetIniFileForSection(nSection), ZelGetString(nSection), ZelGetString(nKey), value));
}

void TraceRecorder::TraceCategory(const char* lpszCategory, const char* lpszFormat, ...) {
    char buf[8192];
    va_list args;
    va_start(args, lpszFormat);
    // Text that does not fit is cut to 8191 characters and still terminated.
    std::vsnprintf(buf, sizeof buf, lpszFormat, args);
    va_end(args);
    lines.push_back(std::string(lpszCategory) + ": " + buf);
}

std::vector<std::string> TraceRecorder::StepsTried() const {
    std::vector<std::string> steps;
    const std::string prefix = "FileIO: LocateFile - ";
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        // Keeps what stands between the prefix and the parenthesis: "3) Trying x" after the prefix
        // gives "3". Lines without this mark are passed over.
        const size_t paren = line.find(") Trying ");
        if (paren != std::string::npos) steps.push_back(line.substr(prefix.size(), paren - prefix.size()));
    }
    return steps;
}

std::string TraceRecorder::LastStepTried() const {
    const std::vector<std::string> steps = StepsTried();
    return steps.empty() ? std::string() : steps.back();
}

BOOL ScriptedServices::ChooseFile(const ZelDocumentFileRequest& request, CString& rPath) {
    // Recorded before the answer, so refused requests are seen too. Without a chosen path the call
    // returns FALSE and leaves rPath as it was.
    requests.push_back(request);
    if (!chosen) return FALSE;
    rPath = CString(*chosen);
    return TRUE;
}
