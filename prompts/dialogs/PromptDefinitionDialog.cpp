/*
 * Lets the user define one prompt, for four kinds: typed in, or picked from a file, a report or
 * the catalog. Most edits go straight into the caller's PromptDefinition as they are made, while
 * kind, type and catalog item changes also pass through the PromptManager; the SQL values and the
 * use-default box stay in the controls until Accept writes them. After a change UpdateButtons asks
 * DefinitionButtons what is allowed now. Two flags steer this: m_bFilling keeps text handlers from
 * taking a fill for an edit, and m_bChanged tells FillColumns that the column list must be built
 * again.
 */
#include "PromptDefinitionDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <initializer_list>

#include "AtValue.h"
#include "NotBuilt.h"
#include "PathUtils.h"
#include "PromptDefinition.h"
#include "PromptDialogSupport.h"
#include "PromptManager.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"

namespace {

wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }
// Goes through UTF-8, the reverse of Utf8 above, so text outside ASCII survives the way to the
// control and back.
CString FromWx(const wxString& text) { return CString(text.utf8_string().c_str()); }

// The value data types in the order the type list offers them, with their
// names.
struct DataTypeName {
    int type;
    UINT nameId;
};
// FillDataTypes walks this table, so its order is the order on the screen, less the types that the
// mask leaves out.
constexpr DataTypeName kDataTypeNames[] = {
    {PromptType::String, IDS_PROMPT_TYPE_STRING},     {PromptType::Number, IDS_PROMPT_TYPE_NUMBER},
    {PromptType::Date, IDS_PROMPT_TYPE_DATE},         {PromptType::Time, IDS_PROMPT_TYPE_TIME},
    {PromptType::DateTime, IDS_PROMPT_TYPE_DATETIME}, {PromptType::Interval, IDS_PROMPT_TYPE_INTERVAL},
};

// The data types a catalog pick list's value item may have: number to
// interval (no booleans, no large values).
constexpr WORD kCatalogValueTypes = 252;
// Any type, for the display item.
constexpr WORD kAnyType = 510;

// Bit n of the mask stands for type n. The mask 252 is 4+8+16+32+64+128, so it holds types 2 to 7
// and not 1. The range check also keeps the shift from a negative or too large count.
bool MaskHolds(WORD wMask, int nType) { return nType >= 0 && nType < 16 && (wMask & (1u << nType)) != 0; }

wxStaticText* Label(wxWindow* pParent, UINT nText, int nId = wxID_ANY) {
    return new wxStaticText(pParent, nId, PromptDialogText(nText));
}

}  // namespace

// The form is read-only when the caller asks for it, and also when the manager reports a catalog
// reference or a running cascade; m_bReadOnly is the one flag that the other methods test.
PromptDefinitionDialog::PromptDefinitionDialog(wxWindow* pParent, IWxModalRunner& runner, PromptManager& manager,
                                               WORD typeMask, int kind, PromptDefinition& definition, bool bNew,
                                               bool bReadOnly)
    : wxDialog(pParent, wxID_ANY, PromptDialogText(IDS_PROMPT_DEF_TITLE)),
      m_runner(runner),
      m_manager(manager),
      m_definition(definition),
      m_wTypeMask(typeMask),
      m_nKind(kind),
      m_bNew(bNew),
      m_bReadOnly(bReadOnly || manager.IsWorkingPromptCatalogReference() || manager.IsCascading()) {
    // The controls must exist, and m_kinds and m_dataTypes be filled, before FillFromDefinition
    // can look up positions in them.
    BuildControls();
    m_bFilling = true;
    FillFromDefinition(!m_bNew);
    m_bFilling = false;
    // Kept as the name before any edit; Accept passes it to the check together with whether the
    // prompt is new.
    m_initialName = m_definition.name;
    // This selects the first SQL type and clears m_carried, so the definition's own type and
    // numbers are put in only afterwards, and UpdateSqlPart runs again to show them.
    FillSqlTypes();
    // The type the definition holds stays chosen with its values.
    for (size_t i = 0; i < m_sqlTypes.size(); ++i)
        if (m_sqlTypes[i]->columnType == definition.parameterType) m_pSqlType->SetSelection(static_cast<int>(i));
    m_carried.sqlType = definition.parameterType;
    m_carried.length = definition.parameterLength;
    m_carried.precision = definition.precision;
    m_carried.scale = definition.scale;
    UpdateSqlPart();
    // Set before UpdateButtons, which may clear the box again when the definition does not allow
    // it.
    m_pUseDefault->SetValue(definition.neverAsked != FALSE);
    UpdateButtons();
    // Done after the kind's controls are shown or hidden, so that the window is sized for what is
    // visible.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

// Makes the controls for the four kinds at once; ShowKindControls later picks the visible ones, so
// a change of kind creates nothing. The handlers are bound at the end, when the controls they use
// exist.
void PromptDefinitionDialog::BuildControls() {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pGrid = new wxFlexGridSizer(2, 6, 8);
    pGrid->AddGrowableCol(1);
    m_pKind = new wxChoice(this, ID_PROMPT_DEF_KIND);
    for (const PromptKindChoice& choice : m_manager.GetKindChoices()) {
        // Catalog items are offered where the prompt has a catalog.
        if (choice.kind == PromptKind::CatalogPickList && m_manager.GetSourceBase() == nullptr) continue;
        m_pKind->Append(PromptDialogText(choice.messageId));
        // Pushed together with the Append above, so position n in the choice is m_kinds[n]. A kind
        // that is skipped must be left out of both.
        m_kinds.push_back(choice.kind);
    }
    m_pName = new wxTextCtrl(this, ID_PROMPT_DEF_NAME, wxString(), wxDefaultPosition, wxSize(260, -1));
    m_pMessage = new wxTextCtrl(this, ID_PROMPT_DEF_MESSAGE);
    m_pDataType = new wxChoice(this, ID_PROMPT_DEF_DATA_TYPE);
    m_pDefault = new wxTextCtrl(this, ID_PROMPT_DEF_DEFAULT);
    for (const auto& [nText, pControl] : {std::pair<UINT, wxWindow*>{IDS_PROMPT_DEF_KIND, m_pKind},
                                         {IDS_PROMPT_DEF_NAME, m_pName},
                                         {IDS_PROMPT_DEF_MESSAGE, m_pMessage},
                                         {IDS_PROMPT_DEF_DATA_TYPE, m_pDataType},
                                         {IDS_PROMPT_DEF_DEFAULT, m_pDefault}}) {
        pGrid->Add(Label(this, nText), 0, wxALIGN_CENTER_VERTICAL);
        pGrid->Add(pControl, 1, wxEXPAND);
    }
    // Kept in a member because ShowKindControls changes its text between data file and source
    // report.
    m_pSourceLabel = Label(this, IDS_PROMPT_DEF_DATA_FILE, ID_PROMPT_DEF_SOURCE_LABEL);
    auto* pSourceRow = new wxBoxSizer(wxHORIZONTAL);
    m_pSource = new wxTextCtrl(this, ID_PROMPT_DEF_SOURCE);
    m_pBrowse = new wxButton(this, ID_PROMPT_DEF_BROWSE, PromptDialogText(IDS_PROMPT_DEF_BROWSE));
    pSourceRow->Add(m_pSource, 1, wxRIGHT, 4);
    pSourceRow->Add(m_pBrowse, 0);
    pGrid->Add(m_pSourceLabel, 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(pSourceRow, 1, wxEXPAND);
    pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);

    auto* pColumnRow = new wxBoxSizer(wxHORIZONTAL);
    m_pColumns = new wxListBox(this, ID_PROMPT_DEF_COLUMNS, wxDefaultPosition, wxSize(200, 90));
    pColumnRow->Add(m_pColumns, 1, wxEXPAND | wxRIGHT, 8);
    auto* pColumnButtons = new wxFlexGridSizer(2, 4, 6);
    m_pValueButton = new wxButton(this, ID_PROMPT_DEF_VALUE_BUTTON, PromptDialogText(IDS_PROMPT_DEF_VALUE_COLUMN));
    m_pValueName = new wxStaticText(this, ID_PROMPT_DEF_VALUE_NAME, wxString(), wxDefaultPosition, wxSize(120, -1));
    m_pDisplayButton =
        new wxButton(this, ID_PROMPT_DEF_DISPLAY_BUTTON, PromptDialogText(IDS_PROMPT_DEF_DISPLAY_COLUMN));
    m_pDisplayName = new wxStaticText(this, ID_PROMPT_DEF_DISPLAY_NAME, wxString(), wxDefaultPosition, wxSize(120, -1));
    pColumnButtons->Add(m_pValueButton);
    pColumnButtons->Add(m_pValueName, 0, wxALIGN_CENTER_VERTICAL);
    pColumnButtons->Add(m_pDisplayButton);
    pColumnButtons->Add(m_pDisplayName, 0, wxALIGN_CENTER_VERTICAL);
    pColumnRow->Add(pColumnButtons, 0);
    pSizer->Add(pColumnRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // Two boxes for one setting: both write m_definition.sorted, one shown for a file list and the
    // other for a report or catalog list.
    m_pFileSort = new wxCheckBox(this, ID_PROMPT_DEF_FILE_SORT, PromptDialogText(IDS_PROMPT_DEF_SORT));
    m_pReportSort = new wxCheckBox(this, ID_PROMPT_DEF_REPORT_SORT, PromptDialogText(IDS_PROMPT_DEF_SORT));
    m_pUseDefault = new wxCheckBox(this, ID_PROMPT_DEF_USE_DEFAULT, PromptDialogText(IDS_PROMPT_DEF_USE_DEFAULT));
    for (wxCheckBox* pBox : {m_pFileSort, m_pReportSort, m_pUseDefault}) pSizer->Add(pBox, 0, wxLEFT | wxRIGHT | wxTOP, 8);

    // The SQL data type the value is bound as.
    auto* pSql = new wxFlexGridSizer(4, 6, 8);
    m_pSqlType = new wxChoice(this, ID_PROMPT_DEF_SQL_TYPE);
    // Each number an edit that takes only numbers in the type's range, with
    // the arrows that step it by one.
    auto numberField = [this](int nEditId, int nSpinId, CFloatEdit*& rEdit, CNumSpinCtrl*& rSpin) {
        rEdit = new CFloatEdit(this, nEditId);
        rEdit->SetMinSize(wxSize(70, -1));
        rSpin = new CNumSpinCtrl(this, nSpinId);
        // The edit has to exist before it is made the arrows' buddy; UpdateSqlPart later reaches
        // it through GetBuddy to enable both alike.
        rSpin->SetBuddy(rEdit);
        rSpin->SetStep(1.0F);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        pRow->Add(rEdit, 0, wxALIGN_CENTER_VERTICAL);
        pRow->Add(rSpin, 0, wxEXPAND);
        return pRow;
    };
    pSql->Add(Label(this, IDS_PROMPT_DEF_SQL_TYPE), 0, wxALIGN_CENTER_VERTICAL);
    pSql->Add(m_pSqlType);
    pSql->Add(Label(this, IDS_PROMPT_DEF_LENGTH), 0, wxALIGN_CENTER_VERTICAL);
    pSql->Add(numberField(ID_PROMPT_DEF_LENGTH, ID_PROMPT_DEF_LENGTH_SPIN, m_pLength, m_pLengthSpin));
    pSql->Add(Label(this, IDS_PROMPT_DEF_PRECISION), 0, wxALIGN_CENTER_VERTICAL);
    pSql->Add(numberField(ID_PROMPT_DEF_PRECISION, ID_PROMPT_DEF_PRECISION_SPIN, m_pPrecision, m_pPrecisionSpin));
    pSql->Add(Label(this, IDS_PROMPT_DEF_SCALE), 0, wxALIGN_CENTER_VERTICAL);
    pSql->Add(numberField(ID_PROMPT_DEF_SCALE, ID_PROMPT_DEF_SCALE_SPIN, m_pScale, m_pScaleSpin));
    pSizer->Add(pSql, 0, wxALL, 8);

    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, wxID_CANCEL), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, ID_PROMPT_DEF_CLOSE, PromptDialogText(IDS_PROMPT_DEF_CLOSE)), 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizer(pSizer);
    // Needed before the first fill, which selects the definition's type by its position in
    // m_dataTypes.
    FillDataTypes();

    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameText(); });
    m_pMessage->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_bFilling) m_definition.message = FromWx(m_pMessage->GetValue());
    });
    // The default value counts in whether OK is allowed, so the buttons are worked out again after
    // a change.
    m_pDefault->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_bFilling) return;
        m_definition.defaultValue = FromWx(m_pDefault->GetValue());
        UpdateButtons();
    });
    // This also runs when Browse sets the path with SetValue, so typed and browsed paths are
    // handled alike.
    m_pSource->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_bFilling) SourceChanged();
    });
    m_pKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int n = m_pKind->GetSelection();
        // GetSelection gives -1 when nothing is chosen, which must not be used as an index.
        if (n >= 0) ChooseKind(m_kinds[n]);
    });
    m_pDataType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseDataType(SelectedDataType()); });
    m_pSqlType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (m_pSqlType->GetSelection() >= 0) ChooseSqlType(static_cast<size_t>(m_pSqlType->GetSelection()));
    });
    m_pColumns->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // A double click stands for the value button, and only while that button is enabled; otherwise
    // a column whose type the prompt cannot take could get in this way.
    m_pColumns->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (m_pValueButton->IsEnabled()) TakeColumn(true);
    });
    // A catalog list has no column box to take from, so for that kind the same button opens the
    // item picker.
    m_pValueButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_nKind == PromptKind::CatalogPickList) ChooseCatalogItem(true);
        else TakeColumn(true);
    });
    m_pDisplayButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_nKind == PromptKind::CatalogPickList) ChooseCatalogItem(false);
        else TakeColumn(false);
    });
    m_pBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); });
    m_pFileSort->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_definition.sorted = m_pFileSort->GetValue(); });
    m_pReportSort->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_definition.sorted = m_pReportSort->GetValue(); });
    // The dialog ends only when Accept passes; after a refusal it stays open with the entries as
    // they are.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndPromptDialog(*this, wxID_OK);
    }, wxID_OK);
    // The close button of the read-only form ends it as Cancel does, so the caller sees no change
    // accepted.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndPromptDialog(*this, wxID_CANCEL); }, ID_PROMPT_DEF_CLOSE);
}

// Offers the types that the mask holds and records them in m_dataTypes at the same positions.
void PromptDefinitionDialog::FillDataTypes() {
    m_pDataType->Clear();
    m_dataTypes.clear();
    for (const DataTypeName& entry : kDataTypeNames) {
        if (!MaskHolds(m_wTypeMask, entry.type)) continue;
        m_pDataType->Append(PromptDialogText(entry.nameId));
        m_dataTypes.push_back(entry.type);
    }
}

// Gives 0 when nothing is chosen; ShowKindControls takes a data type of 0 as none and hides the
// default value.
int PromptDefinitionDialog::SelectedDataType() const {
    const int n = m_pDataType->GetSelection();
    return n >= 0 && n < static_cast<int>(m_dataTypes.size()) ? m_dataTypes[n] : 0;
}

// Copies the definition into the controls. With bExisting false the definition first gets a
// default value from SetDefaultValue; with true the default it holds on entry is shown and kept.
// ChooseKind passes true even for a new prompt, because it has already seen to the default.
void PromptDefinitionDialog::FillFromDefinition(bool bExisting) {
    const CString kept = m_definition.defaultValue;
    m_pName->ChangeValue(Utf8(m_definition.GetShortName()));
    m_pMessage->ChangeValue(Utf8(m_definition.message));
    if (!bExisting) m_definition.SetDefaultValue();
    // Cleared first, so that a type missing from the list leaves nothing chosen instead of the
    // choice from before.
    m_pDataType->SetSelection(wxNOT_FOUND);
    for (size_t i = 0; i < m_dataTypes.size(); ++i)
        if (m_dataTypes[i] == m_definition.dataType) m_pDataType->SetSelection(static_cast<int>(i));
    for (size_t i = 0; i < m_kinds.size(); ++i)
        if (m_kinds[i] == m_nKind) m_pKind->SetSelection(static_cast<int>(i));
    m_pDefault->ChangeValue(Utf8(bExisting ? kept : m_definition.defaultValue));
    if (bExisting) m_definition.defaultValue = kept;
    m_pFileSort->SetValue(m_definition.sorted != FALSE);
    m_pReportSort->SetValue(m_definition.sorted != FALSE);
    if (m_nKind == PromptKind::FilePickList) m_pSource->ChangeValue(Utf8(m_definition.dataFile));
    if (m_nKind == PromptKind::ReportPickList) {
        m_pValueName->SetLabel(Utf8(m_definition.useColumnName));
        m_pDisplayName->SetLabel(Utf8(m_definition.displayColumnName));
        m_pSource->ChangeValue(Utf8(m_definition.sourceReport));
        // Forces FillColumns past its early return; the list may still show another report's
        // columns or none.
        m_bChanged = true;
        CString path = m_definition.sourceReport;
        // The file's existence is tested first, so the manager is not asked about a path with no
        // file. When either test fails, FillColumns blanks the two names set just above, while the
        // definition keeps them.
        FillColumns(FileExistsAtPath(path) && m_manager.IsValidSourceReport(path));
    }
    if (m_nKind == PromptKind::CatalogPickList) {
        m_pValueName->SetLabel(Utf8(m_definition.catalogUseName));
        m_pDisplayName->SetLabel(Utf8(m_definition.catalogDisplayName));
    }
    ShowKindControls();
}

// Each kind shows its own controls; a read-only form enables none of them.
void PromptDefinitionDialog::ShowKindControls() {
    const bool bTyped = m_nKind == PromptKind::TypeIn;
    const bool bFile = m_nKind == PromptKind::FilePickList;
    const bool bReport = m_nKind == PromptKind::ReportPickList;
    const bool bCatalog = m_nKind == PromptKind::CatalogPickList;
    // A typed prompt without a data type has no default to enter, so the edit stays hidden until a
    // type is chosen.
    m_pDefault->Show(bTyped && m_definition.dataType != 0);
    m_pDataType->Show(bTyped || bFile);
    m_pSourceLabel->Show(bFile || bReport);
    m_pSourceLabel->SetLabel(PromptDialogText(bReport ? IDS_PROMPT_DEF_SOURCE_REPORT : IDS_PROMPT_DEF_DATA_FILE));
    m_pSource->Show(bFile || bReport);
    m_pBrowse->Show(bFile || bReport);
    m_pFileSort->Show(bFile);
    m_pColumns->Show(bReport);
    for (wxWindow* pWindow : std::initializer_list<wxWindow*>{m_pValueButton, m_pDisplayButton, m_pValueName,
                                                              m_pDisplayName, m_pReportSort})
        pWindow->Show(bReport || bCatalog);
    // Enables by the read-only flag alone. The finer rules come from UpdateSqlPart and
    // UpdateButtons, so ChooseDataType calls this before them; the other way round it would turn
    // on what they had turned off.
    const bool bEdit = !m_bReadOnly;
    for (wxWindow* pWindow : std::initializer_list<wxWindow*>{m_pName, m_pKind, m_pMessage, m_pDataType, m_pDefault,
                                                              m_pSource, m_pBrowse, m_pColumns, m_pSqlType, m_pLength,
                                                              m_pPrecision, m_pScale, m_pLengthSpin, m_pPrecisionSpin,
                                                              m_pScaleSpin, m_pFileSort, m_pReportSort})
        pWindow->Enable(bEdit);
    // OK and Cancel are swapped for the one close button when the form is read-only.
    FindWindow(wxID_OK)->Show(bEdit);
    FindWindow(wxID_CANCEL)->Show(bEdit);
    FindWindow(ID_PROMPT_DEF_CLOSE)->Show(!bEdit);
    Layout();
}

// The name goes into the definition through ApplyPromptNameText. When that refuses, the edit is
// given the text as the call left it.
void PromptDefinitionDialog::OnNameText() {
    if (m_bFilling) return;
    CString text = FromWx(m_pName->GetValue());
    if (!ApplyPromptNameText(m_definition, text)) {
        // A backslash separates a catalog prompt's folder: refused.
        ZelMessageBeep(static_cast<UINT>(-1));
        // Read before ChangeValue, which moves the caret. One is taken off for the refused
        // character in front of it: a backslash typed as the fourth character leaves the caret at
        // 4, and it goes back to 3.
        const long nCaret = m_pName->GetInsertionPoint();
        m_pName->ChangeValue(Utf8(text));
        m_pName->SetInsertionPoint(nCaret > 0 ? nCaret - 1 : 0);
        return;
    }
    UpdateButtons();
}

// Choosing the same kind again returns at once, so it does not reset the default value. Otherwise
// the manager is told of the kind and applies the definition before the controls are filled from
// it.
void PromptDefinitionDialog::ChooseKind(int nKind) {
    if (nKind == m_nKind) return;
    m_bChanged = true;
    m_nKind = nKind;
    m_manager.SetEditedKind(nKind);
    // Must come before the fill, which is called with true and so shows the default that the
    // definition holds by then.
    if (nKind == PromptKind::TypeIn) m_definition.SetDefaultValue();
    m_manager.ApplyDefinition(nKind, FALSE);
    m_bFilling = true;
    FillFromDefinition(true);
    m_bFilling = false;
    UpdateButtons();
}

// The manager is told first, while the definition still has its old type. The default is made
// after the new type is stored, so the value of the old type is dropped.
void PromptDefinitionDialog::ChooseDataType(int nDataType) {
    m_manager.OnDataTypeChanged(nDataType);
    m_definition.dataType = nDataType;
    m_definition.SetDefaultValue();
    m_bFilling = true;
    m_pDefault->ChangeValue(Utf8(m_definition.defaultValue));
    m_bFilling = false;
    // Sets the list too, for a call that does not come from the list's own event.
    for (size_t i = 0; i < m_dataTypes.size(); ++i)
        if (m_dataTypes[i] == nDataType) m_pDataType->SetSelection(static_cast<int>(i));
    // The default edit is shown or hidden with the type, then the SQL types are listed anew, since
    // they depend on the data type.
    ShowKindControls();
    FillSqlTypes();
    UpdateButtons();
}

// Null when nothing is chosen or the data type has no SQL types; callers must test for it.
const PromptSqlType* PromptDefinitionDialog::SelectedSqlType() const {
    const int n = m_pSqlType->GetSelection();
    return n >= 0 && n < static_cast<int>(m_sqlTypes.size()) ? m_sqlTypes[n] : nullptr;
}

// Starts over for the current data type: the first SQL type is chosen and the carried numbers are
// emptied, so lengths entered for another data type are not taken along.
void PromptDefinitionDialog::FillSqlTypes() {
    m_sqlTypes = PromptSqlTypesFor(m_definition.dataType);
    m_pSqlType->Clear();
    for (const PromptSqlType* pType : m_sqlTypes) m_pSqlType->Append(PromptDialogText(pType->nameId));
    if (!m_sqlTypes.empty()) m_pSqlType->SetSelection(0);
    m_carried = PromptSqlValues{};
    UpdateSqlPart();
}

// The edits show the chosen type's values, carried over from the type
// chosen before where they fit.
void PromptDefinitionDialog::UpdateSqlPart() {
    const PromptSqlType* pType = SelectedSqlType();
    // Without a SQL type there is no range to enter numbers in, so the three fields and their
    // arrows are turned off and keep their content.
    if (pType == nullptr) {
        for (wxWindow* pWindow : std::initializer_list<wxWindow*>{m_pLength, m_pPrecision, m_pScale, m_pLengthSpin,
                                                                  m_pPrecisionSpin, m_pScaleSpin})
            pWindow->Enable(false);
        return;
    }
    const PromptSqlShown shown = ShowSqlType(*pType, m_carried);
    auto show = [](CNumSpinCtrl* pSpin, int nMinimum, int nMaximum, int nValue, bool bEnabled) {
        // The range goes in before the value, so that the value is set under the chosen type's
        // limits and not under those left from the type before.
        pSpin->SetFloatRange(static_cast<float>(nMinimum), static_cast<float>(nMaximum));
        pSpin->SetFloatValue(static_cast<float>(nValue));
        pSpin->Enable(bEnabled);
        pSpin->GetBuddy()->Enable(bEnabled);
    };
    // A field is enabled only when the form can be edited and the type uses it; precision and
    // scale go on and off together.
    show(m_pLengthSpin, pType->minLength, pType->maxLength, shown.length, !m_bReadOnly && shown.lengthApplies);
    show(m_pPrecisionSpin, pType->minPrecision, pType->maxPrecision, shown.precision,
         !m_bReadOnly && shown.precisionAndScaleApply);
    show(m_pScaleSpin, pType->minScale, pType->maxScale, shown.scale, !m_bReadOnly && shown.precisionAndScaleApply);
}

// A number field's whole value (the field takes numbers in its range only).
static int WholeValue(const CFloatEdit& edit) { return static_cast<int>(std::lround(edit.GetFloatValue())); }

// Stores the numbers now in the edits in m_carried, for ShowSqlType to use with the next type.
// Without a chosen type m_carried stays as it is.
void PromptDefinitionDialog::CarrySqlValues() {
    const PromptSqlType* pType = SelectedSqlType();
    if (pType == nullptr) return;
    // The leading :: is needed: without it the name would mean this method and not the free
    // function.
    m_carried = ::CarrySqlValues(*pType, WholeValue(*m_pLength), WholeValue(*m_pPrecision), WholeValue(*m_pScale));
}

// The edits are read before UpdateSqlPart writes over them. A position beyond the list leaves the
// selection alone.
void PromptDefinitionDialog::ChooseSqlType(size_t nPosition) {
    CarrySqlValues();
    if (nPosition < m_sqlTypes.size()) m_pSqlType->SetSelection(static_cast<int>(nPosition));
    UpdateSqlPart();
}

// Shows the source report's columns when bValid, or empties the list and both names. Nothing in
// the definition is changed here.
void PromptDefinitionDialog::FillColumns(bool bValid) {
    m_pColumns->Enable(bValid && !m_bReadOnly);
    // Enabling is done in any case, but the list is rebuilt only after a change, since rebuilding
    // would lose the selected row.
    if (!m_bChanged) return;
    m_pColumns->Clear();
    m_columnTypes.clear();
    if (!bValid) {
        m_pValueName->SetLabel(wxString());
        m_pDisplayName->SetLabel(wxString());
        return;
    }
    std::vector<std::pair<CString, int>> columns;
    // Reads the report named in the definition, not the text in the edit, so SourceChanged must
    // store the new path before calling this.
    m_manager.CollectSourceColumns(m_definition.sourceReport, columns);
    for (const auto& [name, type] : columns) {
        m_pColumns->Append(Utf8(name));
        // Kept in step with the list rows: row n has type m_columnTypes[n], and TakeColumn stores
        // it as column n + 1.
        m_columnTypes.push_back(type);
    }
}

// Runs as the path is typed. A file path is stored as it stands; a report path is stored only once
// it names a valid report, so a half-typed path empties the list while the definition keeps its
// last valid report.
void PromptDefinitionDialog::SourceChanged() {
    const CString text = FromWx(m_pSource->GetValue());
    if (m_nKind == PromptKind::FilePickList) {
        m_definition.dataFile = text;
        UpdateButtons();
        return;
    }
    if (m_nKind != PromptKind::ReportPickList) return;
    m_bChanged = true;
    CString path = text;
    const bool bValid = FileExistsAtPath(path) && m_manager.IsValidSourceReport(path);
    // The chosen columns belong to the report before, so a different path clears their names and
    // sets the numbers to 0, which no column has because they count from 1.
    if (bValid && path != m_definition.sourceReport) {
        m_definition.sourceReport = path;
        m_definition.useColumnName.Empty();
        m_definition.displayColumnName.Empty();
        m_definition.useColumnNumber = m_definition.displayColumnNumber = 0;
        m_pValueName->SetLabel(wxString());
        m_pDisplayName->SetLabel(wxString());
    }
    FillColumns(bValid);
    UpdateButtons();
}

// Asks for a data file or a source report by the kind. Cancelling any of the dialogs leaves the
// path as it was.
void PromptDefinitionDialog::Browse() {
    ZelFileDialogRequest request;
    request.bOpen = true;
    if (m_nKind == PromptKind::FilePickList) {
        request.title = ZelGetString(IDS_PROMPT_DEF_DATA_FILE_TITLE);
        request.filter = ZelGetString(IDS_PROMPT_DEF_DATA_FILE_FILTER);
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(this, request, m_runner, "prompt-data-file", answer)) return;
        // SetValue, unlike ChangeValue, sends a text event, and that is what takes the path into
        // the definition through SourceChanged.
        m_pSource->SetValue(wxString::FromUTF8(answer.path));
        return;
    }
    std::string chosen;
    if (m_reportChooser) {
        if (!m_reportChooser(this, chosen)) return;
    } else {
        request.filter = ZelGetString(IDS_FILTER_REPORTS);
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(this, request, m_runner, "prompt-source-report", answer)) return;
        chosen = answer.path;
    }
    CString path = chosen.c_str();
    // A pick list of the report being edited would ask itself for values.
    if (m_manager.IsSameReport(path)) {
        ZelMessageBoxById(IDS_PROMPT_DEF_SAME_REPORT, MB_ICONEXCLAMATION, path.GetString());
        // The emptied path is still put into the edit below, so the refused report's name does not
        // stay on the form.
        path.Empty();
        m_bChanged = true;
    }
    m_pSource->SetValue(Utf8(path));
}

// Taking a value column sets the display column to the same one, so to show another column the
// display button must be used after the value button. Row 2 is stored as column number 3.
void PromptDefinitionDialog::TakeColumn(bool bAsValue) {
    const int n = m_pColumns->GetSelection();
    // Nothing selected gives -1 and is ignored, as is a row without a recorded type.
    if (n < 0 || n >= static_cast<int>(m_columnTypes.size())) return;
    const CString name = FromWx(m_pColumns->GetString(static_cast<unsigned>(n)));
    if (bAsValue) {
        m_definition.useColumnName = name;
        m_definition.useColumnNumber = n + 1;
        m_definition.dataType = m_columnTypes[n];
    }
    m_definition.displayColumnName = name;
    m_definition.displayColumnNumber = n + 1;
    m_definition.displayDataType = m_columnTypes[n];
    m_pValueName->SetLabel(Utf8(m_definition.useColumnName));
    m_pDisplayName->SetLabel(Utf8(m_definition.displayColumnName));
    UpdateButtons();
}

// Needs the chooser handed in through SetCatalogItemChooser. It is offered the value types for a
// value and the wider mask for a display item; null means that nothing was picked and nothing
// changes.
void PromptDefinitionDialog::ChooseCatalogItem(bool bAsValue) {
    if (!m_catalogChooser) ZEL_NOT_BUILT();
    AtNode* pItem = m_catalogChooser(this, m_manager.GetSourceBase(), bAsValue ? kCatalogValueTypes : kAnyType);
    if (pItem == nullptr) return;
    // The item must be one the pick list can use: no folder and nothing
    // that asks a prompt itself, and a value of a type the prompt takes.
    PromptDefinitionSelection selection;
    selection.catalogItem = pItem;
    // Only an AtValue has a data type to report; for other nodes the selection keeps its starting
    // type and DefinitionButtons decides on that.
    if (const auto* pValue = dynamic_cast<const AtValue*>(pItem)) selection.catalogItemDataType = pValue->GetDataType();
    const PromptDefinitionButtons buttons = DefinitionButtons(m_manager, m_nKind, FALSE, m_wTypeMask, selection);
    if (!(bAsValue ? buttons.valueColumn : buttons.displayColumn)) {
        ZelMessageBeep(MB_OK);
        return;
    }
    // The manager records the item, and the names are then read back from the definition for the
    // labels.
    if (bAsValue)
        m_manager.SetCatalogValueColumn(pItem);
    else
        m_manager.SetCatalogDisplayColumn(pItem);
    m_pValueName->SetLabel(Utf8(m_definition.catalogUseName));
    m_pDisplayName->SetLabel(Utf8(m_definition.catalogDisplayName));
    UpdateButtons();
}

// Works out anew which buttons and boxes may be used, from the manager, the kind, the type mask
// and the selected column. It has to follow any edit that those rules look at.
void PromptDefinitionDialog::UpdateButtons() {
    PromptDefinitionSelection selection;
    const int n = m_pColumns->GetSelection();
    // Only a report list has columns to select; for the other kinds the selection goes in empty.
    if (m_nKind == PromptKind::ReportPickList && n >= 0 && n < static_cast<int>(m_columnTypes.size())) {
        selection.hasColumn = TRUE;
        selection.columnDataType = m_columnTypes[n];
    }
    const PromptDefinitionButtons buttons =
        DefinitionButtons(m_manager, m_nKind, m_bReadOnly ? TRUE : FALSE, m_wTypeMask, selection);
    FindWindow(wxID_OK)->Enable(buttons.ok != FALSE);
    // A catalog pick list's buttons open the picker; the item chosen there
    // is checked as it comes back.
    const bool bCatalog = m_nKind == PromptKind::CatalogPickList && !m_bReadOnly;
    m_pValueButton->Enable(bCatalog || buttons.valueColumn != FALSE);
    m_pDisplayButton->Enable(bCatalog || buttons.displayColumn != FALSE);
    // For the other kinds the type list stays as ShowKindControls set it.
    if (m_nKind == PromptKind::FilePickList) m_pDataType->Enable(buttons.dataType != FALSE);
    m_pFileSort->Enable(buttons.fileSort != FALSE);
    m_pReportSort->Enable(false);
    // The tick is taken away as well as the box being disabled, because Accept reads the tick
    // without asking whether the box is enabled.
    if (buttons.clearUseDefault) m_pUseDefault->SetValue(false);
    m_pUseDefault->Enable(buttons.useDefaultWithoutAsking != FALSE);
    // The column list is up to date by now, so later calls of FillColumns leave it alone until the
    // source or the kind changes again.
    if (m_nKind == PromptKind::ReportPickList) m_bChanged = false;
}

// Checks the definition and then writes the SQL values. It is run by the OK button, or by the
// caller when a runner answers OK without pressing it. On false nothing has been written here and
// the dialog can go on.
bool PromptDefinitionDialog::Accept() {
    switch (CheckDefinitionForOk(m_manager, m_nKind, m_bNew ? TRUE : FALSE, m_initialName)) {
        case PromptDefinitionVerdict::InvalidDefault:
            ZelMessageBeep(MB_ICONASTERISK);
            // The focus goes to the default value, so the user stands where the wrong entry is.
            m_pDefault->SetFocus();
            return false;
        case PromptDefinitionVerdict::NameTaken:
            ZelMessageBoxById(IDS_PROMPT_DEF_NAME_TAKEN, MB_ICONEXCLAMATION, m_definition.name.GetString());
            return false;
        // Refused without a sound or message.
        case PromptDefinitionVerdict::KindIncomplete:
            return false;
        case PromptDefinitionVerdict::Accepted:
            break;
    }
    const PromptSqlType* pType = SelectedSqlType();
    // With no SQL type chosen, the type already in the definition is written back. The three
    // numbers are rounded to whole ones, and the use-default tick reaches the definition only
    // here.
    WriteSqlValues(m_definition, pType != nullptr ? pType->columnType : m_definition.parameterType,
                   WholeValue(*m_pLength), WholeValue(*m_pPrecision), WholeValue(*m_pScale),
                   m_pUseDefault->GetValue() ? TRUE : FALSE);
    // Set last, after the values are written, so that IsAccepted tells the caller that this need
    // not be run again.
    m_bAccepted = true;
    return true;
}
