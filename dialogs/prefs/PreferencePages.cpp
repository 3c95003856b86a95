#include "dialogs/prefs/PreferencePages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>

#include "FileLocationPreferences.h"
#include "PathUtils.h"
#include "PrefStore.h"
#include "WxFileDialog.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "controls/FolderPicker.h"
#include "dialogs/format/FormatPreviewBox.h"
#include "dialogs/format/FormatSheet.h"
#include "layout/format/AtDataFormat.h"
#include "layout/props/DefaultObjectFormats.h"
#include "dialogs/prefs/PreferencesDialog.h"
#include "dialogs/prefs/model/PrefsCommit.h"
#include "services/macros/MacroFiles.h"

namespace {

// Control ids of the pages (those of their templates).
enum : int {
    IDC_PREF_LOGON = 10931,
    IDC_PREF_EDIT = 10932,
    IDC_PREF_UNITS = 10933,
    IDC_PREF_SNAP = 10934,
    IDC_PREF_GRID_SIZE = 10935,
    IDC_PREF_TEMPLATE = 11152,
    IDC_PREF_ACCESS_PAGE = 11159,
    IDC_PREF_CATALOG_UPGRADE = 10879,
    IDC_PREF_REPORT_UPGRADE = 10880,
    IDC_PREF_SHOW_LOGON = 11636,
    IDC_PREF_START_NOTHING = 10921,
    IDC_PREF_START_CATALOG_EDIT = 10924,
    IDC_PREF_START_CATALOG_BROWSE = 10925,
    IDC_PREF_NO_FILE = 10927,
    IDC_PREF_RUN_FILE = 10928,
    IDC_PREF_FILE_EDIT = 10929,
    IDC_PREF_FILE_BROWSE = 10930,
    IDC_PREF_SHOW_STARTUP = 10936,
    IDC_PREF_FILES_NOTE = 10948,
    IDC_PREF_DATA_TYPES = 11080,
    IDC_PREF_DATA_FIRST_BOX = 11081,
    IDC_PREF_KINDS = 10951,
    IDC_PREF_FONT = 10952,
    IDC_PREF_BORDER = 10953,
    IDC_PREF_PATTERN = 10954,
    IDC_PREF_PREVIEW = 10955,
    IDC_PREF_DRILL_SERVER = 11552,
    IDC_PREF_DRILL_PATH = 11553,
    IDC_PREF_DRILL_OPTION = 11550,
};

// The edits and browse buttons of the File locations page, in the model's
// order of entries.
struct LocationControls {
    int nEdit;
    int nBrowse;
    UINT nLabelId;
};
constexpr LocationControls kLocationControls[prefsdlg::kLocationCount] = {
    {10937, 10938, IDS_PREFS_CATALOG_FOLDER},       {10939, 10940, IDS_PREFS_REPORT_FOLDER},
    {10941, 10942, IDS_PREFS_TEMP_FOLDER},          {10944, 10946, IDS_PREFS_TEMPLATE_FOLDER},
    {10447, 10448, IDS_PREFS_SECOND_TEMP_FOLDER},   {10945, 10947, IDS_PREFS_SECOND_TEMPLATE_FOLDER},
    {10949, 10950, IDS_PREFS_DEFAULT_TEMPLATE},
};

constexpr UINT kPathLimit = 230;
constexpr UINT kGeneralHelpId = 502;
constexpr UINT kStartupHelpId = 507;
constexpr UINT kFilesHelpId = 504;
constexpr UINT kDataFormatHelpId = 505;
constexpr UINT kObjectFormatHelpId = 506;
constexpr UINT kDrillHelpId = 508;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
CString Cs(const wxString& text) { return CString(text.utf8_str().data()); }

wxCheckBox* Check(wxWindow* pParent, int nId, UINT nTextId, int y, bool bValue) {
    auto* pBox = new wxCheckBox(pParent, nId, Text(nTextId), wxPoint(10, y));
    pBox->SetValue(bValue);
    return pBox;
}

wxTextCtrl* PathEdit(wxWindow* pParent, int nId, const CString& text, wxPoint at, int nWidth) {
    auto* pEdit = new wxTextCtrl(pParent, nId, wxEmptyString, at, wxSize(nWidth, -1));
    pEdit->SetMaxLength(kPathLimit);
    pEdit->ChangeValue(Wx(text));
    return pEdit;
}

// A path chosen by a browse button replaces the entry's text, marked
// modified, selected and focused.
void TakeChosenPath(wxTextCtrl& edit, const std::string& path) {
    edit.SetValue(wxString::FromUTF8(path));
    edit.MarkDirty();
    edit.SelectAll();
    edit.SetFocus();
}

// The file dialog of a browse button (open mode, the file must exist).
bool BrowseForFile(wxWindow* pParent, IWxModalRunner& runner, const CString& filter, const CString& folder,
                   const CString& proposed, std::string& rPath) {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_PREFS_BROWSE_TITLE);
    request.filter = filter.GetString();
    request.folder = folder.GetString();
    request.fileName = GetFileNamePart(proposed).GetString();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(pParent, request, runner, "preferences-browse", answer)) return false;
    rPath = answer.path;
    return true;
}

}  // namespace

// General ------------------------------------------------------------------

Pref_GeneralDlg::Pref_GeneralDlg(D_Pref& host)
    : D_Sub(host, kPrefPageGeneral, kGeneralHelpId), m_pref(host), m_page(prefsdlg::ReadGeneralPage(host.Prefs())) {
    m_pLogon = Check(this, IDC_PREF_LOGON, IDS_PREFS_LOGON_OPTION, 8, m_page.bLogonOption);
    m_pEdit = Check(this, IDC_PREF_EDIT, IDS_PREFS_EDIT_OPTION, 32, m_page.bEditOption);
    m_pSnap = Check(this, IDC_PREF_SNAP, IDS_PREFS_SNAP_TO_GRID, 56, m_page.bSnapToGrid);
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_UNITS_LABEL), wxPoint(280, 12));
    m_pUnits = new wxChoice(this, IDC_PREF_UNITS, wxPoint(370, 6), wxSize(130, -1));
    m_pUnits->Append(Text(IDS_PREFS_UNITS_INCHES));
    m_pUnits->Append(Text(IDS_PREFS_UNITS_CM));
    m_pUnits->SetSelection(m_page.bMetric ? 1 : 0);
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_GRID_SIZE_LABEL), wxPoint(280, 60));
    m_pGridSize = new CPicEdit(this, IDC_PREF_GRID_SIZE);
    m_pGridSize->SetSize(370, 54, 80, -1);
    m_pGridSize->SetMaskText(prefsdlg::GridSizeMask().GetString());
    m_pTemplate = Check(this, IDC_PREF_TEMPLATE, IDS_PREFS_NEW_REPORT_TEMPLATE, 96, m_page.bNewReportUsesTemplate);
    m_pAccessPage = Check(this, IDC_PREF_ACCESS_PAGE, IDS_PREFS_SHOW_ACCESS_PAGE, 120, m_page.bShowQueryAccessPage);
    m_pCatalogUpgrade = Check(this, IDC_PREF_CATALOG_UPGRADE, IDS_PREFS_CATALOG_UPGRADE, 144, m_page.bCatalogUpgrade);
    m_pReportUpgrade = Check(this, IDC_PREF_REPORT_UPGRADE, IDS_PREFS_REPORT_UPGRADE, 168, m_page.bReportUpgrade);
    m_pShowLogon = Check(this, IDC_PREF_SHOW_LOGON, IDS_PREFS_SHOW_LOGON, 192, m_page.bShowLogonDialog);
    ShowGridSize();
    m_pSnap->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_pGridSize->Enable(m_pSnap->GetValue()); });
    // The other unit shows the same stored size.
    m_pUnits->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_page.bMetric = m_pUnits->GetSelection() == 1;
        ShowGridSize();
    });
    // The edit takes the key first; the size is read from its digits after.
    m_pGridSize->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        event.Skip();
        CallAfter([this] { GridSizeTyped(); });
    });
}

void Pref_GeneralDlg::ShowGridSize() {
    m_shownDigits = prefsdlg::GridSizeDigits(m_page.nGridSize, m_page.bMetric).GetString();
    m_pGridSize->SetData(m_shownDigits);
    m_pGridSize->Enable(m_pSnap->GetValue());
}

void Pref_GeneralDlg::GridSizeTyped() {
    const std::string digits = m_pGridSize->GetDataString(true);
    // Digits as shown keep the stored size (another unit would round it).
    if (digits == m_shownDigits) return;
    m_page.nGridSize = prefsdlg::GridSizeFromDigits(CString(digits.c_str()), m_page.bMetric);
    m_shownDigits = digits;
    // A size outside the bounds shows the bound it became.
    if (digits.size() == 3 && prefsdlg::GridSizeDigits(m_page.nGridSize, m_page.bMetric).GetString() != digits)
        ShowGridSize();
}

bool Pref_GeneralDlg::CanAccept() {
    GridSizeTyped();
    m_page.bLogonOption = m_pLogon->GetValue();
    m_page.bEditOption = m_pEdit->GetValue();
    m_page.bSnapToGrid = m_pSnap->GetValue();
    m_page.bMetric = m_pUnits->GetSelection() == 1;
    m_page.bNewReportUsesTemplate = m_pTemplate->GetValue();
    m_page.bShowQueryAccessPage = m_pAccessPage->GetValue();
    m_page.bCatalogUpgrade = m_pCatalogUpgrade->GetValue();
    m_page.bReportUpgrade = m_pReportUpgrade->GetValue();
    m_page.bShowLogonDialog = m_pShowLogon->GetValue();
    prefsdlg::StoreGeneralPage(m_pref.Prefs(), m_page, m_pref.Copies());
    return true;
}

// Start-up -----------------------------------------------------------------

Pref_StartUpDlg::Pref_StartUpDlg(D_Pref& host)
    : D_Sub(host, kPrefPageStartup, kStartupHelpId), m_pref(host), m_page(prefsdlg::ReadStartupPage(host.Prefs())) {
    const UINT actionTexts[] = {IDS_PREFS_START_NOTHING, IDS_PREFS_START_LAST, IDS_PREFS_START_CATALOG};
    for (int i = 0; i < 3; ++i) {
        m_actions[static_cast<size_t>(i)] = new wxRadioButton(this, IDC_PREF_START_NOTHING + i, Text(actionTexts[i]),
                                                              wxPoint(10, 8 + 24 * i), wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_actions[static_cast<size_t>(i)]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableEntries(); });
    }
    const int nAction = m_page.nAction >= 0 && m_page.nAction <= 2 ? m_page.nAction : 0;
    m_actions[static_cast<size_t>(nAction)]->SetValue(true);
    m_pCatalog = PathEdit(this, IDC_PREF_START_CATALOG_EDIT, m_page.catalog.text, wxPoint(30, 82), 380);
    auto* pCatalogBrowse = new wxButton(this, IDC_PREF_START_CATALOG_BROWSE, Text(IDS_PREFS_BROWSE), wxPoint(420, 80));
    m_pNoFile = new wxRadioButton(this, IDC_PREF_NO_FILE, Text(IDS_PREFS_RUN_NO_FILE), wxPoint(10, 126), wxDefaultSize,
                                  wxRB_GROUP);
    m_pRunFile = new wxRadioButton(this, IDC_PREF_RUN_FILE, Text(IDS_PREFS_RUN_FILE), wxPoint(10, 150));
    (m_page.bRunFile ? m_pRunFile : m_pNoFile)->SetValue(true);
    m_pFile = PathEdit(this, IDC_PREF_FILE_EDIT, m_page.file.text, wxPoint(30, 176), 380);
    auto* pFileBrowse = new wxButton(this, IDC_PREF_FILE_BROWSE, Text(IDS_PREFS_BROWSE), wxPoint(420, 174));
    m_pShowStartup = Check(this, IDC_PREF_SHOW_STARTUP, IDS_PREFS_SHOW_STARTUP, 218, m_page.bShowStartupDialog);
    for (wxRadioButton* pRadio : {m_pNoFile, m_pRunFile})
        pRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableEntries(); });
    pCatalogBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseCatalog(); });
    pFileBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseMacro(); });
    EnableEntries();
}

void Pref_StartUpDlg::EnableEntries() {
    const bool bCatalog = m_actions[prefsdlg::kStartupCatalog]->GetValue();
    m_pCatalog->Enable(bCatalog);
    FindWindow(IDC_PREF_START_CATALOG_BROWSE)->Enable(bCatalog);
    const bool bFile = m_pRunFile->GetValue();
    m_pFile->Enable(bFile);
    FindWindow(IDC_PREF_FILE_BROWSE)->Enable(bFile);
}

void Pref_StartUpDlg::BrowseCatalog() {
    const CString entry = Cs(m_pCatalog->GetValue());
    std::string path;
    if (BrowseForFile(this, m_pref.Runner(), CString(ZelGetString(IDS_FILTER_CATALOGS)),
                      prefsdlg::BrowseStartFolder(entry, PrefGetCatalogDirectory()), entry, path))
        TakeChosenPath(*m_pCatalog, path);
}

void Pref_StartUpDlg::BrowseMacro() {
    const CString entry = Cs(m_pFile->GetValue());
    std::string path;
    if (BrowseForFile(this, m_pref.Runner(), macros::MacroFilter(m_pref.Prefs()),
                      prefsdlg::BrowseStartFolder(entry, GetFullPath(entry)), entry, path))
        TakeChosenPath(*m_pFile, path);
}

bool Pref_StartUpDlg::CanAccept() {
    for (int i = 0; i < 3; ++i)
        if (m_actions[static_cast<size_t>(i)]->GetValue()) m_page.nAction = i;
    m_page.catalog = {Cs(m_pCatalog->GetValue()), m_pCatalog->IsModified()};
    m_page.bRunFile = m_pRunFile->GetValue();
    m_page.file = {Cs(m_pFile->GetValue()), m_pFile->IsModified()};
    m_page.bShowStartupDialog = m_pShowStartup->GetValue();
    prefsdlg::StoreStartupPage(m_pref.Prefs(), m_page);
    // The entries show their full paths, no longer modified.
    m_pCatalog->ChangeValue(Wx(m_page.catalog.text));
    m_pFile->ChangeValue(Wx(m_page.file.text));
    return true;
}

// File locations -------------------------------------------------------------

Pref_FileLocDlg::Pref_FileLocDlg(D_Pref& host)
    : D_Sub(host, kPrefPageFiles, kFilesHelpId), m_pref(host), m_page(host.Prefs(), host.Writes()) {
    // The edits start right of the widest caption, the buttons right of the
    // edits: measured, so that no caption runs under its edit.
    std::array<wxStaticText*, prefsdlg::kLocationCount> labels{};
    int nLabelsRight = 170 - 8;
    for (size_t i = 0; i < prefsdlg::kLocationCount; ++i) {
        const int y = 8 + static_cast<int>(i) * 34;
        labels[i] = new wxStaticText(this, wxID_ANY, Text(kLocationControls[i].nLabelId), wxPoint(10, y + 6));
        nLabelsRight = std::max(nLabelsRight, labels[i]->GetRect().GetRight() + 1);
    }
    const int nEditX = nLabelsRight + 8;
    constexpr int kEditWidth = 250;
    for (size_t i = 0; i < prefsdlg::kLocationCount; ++i) {
        const int y = 8 + static_cast<int>(i) * 34;
        m_edits[i] = PathEdit(this, kLocationControls[i].nEdit, m_page.Entries()[i].entry.text, wxPoint(nEditX, y), kEditWidth);
        auto* pBrowse = new wxButton(this, kLocationControls[i].nBrowse, Text(IDS_PREFS_BROWSE),
                                     wxPoint(nEditX + kEditWidth + 8, y - 2));
        pBrowse->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { Browse(i); });
    }
    std::string note = ZelGetString(IDS_PREFS_FILE_LOCATIONS_NOTE);
    ZelReplaceProductPlaceholders(note);
    new wxStaticText(this, IDC_PREF_FILES_NOTE, wxString::FromUTF8(note),
                     wxPoint(10, 8 + static_cast<int>(prefsdlg::kLocationCount) * 34));
}

void Pref_FileLocDlg::Browse(size_t nEntry) {
    wxTextCtrl& edit = *m_edits[nEntry];
    const CString entry = Cs(edit.GetValue());
    if (nEntry == prefsdlg::kLocationTemplate) {
        std::string path;
        if (BrowseForFile(this, m_pref.Runner(), CString(ZelGetString(IDS_FILTER_TEMPLATES)),
                          prefsdlg::BrowseStartFolder(entry, CString()), entry, path))
            TakeChosenPath(edit, path);
        return;
    }
    CBrowseFolderDialog picker(this, entry.GetString(), ZelGetString(IDS_PREFS_BROWSE_TITLE), m_pref.Runner());
    if (picker.DoModal() == IDOK) TakeChosenPath(edit, picker.GetPath());
}

bool Pref_FileLocDlg::CanAccept() {
    for (size_t i = 0; i < prefsdlg::kLocationCount; ++i) {
        prefsdlg::PathEntry& entry = m_page.Entries()[i].entry;
        entry.text = Cs(m_edits[i]->GetValue());
        entry.bModified = entry.bModified || m_edits[i]->IsModified();
    }
    const int nFailed = m_page.Accept(m_pref.Prefs(), m_pref.Writes());
    for (size_t i = 0; i < prefsdlg::kLocationCount; ++i) {
        const prefsdlg::PathEntry& entry = m_page.Entries()[i].entry;
        if (entry.bModified) continue;
        m_edits[i]->ChangeValue(Wx(entry.text));
    }
    if (nFailed < 0) return true;
    m_edits[static_cast<size_t>(nFailed)]->SetFocus();
    return false;
}

// Data format ------------------------------------------------------------------

Pref_DataFormatDlg::Pref_DataFormatDlg(D_Pref& host)
    : D_Sub(host, kPrefPageDataFormat, kDataFormatHelpId), m_pref(host) {
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_DATA_TYPE_LABEL), wxPoint(10, 14));
    m_pTypes = new wxChoice(this, IDC_PREF_DATA_TYPES, wxPoint(150, 8), wxSize(220, -1));
    for (UINT nId : {IDS_PREFS_TYPE_NUMBERS, IDS_PREFS_TYPE_TEXTS, IDS_PREFS_TYPE_DATES, IDS_PREFS_TYPE_TIMES,
                     IDS_PREFS_TYPE_DATE_TIMES, IDS_PREFS_TYPE_INTERVALS})
        m_pTypes->Append(Text(nId));
    for (int nBox = 0; nBox < 4; ++nBox) {
        const int y = 50 + nBox * 36;
        m_labels[static_cast<size_t>(nBox)] = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(10, y + 6));
        auto* pBox = new wxComboBox(this, IDC_PREF_DATA_FIRST_BOX + nBox, wxEmptyString, wxPoint(150, y), wxSize(220, -1));
        pBox->Bind(wxEVT_COMBOBOX, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetStringSelection()); });
        pBox->Bind(wxEVT_TEXT, [this, nBox, pBox](wxCommandEvent&) { BoxChanged(nBox, pBox->GetValue()); });
        m_boxes[static_cast<size_t>(nBox)] = pBox;
    }
    m_pTypes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { LoadType(m_pTypes->GetSelection()); });
    m_pTypes->SetSelection(0);
    LoadType(0);
}

void Pref_DataFormatDlg::LoadType(int nType) {
    if (prefsdlg::DataFormatPrefOf(nType) == 0) return;
    CString stored = prefsdlg::DataFormatText(m_pref.Prefs(), m_pref.Writes(), nType);
    // A type with nothing stored formats by the general format, as reports
    // read it; an empty first box would hold the page and OK with no word.
    if (stored.IsEmpty()) stored = GetGeneralFormatName(FALSE);
    m_pState = std::make_unique<fmtdlg::DataFormatPageState>(nType, stored);
    ShowState();
}

void Pref_DataFormatDlg::ShowState() {
    m_bShowing = true;
    const bool bFour = m_pState->IsFourSectionKind();
    const UINT fourLabels[] = {IDS_DATAFMT_POSITIVE_LABEL, IDS_DATAFMT_NEGATIVE_LABEL, IDS_DATAFMT_ZERO_LABEL,
                               IDS_DATAFMT_MISSING_LABEL};
    const UINT twoLabels[] = {IDS_DATAFMT_VALUE_LABEL, IDS_DATAFMT_MISSING_LABEL};
    for (int nBox = 0; nBox < 4; ++nBox) {
        const size_t i = static_cast<size_t>(nBox);
        const bool bShown = nBox < m_pState->BoxCount();
        m_labels[i]->Show(bShown);
        m_boxes[i]->Show(bShown);
        if (!bShown) continue;
        m_labels[i]->SetLabel(Text(bFour ? fourLabels[nBox] : twoLabels[nBox]));
        m_boxes[i]->Clear();
        for (const CString& pattern : m_pState->BoxPatterns(nBox)) m_boxes[i]->Append(Wx(pattern));
        m_boxes[i]->ChangeValue(Wx(m_pState->BoxText(nBox)));
        m_boxes[i]->Enable(m_pState->IsBoxEnabled(nBox));
    }
    m_bShowing = false;
}

void Pref_DataFormatDlg::BoxChanged(int nBox, const wxString& text) {
    if (m_bShowing || !m_pState) return;
    m_pState->SetBoxText(nBox, Cs(text));
    // Every format built from the boxes goes to its data type's default.
    // An empty first box makes no format: OK and the other types wait until
    // the box holds one again, so no type is left with nothing stored.
    const bool bFormat = m_pState->IsOkEnabled();
    if (bFormat) prefsdlg::StoreDataFormat(m_pref.Writes(), m_pTypes->GetSelection(), m_pState->StoredPattern());
    m_pTypes->Enable(bFormat);
    if (wxWindow* pOk = Owner().FindWindow(wxID_OK)) pOk->Enable(bFormat);
    for (int n = 1; n < m_pState->BoxCount(); ++n) {
        wxComboBox* pBox = m_boxes[static_cast<size_t>(n)];
        if (!m_pState->IsBoxEnabled(n) && !pBox->GetValue().empty()) {
            m_bShowing = true;
            pBox->ChangeValue(wxString());
            m_bShowing = false;
        }
        pBox->Enable(m_pState->IsBoxEnabled(n));
    }
}

bool Pref_DataFormatDlg::CanAccept() { return !m_pState || m_pState->IsOkEnabled(); }

// Object format ------------------------------------------------------------------

Pref_ObjFormatDlg::Pref_ObjFormatDlg(D_Pref& host)
    : D_Sub(host, kPrefPageObjectFormat, kObjectFormatHelpId), m_pref(host) {
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_OBJECT_KIND_LABEL), wxPoint(10, 8));
    m_pKinds = new wxListBox(this, IDC_PREF_KINDS, wxPoint(10, 28), wxSize(200, 200));
    for (const CString& name : prefsdlg::ObjectKindNames()) m_pKinds->Append(Wx(name));
    // The sample in the default font's size and colour, inside the kind's
    // border, on its pattern; it only shows.
    fmtdlg::FormatPreview preview;
    preview.SetSampleText(ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE));
    preview.SetUseFont(true);
    m_pPreview = new FormatPreviewBox(this, IDC_PREF_PREVIEW, wxPoint(230, 28), wxSize(260, 90), preview);
    m_pPreview->Disable();
    ShowDefaultFont();
    auto* pFont = new wxButton(this, IDC_PREF_FONT, Text(IDS_PREFS_FONT_BUTTON), wxPoint(230, 140));
    auto* pBorder = new wxButton(this, IDC_PREF_BORDER, Text(IDS_PREFS_BORDER_BUTTON), wxPoint(230, 176));
    auto* pPattern = new wxButton(this, IDC_PREF_PATTERN, Text(IDS_PREFS_PATTERN_BUTTON), wxPoint(230, 212));
    pFont->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFont(); });
    pBorder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditBorder(); });
    pPattern->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditPattern(); });
    m_pKinds->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { KindChosen(); });
    m_pKinds->SetSelection(0);
    // The toolkit brings a row chosen before the list has its size into a
    // view of no height, which leaves the list scrolled to its end once
    // laid out, the first row cut at the top: the list opens at its top.
    m_pKinds->SetFirstItem(0);
    KindChosen();
}

const prefsdlg::ObjectKindFormats* Pref_ObjFormatDlg::ChosenKind() const {
    const int nKind = m_pKinds->GetSelection();
    const auto kinds = prefsdlg::ObjectKinds();
    if (nKind < 0 || static_cast<size_t>(nKind) >= kinds.size()) return nullptr;
    return &kinds[static_cast<size_t>(nKind)];
}

void Pref_ObjFormatDlg::KindChosen() {
    const prefsdlg::ObjectKindFormats* pKind = ChosenKind();
    if (pKind == nullptr) return;
    FindWindow(IDC_PREF_FONT)->Enable(pKind->bFont);
    FindWindow(IDC_PREF_BORDER)->Enable(true);
    FindWindow(IDC_PREF_PATTERN)->Enable(pKind->nPatternPref != 0);
    DefaultBorderKind borderKind = DefaultBorderKind::Object;
    DefaultPatternKind patternKind = DefaultPatternKind::Object;
    const bool bBorder = DefaultBorderKindOf(pKind->nBorderPref, borderKind);
    const bool bPattern = pKind->nPatternPref != 0 && DefaultPatternKindOf(pKind->nPatternPref, patternKind);
    m_pPreview->Change([&](fmtdlg::FormatPreview& preview) {
        preview.SetShowBorder(bBorder);
        if (bBorder) preview.SetBorder(PrefGetDefaultBorder(borderKind));
        preview.SetShowPattern(bPattern);
        if (bPattern) preview.SetPattern(PrefGetDefaultPattern(patternKind));
    });
}

void Pref_ObjFormatDlg::ShowDefaultFont() {
    LOGFONT font{};
    int nPoints = 0;
    COLORREF colour = 0;
    PrefGetDefaultFont().GetLogFont(nullptr, &font, &nPoints, &colour);
    m_pPreview->Change([&](fmtdlg::FormatPreview& preview) {
        preview.SetFont(font, nPoints);
        preview.SetTextColour(colour);
    });
}

void Pref_ObjFormatDlg::EditFont() {
    LOGFONT font{};
    int nPoints = 0;
    COLORREF colour = 0;
    PrefGetDefaultFont().GetLogFont(nullptr, &font, &nPoints, &colour);
    WORD nSize = static_cast<WORD>(nPoints);
    if (!RunFontDialog(this, m_pref.Runner(), font, nSize, colour)) return;
    AtFont chosen;
    chosen.SetFromLogFont(nullptr, font, nSize, colour);
    // Pending until the dialog's OK, as every preference.
    PrefSetDefaultFont(&chosen, FALSE);
    ShowDefaultFont();
}

void Pref_ObjFormatDlg::EditBorder() {
    const prefsdlg::ObjectKindFormats* pKind = ChosenKind();
    DefaultBorderKind kind = DefaultBorderKind::Object;
    if (pKind == nullptr || !DefaultBorderKindOf(pKind->nBorderPref, kind)) return;
    AtBorder border;
    border.CopySides(PrefGetDefaultBorder(kind));
    if (!RunBorderDialog(this, m_pref.Runner(), border)) return;
    PrefSetDefaultBorder(kind, &border, FALSE);
    KindChosen();
}

void Pref_ObjFormatDlg::EditPattern() {
    const prefsdlg::ObjectKindFormats* pKind = ChosenKind();
    DefaultPatternKind kind = DefaultPatternKind::Object;
    if (pKind == nullptr || pKind->nPatternPref == 0 || !DefaultPatternKindOf(pKind->nPatternPref, kind)) return;
    AtPattrn pattern;
    pattern.Copy(PrefGetDefaultPattern(kind));
    if (!RunPatternDialog(this, m_pref.Runner(), pattern)) return;
    PrefSetDefaultPattern(kind, &pattern, FALSE);
    KindChosen();
}

// Drill-through -------------------------------------------------------------------

Pref_DrillThroughDlg::Pref_DrillThroughDlg(D_Pref& host)
    : D_Sub(host, kPrefPageDrillThrough, kDrillHelpId), m_pref(host) {
    const prefsdlg::DrillThroughPage page = prefsdlg::ReadDrillThroughPage(host.Prefs());
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_DRILL_PATH), wxPoint(10, 14));
    m_pPath = new wxComboBox(this, IDC_PREF_DRILL_PATH, wxEmptyString, wxPoint(100, 8), wxSize(300, -1));
    m_pPath->Append(Text(IDS_PREFS_DRILL_PATH_ENTRY));
    if (page.path.IsEmpty()) m_pPath->SetSelection(0);
    else m_pPath->ChangeValue(Wx(page.path));
    new wxStaticText(this, wxID_ANY, Text(IDS_PREFS_DRILL_SERVER), wxPoint(10, 50));
    m_pServer = new wxTextCtrl(this, IDC_PREF_DRILL_SERVER, Wx(page.server), wxPoint(100, 44), wxSize(300, -1));
    m_pOption = Check(this, IDC_PREF_DRILL_OPTION, IDS_PREFS_DRILL_OPTION, 88, page.bOption);
}

bool Pref_DrillThroughDlg::CanAccept() {
    prefsdlg::DrillThroughPage page;
    page.path = Cs(m_pPath->GetValue());
    page.server = Cs(m_pServer->GetValue());
    page.bOption = m_pOption->GetValue();
    prefsdlg::StoreDrillThroughPage(m_pref.Prefs(), page, m_pref.Copies().setDrillThroughMode);
    return true;
}
