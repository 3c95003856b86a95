// The typed value entry dialog on the toolkit: one value, a range or a list
// of values of one data type, each in the edit that suits it (a numeric
// edit, a plain edit, a picture edit for dates, times, date-times and
// intervals); OK stays disabled while the entry is not valid. What it
// checks and hands back is expreditor/model/ValueEntryModel.h.
#pragma once

#include "controls/ZelDialog.h"
#include "expreditor/model/ValueEntryModel.h"

class wxButton;
class wxTextCtrl;

// The ids of the dialog's controls.
enum ValueEntryControlId {
    ID_VALUE_ENTRY_TITLE = 10300,
    ID_VALUE_ENTRY_DESCRIPTION = 10301,
    ID_VALUE_ENTRY_FIRST_LABEL = 10284,
    ID_VALUE_ENTRY_SECOND_LABEL = 10285,
    ID_VALUE_ENTRY_SINGLE = 10303,
    ID_VALUE_ENTRY_LOW = 10299,
    ID_VALUE_ENTRY_HIGH = 10279,
    ID_VALUE_ENTRY_LIST = 10302,
};

class ValueEntryDialog : public CZelDialog {
public:
    ValueEntryDialog(wxWindow* pParent, int valueKind, const CString& title, const CString& description,
                     ValueEntryLayout layout, const CString& firstInitial, const CString& secondInitial,
                     char decimalSeparator);

    const ValueEntryModel& Model() const { return m_model; }
    wxTextCtrl* GetFirstEdit() const { return m_pFirst; }
    wxTextCtrl* GetSecondEdit() const { return m_pSecond; }
    bool IsOkEnabled() const;
    // OK as its button does: true when the dialog ended.
    bool TryOk();

private:
    wxTextCtrl* MakeEdit(wxWindowID id, const CString& initial);
    CString Read(const wxTextCtrl* pEdit) const;
    void UpdateOk();
    void OnInitDialog() override;

    ValueEntryModel m_model;
    wxTextCtrl* m_pFirst = nullptr;
    wxTextCtrl* m_pSecond = nullptr;
    wxButton* m_pOk = nullptr;
};
