#include "FileNewSheet.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>

#include "DialogSupport.h"
#include "PrefFolders.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "WxFileDialog.h"
#include "WxModal.h"

namespace fs = std::filesystem;

namespace {

bool HasTemplateExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == std::string(".") + ZelGetString(IDS_TEMPLATE_EXTENSION);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> FileNewTemplates(const std::string& folder, const std::string& preselected) {
    std::vector<std::string> templates;
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec) && HasTemplateExtension(entry.path())) templates.push_back(entry.path().string());
    }
    std::sort(templates.begin(), templates.end(),
              [](const std::string& a, const std::string& b) { return fs::path(a).filename() < fs::path(b).filename(); });
    if (IsRegularFile(preselected) && std::find(templates.begin(), templates.end(), preselected) == templates.end())
        templates.push_back(preselected);
    return templates;
}

FileNewSheetAnswer RunFileNewSheet(wxWindow* pParent, IWxModalRunner& runner, const FileNewSheetRequest& request) {
    const std::string folder = PrefGetTemplateFolder().GetString();
    std::vector<std::string> templates = FileNewTemplates(folder, request.templatePath);
    wxDialog dialog(pParent, wxID_ANY, DialogUtf8(request.title));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, DialogText(IDS_FILE_NEW_TEMPLATES)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pList = new wxListBox(&dialog, ID_FILE_NEW_TEMPLATES, wxDefaultPosition, wxSize(320, 160));
    pList->Append(DialogText(IDS_FILE_NEW_BLANK));
    for (const std::string& path : templates) pList->Append(DialogUtf8(fs::path(path).filename().string()));
    const auto preselected = std::find(templates.begin(), templates.end(), request.templatePath);
    pList->SetSelection(preselected == templates.end() ? 0 : static_cast<int>(preselected - templates.begin()) + 1);
    pSizer->Add(pList, 1, wxEXPAND | wxALL, 8);
    auto* pBrowse = new wxButton(&dialog, ID_FILE_NEW_BROWSE, DialogText(IDS_FILE_NEW_BROWSE));
    pSizer->Add(pBrowse, 0, wxLEFT | wxRIGHT, 8);
    auto* pWithData = new wxRadioButton(&dialog, ID_FILE_NEW_WITH_DATA, DialogText(IDS_FILE_NEW_WITH_DATA),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* pLayoutOnly = new wxRadioButton(&dialog, ID_FILE_NEW_LAYOUT_ONLY, DialogText(IDS_FILE_NEW_LAYOUT_ONLY));
    pWithData->SetValue(true);
    pSizer->Add(pWithData, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    pSizer->Add(pLayoutOnly, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->Add(new wxButton(&dialog, wxID_OK), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(&dialog, ID_FILE_NEW_WIZARD, DialogText(IDS_FILE_NEW_WIZARD)), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(&dialog, wxID_CANCEL));
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    bool bWizardMark = false;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        switch (event.GetId()) {
        case ID_FILE_NEW_WIZARD:
            bWizardMark = true;
            EndDialogWith(dialog, FILE_NEW_WIZARD_END);
            break;
        case ID_FILE_NEW_BROWSE: {
            // A template found elsewhere joins the list, chosen.
            ZelFileDialogRequest files;
            files.title = ZelGetString(IDS_OPEN_TEMPLATE_TITLE);
            files.filter = ZelGetString(IDS_FILTER_TEMPLATES);
            files.folder = folder;
            ZelFileDialogAnswer chosen;
            if (!ZelRunFileDialog(&dialog, files, runner, "open-template", chosen)) break;
            templates.push_back(chosen.path);
            pList->Append(DialogUtf8(fs::path(chosen.path).filename().string()));
            pList->SetSelection(static_cast<int>(templates.size()));
            break;
        }
        default:
            event.Skip();
        }
    });
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    const int nResult = runner.Run(dialog, "file-new");
    FileNewSheetAnswer answer;
    answer.nResult = nResult == wxID_OK ? IDOK : nResult == FILE_NEW_WIZARD_END ? FILE_NEW_WIZARD_END : IDCANCEL;
    answer.bWizardMark = bWizardMark || nResult == FILE_NEW_WIZARD_END;
    const int nSelected = pList->GetSelection();
    if (nSelected > 0 && nSelected <= static_cast<int>(templates.size()))
        answer.templatePath = templates[static_cast<size_t>(nSelected - 1)];
    answer.nOption = pLayoutOnly->GetValue() ? 1 : 0;
    return answer;
}

FileNewSheetAnswer DesktopNewReportUi::RunFileNewSheet(const FileNewSheetRequest& request) {
    return ::RunFileNewSheet(m_pParent, m_runner, request);
}

void DesktopNewReportUi::Message(UINT nTextId, UINT nStyle) { ZelMessageBoxById(nTextId, nStyle); }
