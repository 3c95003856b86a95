/*
 * Opens, finds and closes the report windows; the list m_windows is what each search and each pass
 * over the open reports walks. Four entry points prepare a document in their own way and hand it
 * to Show, which builds the window, lists it, tells the automation object, places it and offers
 * the set-up. Forget undoes the listing and the automation notice. The catalog passes at the end
 * walk the same list and differ in which documents they skip. The main frame has to be set first:
 * without it the entry points return null.
 */
#include "ReportWindows.h"

#include <algorithm>
#include <memory>

#include "ChildFrame.h"
#include "PrefAccessors.h"
#include "app/ChildFramePlacement.h"
#include "NewReportSetupWindow.h"
#include "app/AppAutomation.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "query/mediators/ReportQueryMediator.h"

// The match is an exact comparison of the path text, so two spellings of one file count as two
// different reports.
ChildFrame* ReportWindows::FindByPath(const std::string& path) const {
    for (ChildFrame* pWindow : m_windows)
        if (pWindow->Document().GetPathName().GetString() == path) return pWindow;
    return nullptr;
}

// Compares addresses, not contents: two documents opened from the same file stay distinct.
ChildFrame* ReportWindows::FindByDocument(const CZelDoc& document) const {
    for (ChildFrame* pWindow : m_windows)
        if (&pWindow->Document() == &document) return pWindow;
    return nullptr;
}

ChildFrame* ReportWindows::ShowDocument(std::unique_ptr<CZelDoc> pDocument) {
    if (m_pFrame == nullptr || pDocument == nullptr) return nullptr;
    // The client made the report already: no wizard over it.
    pDocument->m_bFirstActivation = FALSE;
    return Show(std::move(pDocument));
}

ChildFrame* ReportWindows::OpenReport(const std::string& path) {
    if (m_pFrame == nullptr) return nullptr;
    // The open window is looked for first, so asking for the same path twice gives one window. The
    // opened listener is told in both cases, while a failed open returns before it and tells
    // nothing.
    if (ChildFrame* pOpen = FindByPath(path)) {
        pOpen->Activate();
        if (m_opened) m_opened(pOpen->Document());
        return pOpen;
    }
    auto pDocument = std::make_unique<CZelDoc>();
    if (!pDocument->OnOpenDocument(path.c_str(), m_context)) return nullptr;
    ChildFrame* pWindow = Show(std::move(pDocument));
    if (pWindow != nullptr && m_opened) m_opened(pWindow->Document());
    return pWindow;
}

ChildFrame* ReportWindows::OpenDrillThroughReport(const std::string& path,
                                                  const std::function<bool(CZelDoc&)>& prepare) {
    if (m_pFrame == nullptr) return nullptr;
    // The flag is set on a copy, so m_context keeps its own value for the ordinary opens that
    // follow.
    CZelDoc::OpenContext context = m_context;
    context.bDrillThroughOpen = TRUE;
    auto pDocument = std::make_unique<CZelDoc>();
    if (!pDocument->OnOpenDocument(path.c_str(), context)) return nullptr;
    if (!prepare(*pDocument)) {
        // The document did open, so it is closed through its own close step before the unique_ptr
        // destroys it. No window was made yet, and neither the list nor the automation object has
        // heard of it.
        pDocument->OnCloseDocument();
        return nullptr;
    }
    return Show(std::move(pDocument));
}

ChildFrame* ReportWindows::NewReport(const std::string& templatePath) {
    if (m_pFrame == nullptr) return nullptr;
    auto pDocument = std::make_unique<CZelDoc>();
    // Stays 1, which makes the document a screen report, unless the template load changes it.
    int nScreenReport = 1;
    pDocument->LoadReportFromTemplate(templatePath.c_str(), nScreenReport);
    pDocument->SetScreenReport(nScreenReport != 0);
    // The template's header came with its layout: the new document is a
    // template only when its query keeps a fixed column list.
    const ReportQueryMediator* pMediator = pDocument->GetQueryFrame();
    // Set after the template load, which would otherwise overwrite it, and before OnNewDocument. A
    // document without a query mediator gets 0.
    pDocument->GetHeader().wTemplate = pMediator != nullptr && pMediator->IsColumnListFixed() ? 1 : 0;
    if (!pDocument->OnNewDocument(m_context)) return nullptr;
    return Show(std::move(pDocument));
}

namespace {

// Null when there is no application object; callers then leave out the notice and carry on.
IAppAutomation* InstalledAutomation() {
    CZelApp* pApp = GetZelApplication();
    return pApp != nullptr ? pApp->Automation() : nullptr;
}

}  // namespace

ChildFrame* ReportWindows::Show(std::unique_ptr<CZelDoc> pDocument) {
    // The new window takes over the document and is a child of the main frame. The list holds
    // plain pointers that own nothing, so a window must be taken out by Forget before its pointer
    // goes stale.
    auto* pWindow = new ChildFrame(m_pFrame, *this, std::move(pDocument));
    m_windows.push_back(pWindow);
    // The open report holds the application object while its window lives.
    if (IAppAutomation* pAutomation = InstalledAutomation()) pAutomation->ReportWindowOpened(pWindow);
    // Its place before it shows (tabbed report windows take the whole
    // client area whatever it says).
    const ChildFramePlacement placement =
        GetChildFramePlacement(pWindow->Document(), PrefGetReportWindowMaximized() != 0);
    // The rectangle holds edges while SetSize wants position and extent: left 10, top 20, right
    // 410, bottom 320 gives a window at 10, 20 that is 400 wide and 300 high.
    if (placement.bHasRect)
        pWindow->SetSize(placement.rect.left, placement.rect.top, placement.rect.right - placement.rect.left,
                         placement.rect.bottom - placement.rect.top);
    if (placement.bMaximized) pWindow->Maximize();
    pWindow->Show();
    pWindow->Activate();
    PostNewReportSetup(*pWindow, *this);
    return pWindow;
}

void ReportWindows::Forget(ChildFrame* pWindow) {
    const auto kept = std::remove(m_windows.begin(), m_windows.end(), pWindow);
    // A window no longer listed ends here. CloseCatalogDocuments calls this before Destroy and the
    // window's destructor calls it again, so this return keeps the automation object from hearing
    // of one close twice.
    if (kept == m_windows.end()) return;
    m_windows.erase(kept, m_windows.end());
    if (IAppAutomation* pAutomation = InstalledAutomation()) pAutomation->ReportWindowClosed(pWindow);
}

bool ReportWindows::HasCatalogDocuments() const {
    return std::any_of(m_windows.begin(), m_windows.end(), [](ChildFrame* p) {
        return !p->Document().IsSnapshot() && !p->Document().IsTemplate();
    });
}

bool ReportWindows::CloseCatalogDocuments(bool bNoAsk) {
    // Walks a copy because Forget erases from m_windows inside the loop, which would invalidate
    // the iterators of a direct walk.
    const std::vector<ChildFrame*> windows = m_windows;
    for (ChildFrame* pWindow : windows) {
        if (pWindow->Document().IsSnapshot() || pWindow->Document().IsTemplate()) continue;
        // A refusal to give up the changes ends the walk.
        if (!bNoAsk && !pWindow->Document().SaveModified(m_context)) return false;
        // Taken off the list before Destroy, since a toolkit window may be deleted later than the
        // call; the list is right at once. Windows closed before a later refusal stay closed.
        Forget(pWindow);
        pWindow->Destroy();
    }
    return true;
}

void ReportWindows::DetachDocumentsFromCatalog() {
    for (ChildFrame* pWindow : m_windows) pWindow->Document().m_bDetachedFromCatalog = TRUE;
}

void ReportWindows::ReattachDocumentsToCatalog(CatFile&) {
    for (ChildFrame* pWindow : m_windows) pWindow->Document().m_bDetachedFromCatalog = FALSE;
}

void ReportWindows::ReapplyUserClass() {
    // Each document shows its query's new rows in its window's view.
    const std::vector<ChildFrame*> windows = m_windows;
    for (ChildFrame* pWindow : windows) pWindow->Document().ReapplyUserClass();
}

void ReportWindows::RequeryCatalogDocuments() {
    // Skips templates only; snapshots are refreshed too, unlike in CloseCatalogDocuments, which
    // passes over both.
    for (ChildFrame* pWindow : m_windows)
        if (!pWindow->Document().IsTemplate()) pWindow->Document().RefreshCatalogReferences();
}

void ReportWindows::UpdateAllReportViews(int nHint) {
    for (ChildFrame* pWindow : m_windows) pWindow->Document().UpdateAllViews(nHint);
}
