// The program a report window test runs: the product's services, the
// sample catalog on a new SQLite database (or PostgreSQL schema), the
// program started on it with the logon dialog answered for the class
// "User", the catalog open, and one report file over that catalog that the
// test writes. Dialogs go to a
// recording runner that answers each through a handler of its name, and
// cancels the others.
//
//   struct MyProgram : SampleWindowProgram {
//       MyProgram() : SampleWindowProgram("mine", "title.zmr", WriteMyReport) {}
//   };
//
// The folder is one of the test process's configuration folder; on a
// failure `why` says what did not happen and `report` stays empty.
#pragma once

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportFile.h"
#include "app/ReportFileHeader.h"
#include "app/ZelApp.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "catalog/catfile/CatFile.h"
#include "platform/brannoc/tests/BrnTestDb.h"

// Records every dialog asked for, with the texts of message boxes, and
// answers it through the handler of its name; without one it is cancelled.
class RecordingRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (name == "message") messages.push_back(static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string());
        auto handler = handlers.find(name);
        return handler != handlers.end() ? handler->second(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
};

// Writes the report of contents to path as a report over the catalog, with
// the catalog's creation stamp; screenReport is the header's layout word
// (0: page layout; none: the header's default). On a failure sets why.
inline bool WriteReportOverCatalog(ReportFileContents& contents, const CatFile& catalog, const std::string& path,
                                   DWORD dwCatalogStamp, std::string& why, std::optional<WORD> screenReport = 0) {
    ReportFileHeader fileHeader;
    fileHeader.SetVersionText("Zelvorant test");
    fileHeader.strLinkTarget = catalog.GetPathName();
    fileHeader.dwCatalogStamp = dwCatalogStamp;
    if (screenReport) fileHeader.wScreenReport = *screenReport;
    if (WriteReportFile(path.c_str(), fileHeader, contents) == REPORT_FILE_OK) return true;
    why = "the report file was not written";
    return false;
}

// The sample database of the test database as the sample job names it: the
// SQLite file, or the PostgreSQL schema (its password through PGPASSWORD).
inline SampleDatabase SampleDatabaseOf(const BrnTestDb& database) {
    if (database.code != "PG") return SqliteSampleDatabase(database.connect);
    setenv("PGPASSWORD", database.password.c_str(), 1);
    SampleDatabase sample;
    sample.code = "PG";
    sample.physical = database.connect + " user=" + database.user;
    sample.schema = database.schema;
    sample.shown = "PostgreSQL schema " + database.schema;
    return sample;
}

struct SampleWindowProgram {
    // Writes the test's report over the open catalog to path; on a failure
    // sets why.
    using ReportWriter =
        std::function<bool(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why)>;

    BrnTestDb database;   // the sample database on the program's engine
    std::filesystem::path folder;
    std::string report;
    RecordingRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    std::unique_ptr<CZelApp> app;
    std::string why;

    // bConnect: the logon connects to the sample database (a report whose
    // query runs needs it); lpszEngine: "SQLite" or "PostgreSQL" (the test
    // server of scripts/pg-test-server.sh).
    SampleWindowProgram(const char* lpszFolder, const char* lpszReportName, const ReportWriter& write,
                        bool bConnect = true, const char* lpszEngine = "SQLite") {
        folder = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / lpszFolder;
        std::filesystem::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        if (!database.Create(lpszEngine, why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        const std::string catalog =
            BuildSampleCatalog(SampleDatabaseOf(database), folder.string(), options, log).catalogPath;
        if (catalog.empty()) {
            why = "the sample catalog was not built: " + log.str();
            return;
        }
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        logon.connect = bConnect;
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        if (app->InitInstance({"-NoSplash", catalog}) == FALSE) {
            why = "the program did not start";
            return;
        }
        if (!ZelWxPumpUntil([&] { return app->Session().IsCatalogOpen(); }, 10000)) {
            why = "the catalog did not open";
            return;
        }
        report = (folder / lpszReportName).string();
        if (!write(app->Session().Catalog(), report, static_cast<DWORD>(options.createTime), why)) report.clear();
    }
    ~SampleWindowProgram() {
        if (app) app->ExitInstance();
        app.reset();
        database.Destroy();
    }
    SampleWindowProgram(const SampleWindowProgram&) = delete;

    // The window of the test's report, opened (and its first page formatted)
    // when it is not open; null when it does not open.
    ChildFrame* ReportWindow() {
        ChildFrame* pWindow = windows.Reports().FindByPath(report);
        if (pWindow == nullptr) {
            pWindow = windows.Reports().OpenReport(report);
            if (pWindow != nullptr) ZelWxPumpUntil([pWindow] { return pWindow->View().HasPage(); }, 10000);
        }
        return pWindow;
    }
    // Closes every report window without asking to save.
    void CloseEveryReport() {
        for (ChildFrame* pWindow : std::vector<ChildFrame*>(windows.Reports().Windows())) {
            pWindow->Document().SetModifiedFlag(FALSE);
            pWindow->Close(true);
        }
        ZelWxPumpUntil([this] { return windows.Reports().Windows().empty(); }, 5000);
    }
    SampleWindowProgram& operator=(const SampleWindowProgram&) = delete;
};
