// The application object's members that describe a report for the batch
// runner: from a report file, or from the active report. The description
// holds the report's path, its restrictions, the catalog and user class,
// the prompt answers of every query of the report and the SQL of its query.
#include <filesystem>
#include <memory>

#include "AppAuto.h"
#include "AutoBatch.h"
#include "AutoErrors.h"
#include "AutoReport.h"
#include "AutoSecrets.h"
#include "ZelMessageBox.h"
#include "AutoVariant.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ReportFileHeader.h"
#include "app/ReportOpen.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "layout/model/AtRepObj.h"
#include "prompts/PromptManager.h"
#include "prompts/PromptOwners.h"
#include "prompts/PromptQueryServices.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// The number under which a report that gives no SQL is refused.
constexpr UINT kBatchNotDescribed = 24655;

// Restrictions of a description.
constexpr DWORD kBatchSnapshotOrTemplate = 1;
constexpr DWORD kBatchStartMacro = 2;

std::unique_ptr<CBatchedPromptValue> ToDescriptionAnswer(const BatchedPromptValue& value) {
    auto pAnswer = std::make_unique<CBatchedPromptValue>(value.listForm ? CBatchedPromptValue::ValueList
                                                                         : CBatchedPromptValue::SingleValue);
    pAnswer->SetValueText(value.valueText);
    pAnswer->AddValues(value.values);
    for (const CString& use : value.secondValues) pAnswer->AddUseValue(use);
    pAnswer->SetHasUseValues(value.hasSecondValues);
    pAnswer->SetPromptType(value.dataType);
    return pAnswer;
}

// Calls fn with a prompt manager over each query of the report, in order,
// while it answers TRUE; FALSE when one call did.
template <class Fn>
BOOL EachQueryPromptManager(CZelDoc& document, Fn fn) {
    if (document.GetReport() == nullptr) return TRUE;
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(document.GetReport(), queries);
    for (const auto& entry : queries) {
        if (entry.second == nullptr) continue;
        AtQueryPromptOwner owner(*entry.second);
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        if (!fn(manager)) return FALSE;
    }
    return TRUE;
}

// The prompt answers of every query of the report.
void CollectBatchPrompts(CZelDoc& document, CBatchDescription& description) {
    EachQueryPromptManager(document, [&](PromptManager& manager) {
        BatchedPromptValues values;
        manager.CaptureBatchedValues(values);
        for (const auto& [name, value] : values) description.SetPromptAnswer(name, ToDescriptionAnswer(value));
        return TRUE;
    });
}

// Fills the description from the document; FALSE when the report's query
// gives no SQL.
BOOL DescribeReportForBatch(const CString& path, CZelDoc& document, CBatchDescription& description,
                            CatalogSession& session) {
    DWORD dwFlags = 0;
    if (document.IsSnapshot() || document.IsTemplate()) dwFlags |= kBatchSnapshotOrTemplate;
    if (!document.GetStartMacro().IsEmpty()) dwFlags |= kBatchStartMacro;
    AtQuery* pQuery = document.GetQuery();
    if (pQuery != nullptr) pQuery->GetBatchObstacles(dwFlags);
    description.SetRestrictionFlags(dwFlags);
    description.SetFileName(path);
    if (!document.IsSnapshot() && session.IsCatalogOpen()) {
        description.SetCatalogPath(session.GetCatalogPath());
        if (auto* pAdmin = session.Catalog().GetCatalogAdmin<AtCatalogAdmin>())
            description.SetUserProfile(pAdmin->GetActiveProfileName());
    }
    CollectBatchPrompts(document, description);
    CString sql;
    if (pQuery == nullptr || !pQuery->GenerateBatchSql(sql, FALSE)) return FALSE;
    description.SetSqlText(sql);
    return TRUE;
}

[[noreturn]] void RaiseNotDescribed() { ThrowAutomationError(kBatchNotDescribed, ZelGetString(IDS_AUTO_BATCH_NO_SQL)); }

// A description that goes to the client unless the member raises first.
struct PendingDescription {
    CBatchDescription* p = new CBatchDescription;
    ~PendingDescription() {
        if (p != nullptr) p->Release();
    }
    IDispatch* Hand() {
        IDispatch* pDispatch = p->GiveCreationReference();
        p = nullptr;
        return pDispatch;
    }
};

// The session's interactive switch, on for the scope and restored after.
class SessionInteractiveScope {
public:
    explicit SessionInteractiveScope(CatalogSession& session) : m_session(session), m_bWas(session.IsInteractive()) {
        session.SetInteractive(true);
    }
    ~SessionInteractiveScope() { m_session.SetInteractive(m_bWas); }
    SessionInteractiveScope(const SessionInteractiveScope&) = delete;
    SessionInteractiveScope& operator=(const SessionInteractiveScope&) = delete;

private:
    CatalogSession& m_session;
    bool m_bWas;
};

// The description's answers as the prompt manager takes them.
BatchedPromptValues ToPromptAnswers(const CBatchDescription& description) {
    BatchedPromptValues values;
    for (const auto& [name, pAnswer] : description.GetPromptAnswers()) {
        BatchedPromptValue& value = values[CString(name.c_str())];
        value.listForm = pAnswer->GetKind() == CBatchedPromptValue::ValueList ? TRUE : FALSE;
        value.valueText = pAnswer->GetValueText();
        value.values = pAnswer->GetValues();
        value.secondValues = pAnswer->GetUseValues();
        value.hasSecondValues = pAnswer->HasUseValues();
        value.dataType = static_cast<int>(pAnswer->GetPromptType());
    }
    return values;
}

// Every query of the report takes the description's answers; FALSE when
// one query has a prompt the description does not answer.
BOOL ApplyBatchedPrompts(CZelDoc& document, const CBatchDescription& description) {
    const BatchedPromptValues values = ToPromptAnswers(description);
    return EachQueryPromptManager(document, [&](PromptManager& manager) {
        if (!manager.BatchedValuesMatch(values)) return FALSE;
        manager.ApplyBatchedValues(values);
        return TRUE;
    });
}

// Points the report's query at the result table the runner filled: the
// result's own database when the runner names one, else the description's
// database, and its own logon when it names one, else the description's.
void PrepareBatchedResultRead(CZelDoc& document, const CBatchDescription& d) {
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    if (pMediator == nullptr || pQuery == nullptr) return;
    pMediator->SetBatchedResult(d.GetResultTable(), d.GetOverflowMapping(), d.GetResultTableCount(), d.GetSqlText());
    const bool bOwnDatabase = !d.GetResultPhysicalName().IsEmpty();
    const bool bOwnUser = !d.GetResultUserId().IsEmpty();
    pMediator->SetBatchedConnection(bOwnDatabase ? d.GetResultLogicalName() : d.GetDatabaseLogicalName(),
                                    bOwnDatabase ? d.GetResultPhysicalName() : d.GetConnectString(),
                                    bOwnDatabase ? d.GetResultDatabaseType() : d.GetDatabaseCode(),
                                    bOwnUser ? d.GetResultUserId() : d.GetDatabaseUserId(),
                                    bOwnUser ? d.GetResultPassword() : d.GetDatabasePassword());
    // Read from the server's result table, never from data saved with the
    // report; the result is not the report's own until it is saved.
    pMediator->SetDataSourceKind(0, FALSE);
    pQuery->SetBatchedResultUnsaved(TRUE);
    pQuery->SetBatchedResultToBeRead(TRUE);
    pMediator->Invalidate(TRUE);
}

}  // namespace

void CAppAuto::OpenReportWithBatchedResult(DispatchCall& call) {
    AutomationWaitScope scope;
    IDispatch* pDispatch = nullptr;
    auto* pDescription = VariantGetDispatch(call.Arg(0), pDispatch) && pDispatch != nullptr
                             ? dynamic_cast<CBatchDescription*>(CDispatchTarget::FromIDispatch(pDispatch))
                             : nullptr;
    if (pDescription == nullptr) ThrowAutomationArgumentError(1);
    const CBatchDescription& d = *pDescription;
    const CString path = d.GetFileName();
    ReportFileHeader header;
    const int nKind = path.IsEmpty() ? REPORT_FILE_KIND_CANNOT_OPEN : ReadReportHeaderFromFile(path, header, nullptr);
    if (nKind == REPORT_FILE_KIND_NO_HEADER) ThrowAutomationError(IDS_AUTO_BATCH_HEADER_UNREADABLE);
    if (nKind < REPORT_FILE_KIND_PLAIN || nKind > REPORT_FILE_KIND_SNAPSHOT) ThrowAutomationError(IDS_AUTO_BATCH_REPORT_NOT_LOADED);

    // The report's own catalog link first, the description's catalog when
    // the link leads nowhere.
    CString catalog = FindReportCatalogFile(path);
    std::error_code error;
    if (catalog.IsEmpty() && !d.GetCatalogPath().IsEmpty() && std::filesystem::is_regular_file(d.GetCatalogPath().GetString(), error))
        catalog = d.GetCatalogPath();
    if (catalog.IsEmpty()) ThrowAutomationError(IDS_AUTO_BATCH_NO_CATALOG);
    CatalogSession& session = m_host.Session();
    if (session.IsCatalogOpen() && !std::filesystem::equivalent(session.GetCatalogPath().GetString(), catalog.GetString(), error))
        session.CloseCatalog(TRUE);
    if (!session.IsCatalogOpen()) {
        CString userClass = d.GetUserProfile();
        if (userClass.IsEmpty()) userClass = ZelGetString(IDS_CREATOR_CLASS_NAME);
        // Copies of the passwords live only for the logon.
        WipedText classPassword, dbPassword;
        classPassword.text = d.GetUserProfilePassword();
        dbPassword.text = d.GetDatabasePassword();
        const int nConnect = 1;
        session.SetAutomationClient(true);
        if (!session.OpenCatalogWithLogon(catalog, FALSE, userClass, classPassword.text, d.GetDatabaseUserId(),
                                          dbPassword.text, &nConnect, VARIANT::Missing()))
            ThrowAutomationError(IDS_AUTO_BATCH_NO_CATALOG);
    }
    if (!session.IsDatabaseConnected()) ThrowAutomationError(IDS_AUTO_BATCH_NO_DATABASE);

    std::unique_ptr<CZelDoc> pDocument = OpenReportFile(path, session, TRUE);
    if (pDocument == nullptr) ThrowAutomationError(IDS_AUTO_BATCH_REPORT_NOT_LOADED);
    if (!ApplyBatchedPrompts(*pDocument, d)) {
        pDocument->OnCloseDocument();
        ThrowAutomationError(IDS_AUTO_BATCH_PROMPT_UNANSWERED);
    }
    if (!d.GetResultTable().IsEmpty()) PrepareBatchedResultRead(*pDocument, d);
    // The report stays open like one the user opened: the application
    // object keeps it, and it is the active document.
    CBaseAutoObject* pReport = AdoptReport(std::move(pDocument));
    m_keptDocuments.push_back(pReport);
    const std::pair<BOOL, UINT> limits[] = {{d.WasRowLimitExceeded(), IDS_BATCH_ROW_LIMIT_EXCEEDED},
                                            {d.WasTextBlobLimitExceeded(), IDS_BATCH_BLOB_LIMIT_EXCEEDED},
                                            {d.WasExecutionLimitExceeded(), IDS_BATCH_TIME_LIMIT_EXCEEDED}};
    for (const auto& [bExceeded, nText] : limits)
        if (bExceeded) ZelMessageBoxById(nText, MB_ICONINFORMATION);
}

void CAppAuto::BuildActiveReportBatchDes(DispatchCall& call) {
    AutomationWaitScope scope;
    PendingDescription description;
    auto* pActive = m_documents.empty() ? nullptr : dynamic_cast<AutoReportDocument*>(m_documents.back());
    CZelDoc* pDocument = pActive != nullptr ? pActive->GetDocument() : nullptr;
    if (pDocument == nullptr) ThrowAutomationError(IDS_AUTO_BATCH_NO_ACTIVE_REPORT);
    // The runner reads the file: changes not saved would not be in it.
    if (pDocument->IsModified()) ThrowAutomationError(IDS_AUTO_BATCH_REPORT_CHANGED);
    if (!DescribeReportForBatch(pDocument->GetPathName(), *pDocument, *description.p, m_host.Session())) RaiseNotDescribed();
    call.result = VARIANT::Dispatch(description.Hand(), FALSE);
}

void CAppAuto::BuildBatchDescription(DispatchCall& call) {
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(path.GetString(), error))
        ThrowAutomationErrorWith(IDS_AUTO_REPORT_NOT_OPENED, {path.GetString()});
    AutomationWaitScope scope;
    CatalogSession& session = m_host.Session();
    SessionInteractiveScope interactive(session);
    // A catalog the report brings in is closed again afterwards.
    const bool bWasOpen = session.IsCatalogOpen();
    const CString previousCatalog = bWasOpen ? session.GetCatalogPath() : CString();
    const CTime previousStamp = bWasOpen ? session.Catalog().GetCreateTime() : CTime();
    auto closeBroughtCatalog = [&] {
        if (!session.IsCatalogOpen()) return;
        if (!bWasOpen || session.GetCatalogPath() != previousCatalog || session.Catalog().GetCreateTime() != previousStamp)
            session.CloseCatalog(TRUE);
    };

    PendingDescription description;
    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pDocument = OpenReportFile(path, session, TRUE, &bCatalogOpened);
    if (pDocument == nullptr) {
        closeBroughtCatalog();
        ThrowAutomationError(IDS_AUTO_BATCH_REPORT_NOT_LOADED);
    }
    // The document lives only for this call.
    struct DocumentCloser {
        std::unique_ptr<CZelDoc>& p;
        ~DocumentCloser() {
            if (p != nullptr) p->OnCloseDocument();
        }
    } closer{pDocument};

    UINT nRefusal = 0;
    if (pDocument->IsSnapshot()) {
        if (!DescribeReportForBatch(path, *pDocument, *description.p, session)) nRefusal = kBatchNotDescribed;
    } else if (!bCatalogOpened) {
        nRefusal = IDS_AUTO_BATCH_NO_CATALOG;
    } else if (!session.IsDatabaseConnected()) {
        nRefusal = IDS_AUTO_BATCH_NO_DATABASE;
    } else if (!DescribeReportForBatch(path, *pDocument, *description.p, session)) {
        nRefusal = kBatchNotDescribed;
    }
    pDocument->OnCloseDocument();
    pDocument.reset();
    closeBroughtCatalog();
    if (nRefusal == kBatchNotDescribed) RaiseNotDescribed();
    if (nRefusal != 0) ThrowAutomationError(nRefusal);
    call.result = VARIANT::Dispatch(description.Hand(), FALSE);
}
