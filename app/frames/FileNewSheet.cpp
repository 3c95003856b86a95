/*
 * Shows the template choice as a modal sheet and turns the way it ended into an answer for the
 * caller. TemplateSheet holds the state: the tabs, their items and selections, the chosen path,
 * the view mode and the options. The dialog passes the user's actions to that model and then
 * redraws from it, so a button's state comes from the model and not from another control. A small
 * page object per tab carries a list's own requests, such as delete, back to the sheet.
 * RunFileNewSheet builds the model from preferences and request, runs the dialog, and reads the
 * answer from the model afterwards.
 */
#include "FileNewSheet.h"

#include "ListViewModeBar.h"
#include "TemplateIcons.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>
#include <memory>

#include "DialogSupport.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/PreviewPicture.h"
#include "app/ReportOpen.h"
#include "controls/Lists.h"
#include "controls/PreviewBox.h"
#include "dialogs/report/model/TemplateSheet.h"

namespace fs = std::filesystem;

namespace {

// What the sheet asks of the program.
class DesktopTemplateSheetHost : public ITemplateSheetHost {
public:
    bool IsUsableTemplate(const std::string& path) override { return IsTemplateFile(path.c_str()) != FALSE; }
    void SetDefaultTemplate(const std::string& path) override { PrefSetDefaultTemplate(path.c_str(), TRUE); }
    // The folder is appended straight to the message text, with no separator added here.
    void FolderNotCreated(const std::string& folder) override {
        const std::string text = ZelGetString(IDS_TEMPLATE_FOLDER_NOT_CREATED) + folder;
        ZelMessageBoxText(text.c_str(), MB_OK | MB_ICONSTOP);
    }
    void BaseFolderMissing() override { ZelMessageBoxById(IDS_TEMPLATE_SHEET_BASE_MISSING, MB_OK | MB_ICONINFORMATION); }
};

// Declared ahead because pages refer to the sheet and the sheet owns the pages. The page methods
// that use the sheet's members are therefore defined after the sheet's class.
class TemplateSheetDialog;

// One tab's list and what its delete and double click reach.
class TemplateListPage : public INewTemplatePage {
public:
    // The number is the tab's index, the same in the notebook, in the sheet's own list of pages
    // and in the model's Pages().
    TemplateListPage(TemplateSheetDialog& sheet, size_t nPage) : m_sheet(sheet), m_nPage(nPage) {}
    std::string GetCurrentTemplatePath() const override;
    bool IsOwnFolderPage() const override;
    void OnTemplateDeleted(const std::string& path) override;
    void AcceptSheet() override;

    // Set right after construction, since the list's constructor needs the page first. The panel
    // owns the list; the page only points to it.
    CNewListCtrl* pList = nullptr;

private:
    TemplateSheetDialog& m_sheet;
    size_t m_nPage;
};

// The controls are child windows, deleted with their parents, so the plain pointers kept here own
// nothing. The model is only referred to and must outlive the dialog.
class TemplateSheetDialog : public wxDialog {
public:
    TemplateSheetDialog(wxWindow* pParent, IWxModalRunner& runner, const FileNewSheetRequest& request,
                        TemplateSheet& model)
        : wxDialog(pParent, wxID_ANY, DialogUtf8(request.title), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner), m_model(model) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, ID_FILE_NEW_PAGES);
        for (size_t i = 0; i < m_model.Pages().size(); ++i) {
            // Allocated on its own because the list is given the page's address, which has to stay
            // the same when m_pages grows or the pointer is moved into it.
            auto page = std::make_unique<TemplateListPage>(*this, i);
            auto* pPanel = new wxPanel(m_pBook);
            auto* pPanelSizer = new wxBoxSizer(wxVERTICAL);
            page->pList = new CNewListCtrl(pPanel, ID_FILE_NEW_TEMPLATES, *page, wxLC_LIST | wxLC_SINGLE_SEL);
            page->pList->SetMinSize(wxSize(320, 180));
            // A template and a shortcut to one show their own pictures in
            // both views.
            page->pList->AssignImageList(MakeTemplateIcons(32), wxIMAGE_LIST_NORMAL);
            // AssignImageList hands the images over to the list control, which deletes them, so
            // nothing here may free them or share them between tabs.
            page->pList->AssignImageList(MakeTemplateIcons(16), wxIMAGE_LIST_SMALL);
            pPanelSizer->Add(page->pList, 1, wxEXPAND | wxALL, 4);
            // Laid out now, not when its tab is first chosen: the list's
            // scroll bars never get less room than they need.
            pPanel->SetSizerAndFit(pPanelSizer);
            // The tab number is captured by value, as the loop variable is gone when events
            // arrive. The flag keeps the selection that FillList sets from being taken for a
            // choice of the user.
            page->pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this, i](wxListEvent& event) {
                if (!m_bFilling) Choose(i, static_cast<int>(event.GetIndex()));
            });
            page->pList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this, i](wxListEvent&) {
                if (m_bFilling) return;
                m_model.Deselect(i);
                UpdateControls();
            });
            m_pBook->AddPage(pPanel, DialogUtf8(m_model.Pages()[i].caption));
            m_pages.push_back(std::move(page));
        }
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);

        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pPreview = new CPreviewBox(this, ID_FILE_NEW_PREVIEW, wxDefaultPosition,
                                     wxSize(PREVIEW_MAX_WIDTH + 12, PREVIEW_MAX_HEIGHT + 12));
        m_pPreview->SetFrameStyle(PREVIEW_FRAME_PAGE);
        // The box only displays: disabled, it takes neither focus nor clicks.
        m_pPreview->Disable();
        pRow->Add(m_pPreview, 0, wxALL, 4);
        auto* pSide = new wxBoxSizer(wxVERTICAL);
        m_pShowPreview = new wxCheckBox(this, ID_FILE_NEW_SHOW_PREVIEW, DialogText(IDS_TEMPLATE_SHEET_PREVIEW));
        m_pShowPreview->SetValue(m_model.IsPreviewShown());
        pSide->Add(m_pShowPreview, 0, wxALL, 4);
        // The view-mode bar: its two check buttons switch the lists between
        // large icons and a plain list.
        m_pViewBar = new ListViewModeBar(this, wxDefaultPosition, wxSize(192, -1));
        m_pViewBar->ShowIconMode(m_model.GetViewMode() == TEMPLATE_VIEW_ICONS);
        pSide->Add(m_pViewBar, 0, wxALL | wxEXPAND, 4);
        pSide->Add(new wxButton(this, ID_FILE_NEW_BROWSE, DialogText(IDS_FILE_NEW_BROWSE)), 0, wxALL, 4);
        m_pAdd = new wxButton(this, ID_FILE_NEW_ADD_TO_BASE, DialogText(IDS_TEMPLATE_SHEET_ADD_TO_BASE));
        m_pDefault = new wxButton(this, ID_FILE_NEW_MAKE_DEFAULT, DialogText(IDS_TEMPLATE_SHEET_MAKE_DEFAULT));
        pSide->Add(m_pAdd, 0, wxALL, 4);
        pSide->Add(m_pDefault, 0, wxALL, 4);
        pRow->Add(pSide, 1, wxEXPAND);
        pSizer->Add(pRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

        // The two options have no meaning when a template is applied.
        auto* pLabel = new wxStaticText(this, ID_FILE_NEW_OPTIONS_LABEL, DialogText(IDS_TEMPLATE_SHEET_CREATE));
        // wxRB_GROUP starts a new group here, and the next radio button joins it, so choosing one
        // clears the other.
        m_pWithData = new wxRadioButton(this, ID_FILE_NEW_WITH_DATA, DialogText(IDS_FILE_NEW_WITH_DATA),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pLayoutOnly = new wxRadioButton(this, ID_FILE_NEW_LAYOUT_ONLY, DialogText(IDS_FILE_NEW_LAYOUT_ONLY));
        m_pWithData->SetValue(true);
        pSizer->Add(pLabel, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        pSizer->Add(m_pWithData, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        pSizer->Add(m_pLayoutOnly, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        // Hidden before SetSizerAndFit below, because a sizer gives no room to hidden windows; the
        // apply mode thus gets a shorter sheet without a gap.
        const bool bApply = m_model.GetMode() == TEMPLATE_SHEET_APPLY;
        pLabel->Show(!bApply);
        m_pWithData->Show(!bApply);
        m_pLayoutOnly->Show(!bApply);

        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        m_pOk = new wxButton(this, wxID_OK);
        pButtons->Add(m_pOk, 0, wxRIGHT, 8);
        m_pWizard = new wxButton(this, ID_FILE_NEW_WIZARD, DialogText(IDS_FILE_NEW_WIZARD));
        pButtons->Add(m_pWizard, 0, wxRIGHT, 8);
        pButtons->Add(new wxButton(this, wxID_CANCEL));
        pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);

        // Bound without an id, so the clicks of the dialog's buttons arrive here, OK and Cancel
        // included. OnButton must skip those it does not handle, or the dialog would no longer
        // close on them.
        Bind(wxEVT_BUTTON, &TemplateSheetDialog::OnButton, this);
        m_pViewBar->Bind(wxEVT_TOOL, [this](wxCommandEvent& event) { ChooseViewMode(event.GetId() == ID_FILE_NEW_ICONS); });
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.SetPreviewShown(m_pShowPreview->GetValue());
            m_pPreview->SetShowPicture(m_model.IsPreviewShown());
        }, ID_FILE_NEW_SHOW_PREVIEW);
        // Clicks on either radio button arrive here. Reading the second one alone is enough, since
        // exactly one of the two is set.
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_model.SetEditTemplate(m_pLayoutOnly->GetValue());
            UpdateControls();
        });
        // Bound only after the tabs were added and the buttons made, because Activate ends in
        // UpdateControls, which uses those buttons. A selection below zero means no tab and is
        // ignored.
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            if (event.GetSelection() >= 0) Activate(static_cast<size_t>(event.GetSelection()));
            event.Skip();
        });
        SetSizerAndFit(pSizer);
        CentreOnParent();
        // The first tab is activated by hand, as its page change was not listened to yet. The
        // other lists stay empty until their tabs are chosen.
        if (!m_pages.empty()) Activate(0);
    }

    size_t ActivePage() const { return m_nActive; }
    TemplateSheet& Model() { return m_model; }
    bool WizardPressed() const { return m_bWizardPressed; }

    // The listed file of the page's selection (a shortcut itself, not where
    // it leads); empty for the blank entry.
    std::string ListedFile(size_t nPage) const {
        const TemplatePage& page = m_model.Pages()[nPage];
        // A negative index stands for no selection, and must be caught before it is used as a
        // position in items.
        if (page.nSelected < 0) return std::string();
        const TemplateItem& item = page.items[static_cast<size_t>(page.nSelected)];
        if (item.bBlank) return std::string();
        const char* extension =
            ZelGetString(item.nKind == TEMPLATE_ITEM_SHORTCUT ? IDS_SHORTCUT_EXTENSION : IDS_TEMPLATE_EXTENSION);
        // Item names are kept without their extension, so it is put back here: an item "Invoice"
        // gives the folder, then "Invoice", a dot and the extension of its kind.
        return (fs::path(page.folder) / (item.name + "." + extension)).string();
    }
    // Rebuilds a list after its items or view changed. FillList silences the list's events, so the
    // model is told the selection again here; without that, the chosen path and the buttons could
    // still reflect the state before the change.
    void Refill(size_t nPage) {
        FillList(nPage);
        const int nSelected = m_model.Pages()[nPage].nSelected;
        if (nSelected >= 0) m_model.Select(nPage, nSelected);
        else m_model.Deselect(nPage);
        UpdateControls();
    }
    void Accept() {
        // A request from the list does not pass through the OK button, so the condition that
        // disables the button is checked again here.
        if (m_model.IsOkEnabled()) EndDialogWith(*this, wxID_OK);
    }

private:
    void Activate(size_t nPage) {
        m_nActive = nPage;
        // The model goes first, because FillList shows the selection it finds in the model.
        m_model.ActivatePage(nPage);
        FillList(nPage);
        UpdateControls();
    }

    void FillList(size_t nPage) {
        CNewListCtrl& list = *m_pages[nPage]->pList;
        const TemplatePage& page = m_model.Pages()[nPage];
        // From here until the flag is cleared, selection events come from the code below and not
        // from the user. An early return in between would leave the list deaf to clicks.
        m_bFilling = true;
        list.SetSingleStyle(wxLC_LIST, m_model.GetViewMode() == TEMPLATE_VIEW_LIST);
        list.SetSingleStyle(wxLC_ICON, m_model.GetViewMode() == TEMPLATE_VIEW_ICONS);
        list.DeleteAllItems();
        // Rows are inserted in the order of items, so row 2 is items[2]. Choose passes the row to
        // the model unchanged, which means the list must not be sorted by itself.
        for (size_t i = 0; i < page.items.size(); ++i) {
            const TemplateItem& item = page.items[i];
            const long nItem = list.InsertItem(static_cast<long>(i),
                                               item.bBlank ? DialogText(IDS_FILE_NEW_BLANK) : DialogUtf8(item.name),
                                               item.nKind);
            // The kind also served as the picture index in InsertItem above, so the pictures of
            // MakeTemplateIcons have to stand in the order of the kinds.
            list.SetItemData(nItem, item.nKind);
        }
        if (page.nSelected >= 0)
            list.SetItemState(page.nSelected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_bFilling = false;
    }

    void Choose(size_t nPage, int nItem) {
        m_model.Select(nPage, nItem);
        UpdateControls();
    }

    // Brings the controls in line with the model after any change to it. Setting a radio button
    // from code sends no event, so this does not call itself again through the radio handler.
    void UpdateControls() {
        m_pOk->Enable(m_model.IsOkEnabled());
        m_pAdd->Enable(m_model.IsAddToBaseEnabled());
        m_pDefault->Enable(m_model.IsMakeDefaultEnabled());
        m_pWizard->Enable(m_model.IsWizardEnabled());
        m_pWithData->SetValue(!m_model.IsEditTemplate());
        m_pLayoutOnly->SetValue(m_model.IsEditTemplate());
        PreviewPicture picture;
        const std::string& path = m_model.GetTemplatePath();
        // No path, or a file whose preview cannot be read, clears the box, so the picture of an
        // earlier selection does not stay behind.
        if (!path.empty() && ReadReportPreviewFromFile(path.c_str(), picture)) m_pPreview->SetPicture(picture.GetPackedBitmap());
        else m_pPreview->ClearPicture();
        m_pPreview->SetShowPicture(m_model.IsPreviewShown());
    }

    // The mode belongs to the model and holds for all tabs, but only the shown list is rebuilt
    // now. The others take the mode over when they are activated, since FillList sets the style
    // each time.
    void ChooseViewMode(bool bIcons) {
        m_model.SetViewMode(bIcons ? TEMPLATE_VIEW_ICONS : TEMPLATE_VIEW_LIST);
        m_pViewBar->ShowIconMode(bIcons);
        if (m_nActive < m_pages.size()) Refill(m_nActive);
    }

    void OnButton(wxCommandEvent& event) {
        switch (event.GetId()) {
        case ID_FILE_NEW_WIZARD:
            if (!m_model.IsWizardEnabled()) break;
            m_bWizardPressed = true;
            // The answer is read from the model, not from the radio buttons, so the option is
            // stored before the dialog ends.
            m_model.SetEditTemplate(m_pLayoutOnly->GetValue());
            EndDialogWith(*this, FILE_NEW_WIZARD_END);
            break;
        case ID_FILE_NEW_BROWSE: {
            // A template found elsewhere is the choice, and ends the sheet.
            ZelFileDialogRequest files;
            files.title = ZelGetString(IDS_OPEN_TEMPLATE_TITLE);
            files.filter = ZelGetString(IDS_FILTER_TEMPLATES);
            // Browsing starts in the folder of the shown tab, or with no folder when the sheet has
            // no tabs.
            files.folder = m_nActive < m_model.Pages().size() ? m_model.Pages()[m_nActive].folder : std::string();
            ZelFileDialogAnswer chosen;
            // Cancelling the file dialog leaves the sheet open with its selection as it was.
            if (!ZelRunFileDialog(this, files, m_runner, "open-template", chosen)) break;
            m_model.SetTemplatePath(chosen.path);
            EndDialogWith(*this, wxID_OK);
            break;
        }
        case ID_FILE_NEW_ADD_TO_BASE:
            m_model.AddToBase(m_nActive);
            // Only the buttons and the picture are refreshed; another tab's list is filled from
            // the model when that tab is chosen.
            UpdateControls();
            break;
        case ID_FILE_NEW_MAKE_DEFAULT:
            m_model.MakeDefault(m_nActive);
            UpdateControls();
            break;
        default:
            // Passes OK and Cancel on to the dialog's own handling, which ends the modal run.
            event.Skip();
        }
    }

    IWxModalRunner& m_runner;
    TemplateSheet& m_model;
    // One entry per tab, in the model's order. These are destroyed before the base class deletes
    // the child lists, so a list must not call its page while it is being destroyed.
    std::vector<std::unique_ptr<TemplateListPage>> m_pages;
    wxNotebook* m_pBook = nullptr;
    ListViewModeBar* m_pViewBar = nullptr;
    CPreviewBox* m_pPreview = nullptr;
    wxCheckBox* m_pShowPreview = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pDefault = nullptr;
    wxButton* m_pOk = nullptr;
    wxButton* m_pWizard = nullptr;
    wxRadioButton* m_pWithData = nullptr;
    wxRadioButton* m_pLayoutOnly = nullptr;
    size_t m_nActive = 0;
    bool m_bFilling = false;
    bool m_bWizardPressed = false;
};

std::string TemplateListPage::GetCurrentTemplatePath() const { return m_sheet.ListedFile(m_nPage); }

bool TemplateListPage::IsOwnFolderPage() const { return m_sheet.Model().Pages()[m_nPage].bBase; }

// The model knows items by name without extension, so only the stem is passed: "Sales.North" plus
// an extension gives "Sales.North", as only the last part is cut. The refill follows, because the
// rows after the removed one move up.
void TemplateListPage::OnTemplateDeleted(const std::string& path) {
    m_sheet.Model().FileDeleted(m_nPage, fs::path(path).stem().string());
    m_sheet.Refill(m_nPage);
}

void TemplateListPage::AcceptSheet() { m_sheet.Accept(); }

}  // namespace

FileNewSheetAnswer RunFileNewSheet(wxWindow* pParent, IWxModalRunner& runner, const FileNewSheetRequest& request) {
    TemplateSheetSettings settings;
    settings.templateFolder = PrefGetTemplateFolder().GetString();
    settings.secondTemplateFolder = PrefGetSecondTemplateFolder().GetString();
    settings.baseFolder = PrefGetBaseDirectory().GetString();
    // A template named in the request takes precedence over the user's default one.
    settings.defaultTemplate = request.templatePath.empty() ? PrefGetDefaultTemplate().GetString() : request.templatePath;
    settings.nMode = request.nMode;
    // Host, model and dialog each are used by the next, so they are created in this order and
    // destroyed in reverse.
    DesktopTemplateSheetHost host;
    TemplateSheet model(settings, host);
    TemplateSheetDialog dialog(pParent, runner, request, model);
    const int nResult = runner.Run(dialog, "file-new");
    FileNewSheetAnswer answer;
    // An end other than OK or the wizard's code, such as closing the window, counts as cancel.
    answer.nResult = nResult == wxID_OK ? IDOK : nResult == FILE_NEW_WIZARD_END ? FILE_NEW_WIZARD_END : IDCANCEL;
    // Also set when the runner itself returns the wizard's code without the button's handler
    // having run.
    answer.bWizardMark = dialog.WizardPressed() || nResult == FILE_NEW_WIZARD_END;
    // Filled in whatever the result, so after a cancel the caller has to look at nResult before
    // using the path.
    answer.templatePath = model.GetTemplatePath();
    // 1 stands for the layout-only choice and 0 for the one with data.
    answer.nOption = model.IsEditTemplate() ? 1 : 0;
    return answer;
}

FileNewSheetAnswer DesktopNewReportUi::RunFileNewSheet(const FileNewSheetRequest& request) {
    // The leading colons are needed: inside the class the plain name finds the member, which takes
    // a single argument, and the call would not compile.
    return ::RunFileNewSheet(m_pParent, m_runner, request);
}

void DesktopNewReportUi::Message(UINT nTextId, UINT nStyle) { ZelMessageBoxById(nTextId, nStyle); }
