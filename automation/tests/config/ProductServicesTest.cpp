// The product's configuration without windows, started from nothing (the
// main of this program installs no service): the application object starts
// as a run without windows starts it, with its automation, and then every
// service of base/ZelServiceList.h has its form, unless the list marks it as
// a window and says why no run without windows reaches it; the sample
// report's whole road (catalog, query, report document, PDF, spreadsheet,
// HTML and delimited export) runs without one of those.
#include "AppAutoStartup.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "SampleReport.h"
#include "ZelServiceTable.h"
#include "ZelTestFolder.h"
#include "app/tests/startup/HeadlessAppParts.h"
#include "platform/brannoc/tests/BrnTestDb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The application without windows, started once for the program.
class WindowlessProduct : public ::testing::Environment {
public:
    void SetUp() override {
        m_pApp = std::make_unique<CZelApp>(
            APP_START_NORMAL, AppParts{m_windows, m_instances, m_printer, m_sessionUi, m_documents, &m_trace, &m_automation});
        m_bStarted = m_pApp->InitInstance({});
    }
    void TearDown() override {
        if (m_pApp) m_pApp->ExitInstance();
        m_pApp.reset();
    }
    static bool Started() { return s_pInstance != nullptr && s_pInstance->m_bStarted; }

    WindowlessProduct() { s_pInstance = this; }

private:
    static inline WindowlessProduct* s_pInstance = nullptr;
    AppTrace m_trace;
    HeadlessAppWindows m_windows{m_trace};
    NoInstances m_instances;
    NoPrinter m_printer;
    HeadlessCatalogSessionUi m_sessionUi;
    NoCatalogDocuments m_documents;
    ProgramAutomation m_automation;
    std::unique_ptr<CZelApp> m_pApp;
    bool m_bStarted = false;
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new WindowlessProduct);

TEST(ProductServicesWithoutWindows, EveryServiceIsInstalledUnlessItIsAWindow) {
    ASSERT_TRUE(WindowlessProduct::Started());
    const ZelServiceTable& table = ZelServices();
    std::vector<std::string> missing;
    for (std::size_t nSlot = 0; nSlot < ZelServiceIds::kListedCount; ++nSlot) {
        const char* lpszWindowOnly = table.GetWindowOnlyReason(nSlot);
        if (lpszWindowOnly != nullptr) {
            // A window-only mark always says why.
            EXPECT_STRNE(lpszWindowOnly, "") << table.GetName(nSlot);
        } else if (table.Find(nSlot) == nullptr) {
            missing.emplace_back(table.GetName(nSlot));
        }
    }
    EXPECT_THAT(missing, ::testing::IsEmpty()) << "installed by nothing in a run without windows";
}

TEST(ProductServicesWithoutWindows, TheSampleReportRunsItsWholeRoadWithoutAWindow) {
    ASSERT_TRUE(WindowlessProduct::Started());
    zeltest::TempFolder folder("zel-product-services");
    ASSERT_TRUE(folder.Ok());
    BrnTestDb sqlite;
    std::string why;
    ASSERT_TRUE(sqlite.Create("SQLite", why)) << why;
    std::ostringstream log;
    const SampleCatalogResult catalog = BuildSampleCatalog(sqlite.connect, folder.Path(), SampleCatalogOptions{}, log);
    ASSERT_FALSE(catalog.catalogPath.empty()) << log.str();
    // A window-only service that the road reached would have raised the
    // not-built error naming it, and the run would fail.
    const SampleReportResult result =
        RunSampleReport(catalog.catalogPath, SqliteSampleDatabase(sqlite.connect), folder.Path(), {"2021"}, log);
    EXPECT_TRUE(result.ok) << log.str();
    EXPECT_GE(result.nPages, 1);
    sqlite.Destroy();
}

}  // namespace
