/*
 * Shows what InspectReportSelection finds out about a path: two labels and a picture, all derived
 * from the one result kept in m_selection. ShowSelection replaces that result and then refreshes
 * the three controls, while the check box acts on the picture alone.
 */
#include "OpenReportPreview.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "DialogSupport.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "controls/PreviewBox.h"

OpenReportPreviewPanel::OpenReportPreviewPanel(wxWindow* pParent) : wxPanel(pParent, wxID_ANY) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    // The well around the largest picture a render makes.
    m_pPicture = new CPreviewBox(this, ID_PREVIEW_PICTURE, wxDefaultPosition,
                                 wxSize(PREVIEW_MAX_WIDTH + 12, PREVIEW_MAX_HEIGHT + 12));
    pSizer->Add(m_pPicture, 0, wxALL, 4);
    auto* pColumn = new wxBoxSizer(wxVERTICAL);
    m_pShow = new wxCheckBox(this, ID_PREVIEW_SHOW, DialogText(IDS_PREVIEW_SHOW));
    m_pShow->SetValue(true);
    // Ticking the box reads no file again: the selection is kept, and only the picture box is told
    // to show or hide what it was given.
    m_pShow->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_pPicture->SetShowPicture(m_pShow->GetValue());
    });
    m_pKind = new wxStaticText(this, ID_PREVIEW_KIND, wxString());
    pColumn->Add(m_pShow, 0, wxALL, 4);
    m_pDetails = new wxStaticText(this, ID_PREVIEW_DETAILS, wxString());
    pColumn->Add(m_pKind, 0, wxALL, 4);
    pColumn->Add(m_pDetails, 0, wxALL, 4);
    pSizer->Add(pColumn, 1, wxEXPAND);
    SetSizer(pSizer);
    // Room for the longest kind and a catalog's name.
    SetMinSize(wxSize(PREVIEW_MAX_WIDTH + 260, PREVIEW_MAX_HEIGHT + 12));
    // Both labels are still empty at this point, so their text adds no width of its own; the
    // minimum size set above is what reserves it.
    Fit();
}

void OpenReportPreviewPanel::ShowSelection(const std::string& path) {
    // Must come first, since KindText and DetailsText read m_selection and not the path.
    m_selection = InspectReportSelection(path);
    m_pKind->SetLabel(wxString::FromUTF8(KindText()));
    m_pDetails->SetLabel(wxString::FromUTF8(DetailsText()));
    m_pPicture->SetPicture(m_selection.picture.GetPackedBitmap());
}

std::string OpenReportPreviewPanel::KindText() const {
    switch (m_selection.nKind) {
    case REPORT_PREVIEW_TEMPLATE: return ZelGetString(IDS_PREVIEW_KIND_TEMPLATE);
    case REPORT_PREVIEW_REPORT: return ZelGetString(IDS_PREVIEW_KIND_REPORT);
    case REPORT_PREVIEW_SNAPSHOT: return ZelGetString(IDS_PREVIEW_KIND_SNAPSHOT);
    // Covers a path that is no report as well as a kind without a text; the label is then blank.
    default: return std::string();
    }
}

bool OpenReportPreviewPanel::IsPictureShown() const {
    return m_pShow->GetValue() && m_selection.picture.HasBitmap();
}

// Builds up to two lines and leaves out what the header lacks. With a catalog and a version the
// text is catalog, line break, version; with a version alone it is one line, as the break is added
// only after existing text.
std::string OpenReportPreviewPanel::DetailsText() const {
    if (m_selection.nKind == REPORT_PREVIEW_NONE) return std::string();
    std::string text;
    if (!m_selection.catalogName.empty())
        text = ZelInsertTexts(ZelGetString(IDS_OPEN_DIALOG_CATALOG), m_selection.catalogName.c_str());
    if (!m_selection.versionText.empty()) {
        if (!text.empty()) text += "\n";
        text += ZelInsertTexts(ZelGetString(IDS_OPEN_DIALOG_VERSION), m_selection.versionText.c_str());
    }
    return text;
}
