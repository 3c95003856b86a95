#include "NewReportChoice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "CatalogSession.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "data/sql/SqlEnvironment.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The current folder while it lives is the given one (when it can be
// entered); the previous one comes back at its end.
class FolderScope {
public:
    explicit FolderScope(const std::string& folder) {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer) != nullptr) m_previous = buffer;
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            // A folder that cannot be entered leaves the current one.
        }
    }
    ~FolderScope() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
            // The previous folder went away meanwhile: nothing to go back to.
        }
    }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    std::string m_previous;
};

}  // namespace

NewReportSettings NewReportSettings::FromPreferences(bool bAskForTemplate, bool bShellNewRequest) {
    NewReportSettings settings;
    settings.bRestrictedMode = PrefGetRestrictedMode() != 0;
    settings.bAskForTemplate = bAskForTemplate;
    settings.bShellNewRequest = bShellNewRequest;
    settings.bUsesTemplate = PrefGetNewReportUsesTemplate() != 0;
    settings.defaultTemplate = PrefGetDefaultTemplateFile().GetString();
    settings.catalogFolder = PrefGetCatalogDirectory().GetString();
    return settings;
}

bool MayCreateNewReports(CatalogSession& session) {
    if (!session.IsCatalogOpen()) return true;
    const AtCatalogAdmin* pAdmin = session.Catalog().GetCatalogAdmin();
    return pAdmin == nullptr || pAdmin->GetActiveProfile()->GetGovernor().CanCreateNewReports() != FALSE;
}

bool CheckCatalogForNewReport(CatalogSession& session, INewReportUi& ui, const std::string& catalogFolder) {
    FolderScope folder(catalogFolder);
    // A catalog already open is checked too: its user class's right holds
    // however the report is asked for. It stays open.
    if (session.IsCatalogOpen()) {
        if (MayCreateNewReports(session)) return true;
        ui.Message(IDS_REPORT_CLASS_CANNOT_CREATE, MB_ICONSTOP);
        return false;
    }
    ui.RunCatalogOpen();
    if (!session.IsCatalogOpen() || GetSqlEnvironment().IsEmpty() || SqlEnvironmentFailureShown()) return false;
    if (MayCreateNewReports(session)) return true;
    ui.Message(IDS_REPORT_CLASS_CANNOT_CREATE, MB_ICONSTOP);
    session.CloseCatalog(FALSE);
    return false;
}

bool ChooseNewReport(const NewReportSettings& settings, CatalogSession& session, INewReportUi& ui,
                     NewReportPlan& rPlan) {
    if (settings.bRestrictedMode) return false;
    rPlan = NewReportPlan{};
    if (!settings.bAskForTemplate || settings.bShellNewRequest) {
        // Without the sheet: the default template when the preference asks
        // for it; else only when its file is there and the request is the
        // user's own.
        rPlan.bWizardMode = settings.bUsesTemplate;
        const bool bKeep = settings.bUsesTemplate || (IsFile(settings.defaultTemplate) && !settings.bShellNewRequest);
        if (bKeep) rPlan.templatePath = settings.defaultTemplate;
        return CheckCatalogForNewReport(session, ui, settings.catalogFolder);
    }
    FileNewSheetRequest request;
    request.title = ZelGetString(IDS_FILE_NEW_TITLE);
    request.templatePath = settings.defaultTemplate;
    const FileNewSheetAnswer answer = ui.RunFileNewSheet(request);
    if (answer.nResult != IDOK && answer.nResult != FILE_NEW_WIZARD_END) return false;
    rPlan.bWizardMode = answer.nResult == FILE_NEW_WIZARD_END && answer.bWizardMark;
    rPlan.templatePath = answer.templatePath;
    rPlan.nOption = answer.nOption;
    // A layout without the catalog's data needs no catalog.
    if (answer.nOption == 0 && !CheckCatalogForNewReport(session, ui, settings.catalogFolder)) return false;
    return true;
}
