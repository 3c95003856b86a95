#include "SampleCatalogSession.h"

#include "SampleDatabase.h"

#include "ZelStrings.h"
#include "catalog/admin/AtCatalogAdmin.h"

SampleCatalogSession::SampleCatalogSession() : m_pSession(std::make_unique<CatalogSession>(m_ui, m_documents)) {}

SampleCatalogSession::~SampleCatalogSession() {
    if (m_pSession->IsCatalogOpen()) m_pSession->CloseCatalog(TRUE);
}

bool SampleCatalogSession::Open(const std::string& catalogPath, const SampleDatabase& database, std::string& why) {
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = AtCatalogAdmin::CreatorName().GetString();
    logon.connect = true;
    logon.databasePassword = database.password;
    m_ui.logonAnswers.push_back(logon);
    const size_t nAsked = m_ui.asked.size();
    const BOOL bOpened = m_pSession->OpenCatalogFile(catalogPath.c_str(), FALSE, FALSE);
    m_ui.logonAnswers.clear();
    if (bOpened && m_pSession->IsCatalogOpen() && m_pSession->IsDatabaseConnected()) return true;
    // What the session told: its messages, by text (never a secret).
    why.clear();
    for (size_t i = nAsked; i < m_ui.asked.size(); ++i) {
        const SessionUiRecord& record = m_ui.asked[i];
        if (record.kind == "message") why += std::string(why.empty() ? "" : "; ") + ZelGetString(record.number);
        if (record.kind == "text") why += (why.empty() ? "" : "; ") + record.text;
    }
    if (why.empty())
        why = m_pSession->IsCatalogOpen() ? "its database did not attach" : "the catalog session did not open it";
    return false;
}
