// The bases of every dialog, property sheet and property page on the
// toolkit. What they give a dialog:
//   - F1 (or the context-help pointer) on a control asks the help system
//     for the control's pop-up (0x80000000 + its id); the OK, Cancel, Help
//     and Apply buttons and a sheet's tabs show none;
//   - the Help button (wxID_HELP, and the command ids 9, 1038, 0xE146) opens
//     the dialog's help page when it names one (SetHelpPage), else its topic
//     (its help id + 0x20000; in a sheet, the active page's template id +
//     0x20000);
//   - opening it brings the program's main window to the front and centres
//     the dialog (on the screen while the main window is minimised);
//   - closing it restores the wait cursor that showed before it opened;
//   - a sheet's buttons carry the program's captions.
// The help system is the IDialogHelp service (controls/model/DialogHelp.h);
// without one installed, help requests do nothing.
//
//     class D_Size : public CZelDialog {
//     public:
//         explicit D_Size(wxWindow* pParent) : CZelDialog(pParent, IDD_SIZE, "Size") {
//             ... create the controls, with their ids ...
//         }
//     };
//     D_Size dialog(pFrame);
//     runner.Run(dialog, "size");       // WxModal.h
#pragma once

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <string>
#include <utility>

#include "wintypes.h"

class wxHelpEvent;

// The application's main window, which every dialog brings to the front;
// the toolkit's top window unless the program names another.
void ZelSetDialogMainWindow(wxWindow* pWindow);
wxWindow* ZelGetDialogMainWindow();
// Brings the main window to the front, restored when minimised.
void ZelActivateMainWindow();

// Sends the help system the pop-up of a control; false when the request is
// left to the default handling (no control), true otherwise.
bool ZelShowControlHelp(wxWindow* pControl);
void ZelShowDialogTopic(UINT helpId);
// The Help button's request: the dialog's page when it names one, else
// its topic; nothing without a help system.
void ZelShowDialogHelp(const std::string& page, UINT helpId);

class CZelDialog : public wxDialog {
public:
    CZelDialog() = default;
    // templateId is the dialog's number: its help id until SetHelpID.
    CZelDialog(wxWindow* pParent, UINT templateId, const wxString& title,
               long style = wxDEFAULT_DIALOG_STYLE);
    ~CZelDialog() override;
    bool Create(wxWindow* pParent, UINT templateId, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);

    UINT GetHelpID() const { return m_helpId; }
    void SetHelpID(UINT helpId) { m_helpId = helpId; }
    // The help page of the dialog (its name, without folder or extension):
    // what its Help button opens. Empty: the topic of its help id.
    const std::string& GetHelpPage() const { return m_helpPage; }
    void SetHelpPage(std::string page) { m_helpPage = std::move(page); }

    // Context help for one control (F1 on it); answers whether it was handled.
    virtual bool OnHelpInfo(wxWindow* pControl);
    // The Help button.
    virtual void OnHelp();

protected:
    // Run when the dialog is about to show (the toolkit's init-dialog event):
    // activation and centring. Dialogs override it for their own start and
    // call the base first.
    virtual void OnInitDialog();

private:
    void BindHandlers();
    UINT m_helpId = 0;
    std::string m_helpPage;
};

// A page of a CZelPropertySheet: a panel with its template id.
class CZelPropertyPage : public wxPanel {
public:
    CZelPropertyPage(wxWindow* pSheetBook, UINT templateId, const wxString& caption);
    UINT GetTemplateId() const { return m_templateId; }
    const wxString& GetCaption() const { return m_caption; }
    virtual bool OnHelpInfo(wxWindow* pControl) { return ZelShowControlHelp(pControl); }

private:
    UINT m_templateId;
    wxString m_caption;
};

class CZelPropertySheet : public wxPropertySheetDialog {
public:
    CZelPropertySheet(wxWindow* pParent, const wxString& caption);
    ~CZelPropertySheet() override;

    // Pages are made on GetBookCtrl() as their parent and added in order.
    void AddPage(CZelPropertyPage* pPage, bool select = false);
    CZelPropertyPage* GetActivePage() const;
    // Makes the buttons (wxOK, wxCANCEL, wxAPPLY, wxHELP flags), with the
    // program's captions, and lays the sheet out. Call once, after the pages.
    void CreateSheetButtons(int flags = wxOK | wxCANCEL);

    // The tabs show no pop-up.
    virtual bool OnHelpInfo(wxWindow* pControl) {
        return pControl == static_cast<wxWindow*>(GetBookCtrl()) || ZelShowControlHelp(pControl);
    }
    virtual void OnHelp();
    void SetHelpPage(std::string page) { m_helpPage = std::move(page); }

protected:
    virtual void OnInitDialog();

private:
    std::string m_helpPage;
};
