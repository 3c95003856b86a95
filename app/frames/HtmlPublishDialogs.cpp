/*
 * Asks where to publish a report as HTML, lets its options be edited from a button inside that
 * file dialog, then writes the files and tells the user of warnings or failure. The options dialog
 * works on a copy of the options, which replaces the caller's only after OK with valid pages.
 * Within it the data decides what is enabled, so a click first changes the data and then refreshes
 * the controls from it. Both dialogs are asked again in a loop until the input is usable or the
 * user cancels.
 */
#include "HtmlPublishDialogs.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/filedlgcustomize.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "ChildFrame.h"
#include "DialogSupport.h"
#include "PageCountCommand.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "output/instances/HtmlOutput.h"

namespace {

// The dialog's controls over its data: what a click changes at once.
class HtmlOptionsControls {
public:
    // Builds the controls as children of the dialog, which owns them. The handlers bound below
    // capture this object, so it must exist for as long as the dialog can send events. The order
    // of creation sets the tab order and the radio groups.
    HtmlOptionsControls(wxDialog& dialog, HtmlOptionsDialogData& data) : m_data(data) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pToc = new wxCheckBox(&dialog, ID_HTML_TOC, DialogText(IDS_HTML_OPTIONS_TOC));
        pSizer->Add(m_pToc, 0, wxALL, 8);
        // The table of contents' own controls, set in below its box.
        auto* pToc = new wxBoxSizer(wxVERTICAL);
        pToc->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_HTML_OPTIONS_COLUMNS)));
        m_pColumns = new wxCheckListBox(&dialog, ID_HTML_COLUMNS, wxDefaultPosition, wxSize(260, 90));
        // Rows are added in the order of data.columns, so row n is column n; TakeValues relies on
        // that.
        for (const HtmlOptionsDialogData::Column& column : data.columns) {
            const int n = m_pColumns->Append(DialogUtf8(column.name));
            m_pColumns->Check(static_cast<unsigned>(n), column.bSelected);
        }
        pToc->Add(m_pColumns, 0, wxEXPAND | wxTOP, 4);
        // wxRB_GROUP starts a new group here and again at the All pages button. Without the second
        // one, choosing a page mode would clear the placement choice.
        m_pInFrame = new wxRadioButton(&dialog, ID_HTML_IN_FRAME, DialogText(IDS_HTML_OPTIONS_IN_FRAME), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
        m_pLinked = new wxRadioButton(&dialog, ID_HTML_LINKED, DialogText(IDS_HTML_OPTIONS_LINKED));
        m_pByPage = new wxCheckBox(&dialog, ID_HTML_BY_PAGE, DialogText(IDS_HTML_OPTIONS_BY_PAGE));
        m_pSuppress = new wxCheckBox(&dialog, ID_HTML_SUPPRESS, DialogText(IDS_HTML_OPTIONS_SUPPRESS));
        for (wxWindow* pControl : {static_cast<wxWindow*>(m_pInFrame), static_cast<wxWindow*>(m_pLinked),
                                   static_cast<wxWindow*>(m_pByPage), static_cast<wxWindow*>(m_pSuppress)})
            pToc->Add(pControl, 0, wxTOP, 4);
        pSizer->Add(pToc, 0, wxEXPAND | wxLEFT | wxRIGHT, 24);
        m_pAll = new wxRadioButton(&dialog, ID_HTML_ALL_PAGES, DialogText(IDS_HTML_OPTIONS_ALL_PAGES), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
        pSizer->Add(m_pAll, 0, wxTOP | wxLEFT | wxRIGHT, 8);
        auto* pRangeRow = new wxBoxSizer(wxHORIZONTAL);
        m_pRange = new wxRadioButton(&dialog, ID_HTML_PAGE_RANGE, DialogText(IDS_HTML_OPTIONS_PAGE_RANGE));
        // The spin boxes hold 1 to 65535, the same limits that UpdateRange shows for all pages.
        m_pFrom = new wxSpinCtrl(&dialog, ID_HTML_FROM, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 65535,
                                 static_cast<int>(data.fromPage));
        m_pTo = new wxSpinCtrl(&dialog, ID_HTML_TO, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 65535,
                               static_cast<int>(data.toPage));
        pRangeRow->Add(m_pRange, 0, wxALIGN_CENTER_VERTICAL);
        pRangeRow->Add(m_pFrom, 0, wxLEFT, 6);
        pRangeRow->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_HTML_OPTIONS_TO)), 0,
                       wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
        pRangeRow->Add(m_pTo);
        pSizer->Add(pRangeRow, 0, wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        pButtons->AddStretchSpacer();
        pButtons->Add(new wxButton(&dialog, wxID_OK));
        pButtons->Add(new wxButton(&dialog, wxID_CANCEL), 0, wxLEFT, 6);
        pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
        dialog.SetSizerAndFit(pSizer);

        // Values first, then the enabled states. UpdateToc also runs UpdateRange, which in mode 0
        // replaces the page numbers just set with 1 and 65535.
        DataToControls();
        UpdateToc();
        m_pToc->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_data.bToc = m_pToc->GetValue();
            UpdateToc();
        });
        m_pAll->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // The placement and by-page controls have no handlers, so their latest clicks are only
            // on screen. They are saved first, or DataToControls would put the old values back:
            // with Linked just chosen, the data still holds placement 0 until this call.
            ControlsToData();
            m_data.SetPageRangeMode(0);
            DataToControls();
            UpdateRange();
        });
        m_pRange->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // Nothing is read back from the controls here. The boxes go on showing the numbers
            // they had, since UpdateRange writes them in mode 0 only.
            m_data.SetPageRangeMode(1);
            UpdateRange();
        });
        m_pSuppress->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_data.bSuppressDuplicates = m_pSuppress->GetValue(); });
    }

    // The controls' values into the data (OK); false when a page is out of
    // range.
    bool TakeValues() {
        ControlsToData();
        // The ticks of the columns are copied here alone; ControlsToData and DataToControls both
        // leave them out. The two limits keep the index inside the list and the data.
        for (unsigned i = 0; i < m_pColumns->GetCount() && i < m_data.columns.size(); ++i)
            m_data.columns[i].bSelected = m_pColumns->IsChecked(i);
        // The data has already been overwritten when this answers false, so the caller must not
        // use it before a later call succeeds.
        return m_data.ArePagesValid();
    }

private:
    // Setting one radio button clears the others of its group, so only the chosen one is set. Any
    // placement other than 1 shows as In frame, and any page mode other than 1 as All pages.
    void DataToControls() {
        m_pToc->SetValue(m_data.bToc);
        (m_data.nPlacement == 1 ? m_pLinked : m_pInFrame)->SetValue(true);
        m_pByPage->SetValue(m_data.bTocByPageNumber);
        m_pSuppress->SetValue(m_data.bSuppressDuplicates);
        (m_data.nPageRangeMode == 1 ? m_pRange : m_pAll)->SetValue(true);
        m_pFrom->SetValue(static_cast<int>(m_data.fromPage));
        m_pTo->SetValue(static_cast<int>(m_data.toPage));
    }
    void ControlsToData() {
        m_data.bToc = m_pToc->GetValue();
        m_data.nPlacement = m_pLinked->GetValue() ? 1 : 0;
        m_data.bTocByPageNumber = m_pByPage->GetValue();
        m_data.bSuppressDuplicates = m_pSuppress->GetValue();
        m_data.nPageRangeMode = m_pRange->GetValue() ? 1 : 0;
        m_data.fromPage = m_pFrom->GetValue();
        m_data.toPage = m_pTo->GetValue();
    }
    // Greys or enables the table of contents' controls by the data, not by the check box, so bToc
    // has to be stored before the call. Greyed controls keep their values, and ticking the box
    // again brings the earlier choices back.
    void UpdateToc() {
        const bool bOn = m_data.AreTocControlsEnabled();
        for (wxWindow* pControl : {static_cast<wxWindow*>(m_pColumns), static_cast<wxWindow*>(m_pInFrame),
                                   static_cast<wxWindow*>(m_pLinked), static_cast<wxWindow*>(m_pByPage),
                                   static_cast<wxWindow*>(m_pSuppress)})
            pControl->Enable(bOn);
        UpdateRange();
    }
    // In mode 0 the boxes show the full range, and OK later stores what they show. With 3 to 7
    // entered and All pages then clicked, they change to 1 and 65535, and those are the pages
    // ControlsToData takes.
    void UpdateRange() {
        if (m_data.nPageRangeMode == 0) {
            m_pFrom->SetValue(1);
            m_pTo->SetValue(65535);
        }
        (m_data.nPageRangeMode == 1 ? m_pRange : m_pAll)->SetValue(true);
        m_pFrom->Enable(m_data.AreRangeEditsEnabled());
        m_pTo->Enable(m_data.AreRangeEditsEnabled());
    }

    // The caller's working copy, changed by clicks even before OK.
    HtmlOptionsDialogData& m_data;
    // The dialog destroys these controls; the pointers here are only borrowed.
    wxCheckBox* m_pToc = nullptr;
    wxCheckListBox* m_pColumns = nullptr;
    wxRadioButton* m_pInFrame = nullptr;
    wxRadioButton* m_pLinked = nullptr;
    wxCheckBox* m_pByPage = nullptr;
    wxCheckBox* m_pSuppress = nullptr;
    wxRadioButton* m_pAll = nullptr;
    wxRadioButton* m_pRange = nullptr;
    wxSpinCtrl* m_pFrom = nullptr;
    wxSpinCtrl* m_pTo = nullptr;
};

// The publish dialog's Options button below its own controls.
class PublishOptionsButton : public IZelFileDialogControls {
public:
    PublishOptionsButton(CZelDoc& doc, wxWindow* pParent, IWxModalRunner& runner)
        : m_doc(doc), m_pParent(pParent), m_runner(runner) {}
    void AddControls(wxFileDialogCustomize& customizer) override {
        wxFileDialogButton* pButton = customizer.AddButton(DialogText(IDS_HTML_OPTIONS_BUTTON));
        // The options are edited on the document at the click, apart from the file dialog's own
        // answer. Nothing here takes them back if that dialog is then cancelled.
        pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditHtmlOptionsOf(m_doc, m_pParent, m_runner); });
    }
    // The button acts when clicked and holds no value, so there is nothing to do on a change of
    // type or to collect at the end.
    void TypeChanged(int) override {}
    void TakeValues() override {}

private:
    CZelDoc& m_doc;
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};

}  // namespace

bool RunHtmlOptionsDialog(wxWindow* pParent, IWxModalRunner& runner, HtmlOptionsDialogData& data) {
    // The handlers write into the data at each click, so they get a copy; Cancel simply drops it.
    HtmlOptionsDialogData edited = data;
    wxDialog dialog(pParent, wxID_ANY, DialogText(IDS_HTML_OPTIONS_TITLE));
    HtmlOptionsControls controls(dialog, edited);
    dialog.Centre();
    // The same dialog runs again after a bad page, so the user's entries are still there to
    // correct.
    for (;;) {
        if (runner.Run(dialog, "html-options") != wxID_OK) return false;
        if (controls.TakeValues()) break;
        // The dialog stays open on a page out of range.
        ZelMessageBoxById(IDS_HTML_OPTIONS_BAD_PAGE, MB_ICONEXCLAMATION);
    }
    data = edited;
    return true;
}

bool EditHtmlOptionsOf(CZelDoc& doc, wxWindow* pParent, IWxModalRunner& runner) {
    // The dialog goes in as a callback: EditDocumentHtmlOptions supplies the options to edit and
    // gets the dialog's answer. The references captured are used during this call.
    return EditDocumentHtmlOptions(
        doc, [&](HtmlOptionsDialogData& data) { return RunHtmlOptionsDialog(pParent, runner, data); });
}

bool AskHtmlPublishPath(wxWindow* pParent, IWxModalRunner& runner, CZelDoc& doc, std::string& rFolder,
                        std::string& rPath) {
    ZelFileDialogRequest request;
    request.bOpen = false;
    request.title = ZelGetString(IDS_HTML_PUBLISH_TITLE);
    request.filter = ZelGetString(IDS_FILTER_HTML);
    request.folder = rFolder;
    request.fileName = ProposedHtmlName(doc) + ".htm";
    // The request keeps a pointer to this object, so it is declared outside the loop and lasts
    // through each repeat of the dialog.
    PublishOptionsButton options(doc, pParent, runner);
    request.pControls = &options;
    for (;;) {
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(pParent, request, runner, "publish-html", answer)) return false;
        std::filesystem::path chosen(answer.path);
        // Only a name without any extension gets one: "sales" becomes "sales.htm", while
        // "sales.html" and "sales.2" stay as typed.
        if (!chosen.has_extension()) chosen += ".htm";
        // The choice goes back into the request, so that a repeated dialog opens on it and not on
        // the first proposal.
        request.folder = chosen.parent_path().string();
        request.fileName = chosen.filename().string();
        // Inside this switch, continue goes round the outer loop and asks again, while break only
        // leaves the switch and accepts the path.
        switch (CheckHtmlPublishPath(chosen.string())) {
        case HtmlNameCheck::BadName:
            ZelMessageBoxById(IDS_HTML_BAD_FILE_NAME, MB_ICONEXCLAMATION, request.fileName.c_str());
            continue;
        case HtmlNameCheck::MainExists:
            if (ZelMessageBoxById(IDS_HTML_REPLACE_FILES, MB_OKCANCEL | MB_ICONEXCLAMATION,
                                  HtmlMainFileOf(chosen.string()).c_str()) != IDOK)
                continue;
            break;
        case HtmlNameCheck::Usable:
            break;
        }
        // Both results are written only for an accepted path; refused names and Cancel leave the
        // caller's values alone.
        rFolder = request.folder;
        rPath = chosen.string();
        return true;
    }
}

bool PublishReportWindowAsHtml(ChildFrame& window, IWxModalRunner& runner) {
    // One folder for all report windows, kept while the program runs. It follows the last accepted
    // path, even if the run then fails.
    static std::string s_folder;
    std::string path;
    if (!AskHtmlPublishPath(&window, runner, window.Document(), s_folder, path)) return false;
    try {
        std::vector<std::string> warnings;
        // "Page n of m" counts on the run's context, as long work.
        PublishDocumentAsHtml(window.Document(), path, warnings,
                              [&window](CDC& dc) { return CountPagesWithStatus(window.Document(), &dc); });
        // Warnings are shown after the run has finished. An exception skips them and leaves only
        // the failure message.
        for (const std::string& warning : warnings) ZelMessageBoxText(warning.c_str(), MB_ICONEXCLAMATION);
    } catch (const HtmlException& e) {
        ZelMessageBoxById(IDS_HTML_PUBLISH_FAILED, MB_ICONSTOP, e.what());
        // The window is repainted after a failed run as well as after a good one; a cancelled
        // dialog returns before either.
        window.Refresh();
        return false;
    }
    window.Refresh();
    return true;
}
