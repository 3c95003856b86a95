#include "ReportWindows.h"

#include <algorithm>
#include <memory>

#include "ChildFrame.h"
#include "ZelMessageBox.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "base/InternalLink.h"

ChildFrame* ReportWindows::FindByPath(const std::string& path) const {
    for (ChildFrame* pWindow : m_windows)
        if (pWindow->Document().GetPathName().GetString() == path) return pWindow;
    return nullptr;
}

ChildFrame* ReportWindows::OpenReport(const std::string& path) {
    if (m_pFrame == nullptr) return nullptr;
    if (ChildFrame* pOpen = FindByPath(path)) {
        pOpen->Activate();
        return pOpen;
    }
    ReportFileHeader header;
    ReportFileContents contents;
    const ReportFileStatus status = ReadReportFile(path.c_str(), header, contents);
    if (status != REPORT_FILE_OK) {
        ZelMessageBoxById(ReportFileStatusMessage(status), MB_ICONSTOP, path.c_str(), header.GetVersionText().GetString());
        return nullptr;
    }
    auto pDocument = std::make_unique<CZelDoc>();
    pDocument->GetHeader() = header;
    pDocument->SetReport(contents.pReport);
    contents.pReport = nullptr;
    while (!contents.links.IsEmpty())
        pDocument->AddLink(static_cast<ZelDocInternalLink*>(contents.links.RemoveHead()));
    pDocument->SetPathName(path.c_str());
    pDocument->m_bOpenedForReading = TRUE;
    auto* pWindow = new ChildFrame(m_pFrame, *this, std::move(pDocument));
    m_windows.push_back(pWindow);
    pWindow->Show();
    pWindow->Activate();
    return pWindow;
}

void ReportWindows::Forget(ChildFrame* pWindow) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWindow), m_windows.end());
}

bool ReportWindows::HasCatalogDocuments() const {
    return std::any_of(m_windows.begin(), m_windows.end(), [](ChildFrame* p) {
        return !p->Document().IsSnapshot() && !p->Document().IsTemplate();
    });
}

bool ReportWindows::CloseCatalogDocuments(bool) {
    // The windows never change their reports, so nothing asks to be saved.
    const std::vector<ChildFrame*> windows = m_windows;
    for (ChildFrame* pWindow : windows) {
        if (pWindow->Document().IsSnapshot() || pWindow->Document().IsTemplate()) continue;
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
