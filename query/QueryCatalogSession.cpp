/*
 * Answers what query work asks about its catalog: the open catalog file and what hangs on it, the
 * expression and SQL environments, and the settings. A session over a catalog of its own builds
 * its own helpers, while one without falls back to those of the application or process.
 * CatalogSessionScope makes a session current on the calling thread and restores the previous one
 * at its end; GetCurrentCatalogSession reads that pointer and otherwise gives the windows'
 * session.
 */
#include "QueryCatalogSession.h"

#include "QueryGovernorApplication.h"
#include "QuerySqlText.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/CatalogSqlColumns.h"
#include "catalog/model/CatalogExprEnvironment.h"
#include "catalog/services/CatalogInUse.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"

namespace {

// Each thread has its own pointer, so a scope opened on one thread does not change the current
// session of another. Null stands for the windows' session.
thread_local QueryCatalogSession* t_pCurrent = nullptr;

// The database of a session's own catalog, for its function table.
class CatalogFunctionSource : public IFunctionTableDatabase {
public:
    // Keeps a reference only, so the catalog must outlive the session that holds this source.
    explicit CatalogFunctionSource(CatFile& catalog) : m_catalog(catalog) {}
    CString GetDatabaseCode() const override { return m_catalog.GetDatabaseCode(); }
    CString GetDatabaseName() const override { return m_catalog.GetDatabaseName(); }

private:
    CatFile& m_catalog;
};

}  // namespace

QueryCatalogSession::QueryCatalogSession(CatFile* pCatalog) : m_pCatalog(pCatalog) {
    // Made here, not on first use: the value-fetch worker asks for it too.
    if (m_pCatalog == nullptr) return;
    m_pGovernorApplication = std::make_unique<QueryGovernorApplication>(this);
    m_pSettings = std::make_unique<SettingStateTable>();
    m_pSettings->Install(m_pGovernorApplication.get());
    // The order matters from here on: the environment and the column resolver are built on the
    // metadata, and the function tables on the function source.
    m_pMetadata = MakeCatFileMetadata(*m_pCatalog);
    m_pExprEnvironment = std::make_unique<CatalogExprEnvironment>(*m_pMetadata);
    m_pColumnResolver = std::make_unique<CatalogSqlColumnResolver>(m_pMetadata.get());
    m_pFunctionSource = std::make_unique<CatalogFunctionSource>(*m_pCatalog);
    m_pFunctionTables = std::make_unique<FunctionTableHolder>(m_pFunctionSource.get());
}

QueryCatalogSession::~QueryCatalogSession() {
    // The parts go while the session is current: what they destroy may ask
    // for the session's meta-query state or its catalog.
    bool bAnyPart = false;
    // A session without parts is destroyed without being made current.
    for (const std::unique_ptr<ICatalogSessionPart>& pPart : m_parts) bAnyPart = bAnyPart || pPart != nullptr;
    if (!bAnyPart) return;
    CatalogSessionScope scope(*this);
    // Reset by hand, because the scope ends with this body and the members are destroyed only
    // after it.
    for (std::unique_ptr<ICatalogSessionPart>& pPart : m_parts) pPart.reset();
}

IExprEnvironment& QueryCatalogSession::GetExprEnvironment() const {
    // The leading :: is needed to reach the process-wide function, which the member of the same
    // name hides.
    return m_pExprEnvironment != nullptr ? *m_pExprEnvironment : ::GetExprEnvironment();
}

ISqlColumnResolver* QueryCatalogSession::GetSqlColumnResolver() const {
    return m_pColumnResolver != nullptr ? m_pColumnResolver.get() : ::GetSqlColumnResolver();
}

void QueryCatalogSession::SetPart(CatalogSessionPartKind kind, std::unique_ptr<ICatalogSessionPart> pPart) {
    // The assignment destroys a part that was held under the same kind before.
    m_parts[Index(kind)] = std::move(pPart);
}

CatFile* QueryCatalogSession::GetCatFile() const {
    // The application's catalog is used only when the session has none of its own. An own catalog
    // that is not open gives null, not the application's.
    CatFile* pFile = m_pCatalog != nullptr ? m_pCatalog : GetApplicationCatFile();
    return pFile != nullptr && pFile->IsOpen() ? pFile : nullptr;
}

AtCatList* QueryCatalogSession::GetCatList() const {
    CatFile* pFile = GetCatFile();
    return pFile != nullptr ? pFile->GetCatList() : nullptr;
}

CIdsMap<CString, CString>* QueryCatalogSession::GetIdsMap() const {
    CatFile* pFile = GetCatFile();
    return pFile != nullptr ? pFile->GetIdsMap() : nullptr;
}

AtCatalogAdmin* QueryCatalogSession::GetCatalogAdmin() const {
    CatFile* pFile = GetCatFile();
    return pFile != nullptr ? pFile->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING) : nullptr;
}

const AtUserProfile* QueryCatalogSession::GetActiveUserProfile() const {
    const AtCatalogAdmin* pAdmin = GetCatalogAdmin();
    return pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr;
}

CString QueryCatalogSession::GetDatabaseCode() const {
    CatFile* pFile = GetCatFile();
    return pFile != nullptr ? pFile->GetDatabaseCode() : CString();
}

BOOL QueryCatalogSession::HasOtherDatabaseCode() const {
    // The first test keeps a missing catalog, whose code reads as an empty string, from counting
    // as another database.
    return GetCatFile() != nullptr && !IsLocalFileDatabaseCode(GetDatabaseCode());
}

BOOL QueryCatalogSession::UsesServerDatabase() const {
    CatFile* pFile = GetCatFile();
    if (pFile == nullptr) return FALSE;
    // Stricter than HasOtherDatabaseCode: the catalog must also have a root with a database, and
    // the root is requested with the load flag.
    AtRoot* pRoot = pFile->GetRoot(CATFILE_LOAD_IF_MISSING);
    if (pRoot == nullptr || pRoot->GetDatabase() == nullptr) return FALSE;
    return !IsLocalFileDatabaseCode(pFile->GetDatabaseCode());
}

BOOL QueryCatalogSession::IsInteractive() const {
    // A negative m_nInteractive means that the session has no setting of its own and the
    // application decides; 0 is no and a positive value is yes.
    return m_nInteractive >= 0 ? m_nInteractive != 0 : GetZelApp()->IsInteractive();
}

SqlEnvironmentHandle QueryCatalogSession::GetSqlEnvironment() const {
    if (m_pEnvironment != nullptr)
        return m_pEnvironment->IsUsable() ? SqlEnvironmentHandle(m_pEnvironment.get()) : SqlEnvironmentHandle::Empty();
    return ::GetSqlEnvironment();
}

void QueryCatalogSession::SetOwnSqlEnvironment(std::unique_ptr<SqlEnvironment> pEnvironment) {
    m_pEnvironment = std::move(pEnvironment);
}

// Null for a session made without a catalog of its own.
SettingStateTable* QueryCatalogSession::GetSettingStateTable() { return m_pSettings.get(); }

QueryCatalogSession& GetWindowsCatalogSession() {
    static QueryCatalogSession windows;
    return windows;
}

QueryCatalogSession& GetCurrentCatalogSession() {
    return t_pCurrent != nullptr ? *t_pCurrent : GetWindowsCatalogSession();
}

// The previous session is saved in the initializer list, before the body overwrites the thread's
// pointer.
CatalogSessionScope::CatalogSessionScope(QueryCatalogSession& session)
    : m_pPrevious(t_pCurrent), m_catalogOfWork(session.GetOwnCatFile()) {
    t_pCurrent = &session;
    // The constructor makes the environment, resolver and function tables together, so testing the
    // first covers all three.
    if (session.m_pExprEnvironment != nullptr) {
        m_exprEnvironment.emplace(session.m_pExprEnvironment.get());
        m_columnResolver.emplace(session.m_pColumnResolver.get());
        m_functionTables.emplace(session.m_pFunctionTables.get());
    } else if (m_pPrevious != nullptr && m_pPrevious->m_pExprEnvironment != nullptr) {
        // The windows' session inside another session's work: the process's
        // installed ones again.
        m_exprEnvironment.emplace(nullptr);
        m_columnResolver.emplace(nullptr);
        m_functionTables.emplace(nullptr);
    }
}

// Scopes must end in the reverse order of their start and on the thread that opened them, since
// each puts back the pointer it found.
CatalogSessionScope::~CatalogSessionScope() { t_pCurrent = m_pPrevious; }
