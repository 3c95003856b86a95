// The open-report dialog's own controls below the file dialog's: the kind
// of the selected file and its preview picture, with a box that shows or
// hides the picture. The panel follows the dialog's selection as it
// changes (app/OpenReportSelection.h tells what the file is).
#pragma once

#include <wx/panel.h>

#include <string>

#include "app/OpenReportSelection.h"

class wxCheckBox;
class wxStaticText;

constexpr int ID_PREVIEW_PICTURE = 11174;
constexpr int ID_PREVIEW_SHOW = 11175;
constexpr int ID_PREVIEW_KIND = 11176;

class OpenReportPreviewPanel : public wxPanel {
public:
    explicit OpenReportPreviewPanel(wxWindow* pParent);

    // Shows what the path is (empty: nothing).
    void ShowSelection(const std::string& path);
    const ReportSelection& Selection() const { return m_selection; }
    std::string KindText() const;
    // Whether a picture is on show (the box ticked and the file has one).
    bool IsPictureShown() const;

private:
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnPaintPicture(wxPaintEvent& event);

    wxCheckBox* m_pShow = nullptr;
    wxStaticText* m_pKind = nullptr;
    wxWindow* m_pPicture = nullptr;
    ReportSelection m_selection;
    std::string m_shownPath;
};

// The file dialog's extra-control maker of the open-report dialog.
wxWindow* CreateOpenReportPreview(wxWindow* pParent);
