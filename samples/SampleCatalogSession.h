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

struct SampleDatabase;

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
    HeadlessCatalogSessionUi m_ui;
    NoCatalogDocuments m_documents;
    std::unique_ptr<CatalogSession> m_pSession;
};
