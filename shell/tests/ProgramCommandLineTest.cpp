// Every program of the product answers --help and --version and refuses a
// command line it cannot run (an unknown option, a value out of range, a
// wrong number of arguments) with its usage line and exit status 2, before
// it does anything else.
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelRunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zeltest::BuiltProgram;
using zeltest::ProgramRun;
using zeltest::RunProgram;

const char* const kPrograms[] = {"zelvorant", "zelsecurity", "zelsample", "brannoc_sample_db"};

ProgramRun RunBuilt(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), BuiltProgram(program));
    return RunProgram(args);
}

TEST(ProgramCommandLineTest, EveryProgramAnswersHelpAndVersion) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const ProgramRun help = RunBuilt(program, {"--help"});
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program, 0), 0u) << help.out;
        const ProgramRun version = RunBuilt(program, {"--version"});
        EXPECT_EQ(version.status, 0) << version.err;
        EXPECT_EQ(version.out, std::string(program) + " (" + ZelGetProductName() + ") " + ZelGetVersionText() + "\n");
        const ProgramRun unknown = RunBuilt(program, {"--no-such-option"});
        EXPECT_EQ(unknown.status, 2);
        EXPECT_NE(unknown.err.find("unknown option --no-such-option"), std::string::npos) << unknown.err;
        EXPECT_NE(unknown.err.find(std::string("usage: ") + program), std::string::npos) << unknown.err;
    }
}

TEST(ProgramCommandLineTest, CommandLinesThatCannotRunAreRefused) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {"zelvorant", {"--run-mode", "7"}, "the run mode is 0 (normal) or 3 (read-only)"},
        {"zelvorant", {"--run-mode", "x"}, "not \"x\""},
        {"zelvorant", {"--run-mode"}, "needs a value"},
        // A wrong switch of the application, in either form; a path is not one.
        {"zelvorant", {"-NoSuchSwitch", "report.zmr"}, "unknown switch -NoSuchSwitch"},
        {"zelvorant", {"/bogus"}, "unknown switch /bogus"},
        {"zelvorant", {"--answer", "Year=2021"}, "--answer goes with --script"},
        {"zelvorant", {"--script", "job.lua", "report.zmr"}, "--script takes no switch or file"},
        {"zelvorant", {"--script", "job.lua", "--answer", "2021"}, "an answer is NAME=VALUE"},
        {"zelvorant", {"--script"}, "needs a value"},
        // An empty name is refused as a missing one is: it starts no desktop.
        {"zelvorant", {"--script", ""}, "--script names the script to run"},
        {"zelvorant", {"--script="}, "--script names the script to run"},
        {"zelsecurity", {}, "no command given"},
        {"zelsecurity", {"add-user", "NS"}, "wrong number of arguments"},
        {"zelsecurity", {"-x", "add-namespace", "NS"}, "unknown option -x"},
        {"zelsample", {"only-one"}, "expects a database and an output folder"},
        {"zelsample", {"a", "b", "c"}, "expects a database and an output folder"},
        {"brannoc_sample_db", {"script.sql", "out.db", "100000001"}, "ORDERS must be a number from 0 to 100000000"},
        {"brannoc_sample_db", {"script.sql", "out.db", "-5"}, "unknown option -5"},
        {"brannoc_sample_db", {"--postgres"}, "expects SCRIPT [ORDERS]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
        const ProgramRun run = RunBuilt(c.program, c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// The registration switches are answered before the main library loads: the
// desktop entry names the program itself, and unregistering removes it.
TEST(ProgramCommandLineTest, RegistrationSwitchesWriteAndRemoveTheDesktopEntry) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("zel-shell-xdg-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const ProgramRun reg = RunBuilt("zelvorant", {"/RegServer"});
    EXPECT_TRUE(reg.status == 0 || reg.err.find("update-mime-database") != std::string::npos) << reg.err;
    std::ifstream entry(data / "applications/zelvorant.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=\"" + BuiltProgram("zelvorant") + "\" %f"), std::string::npos) << text.str();
    const ProgramRun unreg = RunBuilt("zelvorant", {"-unregserver"});
    EXPECT_FALSE(fs::exists(data / "applications/zelvorant.desktop")) << unreg.err;
    EXPECT_FALSE(fs::exists(data / "mime/packages/zelvorant.xml"));
    ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(data);
}

// -SI and -MI write the instance setting and end the start at once (status
// 0, no window); the later of the two wins.
TEST(ProgramCommandLineTest, InstanceSwitchesWriteTheSettingAndEnd) {
    const struct {
        std::vector<std::string> args;
        DWORD written;
    } cases[] = {{{"-MI"}, 1}, {{"/mi", "-si"}, 0}, {{"-SI", "/MI", "report.zmr"}, 1}};
    // The program loads the main library: under AddressSanitizer its
    // dynamic TLS blocks need the option the shell's own test sets (see
    // shell/CMakeLists.txt).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string previous = asan != nullptr ? asan : "";
    ::setenv("ASAN_OPTIONS", (previous + (previous.empty() ? "" : ":") + "intercept_tls_get_addr=0").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProgramRun run = RunBuilt("zelvorant", c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        ZelRegResetCache();
        EXPECT_EQ(ZelRegReadDword(HKEY_CLASSES_ROOT, "Zelvorant.Application\\Settings", "Multiple Instances"),
                  std::optional<DWORD>(c.written));
    }
    if (asan != nullptr)
        ::setenv("ASAN_OPTIONS", previous.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
}

// Without a display the program says so in plain words and ends with a
// failing status, having opened nothing.
TEST(ProgramCommandLineTest, WithoutADisplayTheProgramSaysSoAndFails) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string previousAsan = asan != nullptr ? asan : "";
    const char* display = std::getenv("DISPLAY");
    const std::string previousDisplay = display != nullptr ? display : "";
    // The main library's dynamic TLS blocks, as above.
    ::setenv("ASAN_OPTIONS", (previousAsan + (previousAsan.empty() ? "" : ":") + "intercept_tls_get_addr=0").c_str(), 1);
    ::unsetenv("DISPLAY");
    const ProgramRun run = RunBuilt("zelvorant", {"--run-mode", "3", "-NoSplash", "report.zmr"});
    if (display != nullptr) ::setenv("DISPLAY", previousDisplay.c_str(), 1);
    if (asan != nullptr)
        ::setenv("ASAN_OPTIONS", previousAsan.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("zelvorant: The display cannot be opened: the program needs a graphical session (DISPLAY)."),
              std::string::npos)
        << run.err;
    // No internal function named in its place.
    EXPECT_EQ(run.err.find("is not built yet"), std::string::npos) << run.err;
}

// The batch road opens no window (none is there to open): a script that
// runs to its end gives status 0, its error status 1 with the error on
// standard error.
TEST(ProgramCommandLineTest, AScriptRunsWithoutADisplayAndEndsWithItsStatus) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zel-shell-script-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    std::ofstream(folder / "good.lua") << "assert(Application.Name ~= '')\nassert(answers.Year == '2021')\n";
    std::ofstream(folder / "bad.lua") << "local f = io.open('/etc/passwd')\n";
    std::ofstream(folder / "spin.lua") << "while true do end\n";
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string previousAsan = asan != nullptr ? asan : "";
    const char* display = std::getenv("DISPLAY");
    const std::string previousDisplay = display != nullptr ? display : "";
    // The main library's dynamic TLS blocks, as above.
    ::setenv("ASAN_OPTIONS", (previousAsan + (previousAsan.empty() ? "" : ":") + "intercept_tls_get_addr=0").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const ProgramRun good = RunBuilt("zelvorant", {"--script", (folder / "good.lua").string(), "--answer", "Year=2021"});
    const ProgramRun bad = RunBuilt("zelvorant", {"--script", (folder / "bad.lua").string()});
    const ProgramRun spin = RunBuilt("zelvorant", {"--script=" + (folder / "spin.lua").string()});
    const ProgramRun missing = RunBuilt("zelvorant", {"--script", (folder / "none.lua").string()});
    ::unsetenv("XDG_CONFIG_HOME");
    if (display != nullptr) ::setenv("DISPLAY", previousDisplay.c_str(), 1);
    if (asan != nullptr)
        ::setenv("ASAN_OPTIONS", previousAsan.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    fs::remove_all(folder);
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("io"), std::string::npos) << bad.err;
    EXPECT_EQ(spin.status, 1);
    EXPECT_NE(spin.err.find("too long"), std::string::npos) << spin.err;
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

}  // namespace
