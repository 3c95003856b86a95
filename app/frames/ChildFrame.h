// The window of one open report: a child frame of the main frame that owns
// the report document and shows it (its first page until the report view
// stands). Its title is the document's title (the file's name, or the
// name of a report not saved yet). Closing asks to keep the changes first;
// the document is closed with its window.
#pragma once

#include <wx/mdi.h>

#include <memory>
#include <string>

class CZelDoc;
class DesktopPlacementDialogs;
class ReportPageView;
class ReportWindows;
class ViewRulers;

class ChildFrame : public wxMDIChildFrame {
public:
    ChildFrame(wxMDIParentFrame* pParent, ReportWindows& windows, std::unique_ptr<CZelDoc> pDocument);
    ~ChildFrame() override;

    CZelDoc& Document() { return *m_pDocument; }
    // False once the document left the window (the frame is going).
    bool HasDocument() const { return m_pDocument != nullptr; }
    const std::string& GetDocumentTitle() const { return m_title; }
    // The title again from the document (after a save under a new name).
    void RefreshTitle();
    ReportPageView& View() { return *m_pView; }
    ViewRulers& Rulers() { return *m_pRulers; }
    // The program's report windows this one is among.
    ReportWindows& Windows() { return m_windows; }

    // The document leaves the window unclosed (an automation client hides
    // its report): the view and rulers go at once, the frame is destroyed.
    std::unique_ptr<CZelDoc> ReleaseDocument();

    // The document's title: the file name of its path without the folder.
    static std::string DocumentTitle(const std::string& path);

private:
    void OnClose(wxCloseEvent& event);

    ReportWindows& m_windows;
    std::unique_ptr<CZelDoc> m_pDocument;
    std::string m_title;
    ReportPageView* m_pView = nullptr;
    std::unique_ptr<ViewRulers> m_pRulers;
    std::unique_ptr<DesktopPlacementDialogs> m_pPlacement;
};
