#include "ReportFileRun.h"

#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleReport.h"

#include "AtQuery.h"
#include "PromptErrors.h"
#include "QueryPromptRun.h"
#include "app/CatalogSession.h"
#include "app/HtmlPublishCommand.h"
#include "app/ReportDocument.h"
#include "app/ReportDocumentUi.h"
#include "app/ReportOpen.h"
#include "BrnSqliteTools.h"
#include "output/instances/HtmlOutput.h"

#include <filesystem>
#include <memory>
#include <sstream>

namespace {

// A new file at path from this run, never one an earlier run left.
bool Written(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0;
}

void Forget(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace

ReportFileRun RunReportFile(const std::string& path, CatalogSession& session, const std::string& outputFolder,
                            const std::vector<std::string>& answers) {
    ReportFileRun run;
    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(path.c_str(), session, TRUE, &bCatalogOpened);
    run.catalogOpened = bCatalogOpened != FALSE;
    if (pDoc == nullptr) return run;
    run.opened = true;
    run.hasReport = pDoc->GetReport() != nullptr;

    // Nobody is at the screen: every question is cancelled, every message
    // recorded.
    RecordingReportDocumentUi ui;
    CZelDoc::OpenContext context;
    context.pSession = &session;
    context.pUi = &ui;

    if (AtQuery* pQuery = pDoc->GetQuery()) {
        std::vector<CString> texts;
        for (const std::string& answer : answers) texts.emplace_back(answer.c_str());
        try {
            (void)AnswerQueryPrompts(*pQuery, texts);
        } catch (const PromptAnswerError&) {
            // An answer the prompt refuses leaves it to the run, as a user's
            // wrong answer does.
        }
    }
    // Without a user a prompt the file left unanswered cannot be asked: the
    // run tells so with a prompt error, and each step that runs the query
    // fails with it, as the steps of a batch run do.
    auto step = [](auto&& fn) {
        try {
            return fn();
        } catch (const PromptAnswerError&) {
            return false;
        }
    };
    run.ran = step([&] { return pDoc->RunReportQueries() != 0; });

    const std::filesystem::path folder(outputFolder);
    const std::filesystem::path pdf = folder / "run.pdf";
    const std::filesystem::path sheet = folder / "run.xlsx";
    const std::filesystem::path html = folder / "run-html";
    const std::filesystem::path csv = folder / "run.csv";
    for (const auto& output : {pdf, sheet, html, csv}) Forget(output);

    if (step([&] { return pDoc->PublishPdf(pdf.string().c_str(), context) && Written(pdf); })) ++run.published;
    if (step([&] { return pDoc->PublishSpreadsheet(sheet.string().c_str(), context) && Written(sheet); }))
        ++run.published;
    if (step([&] {
            try {
                std::error_code ignored;
                std::filesystem::create_directories(html, ignored);
                std::vector<std::string> warnings;
                PublishDocumentAsHtml(*pDoc, (html / "run").string(), warnings);
                return Written(html / "run.htm");
            } catch (const HtmlException&) {
                // The command shows the failure; the run goes on as the user would.
                return false;
            }
        }))
        ++run.published;
    if (step([&] { return pDoc->SaveThroughExportFilter(csv.string().c_str(), "Plaintab.flt", context) && Written(csv); }))
        ++run.published;
    pDoc->OnCloseDocument();
    return run;
}

namespace {
// The creation time of the setting's catalog (the stamp its reports carry).
constexpr std::time_t kSettingCatalogCreated = 1700000000;
}  // namespace

struct SampleReportSetting::Parts {
    SampleDatabase database;
    SampleCatalogSession session;
};

SampleReportSetting::SampleReportSetting() : m_pParts(std::make_unique<Parts>()) {}
SampleReportSetting::~SampleReportSetting() = default;

CatalogSession& SampleReportSetting::Session() { return m_pParts->session.Session(); }

bool SampleReportSetting::Make(const std::string& folder, const std::string& sqliteScript, std::string& why) {
    const std::string db = (std::filesystem::path(folder) / "sample.db").string();
    if (!BrnCreateSqliteDatabase(db, sqliteScript, why)) return false;
    m_pParts->database = SqliteSampleDatabase(db);
    SampleCatalogOptions options;
    options.createTime = kSettingCatalogCreated;
    std::ostringstream log;
    const SampleCatalogResult catalog = BuildSampleCatalog(m_pParts->database, folder, options, log);
    if (catalog.catalogPath.empty()) {
        why = "the sample catalog was not written: " + log.str();
        return false;
    }
    m_catalog = catalog.catalogPath;
    if (!m_pParts->session.Open(m_catalog, m_pParts->database, why)) return false;
    SampleReport report;
    if (!BuildSampleReport(m_pParts->session.Catalog(), report, why)) return false;
    const std::string path = (std::filesystem::path(folder) / SampleReportFileName()).string();
    if (!SaveAndReopenSampleReport(Session(), path, report, why)) return false;
    m_report = path;
    return true;
}

bool SampleReportSetting::KeepCatalogOpen(std::string& why) {
    CatalogSession& session = Session();
    if (session.IsCatalogOpen() && session.IsDatabaseConnected() &&
        std::filesystem::path(session.Catalog().GetPathName().GetString()) == std::filesystem::path(m_catalog))
        return true;
    if (session.IsCatalogOpen()) session.CloseCatalog(TRUE);
    return m_pParts->session.Open(m_catalog, m_pParts->database, why);
}
