// The open reports of the program, each in its child frame, as the catalog
// session sees them (ICatalogDocuments): opening a report file into a new
// window through the document's own open, a new report in a new window,
// finding one already open, closing them with their catalog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CatalogDocuments.h"
#include "app/ReportDocument.h"
#include "view/ViewPrinterCache.h"

class ChildFrame;
class IWxModalRunner;
class wxMDIParentFrame;

class ReportWindows : public ICatalogDocuments {
public:
    ReportWindows() = default;

    // The main frame the windows open in (none: no report opens).
    void SetMainFrame(wxMDIParentFrame* pFrame) { m_pFrame = pFrame; }
    // What the documents' opens, saves and questions use.
    void SetDocumentContext(const CZelDoc::OpenContext& context) { m_context = context; }
    const CZelDoc::OpenContext& DocumentContext() const { return m_context; }
    // The runner of the dialogs a new report's set-up shows (none: shown).
    void SetModalRunner(IWxModalRunner* pRunner) { m_pRunner = pRunner; }
    IWxModalRunner* ModalRunner() const { return m_pRunner; }
    // Told the path of every report file a window opened (the recent-file
    // list takes it).
    void SetOpenedListener(std::function<void(const CZelDoc&)> listener) { m_opened = std::move(listener); }

    // Opens the report file in a new window and activates it; a report
    // already open is activated again. A file that does not open as a
    // report was told to the user by the document's open; nothing opens.
    ChildFrame* OpenReport(const std::string& path);
    // A new report from the template (empty: an empty report) in a new
    // window; null when the document refused (the user was told).
    ChildFrame* NewReport(const std::string& templatePath);
    // A drill-through's target in a new window (even when the file is open
    // already: it shows other rows): prepare filters the document before its
    // window shows; false from it closes the document unseen.
    ChildFrame* OpenDrillThroughReport(const std::string& path, const std::function<bool(CZelDoc&)>& prepare);
    // A document opened elsewhere (by an automation client) in a new window,
    // as OpenReport shows one; its set-up is not offered.
    ChildFrame* ShowDocument(std::unique_ptr<CZelDoc> pDocument);
    ChildFrame* FindByPath(const std::string& path) const;
    // The window that shows the document; null when none does.
    ChildFrame* FindByDocument(const CZelDoc& document) const;
    // Told of each document a window closes as it goes.
    void SetClosedListener(std::function<void(CZelDoc&)> listener) { m_closed = std::move(listener); }
    void TellClosed(CZelDoc& document) {
        if (m_closed) m_closed(document);
    }
    const std::vector<ChildFrame*>& Windows() const { return m_windows; }
    // A window that goes (its destructor).
    void Forget(ChildFrame* pWindow);
    // The printer information context the report views measure on.
    ViewPrinterCache& Printers() { return m_printers; }

    // ICatalogDocuments
    bool HasDocuments() const override { return !m_windows.empty(); }
    bool HasCatalogDocuments() const override;
    bool CloseCatalogDocuments(bool bNoAsk) override;
    // The windows show formatted pages only: they hold no query results.
    void FetchAllRows() override {}
    void ReleaseQueryResources() override {}
    void DetachDocumentsFromCatalog() override;
    void ReattachDocumentsToCatalog(CatFile& catalog) override;
    void ReapplyUserClass() override;
    void RequeryCatalogDocuments() override;
    void UpdateAllReportViews(int nHint) override;

private:
    ChildFrame* Show(std::unique_ptr<CZelDoc> pDocument);

    wxMDIParentFrame* m_pFrame = nullptr;
    CZelDoc::OpenContext m_context;
    IWxModalRunner* m_pRunner = nullptr;
    std::function<void(const CZelDoc&)> m_opened;
    std::function<void(CZelDoc&)> m_closed;
    std::vector<ChildFrame*> m_windows;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
};
