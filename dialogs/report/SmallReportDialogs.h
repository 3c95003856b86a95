// The small report dialogs on the toolkit, each over its model of
// dialogs/report/model: the older-report question (CReportUpgradeDialog),
// the name conflict of Generate Reports (CNameConflictDialog), Insert Other
// (D_Insert) and the placeholder of a report query column (D_TemplateEdit).
// TryOk runs what the OK button runs: true when the dialog would close.
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/report/model/InsertOther.h"
#include "dialogs/report/model/ReportUpgrade.h"
#include "dialogs/report/model/TemplatePlaceholder.h"

#include <vector>

class AtQCol;
class AtQuery;
class CObList;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

enum ReportDialogControlId {
    ID_UPGRADE_FILE = 10325,
    ID_UPGRADE_AS_COPY = 10321,
    ID_UPGRADE_TO_CURRENT = 10322,
    ID_UPGRADE_ASK_AGAIN = 10323,
    ID_UPGRADE_MESSAGE = 10326,
    ID_CONFLICT_MESSAGE = 10898,
    ID_CONFLICT_CHOICE = 10900,
    ID_CONFLICT_ALL = 10901,
    ID_INSERT_LIST = 10010,
    ID_PLACEHOLDER_PROMPT = 10517,
    ID_PLACEHOLDER_NAME = 10518,
    ID_PLACEHOLDER_TYPE = 10519,
    ID_PLACEHOLDER_OPTIONAL = 11246,
    ID_PLACEHOLDER_MULTIPLE = 11247,
    ID_PLACEHOLDER_OPTION = 11512,
};

// Open an older report as a copy or upgrade it; ask again next time.
class CReportUpgradeDialog : public CZelDialog {
public:
    CReportUpgradeDialog(wxWindow* pParent, const wxString& message, const wxString& file);
    bool TryOk();
    int GetChoice() const { return m_question.choice; }
    BOOL GetAskAgain() const { return m_question.askAgain; }

private:
    ReportUpgradeQuestion m_question;
    wxRadioButton* m_pAsCopy = nullptr;
    wxCheckBox* m_pAskAgain = nullptr;
};

// What to do with a report file that exists: the answer is a
// NameConflictAnswer (6 unless closed with OK).
class CNameConflictDialog : public CZelDialog {
public:
    CNameConflictDialog(wxWindow* pParent, const wxString& caption, const wxString& message);
    // The answer of the dialog's controls as OK gives it.
    int GetResult() const;
    wxChoice& Choice() const { return *m_pChoice; }
    wxCheckBox& ApplyToAll() const { return *m_pAll; }

private:
    wxChoice* m_pChoice = nullptr;
    wxCheckBox* m_pAll = nullptr;
};

// Insert Other: the kinds of report object; OK (or a double click) has the
// view make the chosen kind into the list.
class D_Insert : public CZelDialog {
public:
    D_Insert(wxWindow* pParent, IInsertOtherView& view, CObList& objects);
    // IDOK or IDCANCEL, as the dialog ends.
    int ChooseSelected();
    UINT GetKind() const { return m_kind; }
    wxListBox& List() const { return *m_pList; }
    const std::vector<UINT>& Kinds() const { return m_kinds; }

private:
    IInsertOtherView& m_view;
    CObList& m_objects;
    std::vector<UINT> m_kinds;
    UINT m_kind = 0;
    wxListBox* m_pList = nullptr;
};

// The placeholder of a report's query column: name, prompt text, type and
// flags; OK writes them into the column.
class D_TemplateEdit : public CZelDialog {
public:
    D_TemplateEdit(wxWindow* pParent, AtQCol& column, AtQuery& query);
    bool TryOk();
    wxTextCtrl& Name() const { return *m_pName; }
    wxChoice& Type() const { return *m_pType; }
    wxCheckBox& Multiple() const { return *m_pMultiple; }
    wxCheckBox& Optional() const { return *m_pOptional; }

private:
    void UpdateOk();

    AtQCol& m_column;
    TemplatePlaceholderEdit m_edit;
    std::vector<std::pair<int, CString>> m_types;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pPrompt = nullptr;
    wxChoice* m_pType = nullptr;
    wxCheckBox* m_pOptional = nullptr;
    wxCheckBox* m_pMultiple = nullptr;
    wxCheckBox* m_pOption = nullptr;
};
