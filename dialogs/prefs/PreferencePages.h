// The six pages of the Options dialog: each holds its headless page state,
// fills its controls from it and stores it back in CanAccept.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "dialogs/format/TabDialog.h"
#include "dialogs/format/model/DataFormatPage.h"
#include "dialogs/prefs/model/FileLocationPrefs.h"
#include "dialogs/prefs/model/FormatPrefs.h"
#include "dialogs/prefs/model/GeneralPrefs.h"
#include "dialogs/prefs/model/StartupPrefs.h"

class CPicEdit;
class D_Pref;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class FormatPreviewBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class Pref_GeneralDlg : public D_Sub {
public:
    explicit Pref_GeneralDlg(D_Pref& host);
    bool CanAccept() override;

private:
    void ShowGridSize();
    void GridSizeTyped();

    D_Pref& m_pref;
    prefsdlg::GeneralPage m_page;
    wxCheckBox* m_pLogon;
    wxCheckBox* m_pEdit;
    wxCheckBox* m_pSnap;
    wxChoice* m_pUnits;
    CPicEdit* m_pGridSize;
    wxCheckBox* m_pTemplate;
    wxCheckBox* m_pAccessPage;
    wxCheckBox* m_pCatalogUpgrade;
    wxCheckBox* m_pReportUpgrade;
    wxCheckBox* m_pShowLogon;
    std::string m_shownDigits;  // the edit's digits when the page last showed the size
};

class Pref_StartUpDlg : public D_Sub {
public:
    explicit Pref_StartUpDlg(D_Pref& host);
    bool CanAccept() override;

private:
    void EnableEntries();
    void BrowseCatalog();
    void BrowseMacro();

    D_Pref& m_pref;
    prefsdlg::StartupPage m_page;
    std::array<wxRadioButton*, 3> m_actions{};
    wxTextCtrl* m_pCatalog;
    wxRadioButton* m_pNoFile;
    wxRadioButton* m_pRunFile;
    wxTextCtrl* m_pFile;
    wxCheckBox* m_pShowStartup;
};

class Pref_FileLocDlg : public D_Sub {
public:
    explicit Pref_FileLocDlg(D_Pref& host);
    bool CanAccept() override;

private:
    void Browse(size_t nEntry);

    D_Pref& m_pref;
    prefsdlg::FileLocationsPage m_page;
    std::array<wxTextCtrl*, prefsdlg::kLocationCount> m_edits{};
};

class Pref_DataFormatDlg : public D_Sub {
public:
    explicit Pref_DataFormatDlg(D_Pref& host);
    bool CanAccept() override;

private:
    void LoadType(int nType);
    void ShowState();
    void BoxChanged(int nBox, const wxString& text);

    D_Pref& m_pref;
    wxChoice* m_pTypes;
    std::unique_ptr<fmtdlg::DataFormatPageState> m_pState;
    std::array<wxStaticText*, 4> m_labels{};
    std::array<wxComboBox*, 4> m_boxes{};
    bool m_bShowing = false;
};

// Each kind's default border and pattern, and the default font of text
// frames, shown in the preview and edited in the stand-alone border,
// pattern and font dialogs; a change waits for the Options dialog's OK.
class Pref_ObjFormatDlg : public D_Sub {
public:
    explicit Pref_ObjFormatDlg(D_Pref& host);

private:
    const prefsdlg::ObjectKindFormats* ChosenKind() const;
    void KindChosen();
    void ShowDefaultFont();
    void EditFont();
    void EditBorder();
    void EditPattern();

    D_Pref& m_pref;
    wxListBox* m_pKinds;
    FormatPreviewBox* m_pPreview;
};

class Pref_DrillThroughDlg : public D_Sub {
public:
    explicit Pref_DrillThroughDlg(D_Pref& host);
    bool CanAccept() override;

private:
    D_Pref& m_pref;
    wxComboBox* m_pPath;
    wxTextCtrl* m_pServer;
    wxCheckBox* m_pOption;
};
