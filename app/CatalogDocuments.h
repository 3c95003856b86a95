// What the catalog session asks of the open reports: the document template
// walks them for it. Until report documents stand, NoCatalogDocuments stands
// for a template that holds none (each call then has nothing to do).
#pragma once

class CatFile;

class ICatalogDocuments {
public:
    virtual ~ICatalogDocuments() = default;
    // Whether any report is open at all.
    virtual bool HasDocuments() const = 0;
    // Reports whose query reads the catalog (not snapshots or templates).
    virtual bool HasCatalogDocuments() const = 0;
    // Asks each such report to save and closes it; false when one refused.
    virtual bool CloseCatalogDocuments(bool bNoAsk) = 0;
    virtual void FetchAllRows() = 0;
    virtual void ReleaseQueryResources() = 0;
    virtual void DetachDocumentsFromCatalog() = 0;
    virtual void ReattachDocumentsToCatalog(CatFile& catalog) = 0;
    // The active user class changed: every report whose query holds a live
    // result runs it again under the class's limits and shows it again.
    virtual void ReapplyUserClass() = 0;
    // The catalog's user classes were edited and not kept: every report
    // whose query is not a template's forgets what its catalog references
    // resolved to.
    virtual void RequeryCatalogDocuments() = 0;
    // Every report's views take the update hint (the desktop's settings
    // changed).
    virtual void UpdateAllReportViews(int nHint) = 0;
};

class NoCatalogDocuments : public ICatalogDocuments {
public:
    bool HasDocuments() const override { return false; }
    bool HasCatalogDocuments() const override { return false; }
    bool CloseCatalogDocuments(bool) override { return true; }
    void FetchAllRows() override {}
    void ReleaseQueryResources() override {}
    void DetachDocumentsFromCatalog() override {}
    void ReattachDocumentsToCatalog(CatFile&) override {}
    void ReapplyUserClass() override {}
    void RequeryCatalogDocuments() override {}
    void UpdateAllReportViews(int) override {}
};

// Two holders of open reports walked as one: the report windows of the
// program and the reports its automation clients opened.
class CatalogDocumentsPair : public ICatalogDocuments {
public:
    CatalogDocumentsPair(ICatalogDocuments& first, ICatalogDocuments& second) : m_first(first), m_second(second) {}
    bool HasDocuments() const override { return m_first.HasDocuments() || m_second.HasDocuments(); }
    bool HasCatalogDocuments() const override { return m_first.HasCatalogDocuments() || m_second.HasCatalogDocuments(); }
    bool CloseCatalogDocuments(bool bNoAsk) override {
        return m_first.CloseCatalogDocuments(bNoAsk) && m_second.CloseCatalogDocuments(bNoAsk);
    }
    void FetchAllRows() override {
        m_first.FetchAllRows();
        m_second.FetchAllRows();
    }
    void ReleaseQueryResources() override {
        m_first.ReleaseQueryResources();
        m_second.ReleaseQueryResources();
    }
    void DetachDocumentsFromCatalog() override {
        m_first.DetachDocumentsFromCatalog();
        m_second.DetachDocumentsFromCatalog();
    }
    void ReattachDocumentsToCatalog(CatFile& catalog) override {
        m_first.ReattachDocumentsToCatalog(catalog);
        m_second.ReattachDocumentsToCatalog(catalog);
    }
    void ReapplyUserClass() override {
        m_first.ReapplyUserClass();
        m_second.ReapplyUserClass();
    }
    void RequeryCatalogDocuments() override {
        m_first.RequeryCatalogDocuments();
        m_second.RequeryCatalogDocuments();
    }
    void UpdateAllReportViews(int nHint) override {
        m_first.UpdateAllReportViews(nHint);
        m_second.UpdateAllReportViews(nHint);
    }

private:
    ICatalogDocuments& m_first;
    ICatalogDocuments& m_second;
};
