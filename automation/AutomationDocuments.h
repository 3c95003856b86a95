// The reports that automation clients opened, as the catalog session walks
// its open reports: a catalog that closes closes those that read it, a
// user-class change runs them again, and so on (ReportWalks of
// app/ReportTemplate.h). A report closed this way leaves its automation
// object, whose later calls raise the error of a closed report.
#pragma once

#include "app/CatalogDocuments.h"

class AutomationReportDocuments : public ICatalogDocuments {
public:
    bool HasDocuments() const override;
    bool HasCatalogDocuments() const override;
    bool CloseCatalogDocuments(bool bNoAsk) override;
    void FetchAllRows() override;
    void ReleaseQueryResources() override;
    void DetachDocumentsFromCatalog() override;
    void ReattachDocumentsToCatalog(CatFile& catalog) override;
    void ReapplyUserClass() override;
    void RequeryCatalogDocuments() override;
    void UpdateAllReportViews(int nHint) override;
};
