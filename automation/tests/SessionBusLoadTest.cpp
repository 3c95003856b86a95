// Eight clients on the session bus at once for a while, each opening the
// sample report, running it, publishing it in all four formats and closing
// it, round after round: no call is refused, every round's files are the
// files one client alone makes, and when the clients have gone the program
// holds none of their objects.
//
// The program's toolkit lets the bus in while a report publishes (its
// message pump runs the main loop); the test's pump does the same, so the
// other clients' calls arrive in the middle of a publish as they do in the
// program. The load runs ZEL_BUS_LOAD_SECONDS seconds, 20 when unset (60
// for the full load).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "SessionBusFixture.h"
#include "ZelMessagePump.h"
#include "ZelRunProgram.h"

namespace fs = std::filesystem;

namespace {

using zeltest::BusClient;
using zeltest::SessionBusTest;

// The pump of the program's toolkit as the bus sees it: every look for
// messages runs what waits in the main loop.
class MainLoopPump : public ZelHeadlessMessagePump {
public:
    BOOL PeekMessage(ZelMsg&) override {
        g_main_context_iteration(nullptr, FALSE);
        return FALSE;
    }
};

int LoadSeconds() {
    const char* lpszSeconds = std::getenv("ZEL_BUS_LOAD_SECONDS");
    const int n = lpszSeconds != nullptr ? std::atoi(lpszSeconds) : 0;
    return n > 0 ? n : 20;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a folder of published files says: a PDF's text, a workbook's sheet
// and its texts, every other file as it stands (the dates inside a PDF or
// a workbook differ from run to run).
std::map<std::string, std::string> Outputs(const fs::path& folder) {
    std::map<std::string, std::string> outputs;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), folder).string();
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".pdf") {
            outputs[name] = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"}).out;
        } else if (entry.path().extension() == ".xlsx") {
            outputs[name] = zeltest::RunProgram({"/usr/bin/unzip", "-p", path, "xl/worksheets/sheet1.xml"}).out +
                            zeltest::RunProgram({"/usr/bin/unzip", "-p", path, "xl/sharedStrings.xml"}).out;
        } else {
            outputs[name] = ReadAll(entry.path());
        }
    }
    return outputs;
}

class SessionBusLoadTest : public SessionBusTest {
protected:
    // One round of a client: open, run, publish to PDF, XLSX, HTML and
    // CSV into the folder, close, and let the objects go.
    static void Round(BusClient& client, const std::string& app, const std::string& reportPath,
                      const std::string& folder) {
        const std::string report = client.Invoke(app, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
        client.Invoke(report, "RetrieveAll", DISPATCH_METHOD);
        const auto publish = [&](const char* lpszPublisher, const std::vector<std::string>& args) {
            const std::string publisher = client.Invoke(report, lpszPublisher, DISPATCH_METHOD);
            client.Invoke(publisher, "Publish", DISPATCH_METHOD, args);
            client.Release(publisher);
        };
        publish("PublishPDF", {folder + "/revenue.pdf"});
        publish("PublishExcel", {folder + "/revenue.xlsx"});
        publish("PublishHTML", {folder, "revenue"});
        client.Invoke(report, "Export", DISPATCH_METHOD, {folder + "/revenue.csv", "Plaintab.flt"});
        client.Invoke(report, "CloseReport", DISPATCH_METHOD);
        client.Release(report);
    }
};

TEST_F(SessionBusLoadTest, EightClientsPublishingAtOnceAreAllServedAndLeaveNothing) {
    const std::string reportPath = m_folder.Path() + "/revenue.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
    MainLoopPump pump;
    ZelMessagePumpScope pumpScope(&pump);

    // What one client alone makes.
    const std::string alone = m_folder.Path() + "/alone";
    fs::create_directories(alone);
    std::string aloneErrors;
    {
        std::atomic<bool> bDone{false};
        std::thread client([&] {
            BusClient bus(m_address, kName);
            Round(bus, bus.Create(AUTO_APPLICATION_PROGID), reportPath, alone);
            aloneErrors = bus.Error();
            bDone = true;
        });
        ServeUntil([&] { return bDone.load(); });
        client.join();
    }
    ASSERT_TRUE(aloneErrors.empty()) << aloneErrors;
    const std::map<std::string, std::string> expected = Outputs(alone);
    ASSERT_EQ(expected.count("revenue.pdf"), 1u);
    ASSERT_EQ(expected.count("revenue.xlsx"), 1u);
    ASSERT_EQ(expected.count("revenue.csv"), 1u);
    ASSERT_GE(expected.size(), 4u);

    constexpr int kClients = 8;
    struct Result {
        int nRounds = 0;
        int nDifferent = 0;
        std::string errors;
        std::string firstDifference;
    };
    std::vector<Result> results(kClients);
    std::atomic<int> nRunning{kClients};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LoadSeconds());
    std::vector<std::thread> clients;
    for (int n = 0; n < kClients; ++n) {
        clients.emplace_back([&, n] {
            Result& result = results[static_cast<size_t>(n)];
            const std::string folder = m_folder.Path() + "/client" + std::to_string(n);
            fs::create_directories(folder);
            {
                BusClient bus(m_address, kName);
                const std::string app = bus.Create(AUTO_APPLICATION_PROGID);
                do {
                    Round(bus, app, reportPath, folder);
                    ++result.nRounds;
                    const std::map<std::string, std::string> outputs = Outputs(folder);
                    if (outputs != expected) {
                        ++result.nDifferent;
                        for (const auto& [name, text] : expected)
                            if (result.firstDifference.empty() && (outputs.count(name) == 0 || outputs.at(name) != text))
                                result.firstDifference = name;
                    }
                } while (bus.Error().empty() && std::chrono::steady_clock::now() < deadline);
                result.errors = bus.Error();
                // Leaves holding its application object.
            }
            --nRunning;
        });
    }
    ServeUntil([&] { return nRunning.load() == 0; }, LoadSeconds() + 600);
    for (std::thread& client : clients) client.join();
    for (int n = 0; n < kClients; ++n) {
        SCOPED_TRACE("client " + std::to_string(n));
        const Result& result = results[static_cast<size_t>(n)];
        EXPECT_GT(result.nRounds, 0);
        EXPECT_TRUE(result.errors.empty()) << result.errors;
        EXPECT_EQ(result.nDifferent, 0) << result.firstDifference;
    }
    // Gone clients keep nothing: their application objects were released
    // when the bus told of their leaving, and no report stays open.
    ServeUntil([&] { return m_bus.GetExportedCount() == 0; }, 30);
    EXPECT_EQ(m_bus.GetExportedCount(), 0u);
    EXPECT_EQ(m_bus.GetQueuedCount(), 0u);
    ASSERT_NE(GetAppAuto(), nullptr);
    EXPECT_TRUE(GetAppAuto()->GetReportDocuments().empty());
}

}  // namespace
