#include "ChildFrame.h"

#include "FrameCommands.h"
#include "ReportPageView.h"
#include "ReportWindows.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "WxMenus.h"

std::string ChildFrame::DocumentTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ChildFrame::ChildFrame(wxMDIParentFrame* pParent, ReportWindows& windows, std::unique_ptr<CZelDoc> pDocument)
    : wxMDIChildFrame(pParent, wxID_ANY, wxString::FromUTF8(DocumentTitle(pDocument->GetPathName().GetString()))),
      m_windows(windows),
      m_pDocument(std::move(pDocument)),
      m_title(DocumentTitle(m_pDocument->GetPathName().GetString())) {
    // The report commands of the menu bar while a report window is active.
    SetMenuBar(ZelBuildMenuBar(MainFrameMenus(true)));
    m_pView = new ReportPageView(this, dynamic_cast<AtRepFr*>(m_pDocument->GetReport()));
}

ChildFrame::~ChildFrame() { m_windows.Forget(this); }
