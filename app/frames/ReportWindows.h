// The open reports of the program, each in its child frame, as the catalog
// session sees them (ICatalogDocuments): opening a report file into a new
// window, finding one already open, closing them with their catalog.
#pragma once

#include <string>
#include <vector>

#include "app/CatalogDocuments.h"

class ChildFrame;
class wxMDIParentFrame;

class ReportWindows : public ICatalogDocuments {
public:
    ReportWindows() = default;

    // The main frame the windows open in (none: no report opens).
    void SetMainFrame(wxMDIParentFrame* pFrame) { m_pFrame = pFrame; }

    // Opens the report file in a new window and activates it; a report
    // already open is activated again. A file that does not read as a
    // report is reported to the user (the message of its failure) and
    // nothing opens.
    ChildFrame* OpenReport(const std::string& path);
    ChildFrame* FindByPath(const std::string& path) const;
    const std::vector<ChildFrame*>& Windows() const { return m_windows; }
    // A window that goes (its destructor).
    void Forget(ChildFrame* pWindow);

    // ICatalogDocuments
    bool HasDocuments() const override { return !m_windows.empty(); }
    bool HasCatalogDocuments() const override;
    bool CloseCatalogDocuments(bool bNoAsk) override;
    // The windows show formatted pages only: they hold no query results.
    void FetchAllRows() override {}
    void ReleaseQueryResources() override {}
    void DetachDocumentsFromCatalog() override;
    void ReattachDocumentsToCatalog(CatFile& catalog) override;

private:
    wxMDIParentFrame* m_pFrame = nullptr;
    std::vector<ChildFrame*> m_windows;
};
