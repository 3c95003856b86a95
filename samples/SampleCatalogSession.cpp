/*
 * Opens a catalog without a screen: Open queues one logon answer, runs the session's open call,
 * and reports success only when the catalog is open and its database connected. Message and
 * MessageText record a text before the headless base answers it, and Open joins the texts added
 * during its own call into the reason for a failure.
 */
#include "SampleCatalogSession.h"

#include "SampleDatabase.h"

#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "catalog/admin/AtCatalogAdmin.h"

int SampleSessionUi::Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) {
    std::string format = ZelGetString(textId);
    ZelReplaceProductPlaceholders(format);
    messages.push_back(ZelInsertTexts(format, insert1.c_str(), insert2.c_str()));
    return HeadlessCatalogSessionUi::Message(textId, style, insert1, insert2);
}

int SampleSessionUi::MessageText(const std::string& text, UINT style) {
    messages.push_back(text);
    return HeadlessCatalogSessionUi::MessageText(text, style);
}

// The session is given m_ui and m_documents, so they are declared before it: built first,
// destroyed last.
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
    const size_t nTold = m_ui.messages.size();
    const BOOL bOpened = m_pSession->OpenCatalogFile(catalogPath.c_str(), FALSE, FALSE);
    // An answer the opening did not take must not wait for a later Open.
    m_ui.logonAnswers.clear();
    if (bOpened && m_pSession->IsCatalogOpen() && m_pSession->IsDatabaseConnected()) return true;
    // What the session told, as a user reads it (never a secret).
    why.clear();
    for (size_t i = nTold; i < m_ui.messages.size(); ++i) why += (why.empty() ? "" : "; ") + m_ui.messages[i];
    if (why.empty())
        why = m_pSession->IsCatalogOpen() ? "its database did not attach" : "the catalog session did not open it";
    return false;
}
