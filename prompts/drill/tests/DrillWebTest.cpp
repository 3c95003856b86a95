// The web drill-through: base URL, query value, the encoded address, the
// page that posts the form, and its launch through the desktop's handler.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "prompts/drill/DrillThroughUrl.h"
#include "prompts/drill/WebQuery.h"
#include "ZelPreferences.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

TEST(DrillWebTest, BaseUrlJoinsServerAndPath) {
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_SERVER, "reports.example.com");
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_PATH, "/cgi/drill");
    EXPECT_EQ(GetDrillThroughBaseURL(), CString("http://reports.example.com/cgi/drill"));
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_SERVER, "https://secure.example.com");
    EXPECT_EQ(GetDrillThroughBaseURL(), CString("https://secure.example.com/cgi/drill"));
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_SERVER, "");
    EXPECT_EQ(GetDrillThroughBaseURL(), CString("http:///cgi/drill"));
}

// Only the last extension goes: "Orders.v2.zqd" keeps its ".v2". The drive "C:" is dropped and
// backslashes become slashes, while a name without a folder gets no leading slash.
TEST(DrillWebTest, QueryValueIsTheFolderAndNameWithoutDrive) {
    EXPECT_EQ(GetDrillQueryParam("C:\\Reports\\Sales\\Orders.zqd"), CString("/Reports/Sales/Orders"));
    EXPECT_EQ(GetDrillQueryParam("Orders.zqd"), CString("Orders"));
    EXPECT_EQ(GetDrillQueryParam("/srv/q/Orders.v2.zqd"), CString("/srv/q/Orders.v2"));
}

TEST(DrillWebTest, AddressValuesArePercentEncoded) {
    // Values holding "&", "=", blanks and non-ASCII text.
    const CString filter = "(\"Customer\" = 'Smith & Sons')AND(\"K\xC3\xA4se=1\" = 'a b')";
    // The "&" inside the customer's name must become %26, or it would end the filter parameter
    // early. A blank becomes %20 rather than "+", and the two UTF-8 bytes of the umlaut are
    // encoded one by one as %C3%A4.
    EXPECT_EQ(BuildDrillThroughAddress("http://srv/drill", "/Reports/Q 1", filter),
              CString("http://srv/drill?query=%2FReports%2FQ%201&filter="
                      "%28%22Customer%22%20%3D%20%27Smith%20%26%20Sons%27%29AND%28%22K%C3%A4se%3D1%22%20%3D%20%27a%20b%27%29"));
    // An empty value takes its parameter name with it, and the "?" is written only when at least
    // one parameter is left.
    EXPECT_EQ(BuildDrillThroughAddress("http://srv", "", "x"), CString("http://srv?filter=x"));
    EXPECT_EQ(BuildDrillThroughAddress("http://srv", "q", ""), CString("http://srv?query=q"));
    EXPECT_EQ(BuildDrillThroughAddress("http://srv", "", ""), CString("http://srv"));
}

TEST(DrillWebTest, ThePagePostsEscapedFields) {
    const CString page = BuildWebQueryPage("http://srv/drill?a=1&b=2", {{"query", "/q"}, {"filter", "(\"A\" = 'x<y>')"}});
    const std::string text(page);
    EXPECT_NE(text.find("action=\"http://srv/drill?a=1&amp;b=2\""), std::string::npos);
    EXPECT_NE(text.find("<input type=\"hidden\" name=\"query\" value=\"/q\">"), std::string::npos);
    EXPECT_NE(text.find("name=\"filter\" value=\"(&quot;A&quot; = &#39;x&lt;y&gt;&#39;)\""), std::string::npos);
    // The raw start of the value must appear nowhere on the page, so an unescaped second copy
    // beside the escaped one would fail here.
    EXPECT_EQ(text.find("'x<"), std::string::npos);
}

namespace {

// Puts a stand-in "xdg-open" first on the search path for the test's life;
// it records its arguments, one a line, in a file.
class FakeDesktopHandler {
public:
    FakeDesktopHandler() {
        m_log = m_folder.File("arguments");
        // The script writes to a ".part" file and renames it when done, because Arguments() waits
        // for the final name to exist and could otherwise read a half-written list. The quoted
        // "$@" keeps an argument with blanks in one piece.
        const std::string script = m_folder.Write(
            "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + m_log + ".part'\nmv '" + m_log +
                            ".part' '" + m_log + "'\n");
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        // The old path stays behind the folder because the script itself still has to find mv.
        setenv("PATH", (m_folder.Path() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeDesktopHandler() { setenv("PATH", m_oldPath.c_str(), 1); }

    // The recorded arguments, once the handler has run.
    std::vector<std::string> Arguments() const {
        // Waits at most 200 times 10 ms, about two seconds. If the handler never ran, the file
        // cannot be opened and the list comes back empty, which the caller's count check reports.
        for (int i = 0; i < 200 && access(m_log.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    zeltest::TempFolder m_folder{"drillweb"};
    std::string m_log;
    std::string m_oldPath;
};

}  // namespace

TEST(DrillWebTest, TheDesktopLauncherOpensAPrivatePage) {
    FakeDesktopHandler handler;
    // The launcher the product installs with the drill-through layer.
    InstallWebQueryLauncher();
    // Pages go to the temporary folder; one of an hour ago is cleared away.
    zeltest::TempFolder temp{"drillpages"};
    // Remembers whether TMPDIR was set at all, since an unset variable has to be removed again and
    // not left behind as an empty one.
    struct TmpDirScope {
        explicit TmpDirScope(const std::string& path) : had(std::getenv("TMPDIR") != nullptr) {
            if (had) saved = std::getenv("TMPDIR");
            setenv("TMPDIR", path.c_str(), 1);
        }
        ~TmpDirScope() { had ? (void)setenv("TMPDIR", saved.c_str(), 1) : (void)unsetenv("TMPDIR"); }
        bool had;
        std::string saved;
    } tmpScope(temp.Path());
    // The three files separate the two conditions for clearing: this one has the page name and is
    // old, the next has the name but is new, and the last is old but has another name. Only the
    // first may go.
    const std::string stale = temp.Write("zel-webquery-OLD123.html", "old");
    const std::string recent = temp.Write("zel-webquery-NEW123.html", "new");
    const std::string other = temp.Write("notes.html", "mine");
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    std::filesystem::last_write_time(other, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));

    // The values hold blanks, a semicolon and a "$(...)" form, which a shell would split or
    // expand; they have to travel inside the page and not on the command line.
    ASSERT_TRUE(LaunchWebQuery("http://srv/drill", {{"query", "/q; rm -rf ~"}, {"filter", "$(touch x)"}}));
    const std::vector<std::string> args = handler.Arguments();
    ASSERT_EQ(args.size(), 1u);  // one argument: the page, whatever the values hold
    struct stat st {};
    ASSERT_EQ(stat(args[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(args[0]);
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_NE(page.str().find("value=\"/q; rm -rf ~\""), std::string::npos);
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the page's path starts with the temporary folder.
    EXPECT_EQ(args[0].rfind(temp.Path(), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
}
