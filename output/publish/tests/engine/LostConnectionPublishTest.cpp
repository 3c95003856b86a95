// The database server going away in the middle of a fetch: a PostgreSQL
// server of the test's own (its own data folder and port, never the shared
// test server) is stopped once the first rows of a list of some 200,000
// order lines have arrived, while the list is exported as delimited text or
// published as a spreadsheet, PDF or HTML. Each run fails with the message
// that names the lost connection, and the old target is left as it was,
// with no file of the run beside it.
#include "EngineQueryFixture.h"

#include "output/export/DocumentExport.h"
#include "output/export/tests/ExportFakeDocument.h"
#include "output/html/HtmlPublisher.h"
#include "output/publish/PublishReport.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelRunProgram.h"
#include "ZelStatusBar.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <pwd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sqlq;

namespace {

namespace fs = std::filesystem;

// A PostgreSQL server of its own in a temporary folder, on a free loopback
// port; while it lives, ZEL_PG_* name it (and are put back afterwards). The
// server refuses to run as root: as root it runs as the postgres user.
class OwnPostgresServer {
public:
    OwnPostgresServer() {
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", m_ec))
            if (fs::exists(entry.path() / "bin/pg_ctl")) m_bin = (entry.path() / "bin").string();
        if (m_bin.empty()) {
            m_why = "no PostgreSQL server programs (/usr/lib/postgresql/*/bin)";
            return;
        }
        char pattern[] = "/tmp/zel-own-pg-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        m_base = pattern;
        if (geteuid() == 0) {
            const passwd* pUser = getpwnam("postgres");
            if (pUser == nullptr || chown(m_base.c_str(), pUser->pw_uid, pUser->pw_gid) != 0) {
                m_why = "no postgres user to run the server as";
                return;
            }
        }
        m_port = FreePort();
        const zeltest::ProgramRun init = Run({m_bin + "/initdb", "-D", Data(), "-A", "trust", "-U", "postgres", "--no-sync"});
        if (init.status != 0) {
            m_why = "initdb failed: " + init.err;
            return;
        }
        if (!Start()) return;
        const zeltest::ProgramRun role =
            Run({m_bin + "/psql", "-X", "-q", "-h", m_base, "-p", std::to_string(m_port), "-U", "postgres", "-d",
                 "postgres", "-c", "CREATE ROLE zeltest LOGIN PASSWORD 'zeltest-own'", "-c",
                 "CREATE DATABASE zeltest OWNER zeltest"});
        if (role.status != 0) {
            m_why = "the test role could not be made: " + role.err;
            return;
        }
        for (const char* lpszName : kNames) {
            const char* lpszOld = std::getenv(lpszName);
            m_saved.emplace_back(lpszName, lpszOld != nullptr ? std::optional<std::string>(lpszOld) : std::nullopt);
        }
        setenv("ZEL_PG_HOST", "127.0.0.1", 1);
        setenv("ZEL_PG_PORT", std::to_string(m_port).c_str(), 1);
        setenv("ZEL_PG_DB", "zeltest", 1);
        setenv("ZEL_PG_USER", "zeltest", 1);
        setenv("ZEL_PG_PASSWORD", "zeltest-own", 1);
        m_bReady = true;
    }
    ~OwnPostgresServer() {
        Stop();
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (!m_base.empty()) fs::remove_all(m_base, m_ec);
    }
    OwnPostgresServer(const OwnPostgresServer&) = delete;
    OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

    bool IsReady() const { return m_bReady; }
    const std::string& Why() const { return m_why; }

    // Stops the server as an administrator would (a fast shutdown: the
    // sessions are ended), and waits until it has gone.
    void Stop() {
        if (!m_bRunning) return;
        Run({m_bin + "/pg_ctl", "-D", Data(), "-m", "fast", "-w", "stop"});
        m_bRunning = false;
    }

private:
    static constexpr const char* kNames[] = {"ZEL_PG_HOST", "ZEL_PG_PORT", "ZEL_PG_DB", "ZEL_PG_USER", "ZEL_PG_PASSWORD"};

    std::string Data() const { return m_base + "/data"; }
    bool Start() {
        const std::string options = "-p " + std::to_string(m_port) + " -k " + m_base +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
        const zeltest::ProgramRun start =
            Run({m_bin + "/pg_ctl", "-D", Data(), "-l", m_base + "/server.log", "-w", "-t", "60", "-o", options, "start"});
        m_bRunning = start.status == 0;
        if (!m_bRunning) m_why = "the server did not start: " + start.err;
        return m_bRunning;
    }
    zeltest::ProgramRun Run(std::vector<std::string> argv) const {
        if (geteuid() == 0) argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
        return zeltest::RunProgram(argv);
    }
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        return port;
    }

    std::error_code m_ec;
    std::string m_bin;
    std::string m_base;
    std::string m_why = "the server could not be made";
    int m_port = 0;
    bool m_bRunning = false;
    bool m_bReady = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The status bar of the runs: once it shows the rows fetched so far, the
// server goes (once).
class ServerStoppingStatusBar : public ZelEmptyStatusBar {
public:
    explicit ServerStoppingStatusBar(OwnPostgresServer& server) : m_server(server) {}
    void SetActivityText(const char* lpszText) override {
        if (m_bStopped || lpszText == nullptr || std::string(lpszText).rfind(ZelGetString(IDS_STATUS_ROWS_FETCHED), 0) != 0)
            return;
        m_server.Stop();
        m_bStopped = true;
    }
    bool HasStopped() const { return m_bStopped; }

private:
    OwnPostgresServer& m_server;
    bool m_bStopped = false;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine tests' fixture on PostgreSQL, over the server of the test's
// own (it names the server for the fixture before the fixture's set-up). The
// test's parameter is the output: "csv", "xlsx", "pdf" or "htm".
class LostConnectionPublish : public EngineQueryTest {
protected:
    std::string Engine() const override { return "PostgreSQL"; }
    void SetUp() override {
        if (!m_server.IsReady()) GTEST_SKIP() << m_server.Why();
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Some 200,000 order lines: each order of the sample gets lines
        // enough for its share.
        std::string error;
        ASSERT_TRUE(m_db.RunScript("INSERT INTO order_lines (order_id, line_no, product_id, quantity, discount) "
                                   "SELECT o.order_id, 100 + g, 1 + g % 12, 1 + g % 20, NULL FROM orders o "
                                   "CROSS JOIN generate_series(1, 200000 / (SELECT count(*) FROM orders) + 1) g",
                                   error))
            << error;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        AtQCol* pOrder = AddColumn(*m_pQuery, "Orders", "Order Id");
        AtQCol* pQuantity = AddColumn(*m_pQuery, "Order Lines", "Quantity");
        m_report.SetPageSize(SIZE{1600, 1200});
        auto* pList = new AtListFr(SIZE{1450, 1000});
        pList->BindQuery(m_pQuery);
        CObList columns;
        for (AtQCol* pColumn : {pOrder, pQuantity}) {
            auto* pText = new AtTextFr(SIZE{300, 40}, ReportQColMediator(pColumn), FALSE);
            pText->SetFont(m_text.font);
            columns.AddTail(pText);
        }
        pList->InsertObjects(columns, TRUE);
        m_report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        m_pList = pList;
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        if (m_pPrevious != nullptr) SetTextInstanceFactory(m_pPrevious);
        if (m_server.IsReady()) EngineQueryTest::TearDown();
    }

    // The run of the parameter's output into the path; false with the
    // message of its failure.
    bool Publish(const std::string& path, std::string& message) {
        const std::string kind = GetParam();
        if (kind == "csv") {
            // The report's query runs as the report document would run it;
            // nobody is at the screen.
            if (m_pList->GetQueryMediator()->EnsureQueryData() == 0) return false;
            FakeExportDocument document(m_pQuery);
            BOOL bDone = FALSE;
            try {
                ExportReport(document, path.c_str(), "Plaintab.flt", &bDone);
            } catch (const CatalogAutomationError& e) {
                message = e.GetDescription().GetString();
            }
            return bDone != FALSE;
        }
        if (kind == "htm") {
            try {
                HtmlPublisher publisher(m_report, "Order lines", HtmlReportInfo{"lines", "sample.cat", fs::path()});
                publisher.Publish(fs::path(path).parent_path(), fs::path(path).stem().string());
                return true;
            } catch (const HtmlException& e) {
                message = e.what();
                return false;
            }
        }
        ReportPublishRequest request;
        request.format = kind == "pdf" ? PublishFormat::Pdf : PublishFormat::Xlsx;
        request.path = path;
        CString error;
        const bool bDone = PublishReportToFile(m_report, request, error);
        message = error.GetString();
        return bDone;
    }

    OwnPostgresServer m_server;
    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtPowerQuery* m_pQuery = nullptr;
    AtListFr* m_pList = nullptr;
    zeltest::TempFolder m_folder{"lostconnection"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(LostConnectionPublish, AServerGoneInTheMiddleOfTheFetchFailsTheRunAndKeepsTheOldTarget) {
    const std::string path = m_folder.Write(std::string("lines.") + GetParam(), "the old target");
    ServerStoppingStatusBar bar(m_server);
    ZelStatusBarScope scope(&bar);
    std::string message;
    EXPECT_FALSE(Publish(path, message));
    ASSERT_TRUE(bar.HasStopped()) << "the rows were never fetched";
    EXPECT_LT(m_pQuery->GetFetchedRowCount(), 200000u);
    EXPECT_NE(message.find(ZelGetString(IDS_DB_CONNECTION_LOST)), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path), "the old target");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_folder.Path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{fs::path(path).filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Outputs, LostConnectionPublish, ::testing::Values("csv", "xlsx", "pdf", "htm"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
