// The tabbed modal dialog on the toolkit and the base of its pages: the tab
// buttons (controls/TabButtons.h) in stacked rows over the page frame, one
// page alive at a time, made when its tab is chosen and destroyed when
// another is, and OK, Cancel and Help below. What the tabs decide (rows,
// the first page, whether the current page may be left) is the headless
// TabHostModel's; the arrow keys on a tab move between tabs and rows, the
// toolkit's own navigation moves the focus through the page.
//
//     class D_Object : public D_Tab {
//         D_Sub* CreatePage(int nPageId) override { ... new D_Align(*this, m_sheet) ... }
//     };
//     D_Object sheet(pParent, model, 0);   // its constructor calls StartPages()
//     if (RunTabDialog(sheet, runner, "object-sheet") == wxID_OK) ...
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/format/model/TabHost.h"

#include <memory>
#include <string>
#include <vector>

class D_Tab;
class IWxModalRunner;
class TabButton;
class TabFrame;

// A page of a tabbed dialog, or a page that stands alone in a dialog of its
// own (the font, pattern and border pages opened by the preferences).
class D_Sub : public wxPanel, public fmtdlg::ITabPage {
public:
    // The owner's help follows the page shown. An owner that is a tabbed
    // dialog hosts the page; any other dialog holds it alone.
    D_Sub(CZelDialog& owner, int nPageId, UINT nHelpId);
    // The dialog the page stands in (its OK button, its help).
    CZelDialog& Owner() const { return m_owner; }
    // The tabbed dialog of a hosted page; null for a page alone.
    D_Tab* Host() const { return m_pHost; }
    int GetPageId() const { return m_nPageId; }

private:
    CZelDialog& m_owner;
    D_Tab* m_pHost;
    int m_nPageId;
};

class D_Tab : public CZelDialog {
public:
    struct PageTab {
        int nPageId;
        UINT nCaptionId;
    };
    // pageSize: the room of a page inside the frame; nOwnRowHeight: a row
    // below the frame for the dialog's own controls (BelowFrame), 0 for none.
    D_Tab(wxWindow* pParent, UINT nTemplateId, const wxString& title, std::vector<PageTab> tabs, int nInitialPage,
          int* pLastPageStore, const wxSize& pageSize, int nOwnRowHeight = 0);
    ~D_Tab() override;

    fmtdlg::TabHostModel& Tabs() { return *m_pTabs; }
    D_Sub* CurrentPage() const { return dynamic_cast<D_Sub*>(m_pTabs->CurrentPage()); }
    bool IsStarted() const { return m_bStarted; }
    // The switch to a tab's page (a click, the keys, or a dialog pointing at
    // a page); false when it did not change.
    bool SelectPage(int nPageId);
    // Closes with OK when the current page accepts.
    bool AcceptAndClose();
    TabButton* GetTabButton(int nPageId) const;

protected:
    // Before StartPages: tabs enabled, disabled, shown or hidden.
    void EnableTab(int nPageId, bool bEnabled);
    void ShowTab(int nPageId, bool bShown);
    // Lays the tabs out and makes the first page; a dialog without a page
    // to show ends with Cancel when it runs. Concrete dialogs call it last
    // in their constructor.
    void StartPages();
    // The page object for an id, a child of this dialog; null for an id the
    // dialog does not know.
    virtual D_Sub* CreatePage(int nPageId) = 0;
    // OK: AcceptAndClose; concrete dialogs add their own work.
    virtual void OnOK();
    void OnInitDialog() override;
    void EndWith(int nCode);
    // Where the dialog's own controls below the frame go.
    wxPoint BelowFrame() const;

private:
    void PlaceTabs();
    void PlacePage();
    // The frame, and the dialog with it, grows to hold every control of the
    // page (their sizes are the font's, the page's room was set before).
    void GrowToHold(wxWindow& page);
    void OnTabKey(wxKeyEvent& event, int nPageId);

    std::unique_ptr<fmtdlg::TabHostModel> m_pTabs;
    std::vector<PageTab> m_tabCaptions;
    std::vector<TabButton*> m_buttons;
    TabFrame* m_pFrame = nullptr;
    std::vector<wxRect> m_rearFrames;  // the rear rows' outlines, drawn on the dialog
    wxRect m_frameRect;
    int m_nTabHeight = 0;
    bool m_bStarted = false;
};

// Runs the dialog through the program's runner; a dialog that could show no
// page answers wxID_CANCEL without running.
int RunTabDialog(D_Tab& dialog, IWxModalRunner& runner, const std::string& name);
