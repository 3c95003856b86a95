// The expression editor on the toolkit: a panel holding the expression edit
// (a multi-line edit that shows the headless editor's text and selection and
// hands it every key, character and click), the hint line, the palette list
// of the entries that fit the caret, and the command buttons. Dialogs that
// edit an expression host one; the value dialogs and choosers it needs run
// through the program's modal runner.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "expreditor/model/ExprEdit.h"

class IWxModalRunner;
class wxButton;
class wxListBox;
class wxTextCtrl;
class ExprEditorPanel;

// The expression edit: draws nothing itself, the model owns the text.
class ExprEditCtrl : public wxPanel {
public:
    ExprEditCtrl(ExprEditorPanel& owner, wxWindow* pParent, wxWindowID id);
    wxTextCtrl& GetEdit() const { return *m_pEdit; }
    // The model's text and selection into the window.
    void ShowModel();

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    // The right button's press shows the edit menu at the pointer; the menu
    // key shows it at the caret. The release does nothing.
    void OnRightDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void ShowEditMenu(const wxPoint& at);

    ExprEditorPanel& m_owner;
    wxTextCtrl* m_pEdit;
};

// The ids of the panel's controls.
enum ExprEditorControlId {
    ID_EXPR_EDIT = 10437,
    ID_EXPR_HINT = 10438,
    ID_EXPR_PALETTE = 10439,
    ID_EXPR_FIRST_BUTTON = 10440,
};

// The items of the edit's menu, in the order it shows them.
enum ExprEditMenuId {
    ID_EXPR_MENU_CLEAR = 57632,
    ID_EXPR_MENU_COPY = 57634,
    ID_EXPR_MENU_CUT = 57635,
    ID_EXPR_MENU_PASTE = 57637,
};

class ExprEditorPanel : public wxPanel, public IExprEditHost {
public:
    // The buttons' commands, in the order the row shows them.
    static std::vector<int> DefaultButtons();

    ExprEditorPanel(wxWindow* pParent, IWxModalRunner& runner, const ExprEditContext& context,
                    const AtExpr* expression, int kind, BOOL emptyAllowed, BOOL guided = FALSE,
                    std::vector<int> buttons = DefaultButtons());
    ~ExprEditorPanel() override;

    CExprEdit& Editor() { return m_editor; }
    ExprEditCtrl& GetEditCtrl() const { return *m_pEdit; }
    wxListBox& GetPalette() const { return *m_pPalette; }
    wxTextCtrl& GetHint() const { return *m_pHint; }
    wxButton* GetButton(int command) const;
    // The palette entries in the list's order.
    const std::vector<const TokNode*>& GetPaletteRows() const { return m_rows; }
    // Runs a command as the buttons and the palette do, then shows the result.
    void RunCommand(int command, const void* data);
    // Shows and enables the editor's windows, or hides and disables them;
    // shown again, the expression is parsed again.
    void ShowEditor(bool show);
    // Everything the model changed into the windows.
    void ShowEditorState();
    // Chooses the palette row (as a double click does).
    void ChoosePaletteRow(int row);

    // Called after every change of the tokens (the host re-checks what it
    // derives from the expression).
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    // What the palette's database column entry asks for the column: a host
    // that knows which tables may be named (a join condition) sets it.
    void SetDatabaseColumnChooser(std::function<AtExprToken*()> chooser) { m_chooseColumn = std::move(chooser); }

    // IExprEditHost
    void OnExpressionChanged() override {
        if (m_onChange) m_onChange();
    }
    void ShowHint(const CString& text) override;
    void PostCommand() override;
    std::optional<CString> AskConstantValue(int valueKind, const CString& title, const CString& description) override;
    std::optional<std::vector<CString>> PickColumnValues(const AtValue& value, const CString& title,
                                                         const CString& label, int count) override;
    std::vector<AtExprToken*> ChooseCatalogItem(WORD typeMask) override;
    AtExprToken* ChooseDatabaseColumn() override;

private:
    void FillPalette();
    // False (and the palette shown again) when the model rebuilt its
    // palette since the rows were filled: their entries are gone.
    bool RowsAreCurrent();
    void AddRows(const TokFolder& folder, int depth);
    void OnPaletteSelect(wxCommandEvent& event);
    void OnPaletteChoose(wxCommandEvent& event);
    void OnPaletteKey(wxKeyEvent& event);
    void OnButton(wxCommandEvent& event);

    IWxModalRunner& m_runner;
    CExprEdit m_editor;
    ExprEditCtrl* m_pEdit = nullptr;
    wxTextCtrl* m_pHint = nullptr;
    wxListBox* m_pPalette = nullptr;
    std::vector<std::pair<int, wxButton*>> m_buttons;
    std::vector<const TokNode*> m_rows;
    std::set<const TokNode*> m_expanded;
    unsigned m_shownGeneration = 0;  // the palette's rebuild the rows show
    bool m_bPosted = false;
    std::function<void()> m_onChange;
    std::function<AtExprToken*()> m_chooseColumn;
};
