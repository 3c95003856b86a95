// The open-report dialog's preview: the kind of the selected file, the
// catalog it names and the version that saved it, and its preview picture,
// with a box that shows or hides the picture. The dialog hands it each
// selection (app/OpenReportSelection.h tells what the file is).
#pragma once

#include <wx/panel.h>

#include <string>

#include "app/OpenReportSelection.h"

class CPreviewBox;
class wxCheckBox;
class wxStaticText;

constexpr int ID_PREVIEW_PICTURE = 11174;
constexpr int ID_PREVIEW_SHOW = 11175;
constexpr int ID_PREVIEW_KIND = 11176;
constexpr int ID_PREVIEW_DETAILS = 11177;

class OpenReportPreviewPanel : public wxPanel {
public:
    explicit OpenReportPreviewPanel(wxWindow* pParent);

    // Shows what the path is (empty: nothing).
    void ShowSelection(const std::string& path);
    const ReportSelection& Selection() const { return m_selection; }
    std::string KindText() const;
    // The header's catalog and version, one line each ("" for no report).
    std::string DetailsText() const;
    // Whether a picture is on show (the box ticked and the file has one).
    bool IsPictureShown() const;

private:
    wxCheckBox* m_pShow = nullptr;
    wxStaticText* m_pKind = nullptr;
    wxStaticText* m_pDetails = nullptr;
    CPreviewBox* m_pPicture = nullptr;
    ReportSelection m_selection;
};
