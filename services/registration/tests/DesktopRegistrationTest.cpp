/*
 * These tests run the registration against a throwaway data folder and judge it with the real
 * desktop tools, started as child processes. The fixture gives each of its tests a fresh folder
 * and the paths that lead into it, and deletes the folder afterwards. Results are checked by exit
 * status, by what the tools answer and by comparing snapshots of whole folders. A test that finds
 * one of its tools missing skips itself. The one test without the fixture covers only quoting, the
 * entry's text and switches that are not ours.
 */
#include "services/registration/DesktopRegistration.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs a tool with an argument vector; its standard output and exit status.
struct ToolResult {
    // Stays -1 when no pipe could be made; 127 comes back when the child could not start the tool.
    int status = -1;
    std::string output;
};

// Standard error goes into the same pipe, so output holds both streams in the order they were
// written. A tool's complaints therefore show up in the failure messages.
ToolResult RunTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    int pipeFds[2];
    ToolResult result;
    if (::pipe(pipeFds) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // Set in the child only, so the environment of the test process stays as it was for later
        // tests.
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        // The pointers refer to the strings in args, which stay alive until exec replaces the
        // process; exec needs the closing null pointer.
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    // The output is read to its end before the wait: a child that fills the pipe would block, and
    // waiting first would then never return. The parent's own write end has to be closed by now,
    // or read would never report the end.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and counts as -1, which no test takes for
    // success.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The lookup is built into the shell, hence sh; it exits non-zero for a name that is not found.
bool HaveTool(const char* name) {
    return RunTool({"sh", "-c", std::string("command -v ") + name}).status == 0;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Every file below a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, such as "mime/packages/other.xml", so two snapshots
    // compare equal only when names and contents both match.
    std::map<std::string, std::string> files;
    // The directory iterator would throw on a folder that does not exist.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
    return files;
}

class DesktopRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test runs that go on at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("zel-xdg-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have left a folder of the same name.
        fs::remove_all(root);
        paths.dataHome = (root / "data").string();
        // Blank, quotes, percent and dollar signs all need care in an Exec line, so the validator
        // gets a hard path. No program is ever created there.
        paths.executable = (root / "my programs/zel \"100%\" $HOME/zelvorant").string();
        fs::create_directories(paths.dataHome);
    }
    void TearDown() override { fs::remove_all(root); }

    // The MIME type xdg-mime gives a file, in a desktop environment that reads
    // the user's MIME database (GNOME's gio).
    std::string QueryFileType(const fs::path& file) {
        ToolResult r = RunTool({"xdg-mime", "query", "filetype", file.string()},
                               {{"XDG_DATA_HOME", paths.dataHome},
                                {"XDG_DATA_DIRS", "/usr/share"},
                                {"XDG_CURRENT_DESKTOP", "GNOME"}});
        while (!r.output.empty() && (r.output.back() == '\n' || r.output.back() == ' ')) r.output.pop_back();
        return r.output;
    }

    fs::path root;
    DesktopRegistrationPaths paths;
};

TEST_F(DesktopRegistrationTest, TheEntryIsValidAndOurTypesAreRecognised) {
    for (const char* tool : {"desktop-file-validate", "xdg-mime", "update-mime-database", "gio"})
        if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(RegisterDesktopEntries(paths), 0);
    const ToolResult valid = RunTool({"desktop-file-validate", DesktopEntryPath(paths)});
    EXPECT_EQ(valid.status, 0) << valid.output;
    // The validator can print warnings and still exit with 0, so the output is checked as well.
    EXPECT_EQ(valid.output, "") << "no warnings either";

    const fs::path report = root / "sales.zmr";
    const fs::path catalog = root / "north wind.zmc";
    // One letter of content tells nothing about the type, so it can only come from the file's
    // extension.
    std::ofstream(report) << "x";
    std::ofstream(catalog) << "x";
    EXPECT_EQ(QueryFileType(report), kReportMimeType);
    EXPECT_EQ(QueryFileType(catalog), kCatalogMimeType);
    // The package itself is what shared-mime-info accepts.
    EXPECT_TRUE(fs::exists(fs::path(paths.dataHome) / "mime" / "application" / "x-zelvorant-report.xml"));

    ASSERT_EQ(UnregisterDesktopEntries(paths), 0);
    EXPECT_NE(QueryFileType(report), kReportMimeType);
}

TEST_F(DesktopRegistrationTest, UnregisteringRemovesExactlyWhatRegisteringWrote) {
    if (!HaveTool("update-mime-database")) GTEST_SKIP() << "update-mime-database is not installed";
    // What the user had before: another program's entry and file type.
    const fs::path data = paths.dataHome;
    fs::create_directories(data / "applications");
    fs::create_directories(data / "mime/packages");
    std::ofstream(data / "applications/other.desktop") << "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
    std::ofstream(data / "mime/packages/other.xml")
        << "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
           "<mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type></mime-info>\n";
    // The cache is built before the first snapshot. Otherwise the files the tool generates would
    // be missing from it, and the comparison at the end would fail.
    RunTool({"update-mime-database", (data / "mime").string()});
    const auto before = Snapshot(data);

    ASSERT_EQ(RegisterDesktopEntries(paths), 0);
    const auto registered = Snapshot(data);
    EXPECT_EQ(registered.count("applications/zelvorant.desktop"), 1u);
    EXPECT_EQ(registered.count("mime/packages/zelvorant.xml"), 1u);
    EXPECT_EQ(registered.at("applications/other.desktop"), before.at("applications/other.desktop"));
    // Registering twice rewrites our own files.
    EXPECT_EQ(RegisterDesktopEntries(paths), 0);

    ASSERT_EQ(UnregisterDesktopEntries(paths), 0);
    EXPECT_EQ(Snapshot(data), before) << "the rebuilt MIME cache is the one from before, too";
    EXPECT_EQ(UnregisterDesktopEntries(paths), 0) << "nothing left to remove is no failure";
}

TEST_F(DesktopRegistrationTest, AFileOfOurNameThatIsNotOursIsLeftAlone) {
    const fs::path entry = DesktopEntryPath(paths);
    fs::create_directories(entry.parent_path());
    const std::string own = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
    std::ofstream(entry) << own;
    // Both calls must refuse, and the bytes on disk must be the same after both.
    EXPECT_NE(UnregisterDesktopEntries(paths), 0);
    EXPECT_NE(RegisterDesktopEntries(paths), 0);
    EXPECT_EQ(ReadAll(entry), own);
}

TEST(DesktopRegistrationText, ExecArgumentsAreQuotedAndSwitchesRead) {
    std::string quoted;
    ASSERT_TRUE(QuoteDesktopExecArgument("/opt/a b/zel", quoted));
    EXPECT_EQ(quoted, "\"/opt/a b/zel\"");
    // The path is /x/ followed by a quote, a dollar sign, a backquote, a backslash and a percent
    // sign. The single backslash becomes two by the Exec rule and four by the string rule; the
    // percent sign is only doubled once.
    ASSERT_TRUE(QuoteDesktopExecArgument("/x/\"$`\\%", quoted));
    // Exec escaping (\" \$ \` \\ and %%), then the string value's doubling.
    EXPECT_EQ(quoted, "\"/x/\\\\\"\\\\$\\\\`\\\\\\\\%%\"");
    EXPECT_FALSE(QuoteDesktopExecArgument("/x/a\nb", quoted));
    // The %f stands outside the quotes, since field codes are not to be used inside a quoted
    // argument.
    EXPECT_NE(DesktopEntryText("/opt/zel").find("Exec=\"/opt/zel\" %f\n"), std::string::npos);

    DesktopRegistrationPaths paths{"/nonexistent-zel-data", "/opt/zel"};
    // A value the call must leave alone when neither switch is given.
    int status = -1;
    EXPECT_FALSE(RunRegistrationSwitches({"report.zmr", "/m"}, paths, status));
    EXPECT_EQ(status, -1);
}

TEST_F(DesktopRegistrationTest, SwitchesRegisterAndTheLaterOneWins) {
    int status = -1;
    ASSERT_TRUE(RunRegistrationSwitches({"-regserver"}, paths, status));
    EXPECT_TRUE(fs::exists(DesktopEntryPath(paths)));
    // With both switches in one list the end state is that of the last: the files written by the
    // call above are gone too.
    ASSERT_TRUE(RunRegistrationSwitches({"/RegServer", "/UNREGSERVER"}, paths, status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(DesktopEntryPath(paths)));
    EXPECT_FALSE(fs::exists(MimePackagePath(paths)));
}

}  // namespace
