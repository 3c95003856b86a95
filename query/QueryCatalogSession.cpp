#include "QueryCatalogSession.h"

#include "QueryGovernorApplication.h"
#include "QuerySqlText.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"

namespace {

thread_local QueryCatalogSession* t_pCurrent = nullptr;

}  // namespace

QueryCatalogSession::QueryCatalogSession(CatFile* pCatalog) : m_pCatalog(pCatalog) {
    // Made here, not on first use: the value-fetch worker asks for it too.
    if (m_pCatalog == nullptr) return;
    m_pGovernorApplication = std::make_unique<QueryGovernorApplication>(this);
    m_pSettings = std::make_unique<SettingStateTable>();
    m_pSettings->Install(m_pGovernorApplication.get());
}

QueryCatalogSession::~QueryCatalogSession() = default;

CatFile* QueryCatalogSession::GetCatFile() const {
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
    return GetCatFile() != nullptr && !IsLocalFileDatabaseCode(GetDatabaseCode());
}

BOOL QueryCatalogSession::UsesServerDatabase() const {
    CatFile* pFile = GetCatFile();
    if (pFile == nullptr) return FALSE;
    AtRoot* pRoot = pFile->GetRoot(CATFILE_LOAD_IF_MISSING);
    if (pRoot == nullptr || pRoot->GetDatabase() == nullptr) return FALSE;
    return !IsLocalFileDatabaseCode(pFile->GetDatabaseCode());
}

BOOL QueryCatalogSession::IsInteractive() const {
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

SettingStateTable* QueryCatalogSession::GetSettingStateTable() { return m_pSettings.get(); }

QueryCatalogSession& GetWindowsCatalogSession() {
    static QueryCatalogSession windows;
    return windows;
}

QueryCatalogSession& GetCurrentCatalogSession() {
    return t_pCurrent != nullptr ? *t_pCurrent : GetWindowsCatalogSession();
}

CatalogSessionScope::CatalogSessionScope(QueryCatalogSession& session)
    : m_pPrevious(t_pCurrent), m_catalogOfWork(session.GetOwnCatFile()) {
    t_pCurrent = &session;
}

CatalogSessionScope::~CatalogSessionScope() { t_pCurrent = m_pPrevious; }
