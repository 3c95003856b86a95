// The prompt definition dialog on the toolkit: the kind (typed in, picked
// from a data file, from a column of another report, or from catalog
// items), name, message,
// data type and default of a prompt, the kind's own source and columns,
// and the SQL data type its value is bound as. It edits the manager's
// definition record only; what a change means and whether OK may close is
// the model's (PromptDefinitionChecks, the manager's checks). A definition
// of a catalog prompt reference or a cascade entry is shown read-only, with
// a Close button only.
//
// A pick list of catalog items is offered when the prompt has a catalog:
// its value and display buttons choose the item in the program's catalog
// item picker, which the windows above this layer hand in.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "PromptDefinitionChecks.h"
#include "wintypes.h"

class AtNode;
class IWxModalRunner;
class PromptDefinition;
class PromptManager;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class CFloatEdit;
class CNumSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// The ids of the dialog's controls.
enum PromptDefinitionControlId {
    ID_PROMPT_DEF_REPORT_SORT = 10362,
    ID_PROMPT_DEF_FILE_SORT = 10363,
    ID_PROMPT_DEF_CLOSE = 10364,
    ID_PROMPT_DEF_NAME = 10368,
    ID_PROMPT_DEF_MESSAGE = 10369,
    ID_PROMPT_DEF_KIND = 10370,
    ID_PROMPT_DEF_DATA_TYPE = 10372,
    ID_PROMPT_DEF_DEFAULT = 10374,
    ID_PROMPT_DEF_BROWSE = 10376,
    ID_PROMPT_DEF_SOURCE_LABEL = 10377,
    ID_PROMPT_DEF_COLUMNS = 10378,
    ID_PROMPT_DEF_SOURCE = 10380,
    ID_PROMPT_DEF_VALUE_BUTTON = 10383,
    ID_PROMPT_DEF_DISPLAY_BUTTON = 10384,
    ID_PROMPT_DEF_VALUE_NAME = 10386,
    ID_PROMPT_DEF_DISPLAY_NAME = 10388,
    ID_PROMPT_DEF_PRECISION = 11625,
    ID_PROMPT_DEF_PRECISION_SPIN = 11626,
    ID_PROMPT_DEF_SCALE = 11627,
    ID_PROMPT_DEF_SCALE_SPIN = 11628,
    ID_PROMPT_DEF_USE_DEFAULT = 11629,
    ID_PROMPT_DEF_SQL_TYPE = 11632,
    ID_PROMPT_DEF_LENGTH = 11634,
    ID_PROMPT_DEF_LENGTH_SPIN = 11635,
};

class PromptDefinitionDialog : public wxDialog {
public:
    PromptDefinitionDialog(wxWindow* pParent, IWxModalRunner& runner, PromptManager& manager, WORD typeMask, int kind,
                           PromptDefinition& definition, bool bNew, bool bReadOnly);

    // The program's open-report dialog for the source report (see
    // DesktopPromptDialogs::SetReportChooser); none: the common file dialog.
    void SetReportChooser(std::function<bool(wxWindow* pParent, std::string& rPath)> chooser) {
        m_reportChooser = std::move(chooser);
    }

    // The program's catalog item picker over the catalog's folders, for
    // the items of the type mask; null when the user cancelled.
    using CatalogItemChooser = std::function<AtNode*(wxWindow* pParent, AtNode* pFolders, WORD typeMask)>;
    void SetCatalogItemChooser(CatalogItemChooser chooser) { m_catalogChooser = std::move(chooser); }

    int GetKind() const { return m_nKind; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // OK's checks: true when the definition was accepted and the SQL values
    // written into it; otherwise the dialog stays (a beep and the focus on
    // the default, or the message of a name already taken).
    bool Accept();
    bool IsAccepted() const { return m_bAccepted; }

    // What the user does in the controls, as their handlers do it.
    void ChooseKind(int nKind);
    void ChooseDataType(int nDataType);
    void ChooseSqlType(size_t nPosition);
    // The selected column of the source report as the value column (which
    // sets the display column too) or as the display column only.
    void TakeColumn(bool bAsValue);
    // A catalog pick list's value item (which sets the display item too)
    // or display item, chosen in the catalog item picker.
    void ChooseCatalogItem(bool bAsValue);

private:
    void BuildControls();
    void FillFromDefinition(bool bExisting);
    void ShowKindControls();
    void FillDataTypes();
    void FillSqlTypes();
    void UpdateSqlPart();
    void CarrySqlValues();
    void FillColumns(bool bValid);
    void SourceChanged();
    void UpdateButtons();
    void Browse();
    void OnNameText();
    int SelectedDataType() const;
    const PromptSqlType* SelectedSqlType() const;

    IWxModalRunner& m_runner;
    std::function<bool(wxWindow* pParent, std::string& rPath)> m_reportChooser;
    CatalogItemChooser m_catalogChooser;
    PromptManager& m_manager;
    PromptDefinition& m_definition;
    WORD m_wTypeMask;
    int m_nKind;
    bool m_bNew;
    bool m_bReadOnly;
    bool m_bAccepted = false;
    bool m_bFilling = false;
    bool m_bChanged = true;
    CString m_initialName;
    PromptSqlValues m_carried;
    std::vector<int> m_kinds;      // the kind of each kind entry
    std::vector<int> m_dataTypes;  // the data type of each type entry
    std::vector<const PromptSqlType*> m_sqlTypes;
    std::vector<int> m_columnTypes;  // the data type of each source column

    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pMessage = nullptr;
    wxChoice* m_pKind = nullptr;
    wxChoice* m_pDataType = nullptr;
    wxTextCtrl* m_pDefault = nullptr;
    wxStaticText* m_pSourceLabel = nullptr;
    wxTextCtrl* m_pSource = nullptr;
    wxButton* m_pBrowse = nullptr;
    wxListBox* m_pColumns = nullptr;
    wxButton* m_pValueButton = nullptr;
    wxButton* m_pDisplayButton = nullptr;
    wxStaticText* m_pValueName = nullptr;
    wxStaticText* m_pDisplayName = nullptr;
    wxCheckBox* m_pFileSort = nullptr;
    wxCheckBox* m_pReportSort = nullptr;
    wxCheckBox* m_pUseDefault = nullptr;
    wxChoice* m_pSqlType = nullptr;
    // The SQL type's number fields, each stepped by the arrows beside it.
    CFloatEdit* m_pLength = nullptr;
    CFloatEdit* m_pPrecision = nullptr;
    CFloatEdit* m_pScale = nullptr;
    CNumSpinCtrl* m_pLengthSpin = nullptr;
    CNumSpinCtrl* m_pPrecisionSpin = nullptr;
    CNumSpinCtrl* m_pScaleSpin = nullptr;
};
