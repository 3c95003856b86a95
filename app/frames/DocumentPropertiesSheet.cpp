/*
 * Shows a report's summary and statistics in a two-page notebook and writes the edited summary
 * back on OK. RunDocumentProperties hands a sheet to the report's summary, which fills the page
 * values and calls Run; Run builds the dialog, runs it and reads the edits back. Both pages are
 * laid out by AddPage from the library's row tables, and the control id of a row links it to its
 * value. The map m_edits, filled while the Summary page is built, is what ReadSummaryPage later
 * reads.
 */
#include "DocumentPropertiesSheet.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ReportDocument.h"
#include "SummaryHolders.h"
#include "WxModal.h"

#include <map>

namespace {

// Texts cross between CString and the toolkit as UTF-8 in both directions; the two helpers must
// stay a pair, or non-ASCII text would change on its way through the dialog.
wxString Utf8(const CString& text) { return wxString::FromUTF8(static_cast<const char*>(text)); }
CString FromWx(const wxString& text) { return CString(text.utf8_str().data()); }

// The edits of the Summary page, by control id.
constexpr int kTitleId = 110, kSubjectId = 111, kAuthorId = 112, kManagerId = 113, kCompanyId = 114,
              kCategoryId = 115, kKeywordsId = 116, kCommentsId = 117, kTemplateId = 118, kPreviewId = 119,
              kApplicationId = 133;

class DocumentPropertiesDialog : public wxDialog {
public:
    DocumentPropertiesDialog(wxWindow* pParent, const SummaryPageValues& summary, const StatisticsPageValues& stats)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(DocumentPropertiesText::kSheetCaption)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pBook = new wxNotebook(this, kDocPropsNotebookId);
        AddSummaryPage(*pBook, summary);
        AddStatisticsPage(*pBook, stats);
        pBook->SetSelection(0);
        pSizer->Add(pBook, 1, wxEXPAND | wxALL, 8);
        // OK and Cancel; the sheet has no Help button.
        pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
        SetSizerAndFit(pSizer);
    }

    // Copies back only what the user can edit. The application name and the preview flag are shown
    // but not editable, so those members of the summary keep the values they came with.
    void ReadSummaryPage(SummaryPageValues& summary) const {
        summary.title = Edit(kTitleId);
        summary.subject = Edit(kSubjectId);
        summary.author = Edit(kAuthorId);
        summary.manager = Edit(kManagerId);
        summary.company = Edit(kCompanyId);
        summary.category = Edit(kCategoryId);
        summary.keywords = Edit(kKeywordsId);
        summary.comments = Edit(kCommentsId);
        summary.templateName = Edit(kTemplateId);
    }

private:
    // An id for which the page table made no edit reads as an empty string, so its summary text
    // would be emptied on OK.
    CString Edit(int nId) const {
        const auto it = m_edits.find(nId);
        return it != m_edits.end() ? FromWx(it->second->GetValue()) : CString();
    }

    // The page's rows from the library's table: a label and its control
    // (makeControl adds both), or an etched line.
    template <typename MakeControl>
    void AddPage(wxNotebook& book, const PropertiesPageLayout& layout, MakeControl makeControl) {
        auto* pPage = new wxPanel(&book);
        auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 4));
        pGrid->AddGrowableCol(1);
        for (std::size_t i = 0; i < layout.nRows; ++i) {
            const PropertiesPageRow& row = layout.pRows[i];
            // Control id 0 marks a separator row. It takes two lines, one for each grid column; a
            // single one would shift every later label into the control column.
            if (row.nControlId == 0) {
                pGrid->Add(new wxStaticLine(pPage), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
                pGrid->Add(new wxStaticLine(pPage), 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
                continue;
            }
            // The callback runs at once, inside this loop, so the lambdas may capture the caller's
            // locals by reference. It must add exactly two items to the grid for each row.
            makeControl(*pPage, *pGrid, row);
        }
        auto* pOuter = new wxBoxSizer(wxVERTICAL);
        pOuter->Add(pGrid, 1, wxEXPAND | wxALL, 8);
        pPage->SetSizer(pOuter);
        book.AddPage(pPage, wxString::FromUTF8(layout.lpszCaption));
    }

    void AddSummaryPage(wxNotebook& book, const SummaryPageValues& summary) {
        // Every editable row of the library's table needs an entry here: at() below throws
        // std::out_of_range for an id that is missing. A new summary field also needs a line in
        // ReadSummaryPage.
        const std::map<int, const CString*> texts = {
            {kTitleId, &summary.title},       {kSubjectId, &summary.subject},   {kAuthorId, &summary.author},
            {kManagerId, &summary.manager},   {kCompanyId, &summary.company},   {kCategoryId, &summary.category},
            {kKeywordsId, &summary.keywords}, {kCommentsId, &summary.comments}, {kTemplateId, &summary.templateName}};
        AddPage(book, DocumentPropertiesText::SummaryPage(), [&](wxPanel& page, wxFlexGridSizer& grid,
                                                                 const PropertiesPageRow& row) {
            const wxString label = wxString::FromUTF8(row.lpszLabel);
            // The check box carries its own label, so a spacer fills the label column. This row
            // and the application row return early because their ids have no entry in the map of
            // texts.
            if (row.nControlId == kPreviewId) {
                // Shown only: whether the summary holds a preview picture.
                grid.AddSpacer(0);
                auto* pBox = new wxCheckBox(&page, kPreviewId, label);
                pBox->SetValue(summary.bSavePreview != FALSE);
                pBox->Disable();
                grid.Add(pBox);
                return;
            }
            grid.Add(new wxStaticText(&page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            if (row.nControlId == kApplicationId) {
                grid.Add(new wxStaticText(&page, kApplicationId, Utf8(summary.application)), 1, wxEXPAND);
                return;
            }
            const bool bComments = row.nControlId == kCommentsId;
            auto* pEdit = new wxTextCtrl(&page, row.nControlId, Utf8(*texts.at(row.nControlId)), wxDefaultPosition,
                                         bComments ? wxSize(260, 60) : wxSize(260, -1),
                                         bComments ? wxTE_MULTILINE : 0);
            // Only a row that gets a text control is recorded, under the same id that
            // ReadSummaryPage asks for.
            m_edits[row.nControlId] = pEdit;
            grid.Add(pEdit, 1, wxEXPAND);
        });
    }

    // The values are formatted once, while the page is built, and nothing on it is read back. As
    // on the Summary page, a table row whose id is not in the map makes at() throw.
    void AddStatisticsPage(wxNotebook& book, const StatisticsPageValues& stats) {
        const auto number = [](DWORD n) { return wxString::Format("%lu", static_cast<unsigned long>(n)); };
        const std::map<int, wxString> shown = {
            {120, Utf8(stats.created)},    {121, Utf8(stats.modified)}, {122, Utf8(stats.accessed)},
            {123, Utf8(stats.printed)},    {124, Utf8(stats.lastAuthor)}, {125, Utf8(stats.revision)},
            {126, Utf8(stats.editTime)},   {130, number(stats.nPages)},  {131, number(stats.nWords)},
            {132, number(stats.nChars)},   {134, number(stats.nSecurity)}};
        AddPage(book, DocumentPropertiesText::StatisticsPage(), [&](wxPanel& page, wxFlexGridSizer& grid,
                                                                    const PropertiesPageRow& row) {
            grid.Add(new wxStaticText(&page, wxID_ANY, wxString::FromUTF8(row.lpszLabel)), 0, wxALIGN_CENTER_VERTICAL);
            grid.Add(new wxStaticText(&page, row.nControlId, shown.at(row.nControlId)), 1, wxEXPAND);
        });
    }

    // The controls belong to their page window, which destroys them with the dialog; the map only
    // points at them and must not delete them.
    std::map<int, wxTextCtrl*> m_edits;
};

}  // namespace

BOOL DesktopDocumentPropertiesSheet::Run(SummaryPageValues& summary, const StatisticsPageValues& statistics) {
    DocumentPropertiesDialog dialog(m_pParent, summary, statistics);
    // Cancel leaves the caller's summary untouched. After OK the dialog object still exists, so
    // its controls can be read.
    if (m_runner.Run(dialog, "document-properties") != wxID_OK) return FALSE;
    dialog.ReadSummaryPage(summary);
    return TRUE;
}

bool RunDocumentProperties(wxWindow* pParent, IWxModalRunner& runner, CZelDoc& doc) {
    if (!doc.IsSummaryValid()) return false;
    DesktopDocumentPropertiesSheet sheet(pParent, runner);
    // Only an accepted sheet marks the report changed; a cancelled one leaves the modified flag as
    // it was.
    if (!doc.GetSummary().ShowProperties(sheet)) return false;
    doc.SetModifiedFlag(TRUE);
    return true;
}
