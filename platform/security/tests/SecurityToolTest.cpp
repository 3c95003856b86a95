/*
 * Runs the built zelsecurity program as a separate process and then examines the file it leaves.
 * The main test goes the whole way: commands write the file, the raw bytes are searched for
 * secrets, and the service in the test process logs on and reads the stored values back. Processes
 * share nothing but the files and the environment prepared by the fixture.
 */
#include "SecurityTestSupport.h"

#include "ZelSecurityService.h"

#include "ZelRunProgram.h"

#include <string>
#include <vector>

namespace {

// Runs the tool with `input` on its standard input; answers its exit code.
int RunTool(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv{zeltest::BuiltProgram("zelsecurity")};
    argv.insert(argv.end(), args.begin(), args.end());
    // Keeps the exit code only; a test that needs the error text calls RunProgram itself.
    return zeltest::RunProgram(argv, input).status;
}

}  // namespace

TEST_F(SecurityTest, ToolBuildsAFileFromPasswordsOnStandardInput) {
    ASSERT_EQ(RunTool({"add-namespace", "Plant"}, ""), 0);
    ASSERT_EQ(RunTool({"add-class", "Plant", "Operator", "Runs the line"}, ""), 0);
    ASSERT_EQ(RunTool({"add-user", "Plant", "olga"}, "Olga-Pass-9\n"), 0);
    ASSERT_EQ(RunTool({"grant", "Plant", "olga", "Operator"}, ""), 0);
    ASSERT_EQ(RunTool({"add-database", "Plant", "Line", "UID=line;PWD=Def-Secret-7;h;Line;phys"}, ""), 0);
    ASSERT_EQ(RunTool({"add-signon", "Plant", "Operator", "Line", "line_user"}, "Line-Db-Secret\n"), 0);
    // Exit code 1 means that the command was understood but failed; 2 means that the command line
    // itself was refused. The second call has four operands where add-user takes three.
    EXPECT_EQ(RunTool({"add-user", "Plant", "olga"}, "again\n"), 1);     // taken
    EXPECT_EQ(RunTool({"add-user", "Plant", "olga", "Olga-Pass-9"}, ""), 2);  // no password in argv

    const std::string bytes = ReadFile(StorePath());
    EXPECT_EQ(bytes.find("Olga-Pass-9"), std::string::npos);
    EXPECT_EQ(bytes.find("Line-Db-Secret"), std::string::npos);
    // A definition may carry sign-on details: the file holds it sealed.
    EXPECT_EQ(bytes.find("Def-Secret-7"), std::string::npos);

    int handle = -1;
    ASSERT_EQ(AS_Init(ZelAsInterfaceVersion{}, &handle, kZelAsOptions), 0);
    int logon = -1;
    // The names differ in case from those given to the tool, and the password lacks the newline
    // that ended the input line.
    ASSERT_EQ(AS_Logon(handle, "plant", "OLGA", "Olga-Pass-9", &logon), 0);
    std::string user, password;
    // No class is named here: the sign-on was stored for Operator, which olga was granted above.
    ASSERT_EQ(ZelFindStoredSignon(handle, "Line", user, password), 0);
    EXPECT_EQ(user, "line_user");
    EXPECT_EQ(password, "Line-Db-Secret");
    std::vector<int> databases;
    ASSERT_EQ(VAD_FindUserDatabaseList(handle, logon, 10, databases), 0);
    ASSERT_EQ(databases.size(), 1u);
    std::string name, definition;
    ASSERT_EQ(VAD_FindUserDatabaseInfo(handle, logon, databases[0], name, definition), 0);
    EXPECT_EQ(definition, "UID=line;PWD=Def-Secret-7;h;Line;phys");
}

// Older files hold definitions in clear: they are read as they are and sealed
// with the next change of the file.
TEST_F(SecurityTest, ClearDefinitionsOfOlderFilesAreSealedWithTheNextChange) {
    ASSERT_EQ(RunTool({"add-namespace", "Old"}, ""), 0);
    std::string text = ReadFile(StorePath());
    // Written past the tool, with the definition as plain text in the last field.
    text += "database\tOld\t1\tLegacy\tUID=u;PWD=Clear-Old-1\n";
    WriteFile(StorePath(), text);
    // The change concerns a class, not the database, so this shows that the old record is sealed
    // when the file is rewritten.
    ASSERT_EQ(RunTool({"add-class", "Old", "Reader"}, ""), 0);
    EXPECT_EQ(ReadFile(StorePath()).find("Clear-Old-1"), std::string::npos);
}

TEST_F(SecurityTest, ToolSaysWhenNoPasswordWasGiven) {
    ASSERT_EQ(RunTool({"add-namespace", "Plant"}, ""), 0);
    // Input ends before any character, which ReadSecret reports as false. A lone newline would
    // instead count as an empty password and reach the administration call.
    const zeltest::ProgramRun run = zeltest::RunProgram({zeltest::BuiltProgram("zelsecurity"), "add-user", "Plant", "nobody"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zelsecurity: add-user: no password was given on standard input\n");
}
