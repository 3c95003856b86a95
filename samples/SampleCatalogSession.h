// The sample catalog opened as the program opens a catalog: through the
// catalog session, whose logon is answered for the creator class (without
// a password in the sample catalog) with the database signed on, the
// job's password (when its database has one) given as the database
// password. Reports saved and reopened through their documents use it.
#pragma once

#include "app/CatalogDocuments.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"

#include <memory>
#include <string>
#include <vector>

struct SampleDatabase;

// The session's user without a screen: it answers as the headless form
// does, and keeps each message as a user would read it, its inserts in
// place.
class SampleSessionUi : public HeadlessCatalogSessionUi {
public:
    int Message(UINT textId, UINT style, const std::string& insert1, const std::string& insert2) override;
    int MessageText(const std::string& text, UINT style) override;

    std::vector<std::string> messages;
};

class SampleCatalogSession {
public:
    SampleCatalogSession();
    ~SampleCatalogSession();
    SampleCatalogSession(const SampleCatalogSession&) = delete;
    SampleCatalogSession& operator=(const SampleCatalogSession&) = delete;

    // FALSE with the reason when the catalog does not open or its database
    // does not attach.
    bool Open(const std::string& catalogPath, const SampleDatabase& database, std::string& why);

    CatalogSession& Session() { return *m_pSession; }
    CatFile& Catalog() { return m_pSession->Catalog(); }

private:
    SampleSessionUi m_ui;
    NoCatalogDocuments m_documents;
    std::unique_ptr<CatalogSession> m_pSession;
};
