/*
 * Runs an expression editor in a dialog that closes on OK only when Accepts agrees. TryOk calls
 * the virtual Accepts, so the named dialog adds its own checks to the validity check of the base.
 * After OK the caller collects the edited expression with GetExpression, which takes it out of the
 * editor.
 */
#include "dialogs/query/ExpressionEditorDialogs.h"

#include "AtExpr.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// Space and the codes 9 to 13 (tab to carriage return) count as blank, so " \t" has no visible
// character. Bytes of multi-byte UTF-8 characters count as visible whether char is signed or not.
bool HasVisibleCharacter(const std::string& text) {
    for (char c : text)
        if (c != ' ' && (c < 9 || c > 13)) return true;
    return false;
}
}  // namespace

CExpressionEditorDlg::CExpressionEditorDlg(wxWindow* pParent, IWxModalRunner& runner,
                                           const ExpressionEditorSetup& setup, UINT templateId)
    : CZelDialog(pParent, templateId, Wx(setup.caption.IsEmpty() ? CString(ZelGetString(IDS_EXPR_DIALOG_CAPTION)) : setup.caption),
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_pSizer = new wxBoxSizer(wxVERTICAL);
    m_pPanel = new ExprEditorPanel(this, runner, setup.context, nullptr, setup.kind, setup.emptyAllowed);
    CExprEdit& editor = m_pPanel->Editor();
    editor.SetDataItems(setup.items);
    editor.SetExpression(setup.expression, setup.namingString);
    m_pPanel->ShowEditorState();
    m_pSizer->Add(m_pPanel, 1, wxEXPAND | wxALL, 4);
    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    m_pSizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(m_pSizer);
    // Without Skip, a refused OK does not reach the default handling, which would close the
    // dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

bool CExpressionEditorDlg::Accepts() {
    if (m_pPanel->Editor().IsValid(TRUE)) return true;
    m_pPanel->ShowEditorState();
    ZelMessageBeep(MB_ICONSTOP);
    return false;
}

bool CExpressionEditorDlg::TryOk() {
    if (!Accepts()) return false;
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}

// The editor gives up its expression here, so call this once, after OK.
std::unique_ptr<AtExpr> CExpressionEditorDlg::GetExpression() {
    return std::unique_ptr<AtExpr>(m_pPanel->Editor().DetachExpression());
}

CNamedExpressionEditorDlg::CNamedExpressionEditorDlg(wxWindow* pParent, IWxModalRunner& runner,
                                                     const ExpressionEditorSetup& setup, BOOL nameOptional)
    : CExpressionEditorDlg(pParent, runner, setup, 286), m_nameOptional(nameOptional) {
    CExprEdit& editor = Editor().Editor();
    // The base constructor has already set the expression, so the editor's name can be read here.
    m_pName = new wxTextCtrl(this, ID_EXPRDLG_NAME, Wx(editor.GetName()));
    m_pSizer->Insert(0, m_pName, 0, wxEXPAND | wxALL, 4);
    Fit();
    // Typing a name stops it following the text of a new expression.
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_bFollowing) Editor().Editor().OnNameTyped();
    });
    // While the editor still has a default name, each edit copies that name into the field.
    // m_bFollowing marks this update so that it is not taken for typing, which would end the
    // following.
    Editor().SetChangeHandler([this] {
        CExprEdit& edit = Editor().Editor();
        if (edit.HasDefaultName()) {
            m_bFollowing = true;
            m_pName->ChangeValue(Wx(edit.GetName()));
            m_bFollowing = false;
        }
        OnTokensChanged();
    });
}

// The expression is checked before the name, so a missing name is reported only once the
// expression itself is acceptable.
bool CNamedExpressionEditorDlg::Accepts() {
    if (!CExpressionEditorDlg::Accepts()) return false;
    // A lone prompt needs a report to be asked in.
    if (Editor().Editor().IsSinglePromptExpression()) {
        ZelMessageBeep(MB_ICONSTOP);
        return false;
    }
    if (!m_nameOptional && !HasVisibleCharacter(m_pName->GetValue().utf8_string())) {
        ZelMessageBoxById(IDS_EXPR_NAME_REQUIRED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// The name must be set before the base detaches the expression. This method hides a non-virtual
// one, so a call through the base type would leave out the text of the name field.
std::unique_ptr<AtExpr> CNamedExpressionEditorDlg::GetExpression() {
    Editor().Editor().SetName(CString(m_pName->GetValue().utf8_string().c_str()));
    return CExpressionEditorDlg::GetExpression();
}
