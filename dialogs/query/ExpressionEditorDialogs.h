// The expression editor dialogs: one expression in the full editor
// (CExpressionEditorDlg), or an expression with its name
// (CNamedExpressionEditorDlg). They hand the editor the caller's set-up,
// decide whether OK may close them, and give the caller the edited copy
// afterwards; the caller's expression is never changed.
#pragma once

#include "controls/ZelDialog.h"
#include "expreditor/ExprEditCtrl.h"

#include <memory>
#include <vector>

class IWxModalRunner;
class wxTextCtrl;

// What an expression editor dialog starts from.
struct ExpressionEditorSetup {
    const AtExpr* expression = nullptr;   // borrowed; null: a new expression of the kind
    ExprEditContext context;              // hasReportDocument: prompts may be inserted
    std::vector<ExprDataItem> items;      // the query items offered
    CString caption;                      // empty: the dialog's own
    UINT namingString = 0;                // names a new expression (0: no name)
    int kind = CExprEdit::kDefaultKind;
    BOOL emptyAllowed = FALSE;
};

enum ExpressionEditorControlId {
    ID_EXPRDLG_NAME = 10315,
};

class CExpressionEditorDlg : public CZelDialog {
public:
    CExpressionEditorDlg(wxWindow* pParent, IWxModalRunner& runner, const ExpressionEditorSetup& setup,
                         UINT templateId = 285);

    ExprEditorPanel& Editor() const { return *m_pPanel; }
    // OK as its button does: true when the dialog ended with IDOK.
    bool TryOk();
    // After IDOK: the edited copy (or the new expression), owned by the caller.
    std::unique_ptr<AtExpr> GetExpression();

protected:
    // The checks of OK; false keeps the dialog open.
    virtual bool Accepts();
    wxBoxSizer* m_pSizer = nullptr;

private:
    ExprEditorPanel* m_pPanel = nullptr;
};

class CNamedExpressionEditorDlg : public CExpressionEditorDlg {
public:
    CNamedExpressionEditorDlg(wxWindow* pParent, IWxModalRunner& runner, const ExpressionEditorSetup& setup,
                              BOOL nameOptional);

    wxTextCtrl& GetNameField() const { return *m_pName; }
    std::unique_ptr<AtExpr> GetExpression();

protected:
    bool Accepts() override;
    // After every change of the edited tokens, once the name followed them.
    virtual void OnTokensChanged() {}

private:
    wxTextCtrl* m_pName = nullptr;
    BOOL m_nameOptional;
    bool m_bFollowing = false;   // the field is being set from the text
};
