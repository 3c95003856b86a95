#include "SecurityTestSupport.h"

#include "ZelSecurityService.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the tool with `input` on its standard input; answers its exit code.
int RunTool(const std::vector<std::string>& args, const std::string& input) {
    const char* bin = std::getenv("ZEL_BIN_DIR");
    std::string program = std::string(bin ? bin : ".") + "/zelsecurity";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv{program.data()};
        std::vector<std::string> copies(args);
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[0]);
    ssize_t written = write(pipeFds[1], input.data(), input.size());
    (void)written;
    close(pipeFds[1]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(SecurityTest, ToolBuildsAFileFromPasswordsOnStandardInput) {
    ASSERT_EQ(RunTool({"add-namespace", "Plant"}, ""), 0);
    ASSERT_EQ(RunTool({"add-class", "Plant", "Operator", "Runs the line"}, ""), 0);
    ASSERT_EQ(RunTool({"add-user", "Plant", "olga"}, "Olga-Pass-9\n"), 0);
    ASSERT_EQ(RunTool({"grant", "Plant", "olga", "Operator"}, ""), 0);
    ASSERT_EQ(RunTool({"add-database", "Plant", "Line", "sec;h;Line;phys"}, ""), 0);
    ASSERT_EQ(RunTool({"add-signon", "Plant", "Operator", "Line", "line_user"}, "Line-Db-Secret\n"), 0);
    EXPECT_EQ(RunTool({"add-user", "Plant", "olga"}, "again\n"), 1);     // taken
    EXPECT_EQ(RunTool({"add-user", "Plant", "olga", "Olga-Pass-9"}, ""), 2);  // no password in argv

    const std::string bytes = ReadFile(StorePath());
    EXPECT_EQ(bytes.find("Olga-Pass-9"), std::string::npos);
    EXPECT_EQ(bytes.find("Line-Db-Secret"), std::string::npos);

    int handle = -1;
    ASSERT_EQ(AS_Init(ZelAsInterfaceVersion{}, &handle, kZelAsOptions), 0);
    ASSERT_EQ(AS_Logon(handle, "plant", "OLGA", "Olga-Pass-9", nullptr), 0);
    std::string user, password;
    ASSERT_EQ(ZelFindStoredSignon(handle, "Line", user, password), 0);
    EXPECT_EQ(user, "line_user");
    EXPECT_EQ(password, "Line-Db-Secret");
}
