// The summary dialog ("smart-summary") and the snapshot question
// ("snapshot-choice") on the toolkit. The summary dialog's kinds are a
// group of picture radio buttons of which at most one is current (none at
// the start); OK before a kind is chosen leaves the dialog open.
#pragma once

#include "controls/BitmapButtons.h"
#include "controls/ZelDialog.h"
#include "dialogs/format/model/SummaryModel.h"

#include <array>
#include <memory>
#include <vector>

class AtExpr;
class AtValue;
class IWxModalRunner;
class wxRadioButton;
class wxTextCtrl;

enum SummaryControlId {
    IDC_SUMMARY_NAME_LABEL = 11032,
    IDC_SUMMARY_NAME = 11033,
    IDC_SNAPSHOT_FIRST = 11001,
    IDC_SNAPSHOT_SECOND = 11002,
};

class D_SmartSummary : public CZelDialog {
public:
    D_SmartSummary(wxWindow* pParent, fmtdlg::SummaryModel& model);
    RadioBitmap& KindButton(fmtdlg::SummaryKind kind) const;
    bool IsChosen(fmtdlg::SummaryKind kind) const;
    wxTextCtrl& Name() const { return *m_pName; }
    void Choose(fmtdlg::SummaryKind kind);
    // What OK runs: true when the dialog closes.
    bool TryOk();

private:
    fmtdlg::SummaryModel& m_model;
    RadioButtons m_kinds;
    wxTextCtrl* m_pName = nullptr;
};

class D_Snapshot : public CZelDialog {
public:
    explicit D_Snapshot(wxWindow* pParent);
    // 0 for the first choice, 1 for the second.
    int GetChoice() const;
    wxRadioButton& First() const { return *m_pFirst; }
    wxRadioButton& Second() const { return *m_pSecond; }

private:
    wxRadioButton* m_pFirst = nullptr;
    wxRadioButton* m_pSecond = nullptr;
};

// The summary expressions of the values the user's kind accepts, in input
// order (none on Cancel); *ppLastToken (may be null) receives the last
// expression's aggregate token, owned by that expression.
std::vector<std::unique_ptr<AtExpr>> RunSmartSummaryDialog(wxWindow* pParent, IWxModalRunner& runner,
                                                           const std::vector<AtValue*>& values,
                                                           const AtExprToken** ppLastToken);
// The snapshot question: 0 or 1 after OK, -1 on Cancel.
int RunSnapshotDialog(wxWindow* pParent, IWxModalRunner& runner);
