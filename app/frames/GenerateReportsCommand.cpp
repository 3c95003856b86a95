/*
 * Runs the Generate Reports dialog over the open catalog and hands it a host, through which the
 * run reaches the program's documents, files and message boxes. The host keeps one document and
 * the path of its template between calls. LoadTemplate therefore has to come before BuildReport
 * and SaveReport, which answer false while there is no document. The host lives on the command's
 * stack, for a single run.
 */
#include "GenerateReportsCommand.h"

#include <memory>
#include <string>

#include "AtExpr.h"
#include "CatalogCommands.h"
#include "CatalogSession.h"
#include "FileNewSheet.h"
#include "PathUtils.h"
#include "UniqueString.h"
#include "WxModal.h"
#include "ZelApp.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportFromTable.h"
#include "app/ReportOpen.h"
#include "app/TemplateLayout.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/GenerateReportsDialog.h"
#include "dialogs/catalog/model/ReportGeneration.h"
#include "dialogs/report/SmallReportDialogs.h"
#include "dialogs/report/model/WizardReport.h"
#include "layout/model/AtRepObj.h"
#include "AtQCol.h"
#include "query/mediators/ReportQueryMediator.h"
#include "services/monitor/UsageMonitor.h"

namespace {

// The feature the usage monitor counts for the dialog.
constexpr int kGenerateReportsFeature = 13;

// The program's strings are UTF-8, so they are converted explicitly; the toolkit's default
// conversion would depend on the locale.
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// What a run asks of the program: the File-New sheet for the template, a
// new document per report, the name-conflict dialog and message boxes.
class DesktopReportGenerationHost : public catdlg::IReportGenerationHost {
public:
    DesktopReportGenerationHost(wxWindow* pParent, IWxModalRunner& runner, const CZelDoc::OpenContext& context)
        : m_pParent(pParent), m_runner(runner), m_context(context) {}

    // rTemplatePath is written only after OK; on any other answer the caller's path stays as it
    // was.
    bool ChooseTemplate(UINT nTitleId, const std::string& insert, std::string& rTemplatePath) override {
        FileNewSheetRequest request;
        CString title;
        AfxFormatString1(title, nTitleId, insert.c_str());
        request.title = title.GetString();
        const FileNewSheetAnswer answer = RunFileNewSheet(m_pParent, m_runner, request);
        if (answer.nResult != IDOK) return false;
        rTemplatePath = answer.templatePath;
        return true;
    }
    // Starts the next report: the document of the one before is destroyed here, so it must have
    // been saved by then. The document stays in place even when the loader reports a failure, so
    // the null tests below show only that a load was tried. The caller has to look at the returned
    // code.
    int LoadTemplate(const std::string& templatePath) override {
        m_templatePath = templatePath;
        m_pDocument = std::make_unique<CZelDoc>();
        return LoadTemplateAsNewReport(*m_pDocument, templatePath.c_str(), m_context);
    }
    bool BuildReport(AtTable& table, const std::vector<AtMeta*>& columns) override {
        return m_pDocument != nullptr && BuildReportFromTable(*m_pDocument, table, columns);
    }
    // The template's path, kept since LoadTemplate, is handed on together with the target path.
    bool SaveReport(const std::string& path) override {
        return m_pDocument != nullptr &&
               SaveGeneratedReport(*m_pDocument, m_templatePath.c_str(), path.c_str(), m_context);
    }
    bool FileExists(const std::string& path) override { return FileExistsAtPath(path.c_str()) != FALSE; }
    std::string MakeUniqueFileName(const std::string& path) override {
        return MakeUniqueShortFileName(CString(path.c_str())).GetString();
    }
    int AskNameConflict(const std::string& path) override {
        CString message;
        AfxFormatString1(message, IDS_NAME_CONFLICT_EXISTS, path.c_str());
        CNameConflictDialog dialog(m_pParent, Text(IDS_NAME_CONFLICT_CAPTION), wxString::FromUTF8(message.GetString()));
        // Closing the dialog without OK ends the whole run, not just the report in conflict.
        if (m_runner.Run(dialog, "name-conflict") != wxID_OK) return catdlg::kCancelRun;
        return dialog.GetResult();
    }
    int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) override {
        return ZelMessageBoxById(nTextId, nStyle, insert1.c_str(), insert2.c_str());
    }

private:
    // The window and the runner are borrowed and must outlive the host; the open context is the
    // host's own copy.
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
    CZelDoc::OpenContext m_context;
    std::string m_templatePath;
    std::unique_ptr<CZelDoc> m_pDocument;
};

}  // namespace

bool IsGenerateReportsCommandEnabled(CZelApp& app) {
    // The command state is gathered only once the catalog is known to be open.
    return app.Session().IsCatalogOpen() &&
           IsCatalogCommandEnabled(catalogcmd::ID_CATALOG_GENERATE_REPORTS, GatherCommandState(app.Session()));
}

void RunGenerateReportsCommand(CZelApp& app, wxWindow* pParent, IWxModalRunner& runner,
                               const CZelDoc::OpenContext& context) {
    // Tested again here because Catalog() is used below, whether or not the caller asked if the
    // command is enabled.
    if (!app.Session().IsCatalogOpen()) return;
    FeatureMonitor feature(kGenerateReportsFeature);
    // The scope points at the feature, so it is declared second: locals go in reverse order, and
    // the feature outlives it.
    MonitorScope scope(&feature);
    DesktopReportGenerationHost host(pParent, runner, context);
    RunGenerateReports(pParent, runner, app.Session().Catalog(), host);
}
