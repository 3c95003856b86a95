// Several clients on the session bus at once: each holds references of its
// own, which go (and the reports only it held with them) when it leaves; a
// call that comes while the program is busy waits for its turn instead of
// being refused, and under a modal dialog it is refused; every failure a
// client hears of has its number and its text with the placeholders filled.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "AutoErrors.h"
#include "ProcessController.h"
#include "SessionBusFixture.h"
#include "ZelTextIds.h"

namespace {

using zeltest::BusClient;
using zeltest::SessionBusTest;

// Runs the clients' work in a thread of its own while this thread serves
// the bus.
class SessionBusClientsTest : public SessionBusTest {
protected:
    void RunClients(const std::function<void()>& work) {
        std::atomic<bool> bDone{false};
        std::thread client([&] {
            work();
            bDone = true;
        });
        ServeUntil([&] { return bDone.load(); });
        client.join();
    }
    // Serves the bus until the program holds no more than n exported
    // objects (leaving clients are seen through the bus's signal).
    void ServeUntilExported(size_t n) {
        ServeUntil([&] { return m_bus.GetExportedCount() <= n; }, 30);
    }
    size_t OpenReportCount() const { return GetAppAuto() != nullptr ? GetAppAuto()->GetReportDocuments().size() : 0; }

    std::string WriteReport() {
        const std::string reportPath = m_folder.Path() + "/revenue.zmr";
        zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
        return reportPath;
    }
};

TEST_F(SessionBusClientsTest, EachClientHoldsItsOwnReferencesAndLosesThemWhenItLeaves) {
    const std::string reportPath = WriteReport();
    if (HasFatalFailure()) return;
    BusClient first(m_address, kName);
    auto second = std::make_unique<BusClient>(m_address, kName);
    std::string firstApp;
    std::string secondApp;
    std::string secondReport;
    std::string openedAfterRelease;
    RunClients([&] {
        firstApp = first.Create(AUTO_APPLICATION_PROGID);
        secondApp = second->Create(AUTO_APPLICATION_PROGID);
        first.Invoke(firstApp, "OpenCatalog", DISPATCH_METHOD, {m_catalogPath});
        first.Invoke(firstApp, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
        secondReport = second->Invoke(secondApp, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
        // The first client's release is its own: the second one's object
        // of the same application answers on.
        first.Release(secondApp);
        first.Release(firstApp);
        openedAfterRelease = second->Invoke(secondApp, "CatalogOpened", DISPATCH_PROPERTYGET);
    });
    EXPECT_TRUE(first.Error().empty()) << first.Error();
    EXPECT_TRUE(second->Error().empty()) << second->Error();
    EXPECT_NE(firstApp, secondApp);
    EXPECT_EQ(openedAfterRelease, "true");
    ASSERT_EQ(OpenReportCount(), 2u);
    // The second client leaves without closing its report: its objects go,
    // and the report only it held closes; the first client's stays.
    const size_t nFirstHolds = m_bus.GetExportedCount(first.UniqueName());
    EXPECT_EQ(m_bus.GetExportedCount(second->UniqueName()), 2u);  // its application and its report
    second.reset();
    ServeUntilExported(nFirstHolds);
    EXPECT_EQ(m_bus.GetExportedCount(), nFirstHolds);
    EXPECT_EQ(OpenReportCount(), 1u);

    // Twenty clients that open a report each and leave without closing
    // anything keep nothing.
    RunClients([&] {
        for (int n = 0; n < 20; ++n) {
            BusClient client(m_address, kName);
            const std::string app = client.Create(AUTO_APPLICATION_PROGID);
            const std::string report = client.Invoke(app, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
            client.Invoke(report, "PublishPDF", DISPATCH_METHOD);
            if (!client.Error().empty()) ADD_FAILURE() << client.Error();
        }
    });
    ServeUntilExported(nFirstHolds);
    EXPECT_EQ(m_bus.GetExportedCount(), nFirstHolds);
    EXPECT_EQ(OpenReportCount(), 1u);
}

// A long operation of the program's own (its user's publish) holds the
// client's call back until it ends; the call then runs and answers. Under
// a modal dialog the call is refused at once.
TEST_F(SessionBusClientsTest, ACallWaitsWhileTheProgramIsBusyAndIsRefusedUnderAModalDialog) {
    BusClient client(m_address, kName);
    std::string app;
    RunClients([&] { app = client.Create(AUTO_APPLICATION_PROGID); });
    ASSERT_FALSE(app.empty()) << client.Error();

    std::atomic<bool> bAnswered{false};
    std::string answer;
    auto busy = std::make_unique<ProcessControllerScope>(ProcessControllerInfo(1, FALSE, FALSE, FALSE, nullptr, 0));
    ASSERT_TRUE(IsProcessBusy());
    std::thread caller([&] {
        answer = client.Invoke(app, "CatalogOpened", DISPATCH_PROPERTYGET);
        bAnswered = true;
    });
    ServeUntil([&] { return m_bus.GetQueuedCount() > 0; }, 30);
    EXPECT_EQ(m_bus.GetQueuedCount(), 1u);
    // However long the program is busy, the call waits.
    ServeUntil([] { return false; }, 1);
    EXPECT_FALSE(bAnswered.load());
    busy.reset();
    ServeUntil([&] { return bAnswered.load(); }, 30);
    caller.join();
    EXPECT_EQ(answer, "false") << client.Error();
    EXPECT_EQ(m_bus.GetQueuedCount(), 0u);

    m_host->modalDialogUp = TRUE;
    RunClients([&] { client.Invoke(app, "OpenCatalog", DISPATCH_METHOD, {m_catalogPath}); });
    m_host->modalDialogUp = FALSE;
    EXPECT_NE(client.LastError().find(std::string(kSessionBusErrorName) + " " + std::to_string(AUTO_ERROR_BUSY) + ": "),
              std::string::npos)
        << client.LastError();
}

// Every failure a client hears of carries its number and its text with
// the placeholders filled: calls with values automation does not take,
// unknown objects, members and program ids, a put of a read-only property,
// the members of a closed report.
TEST_F(SessionBusClientsTest, EveryFailureCarriesItsNumberAndAFilledText) {
    const std::string reportPath = WriteReport();
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        std::function<void(BusClient&, const std::string& app)> call;
        UINT nExpected;
    };
    const Case cases[] = {
        {"unsigned argument",
         [](BusClient& c, const std::string& app) { c.InvokeValues(app, "GetErrorString", DISPATCH_METHOD, {g_variant_new_uint32(24608)}); },
         IDS_BUS_ARGUMENT_TYPE},
        {"64-bit argument",
         [](BusClient& c, const std::string& app) { c.InvokeValues(app, "GetErrorString", DISPATCH_METHOD, {g_variant_new_int64(24608)}); },
         IDS_BUS_ARGUMENT_TYPE},
        {"unsigned 16-bit argument",
         [](BusClient& c, const std::string& app) { c.InvokeValues(app, "GetErrorString", DISPATCH_METHOD, {g_variant_new_uint16(1)}); },
         IDS_BUS_ARGUMENT_TYPE},
        {"byte array",
         [](BusClient& c, const std::string& app) {
             c.InvokeValues(app, "OpenCatalog", DISPATCH_METHOD, {g_variant_new_parsed("[byte 0x41, 0x42]")});
         },
         IDS_BUS_ARGUMENT_TYPE},
        {"dictionary",
         [](BusClient& c, const std::string& app) {
             c.InvokeValues(app, "OpenCatalog", DISPATCH_METHOD, {g_variant_new_parsed("{'a': <1>}")});
         },
         IDS_BUS_ARGUMENT_TYPE},
        {"nested variant",
         [](BusClient& c, const std::string& app) {
             c.InvokeValues(app, "GetErrorString", DISPATCH_METHOD, {g_variant_new_variant(g_variant_new_int32(1))});
         },
         IDS_BUS_ARGUMENT_TYPE},
        {"object of nobody",
         [](BusClient& c, const std::string& app) {
             c.InvokeValues(app, "OpenReportWithBatchedResult", DISPATCH_METHOD, {g_variant_new_object_path("/org/zelvorant/objects/999")});
         },
         IDS_BUS_ARGUMENT_OBJECT},
        {"unknown dispatch id", [](BusClient& c, const std::string& app) { c.InvokeId(app, 999, DISPATCH_METHOD, {}); },
         IDS_BUS_UNKNOWN_MEMBER},
        {"put of a read-only property",
         [](BusClient& c, const std::string& app) { c.InvokeId(app, 6, DISPATCH_PROPERTYPUT, {g_variant_new_string("x")}); },
         IDS_BUS_READ_ONLY},
        {"unknown call kind", [](BusClient& c, const std::string& app) { c.InvokeId(app, 6, 8, {}); }, IDS_BUS_CALL_KIND},
        {"unknown object", [](BusClient& c, const std::string&) { c.InvokeId("/org/zelvorant/objects/999", 6, DISPATCH_PROPERTYGET, {}); },
         IDS_BUS_UNKNOWN_OBJECT},
        {"unknown program id", [](BusClient& c, const std::string&) { c.Create("No.Such.Program"); }, IDS_BUS_UNKNOWN_PROGID},
        {"empty name", [](BusClient& c, const std::string& app) { c.IdOf(app, ""); }, IDS_BUS_EMPTY_NAME},
        {"unknown name", [](BusClient& c, const std::string& app) { c.IdOf(app, "NoSuchMember"); }, IDS_BUS_UNKNOWN_NAME},
        {"bad argument of a member",
         [](BusClient& c, const std::string& app) { c.InvokeValues(app, "GetErrorString", DISPATCH_METHOD, {g_variant_new_string("x")}); },
         AUTO_ERROR_ARGUMENT},
        {"member of a closed report",
         [&](BusClient& c, const std::string& app) {
             c.Invoke(app, "OpenCatalog", DISPATCH_METHOD, {m_catalogPath});
             const std::string report = c.Invoke(app, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
             c.Invoke(report, "CloseReport", DISPATCH_METHOD);
             c.Invoke(report, "RetrieveAll", DISPATCH_METHOD);
         },
         IDS_AUTO_REPORT_CLOSED},
    };
    BusClient client(m_address, kName);
    std::string app;
    std::vector<std::string> errors;
    RunClients([&] {
        app = client.Create(AUTO_APPLICATION_PROGID);
        for (const Case& c : cases) {
            c.call(client, app);
            errors.push_back(client.LastError());
        }
    });
    ASSERT_EQ(errors.size(), std::size(cases));
    const std::regex form("^org\\.zelvorant\\.Automation\\.(Error|Failed) ([0-9]+): (.+)$");
    for (size_t n = 0; n < errors.size(); ++n) {
        SCOPED_TRACE(cases[n].what);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(errors[n], match, form)) << errors[n];
        EXPECT_EQ(match[2].str(), std::to_string(cases[n].nExpected)) << errors[n];
        EXPECT_EQ(match[3].str().find('%'), std::string::npos) << errors[n];
    }
}

}  // namespace
