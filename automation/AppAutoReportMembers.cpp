// The application object's report members beyond OpenReport: a report
// opened without running, a drill-through target opened filtered by a
// drill filter text, an empty report, a free expression, the catalog a
// report file needs; the printer; the program's window and version.
#include "AppAuto.h"

#include <filesystem>
#include <memory>
#include <string>

#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoReport.h"
#include "AutoSecrets.h"
#include "AutoStoredProcedure.h"
#include "data/procedure/StoredProcedure.h"
#include "AutoVariant.h"
#include "FileLocationPreferences.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ReportFromTable.h"
#include "app/ReportOpen.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "expr/AtExpr.h"
#include "layout/model/AtRepFr.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillFilterWarnings.h"
#include "prompts/drill/DrillValueList.h"
#include "query/AtPowerQuery.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

namespace fs = std::filesystem;

namespace {

CString FormatOne(UINT nId, const CString& insert) {
    const char* inserts[1] = {insert.GetString()};
    CString text;
    AfxFormatStrings(text, ZelGetString(nId), inserts, 1);
    return text;
}

[[noreturn]] void RaiseReportNotOpened(const CString& path) {
    ThrowAutomationError(IDS_AUTO_REPORT_NOT_OPENED, FormatOne(IDS_AUTO_REPORT_NOT_OPENED, path));
}

// The report file a client names: as given when it exists, else a bare
// name in the report folder.
CString ResolveReportPath(const CString& path) {
    std::error_code ec;
    if (path.IsEmpty() || fs::exists(path.GetString(), ec)) return path;
    const fs::path given(path.GetString());
    if (given.has_parent_path()) return path;
    const CString folder = PrefGetReportDirectory();
    if (folder.IsEmpty()) return path;
    return CString((fs::absolute(fs::path(folder.GetString())) / given).string().c_str());
}

// A file a client names: as given when it exists; a bare name in the
// catalog folder, then in the report folder. Empty when it is nowhere.
CString ResolveClientFile(const CString& path) {
    std::error_code ec;
    if (path.IsEmpty()) return path;
    if (fs::exists(path.GetString(), ec)) return path;
    const fs::path given(path.GetString());
    if (given.has_parent_path()) return CString();
    for (const CString& folder : {PrefGetCatalogDirectory(), PrefGetReportDirectory()}) {
        if (folder.IsEmpty()) continue;
        const fs::path candidate = fs::path(folder.GetString()) / given;
        if (fs::exists(candidate, ec)) return CString(fs::absolute(candidate).string().c_str());
    }
    return CString();
}

CString Capitals(CString text) {
    text.MakeUpper();
    return text;
}

// The query a drill filter applies to: a crosstab's inner query.
AtQuery& FilteredQuery(AtQuery& query) {
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(&query); pPower != nullptr && query.IsXtabQuery())
        if (AtQuery* pInner = pPower->GetInnerQuery()) return *pInner;
    return query;
}

// The version numbers of the program: major and minor from the version
// text "6.0.15972", the build as its third part.
struct ProgramVersion {
    unsigned nMajor = 0;
    unsigned nMinor = 0;
    unsigned nBuild = 0;
    std::string buildText;
};

ProgramVersion ReadProgramVersion() {
    ProgramVersion version;
    const std::string text = ZelGetVersionText();
    const size_t first = text.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    version.nMajor = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    if (first != std::string::npos) version.nMinor = static_cast<unsigned>(std::strtoul(text.c_str() + first + 1, nullptr, 10));
    if (second != std::string::npos) {
        version.buildText = text.substr(second + 1);
        version.nBuild = static_cast<unsigned>(std::strtoul(version.buildText.c_str(), nullptr, 10));
    }
    return version;
}

// Writes a version number through a by-reference argument of a short, a
// long or a text; any other type is the argument error of its position.
void WriteVersionNumber(const VARIANT& argument, int nPosition, unsigned nNumber, const CString& text) {
    if (!IsArgumentPresent(&argument)) return;
    if (!argument.IsByRef()) ThrowAutomationArgumentError(nPosition);
    VARIANT target = argument;
    switch (argument.GetValueType()) {
        case VT_I2: target.Assign(VARIANT::I2(static_cast<SHORT>(nNumber & 0xFFFF))); break;
        case VT_I4: target.Assign(VARIANT::I4(static_cast<LONG>(nNumber & 0xFFFF))); break;
        case VT_BSTR: target.Assign(VARIANT::Bstr(text)); break;
        default: ThrowAutomationArgumentError(nPosition);
    }
}

}  // namespace

// ---- the main window ---------------------------------------------------------------------------

void CAppAuto::ShowLockDialog() {
    if (m_host.IsLockDialogShown() || m_host.GetMainWindowState() < 0 || m_host.Session().IsInteractive()) return;
    m_host.ShowLockDialog();
}

void CAppAuto::HideLockDialog() { m_host.HideLockDialog(); }

void CAppAuto::HandToUser() {
    HideLockDialog();
    m_host.Session().SetInteractive(true);
}

void CAppAuto::SetUserControl(BOOL bUser) {
    HideLockDialog();
    m_host.Session().SetInteractive(bUser != FALSE);
    // The clients' reports show and hide with the main window.
    const std::vector<CBaseAutoObject*> documents = m_documents;
    for (CBaseAutoObject* pObject : documents)
        if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject)) pReport->FollowUserControl(bUser);
    // One lock for the user, counted with the report windows' locks: the
    // program stays alive for its user after the client lets go. Taken
    // once however often the window is handed over.
    if (bUser && !m_bUserLock) {
        m_bUserLock = TRUE;
        if (m_nExternalLocks++ == 0) SetExternalLock(TRUE);
    } else if (!bUser && m_bUserLock) {
        m_bUserLock = FALSE;
        ReleaseExternalLock();
    }
}

void CAppAuto::Visible(DispatchCall& call) {
    const BOOL bWasVisible = m_host.GetMainWindowState() >= 0 ? TRUE : FALSE;
    BOOL bShow = FALSE;
    if (GetBoolArgument(&call.Arg(0), &bShow, 1, TRUE)) {
        if (bShow && !bWasVisible) {
            m_host.SetMainWindowState(2);
            if (m_host.GetMainWindowState() >= 0) SetUserControl(TRUE);
        } else if (!bShow && bWasVisible) {
            m_host.SetMainWindowState(-1);
            SetUserControl(FALSE);
        }
    }
    call.result = VARIANT::Bool(bWasVisible);
}

void CAppAuto::GetWindowState(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(m_host.GetMainWindowState()));
}

void CAppAuto::PutWindowState(DispatchCall& call) {
    short nState = 0;
    if (!GetShortArgument(&call.PutValue(), &nState, 1, TRUE)) return;
    if (nState < 0 || nState > 2) return;
    m_host.SetMainWindowState(nState);
    // Showing the window hands the program to the user.
    if (nState != 0 && m_host.GetMainWindowState() >= 0) SetUserControl(TRUE);
}

void CAppAuto::Activate(DispatchCall&) {
    const int nState = m_host.GetMainWindowState();
    if (nState < 0) return;
    m_host.SetMainWindowState(0);
    m_host.SetMainWindowState(nState == 1 ? 1 : 2);
    m_host.BringMainWindowToTop();
}

void CAppAuto::ShowAboutBox(DispatchCall&) {
    if (m_host.IsModalDialogUp()) ThrowAutomationError(IDS_AUTO_MODAL_DIALOG_OPEN);
    m_host.ShowAboutBox();
}

void CAppAuto::GetAppVersionInfo(DispatchCall& call) {
    const ProgramVersion version = ReadProgramVersion();
    WriteVersionNumber(call.Arg(0), 1, version.nMajor, CString(std::to_string(version.nMajor).c_str()));
    WriteVersionNumber(call.Arg(1), 2, version.nMinor, CString(std::to_string(version.nMinor).c_str()));
    WriteVersionNumber(call.Arg(2), 3, version.nBuild, CString(version.buildText.c_str()));
    const VARIANT& database = call.Arg(3);
    if (IsArgumentPresent(&database)) {
        if (!database.IsByRef() || database.GetValueType() != VT_BSTR) ThrowAutomationArgumentError(4);
        // The database layer is the program's own: its version is the
        // program's.
        VARIANT target = database;
        target.Assign(VARIANT::Bstr(CString(ZelGetProductName()) + " " + ZelGetVersionText()));
    }
    const std::string digits =
        std::to_string(version.nMajor) + std::to_string(version.nMinor) + std::to_string(version.nBuild);
    call.result = VARIANT::I4(static_cast<LONG>(std::strtol(digits.c_str(), nullptr, 10)));
}

void CAppAuto::FileSetPrinter(DispatchCall& call) {
    AutomationMemberScope scope;
    CString name;
    if (!GetStringArgument(&call.Arg(0), &name, 1, TRUE) || name.IsEmpty()) ThrowAutomationArgumentError(1);
    SetPrinter(name);
}

// ---- reports ------------------------------------------------------------------------------------

CBaseAutoObject* CAppAuto::AdoptReport(std::unique_ptr<CZelDoc> pDocument) {
    auto* pReport = new AutoReportDocument(std::move(pDocument));
    AddReportDocument(pReport);
    return pReport;
}

void CAppAuto::OpenReportNoExecute(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    path = ResolveReportPath(path);
    // A new document even when the file is open already; its query does
    // not run until the client asks.
    std::unique_ptr<CZelDoc> pDocument = path.IsEmpty() ? nullptr : OpenReportFile(path, m_host.Session(), TRUE);
    if (pDocument == nullptr) RaiseReportNotOpened(path);
    call.result = VARIANT::Dispatch(AdoptReport(std::move(pDocument))->GiveCreationReference(), FALSE);
}

void CAppAuto::OpenDrillDownReport(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    CString filterText;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    GetStringArgument(&call.Arg(1), &filterText, 2, TRUE);
    // Argument 3 is accepted and not used.
    // The text is read before anything opens: a bad one opens nothing.
    CObList* pValues = nullptr;
    const int nError = ReadDrillValueList(std::string_view(filterText.GetString(), filterText.GetLength()), pValues);
    std::unique_ptr<CObList, void (*)(CObList*)> values(pValues, &DeleteDrillValueList);
    if (nError != 0) ThrowAutomationError(static_cast<UINT>(nError));
    path = ResolveReportPath(path);
    std::unique_ptr<CZelDoc> pDocument = path.IsEmpty() ? nullptr : OpenReportFile(path, m_host.Session(), TRUE);
    if (pDocument == nullptr) RaiseReportNotOpened(path);
    ReportQueryMediator* pMediator = pDocument->GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery != nullptr && values != nullptr && !values->IsEmpty()) {
        AtQuery& filtered = FilteredQuery(*pQuery);
        DrillFilterBuilder builder;
        AtExpr* pDetail = pMediator->DetailFilterAccepts() && !pMediator->IsDetailFilterDisabled()
                              ? filtered.GetDetailFilter()
                              : nullptr;
        AtExpr* pSummary = pMediator->SummaryFilterAccepts() ? filtered.GetSummaryFilter() : nullptr;
        std::unique_ptr<DrillFilter> pFilter(builder.Build(*values, pDetail, pSummary, filtered.GetColumnList()));
        // A filter that drops values shows more rows than the client asked
        // for: where a user is at the program's windows the user is told,
        // as the report's warning option asks, and the filter applies;
        // otherwise nobody could be told, and the client hears which values
        // were dropped instead of getting the report.
        IDrillFilterDialogs* pDialogs = m_host.GetDrillFilterDialogs();
        if (pFilter == nullptr) {
            pDocument->OnCloseDocument();
            ThrowAutomationError(IDS_DRILL_NO_FILTER_VALUES);
        }
        if (pFilter->HasDroppedValues() && pDialogs == nullptr) {
            DrillFilterSummary summary;
            SummarizeDrillFilter(*pFilter, summary);
            pDocument->OnCloseDocument();
            ThrowAutomationErrorWith(IDS_DRILL_VALUES_DROPPED, {JoinDrillFilterLines(summary.dropped).GetString()});
        }
        auto* pReport = dynamic_cast<AtRepFr*>(pDocument->GetReport());
        if (pFilter->HasDroppedValues() && pReport != nullptr && pReport->GetDrillOption()) {
            DrillFilterSummary summary;
            SummarizeDrillFilter(*pFilter, summary);
            // The details' cleared box switches the report's warning off.
            if (!WarnAboutDroppedDrillValues(*pDialogs, summary, TRUE)) {
                pReport->SetDrillOption(FALSE);
                pDocument->SetModifiedFlag(TRUE);
            }
        }
        pQuery->ApplyDrillFilter(pFilter.release());
    }
    call.result = VARIANT::Dispatch(AdoptReport(std::move(pDocument))->GiveCreationReference(), FALSE);
}

void CAppAuto::ZqCreateEmptyReport(DispatchCall& call) {
    AutomationMemberScope scope;
    CatalogSession& session = m_host.Session();
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    auto pDocument = std::make_unique<CZelDoc>();
    CZelDoc::OpenContext context;
    context.pSession = &session;
    context.bAutomationReportOpen = TRUE;
    if (!pDocument->OnNewDocument(context)) {
        call.result = VARIANT::Dispatch(nullptr);
        return;
    }
    call.result = VARIANT::Dispatch(AdoptReport(std::move(pDocument))->GiveCreationReference(), FALSE);
}

void CAppAuto::GenerateReport(DispatchCall& call) {
    AutomationMemberScope scope;
    CString catalogPath, databaseName, catalogLevel, schemaLevel, tableName, templatePath, outputPath;
    // User class, its password, database user, its password: wiped however
    // the member ends.
    WipedText logon[4];
    GetStringArgument(&call.Arg(0), &catalogPath, 1, TRUE);
    GetStringArgument(&call.Arg(1), &databaseName, 2, TRUE);
    GetStringArgument(&call.Arg(2), &catalogLevel, 3, TRUE);
    GetStringArgument(&call.Arg(3), &schemaLevel, 4, TRUE);
    GetStringArgument(&call.Arg(4), &tableName, 5, TRUE);
    GetStringArgument(&call.Arg(5), &templatePath, 6, TRUE);
    GetStringArgument(&call.Arg(6), &outputPath, 7, TRUE);
    for (int i = 0; i < 4; ++i) GetStringArgument(&call.Arg(static_cast<size_t>(i) + 7), &logon[i].text, i + 8, TRUE);

    const CString resolvedCatalog = ResolveClientFile(catalogPath);
    if (resolvedCatalog.IsEmpty())
        ThrowAutomationError(IDS_AUTO_CATALOG_FILE_MISSING, FormatOne(IDS_AUTO_CATALOG_FILE_MISSING, Capitals(catalogPath)));
    const CString resolvedTemplate = ResolveClientFile(templatePath);
    if (resolvedTemplate.IsEmpty())
        ThrowAutomationError(IDS_AUTO_TEMPLATE_FILE_MISSING, FormatOne(IDS_AUTO_TEMPLATE_FILE_MISSING, Capitals(templatePath)));

    // Another catalog gives way; the requested one opens without its
    // database, which building a report does not need.
    CatalogSession& session = m_host.Session();
    if (session.IsCatalogOpen() && Capitals(session.GetCatalogPath()) != Capitals(catalogPath)) session.CloseCatalog(TRUE);
    if (!session.IsCatalogOpen()) {
        if (logon[0].text.IsEmpty()) logon[0].text = ZelGetString(IDS_CREATOR_CLASS_NAME);
        const int nConnect = 0;
        session.SetAutomationClient(true);
        if (!session.OpenCatalogWithLogon(resolvedCatalog, FALSE, logon[0].text, logon[1].text, logon[2].text,
                                          logon[3].text, &nConnect,
                                          VARIANT::Missing()))
            ThrowAutomationError(IDS_AUTO_CATALOG_NOT_OPENED, FormatOne(IDS_AUTO_CATALOG_NOT_OPENED, Capitals(catalogPath)));
    }
    if (const auto* pAdmin = session.Catalog().GetCatalogAdmin<AtCatalogAdmin>();
        pAdmin != nullptr && !pAdmin->GetActiveProfile()->GetGovernor().CanCreateNewReports())
        ThrowAutomationError(IDS_AUTO_NO_NEW_REPORTS);
    if (tableName.IsEmpty()) ThrowAutomationError(IDS_AUTO_NO_TABLE_NAME);
    // Catalog and schema levels are given both or neither.
    auto* pRoot = session.Catalog().GetRoot<AtRoot>();
    AtTable* pTable = pRoot == nullptr || catalogLevel.IsEmpty() != schemaLevel.IsEmpty()
                          ? nullptr
                          : pRoot->FindTable(databaseName, catalogLevel, schemaLevel, tableName);
    if (pTable == nullptr) ThrowAutomationError(IDS_AUTO_TABLE_NOT_IN_CATALOG);
    CZelDoc::OpenContext context;
    context.pSession = &session;
    if (!GenerateReportFromTemplate(*pTable, resolvedTemplate, outputPath, context))
        ThrowAutomationError(IDS_AUTO_REPORT_NOT_GENERATED);
}

void CAppAuto::CreateStoredProcedure(DispatchCall& call) {
    EnterCall(FALSE, FALSE);
    auto* pWrapper = new AutoStoredProcedure(GetCreateStoredProcedure());
    call.result = VARIANT::Dispatch(pWrapper->GiveCreationReference(), FALSE);
}

void CAppAuto::ZqCreateZelvorantExpression(DispatchCall& call) {
    long nKind = 5;  // a calculated expression
    GetLongArgument(&call.Arg(0), &nKind, 1, TRUE);
    if (nKind < 0 || nKind > 0xFFFF) ThrowAutomationArgumentError(1);
    EnterCall(FALSE, FALSE);
    auto* pWrapper = new AutoExpression(new AtExpr(static_cast<int>(nKind)));
    pWrapper->SetOwner(EXPRESSION_OWNER_FREE, nullptr);
    pWrapper->TakeOwnershipOfExpression();
    call.result = VARIANT::Dispatch(pWrapper->GiveCreationReference(), FALSE);
}

CString FindReportCatalogFile(const CString& path) {
    ReportFileHeader header;
    const int nKind = path.IsEmpty() ? REPORT_FILE_KIND_CANNOT_OPEN : ReadReportHeaderFromFile(path, header, nullptr);
    // The catalog link's target, else the catalog's name.
    const CString catalogName = !header.strLinkTarget.IsEmpty() ? header.strLinkTarget : header.strCatalogName;
    if (nKind < REPORT_FILE_KIND_PLAIN || nKind > REPORT_FILE_KIND_SNAPSHOT || catalogName.IsEmpty()) return CString();
    // As stored, beside the report, then in the catalog folder.
    const fs::path stored(catalogName.GetString());
    const fs::path candidates[] = {stored, fs::path(path.GetString()).parent_path() / stored.filename(),
                                   fs::path(PrefGetCatalogDirectory().GetString()) / stored.filename()};
    std::error_code ec;
    for (const fs::path& candidate : candidates)
        if (!candidate.empty() && fs::is_regular_file(candidate, ec))
            return CString(fs::absolute(candidate).lexically_normal().string().c_str());
    return CString();
}

void CAppAuto::GetCatalogForReport(DispatchCall& call) {
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    call.result = VARIANT::Bstr(FindReportCatalogFile(path));
}
