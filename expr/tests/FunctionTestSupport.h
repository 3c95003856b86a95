// Fixtures for the tests of function definitions: a program folder of its
// own holding definition files, the application's trace recorded, and the
// function tables dropped around each test.
#pragma once

#include "CFunctionDefinitionHolder.h"
#include "FunctionDefinitionStrings.h"
#include "FunctionTables.h"
#include "ZelAppContext.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <utime.h>

#include <gtest/gtest.h>

namespace functest {

// An application context that keeps the lines of its trace.
class TraceRecorder : public ZelAppContext {
public:
    void TraceCategory(const char*, const char* format, ...) override {
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.emplace_back(line);
    }
    bool Has(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A program folder of its own for the test: the definition tables read
// their files from it. The tables are freed before and after.
class ProgramFolder {
public:
    ProgramFolder() : m_folder("zelfuncs") {
        // The texts come from the resource library beside the test program:
        // load them before the program folder moves.
        ZelHasString(IDS_FUNCDEF_BUILTIN_FILE);
        ZelSetProgramFolder(m_folder.Path());
        FreeFunctionTables();
    }
    ~ProgramFolder() {
        SetFunctionTableDatabase(nullptr);
        FreeFunctionTables();
        ZelSetProgramFolder(std::string());
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string Write(const std::string& name, const std::string& text) const { return m_folder.Write(name, text); }
    // Writes a file that a table has read before, stamped a minute ahead, so
    // that it is newer than the cache made of its earlier text. File times
    // move in clock ticks: a rewrite within the tick that wrote the cache
    // would carry the cache's own time, and an equal time lets the cache serve.
    std::string Rewrite(const std::string& name, const std::string& text) const {
        const std::string path = m_folder.Write(name, text);
        const time_t later = time(nullptr) + 60;
        struct utimbuf times {later, later};
        (void)utime(path.c_str(), &times);
        return path;
    }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    const std::string& Path() const { return m_folder.Path(); }

private:
    zeltest::TempFolder m_folder;
};

// The definitions the program ships, as the build put them beside the test
// programs.
inline std::string ShippedDefinitionFolder() {
    const char* bin = std::getenv("ZEL_BIN_DIR");
    return bin ? std::string(bin) : std::string();
}

// A database as the function tables see it.
class TestDatabase : public IFunctionTableDatabase {
public:
    TestDatabase(const char* code, const char* supported = "", const char* backEnd = "")
        : m_code(code), m_supported(supported), m_backEnd(backEnd) {}
    CString GetDatabaseCode() const override { return m_code; }
    CString GetDatabaseName() const override { return "test"; }
    CString GetBackEndDataBaseType() const override { return m_backEnd; }
    CString GetSupportedFunctions() const override {
        ++asked;
        return m_supported;
    }
    CString m_code;
    CString m_supported;
    CString m_backEnd;
    mutable int asked = 0;
};

}  // namespace functest
