/*
 * Builds four small modal dialogs about a drill filter's applied and dropped values and turns
 * their ends into BOOL answers. A call makes a fresh wxDialog, fills a vertical sizer through the
 * helpers, and runs it by name through the modal runner. The dialog stays alive in a unique_ptr
 * until the method returns, because the keep box is read after the run has ended. Nothing is kept
 * between calls; remembering the keep answer is left to the caller.
 */
#include "DrillFilterDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "PromptDialogSupport.h"
#include "WxModal.h"
#include "ZelTextIds.h"

namespace {

// The bytes of the CString are taken as UTF-8; bytes that are not valid UTF-8 come out as an empty
// wxString.
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The caller owns the dialog and must delete it; the callers here hold it in a unique_ptr.
wxDialog* NewDialog(wxWindow* pParent) {
    return new wxDialog(pParent, wxID_ANY, PromptDialogText(IDS_DRILL_FILTER_DIALOG_TITLE));
}

// The dialog is the label's parent and deletes it; the sizer only places it.
void AddHeading(wxDialog& dialog, wxBoxSizer& sizer, UINT nText) {
    sizer.Add(new wxStaticText(&dialog, wxID_ANY, PromptDialogText(nText)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
}

// The applied lines as one read-only text (the connector lines carry their
// own blanks).
void AddApplied(wxDialog& dialog, wxBoxSizer& sizer, int nId, const CStringList& applied) {
    AddHeading(dialog, sizer, IDS_DRILL_FILTER_APPLIED);
    sizer.Add(new wxTextCtrl(&dialog, nId, Utf8(JoinDrillFilterLines(applied)), wxDefaultPosition, wxSize(360, 60),
                             wxTE_MULTILINE | wxTE_READONLY),
              0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
}

// The lines are appended in list order; an empty list gives an empty box under its heading.
void AddDropped(wxDialog& dialog, wxBoxSizer& sizer, int nId, const CStringList& dropped) {
    AddHeading(dialog, sizer, IDS_DRILL_FILTER_DROPPED);
    auto* pList = new wxListBox(&dialog, nId, wxDefaultPosition, wxSize(360, 90));
    // GetNext returns the line and moves pos on, so the loop has no step of its own and ends when
    // pos turns null.
    for (POSITION pos = dropped.GetHeadPosition(); pos != nullptr;) pList->Append(Utf8(dropped.GetNext(pos)));
    sizer.Add(pList, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
}

// Returns the box so that the caller can read it after the run; the dialog still owns it.
wxCheckBox* AddKeepBox(wxDialog& dialog, wxBoxSizer& sizer, int nId, BOOL bValue) {
    auto* pBox = new wxCheckBox(&dialog, nId, PromptDialogText(IDS_DRILL_FILTER_KEEP_WARNING));
    pBox->SetValue(bValue != FALSE);
    sizer.Add(pBox, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    return pBox;
}

// Call this last: SetSizerAndFit measures the rows added so far, and centring needs the size that
// it sets.
void Finish(wxDialog& dialog, wxBoxSizer* pSizer, long nButtons) {
    pSizer->Add(dialog.CreateButtonSizer(nButtons), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
}

// The box as OK leaves it; any other end keeps the value it started with.
BOOL BoxAfter(int nAnswer, const wxCheckBox& box, BOOL bInitial) {
    // A box that started TRUE and was unticked gives FALSE after OK, but still TRUE after Cancel.
    return nAnswer == wxID_OK ? (box.GetValue() ? TRUE : FALSE) : bInitial;
}

}  // namespace

// TRUE means that the details were asked for. The runner's own answer is not looked at, since
// bDetails already tells the two ways out apart.
BOOL DesktopDrillFilterDialogs::ShowDroppedWarning() {
    std::unique_ptr<wxDialog> pDialog(NewDialog(m_parent()));
    wxDialog& dialog = *pDialog;
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    AddHeading(dialog, *pSizer, IDS_DRILL_FILTER_DROPPED_WARNING);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->Add(new wxButton(&dialog, ID_DRILL_WARNING_DETAILS, PromptDialogText(IDS_DRILL_FILTER_DETAILS)), 0,
                  wxRIGHT, 8);
    pButtons->Add(new wxButton(&dialog, wxID_OK), 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    // The details button ends the dialog as Cancel does, remembering that
    // the details were asked for.
    bool bDetails = false;
    // The handler holds dialog and bDetails by reference, which works because the run ends before
    // this method returns.
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            bDetails = true;
            EndPromptDialog(dialog, wxID_CANCEL);
        },
        ID_DRILL_WARNING_DETAILS);
    m_runner.Run(dialog, "drill-dropped-warning");
    return bDetails ? TRUE : FALSE;
}

BOOL DesktopDrillFilterDialogs::ShowDroppedDetails(const CStringList& dropped, const CStringList& applied) {
    std::unique_ptr<wxDialog> pDialog(NewDialog(m_parent()));
    wxDialog& dialog = *pDialog;
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    AddDropped(dialog, *pSizer, ID_DRILL_DETAILS_DROPPED, dropped);
    AddApplied(dialog, *pSizer, ID_DRILL_DETAILS_APPLIED, applied);
    wxCheckBox* pKeep = AddKeepBox(dialog, *pSizer, ID_DRILL_DETAILS_KEEP, TRUE);
    Finish(dialog, pSizer, wxOK | wxCANCEL);
    // The box is passed by reference and read inside BoxAfter, so after the run has ended,
    // whatever the order in which the arguments are worked out.
    return BoxAfter(m_runner.Run(dialog, "drill-dropped-details"), *pKeep, TRUE);
}

BOOL DesktopDrillFilterDialogs::ShowReportFilterWithDropped(const CStringList& dropped, const CStringList* pApplied,
                                                            BOOL bOption) {
    std::unique_ptr<wxDialog> pDialog(NewDialog(m_parent()));
    wxDialog& dialog = *pDialog;
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // A null pApplied is shown as this empty list: the heading stays and the text below it is
    // blank.
    const CStringList none;
    AddApplied(dialog, *pSizer, ID_DRILL_REPORT_APPLIED, pApplied != nullptr ? *pApplied : none);
    AddDropped(dialog, *pSizer, ID_DRILL_REPORT_DROPPED, dropped);
    wxCheckBox* pKeep = AddKeepBox(dialog, *pSizer, ID_DRILL_REPORT_KEEP, bOption);
    Finish(dialog, pSizer, wxOK | wxCANCEL);
    return BoxAfter(m_runner.Run(dialog, "drill-report-filter-dropped"), *pKeep, bOption);
}

// With OK as the only button there is nothing to answer, so the run's result is dropped.
void DesktopDrillFilterDialogs::ShowReportFilter(const CStringList& applied) {
    std::unique_ptr<wxDialog> pDialog(NewDialog(m_parent()));
    wxDialog& dialog = *pDialog;
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    AddApplied(dialog, *pSizer, ID_DRILL_FILTER_APPLIED, applied);
    Finish(dialog, pSizer, wxOK);
    m_runner.Run(dialog, "drill-report-filter");
}
