/*
 * Connects the headless expression editor to its windows. Keys, characters, clicks and menu
 * choices go to the CExprEdit model, which owns the text and the selection; ShowEditorState then
 * writes the model's state back into the edit, the buttons, the palette and the hint. The panel is
 * also the model's host: it runs the dialogs the model asks for and defers posted commands to the
 * event loop. Palette rows are raw pointers into the model's palette, so a generation number is
 * compared before a row is used.
 */
#include "expreditor/ExprEditCtrl.h"

#include "expreditor/ValueEntryDialog.h"
#include "expreditor/model/ExprEditCommands.h"

#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtQRef.h"
#include "AtExprTokenFactory.h"
#include "AtValue.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "ZelAppContext.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "dialogs/catalog/DatabasePickerDialog.h"
#include "expreditor/model/CatalogItemTokens.h"
#include "prompts/dialogs/ColumnValuePickListDialog.h"
#include "prompts/valuefetch/QueryValueFetchSource.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// Names the keys that the model handles itself. Other tells OnKeyDown to let the toolkit go on and
// deliver the key as a character.
TokenEditKey KeyOf(int code) {
    switch (code) {
    case WXK_BACK: return TokenEditKey::Backspace;
    case WXK_PAGEUP: return TokenEditKey::PageUp;
    case WXK_PAGEDOWN: return TokenEditKey::PageDown;
    case WXK_END: return TokenEditKey::End;
    case WXK_HOME: return TokenEditKey::Home;
    case WXK_LEFT: return TokenEditKey::Left;
    case WXK_RIGHT: return TokenEditKey::Right;
    case WXK_DELETE: return TokenEditKey::Delete;
    case WXK_F2: return TokenEditKey::F2;
    default: return TokenEditKey::Other;
    }
}

}  // namespace

// ---------------------------------------------------------------- the edit

ExprEditCtrl::ExprEditCtrl(ExprEditorPanel& owner, wxWindow* pParent, wxWindowID id)
    : wxPanel(pParent, wxID_ANY), m_owner(owner) {
    // The two PROCESS styles bring Tab and Enter to OnKeyDown instead of leaving them to dialog
    // navigation. NOHIDESEL keeps the model's selection visible while the palette has the focus.
    m_pEdit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(360, 70),
                             wxTE_MULTILINE | wxTE_NOHIDESEL | wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER | wxTE_WORDWRAP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pEdit, 1, wxEXPAND);
    SetSizer(sizer);
    // The panel starts at the size its edit needs: laid out at a panel's
    // default size first, the edit's scroll bars would get a negative size.
    Fit();
    m_pEdit->Bind(wxEVT_KEY_DOWN, &ExprEditCtrl::OnKeyDown, this);
    m_pEdit->Bind(wxEVT_CHAR, &ExprEditCtrl::OnChar, this);
    m_pEdit->Bind(wxEVT_LEFT_DOWN, &ExprEditCtrl::OnLeftDown, this);
    m_pEdit->Bind(wxEVT_LEFT_UP, &ExprEditCtrl::OnLeftUp, this);
    m_pEdit->Bind(wxEVT_LEFT_DCLICK, &ExprEditCtrl::OnLeftDClick, this);
    m_pEdit->Bind(wxEVT_RIGHT_DOWN, &ExprEditCtrl::OnRightDown, this);
    // Swallowed, so that the toolkit's own text menu never shows.
    m_pEdit->Bind(wxEVT_RIGHT_UP, [](wxMouseEvent&) {});
    m_pEdit->Bind(wxEVT_CONTEXT_MENU, &ExprEditCtrl::OnContextMenu, this);
}

// Text comes first, because replacing it moves the caret; the selection is then set from the
// model. Equal text is not written again, and ChangeValue sends no text event, so a refresh cannot
// set off another one.
void ExprEditCtrl::ShowModel() {
    const CExprEdit& editor = m_owner.Editor();
    const wxString text = Wx(editor.GetTextUtf8());
    if (m_pEdit->GetValue() != text) m_pEdit->ChangeValue(text);
    m_pEdit->SetSelection(editor.GetSelStart(), editor.GetSelEnd());
}

void ExprEditCtrl::OnKeyDown(wxKeyEvent& event) {
    CExprEdit& editor = m_owner.Editor();
    const int code = event.GetKeyCode();
    // These shortcuts return without Skip, so the text control never cuts or pastes on its own. If
    // it did, its text would differ from the model's until the next refresh overwrote it.
    if (event.ControlDown() && (code == 'C' || code == 'X' || code == 'V')) {
        if (code == 'C')
            editor.CopySelection();
        else if (code == 'X')
            editor.CutSelection();
        else
            editor.PasteFromClipboard();
        m_owner.ShowEditorState();
        return;
    }
    switch (code) {
    case WXK_TAB:
        // The edit receives Tab because of its style, so moving the focus has to be done by hand
        // here.
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: editor.OnEditorKey(TokenEditKey::Other, TRUE); break;
    case WXK_UP:
    case WXK_DOWN:
        // The palette list takes the arrows and the focus.
        m_owner.GetPalette().SetFocus();
        return;
    default: {
        const TokenEditKey key = KeyOf(code);
        if (key == TokenEditKey::Other) {
            event.Skip();   // characters follow as their own events
            return;
        }
        editor.OnEditorKey(key);
        // Backspace reaches the model twice, as a key and as character 8. No character event
        // follows, since this event is not skipped, and OnChar would drop a code below 32 anyway.
        if (key == TokenEditKey::Backspace) editor.OnChar(8);
        break;
    }
    }
    m_owner.ShowEditorState();
}

// Takes printable input only: control codes below 32, keys without a character and Ctrl
// combinations are dropped. The event is never skipped, so the control inserts nothing itself; the
// character appears when ShowEditorState writes the model's text back.
void ExprEditCtrl::OnChar(wxKeyEvent& event) {
    const wxChar32 ch = static_cast<wxChar32>(event.GetUnicodeKey());
    if (ch == WXK_NONE || ch < 32 || event.ControlDown()) return;
    CExprEdit& editor = m_owner.Editor();
    editor.OnChar(static_cast<char32_t>(ch));
    m_owner.ShowEditorState();
}

void ExprEditCtrl::OnLeftDown(wxMouseEvent& event) {
    long pos = 0;
    // Where the toolkit cannot map the point to a text position, the present caret position is
    // used.
    if (m_pEdit->HitTest(event.GetPosition(), &pos) == wxTE_HT_UNKNOWN) pos = m_pEdit->GetInsertionPoint();
    // The press is not skipped, so the control neither takes the focus nor starts a selection of
    // its own; both follow from the calls here.
    m_pEdit->SetFocus();
    m_owner.Editor().OnLButtonDown(static_cast<int>(pos));
    m_owner.ShowEditorState();
}

// Swallowed like the press, so the control does not see a release without its press.
void ExprEditCtrl::OnLeftUp(wxMouseEvent&) {}

void ExprEditCtrl::OnLeftDClick(wxMouseEvent&) {
    m_owner.Editor().OnEditorDblClk();
    m_owner.ShowEditorState();
}

void ExprEditCtrl::OnRightDown(wxMouseEvent& event) {
    m_pEdit->SetFocus();
    ShowEditMenu(event.GetPosition());
}

void ExprEditCtrl::OnContextMenu(wxContextMenuEvent& event) {
    // A pointer's menu was shown on the press already.
    if (event.GetPosition() != wxDefaultPosition) return;
    const CExprEdit& editor = m_owner.Editor();
    // PositionToCoords gives wxDefaultPosition when it cannot place the caret, for example when it
    // is scrolled out of view; the menu then opens at the edit's top left corner.
    const wxPoint caret = m_pEdit->PositionToCoords(editor.GetSelStart());
    ShowEditMenu(caret != wxDefaultPosition ? caret : wxPoint(0, 0));
}

void ExprEditCtrl::ShowEditMenu(const wxPoint& at) {
    CExprEdit& editor = m_owner.Editor();
    // One test governs Clear, Cut and Copy, as all three need a selection the model can take out.
    const bool bCopy = editor.CanCopySelection();
    wxMenu menu;
    menu.Append(ID_EXPR_MENU_CLEAR, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_CLEAR)));
    menu.Append(ID_EXPR_MENU_CUT, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_CUT)));
    menu.Append(ID_EXPR_MENU_COPY, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_COPY)));
    menu.Append(ID_EXPR_MENU_PASTE, wxString::FromUTF8(ZelGetString(IDS_MENU_EDIT_PASTE)));
    menu.Enable(ID_EXPR_MENU_CLEAR, bCopy);
    menu.Enable(ID_EXPR_MENU_CUT, bCopy);
    menu.Enable(ID_EXPR_MENU_COPY, bCopy);
    menu.Enable(ID_EXPR_MENU_PASTE, editor.CanPaste() != FALSE);
    // Waits until the menu closes. A menu dismissed without a choice returns none of these ids and
    // leaves the model and the windows untouched.
    const int nChosen = m_pEdit->GetPopupMenuSelectionFromUser(menu, at);
    switch (nChosen) {
    case ID_EXPR_MENU_CLEAR: editor.ClearSelection(); break;
    case ID_EXPR_MENU_CUT: editor.CutSelection(); break;
    case ID_EXPR_MENU_COPY: editor.CopySelection(); break;
    case ID_EXPR_MENU_PASTE: editor.PasteFromClipboard(); break;
    default: return;
    }
    m_owner.ShowEditorState();
}

// ---------------------------------------------------------------- the panel

std::vector<int> ExprEditorPanel::DefaultButtons() {
    using namespace ExprCmd;
    // The button grid has five columns, so these fifteen commands fill three rows.
    return {Insert, ClearAll, Equal, NotEqual, LessThan, GreaterThan, And, Or, Not, LeftParen, RightParen,
            Plus, Minus, Multiply, Divide};
}

// The windows and the button list are made before the model's Init, because Init receives this
// panel as its host and the button commands as an argument. The closing ShowEditorState needs all
// of them as well as an initialised model.
ExprEditorPanel::ExprEditorPanel(wxWindow* pParent, IWxModalRunner& runner, const ExprEditContext& context,
                                 const AtExpr* expression, int kind, BOOL emptyAllowed, BOOL guided,
                                 std::vector<int> buttons)
    : wxPanel(pParent, wxID_ANY), m_runner(runner) {
    m_pEdit = new ExprEditCtrl(*this, this, ID_EXPR_EDIT);
    m_pHint = new wxTextCtrl(this, ID_EXPR_HINT, wxString(), wxDefaultPosition, wxSize(-1, 40),
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    m_pPalette = new wxListBox(this, ID_EXPR_PALETTE, wxDefaultPosition, wxSize(200, 200));
    auto* buttonRow = new wxGridSizer(0, 5, 2, 2);
    // Ids run on from the first one in the row's order: with fifteen buttons, 10440 to 10454.
    // OnButton finds the command by this id, so the ids must stay distinct.
    int id = ID_EXPR_FIRST_BUTTON;
    for (int command : buttons) {
        CString label;
        if (command == ExprCmd::Insert)
            label = ZelGetString(IDS_EXPR_BUTTON_INSERT);
        else if (command == ExprCmd::ClearAll)
            label = ZelGetString(IDS_EXPR_BUTTON_CLEAR);
        else if (const int tokenId = ExprCmd::SingleTokenIdOfCommand(command)) {
            // A token is made only to ask for its text, which becomes the label, and is released
            // at once. A command that yields no token leaves the label empty.
            if (AtExprToken* token = CreateExprToken(tokenId)) {
                token->GetText(label, nullptr);
                label.Trim();
                token->Release();
            }
        }
        auto* button = new wxButton(this, id++, Wx(label), wxDefaultPosition, wxSize(56, -1));
        button->Bind(wxEVT_BUTTON, &ExprEditorPanel::OnButton, this);
        buttonRow->Add(button, 0, wxEXPAND);
        m_buttons.emplace_back(command, button);
    }
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_pEdit, 1, wxEXPAND | wxBOTTOM, 4);
    left->Add(m_pHint, 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(buttonRow, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, 4);
    sizer->Add(m_pPalette, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    // Started at the size its controls need (see ExprEditCtrl).
    Fit();
    m_pPalette->Bind(wxEVT_LISTBOX, &ExprEditorPanel::OnPaletteSelect, this);
    m_pPalette->Bind(wxEVT_LISTBOX_DCLICK, &ExprEditorPanel::OnPaletteChoose, this);
    m_pPalette->Bind(wxEVT_KEY_DOWN, &ExprEditorPanel::OnPaletteKey, this);

    std::vector<int> commands;
    for (const auto& [command, button] : m_buttons) commands.push_back(command);
    m_editor.SetGuidedMode(guided);
    m_editor.Init(this, context, expression, kind, emptyAllowed, std::move(commands));
    ShowEditorState();
}

ExprEditorPanel::~ExprEditorPanel() = default;

wxButton* ExprEditorPanel::GetButton(int command) const {
    for (const auto& [c, button] : m_buttons)
        if (c == command) return button;
    return nullptr;
}

// Hiding leaves the model alone. Showing parses the expression again before the refresh, so the
// windows show the new result; the refresh also decides which buttons are enabled, which is why
// they are only shown or hidden here.
void ExprEditorPanel::ShowEditor(bool show) {
    for (wxWindow* window : std::vector<wxWindow*>{m_pEdit, m_pHint, m_pPalette}) {
        window->Enable(show);
        window->Show(show);
    }
    for (const auto& [command, button] : m_buttons) button->Show(show);
    if (!show) return;
    m_editor.Reparse();
    ShowEditorState();
}

// The one full refresh, to be called after a change of the model. It reads from the model and
// writes to the windows without sending events back.
void ExprEditorPanel::ShowEditorState() {
    m_pEdit->ShowModel();
    for (const auto& [command, button] : m_buttons) button->Enable(m_editor.IsButtonEnabled(command));
    FillPalette();
    m_pHint->ChangeValue(Wx(m_editor.GetHintText()));
}

// Adds the entries depth first, each folder followed by its children when it is open. The list and
// m_rows grow together, so row i of the list is always m_rows[i]. Each level indents by three
// spaces: an entry at depth 2 starts after six. A disabled folder is skipped with everything below
// it.
void ExprEditorPanel::AddRows(const TokFolder& folder, int depth) {
    for (const auto& child : folder.GetChildren()) {
        if (!child->IsEnabled()) continue;
        const bool open = m_expanded.count(child.get()) != 0;
        wxString text(wxString(' ', 3 * depth));
        if (child->IsFolder()) text += open ? wxString("- ") : wxString("+ ");
        text += Wx(child->GetName());
        m_pPalette->Append(text);
        m_rows.push_back(child.get());
        if (child->IsFolder() && open) AddRows(static_cast<const TokFolder&>(*child), depth + 1);
    }
}

void ExprEditorPanel::FillPalette() {
    const int selected = m_pPalette->GetSelection();
    // Remembers the selected entry rather than its row number, because opening a folder above it
    // shifts the rows.
    const TokNode* keep = selected >= 0 && static_cast<size_t>(selected) < m_rows.size() ? m_rows[selected] : nullptr;
    if (m_shownGeneration != m_editor.GetPaletteGeneration()) {
        // A new palette: nothing of the old one is kept or open.
        keep = nullptr;
        m_expanded.clear();
        m_shownGeneration = m_editor.GetPaletteGeneration();
    }
    // Freezing hides the moment when the list is empty. Clear drops the selection, so the loop
    // below looks the kept entry up again; if it is no longer listed, nothing is selected.
    m_pPalette->Freeze();
    m_pPalette->Clear();
    m_rows.clear();
    AddRows(m_editor.GetPalette(), 0);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] == keep) m_pPalette->SetSelection(static_cast<int>(i));
    m_pPalette->Thaw();
}

// Must be asked before a pointer in m_rows is followed. After a refill the caller gives up its
// action, because the row number it holds was meant for the old list.
bool ExprEditorPanel::RowsAreCurrent() {
    if (m_shownGeneration == m_editor.GetPaletteGeneration()) return true;
    FillPalette();
    return false;
}

void ExprEditorPanel::OnPaletteSelect(wxCommandEvent& event) {
    if (!RowsAreCurrent()) return;
    const int row = event.GetSelection();
    const TokNode* node = row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[row] : nullptr;
    // The model learns of the selection before it is asked about Insert below. Only the hint and
    // that button are updated; a full refresh would refill the list while the user is moving
    // through it.
    m_editor.SetPaletteSelection(node);
    if (node && !node->IsFolder())
        m_editor.ShowCommandHint(static_cast<const TokToken*>(node)->GetCommandId());
    else
        m_editor.ShowCommandHint(0);
    if (GetButton(ExprCmd::Insert)) GetButton(ExprCmd::Insert)->Enable(m_editor.IsCommandEnabledAtCaret(ExprCmd::Insert));
    m_pHint->ChangeValue(Wx(m_editor.GetHintText()));
}

// A folder is opened or closed; a leaf runs its command with its data. A row of -1, as the list
// reports without a selection, is refused by the range test.
void ExprEditorPanel::ChoosePaletteRow(int row) {
    if (!RowsAreCurrent() || row < 0 || static_cast<size_t>(row) >= m_rows.size()) return;
    const TokNode* node = m_rows[row];
    if (node->IsFolder()) {
        // erase returns 1 for an open folder, which closes it, and 0 for a closed one, which is
        // then inserted and so opened.
        if (!m_expanded.erase(node)) m_expanded.insert(node);
        FillPalette();
        return;
    }
    const auto* leaf = static_cast<const TokToken*>(node);
    m_pEdit->GetEdit().SetFocus();
    RunCommand(leaf->GetCommandId(), leaf->GetCommandData());
}

void ExprEditorPanel::OnPaletteChoose(wxCommandEvent& event) { ChoosePaletteRow(event.GetSelection()); }

void ExprEditorPanel::OnPaletteKey(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_RIGHT:
        // The arrows move the editor's caret, which takes the focus back.
        m_editor.OnEditorKey(event.GetKeyCode() == WXK_LEFT ? TokenEditKey::Left : TokenEditKey::Right);
        m_pEdit->GetEdit().SetFocus();
        ShowEditorState();
        return;
    case WXK_SPACE:
    case WXK_RETURN: ChoosePaletteRow(m_pPalette->GetSelection()); return;
    default: event.Skip();
    }
}

// Buttons pass no data, unlike palette leaves. The focus returns to the edit afterwards, so that
// typing can go on at once.
void ExprEditorPanel::OnButton(wxCommandEvent& event) {
    for (const auto& [command, button] : m_buttons)
        if (button->GetId() == event.GetId()) RunCommand(command, nullptr);
    m_pEdit->GetEdit().SetFocus();
}

// Work that the command posted is run here without waiting for the event loop, so the windows show
// the final state on return. A call already scheduled by PostCommand still comes later and runs
// what is queued by then.
void ExprEditorPanel::RunCommand(int command, const void* data) {
    m_editor.OnCommand(command, data);
    m_editor.RunPostedCommands();
    ShowEditorState();
}

void ExprEditorPanel::ShowHint(const CString& text) {
    if (m_pHint) m_pHint->ChangeValue(Wx(text));
}

// Several posts before the event loop gets its turn lead to one run: after three calls, only the
// first has scheduled anything.
void ExprEditorPanel::PostCommand() {
    if (m_bPosted) return;
    m_bPosted = true;
    CallAfter([this] {
        // Cleared before the commands run, so that a command posting another one schedules a new
        // pass instead of being ignored.
        m_bPosted = false;
        m_editor.RunPostedCommands();
        ShowEditorState();
    });
}

// An empty optional means the user cancelled, which keeps it apart from an empty text that was
// entered.
std::optional<CString> ExprEditorPanel::AskConstantValue(int valueKind, const CString& title,
                                                         const CString& description) {
    ValueEntryDialog dialog(this, valueKind, title, description, ValueEntryLayout::Single, CString(), CString(),
                            m_editor.GetDecimalSeparator());
    if (m_runner.Run(dialog, "expression-value") != wxID_OK) return std::nullopt;
    return dialog.Model().GetFirstValue();
}

std::optional<std::vector<CString>> ExprEditorPanel::PickColumnValues(const AtValue& value, const CString& title,
                                                                      const CString& label, int count) {
    ColumnValuePickListDialog::Options options;
    options.columnName = value.GetName();
    options.heading = title;
    options.suffix = label;
    // Counts of 1 and 2 are passed on as they are; 3 or more becomes kAnyCount, with no fixed
    // number of values.
    options.count = count > 2 ? ColumnValuePickListDialog::kAnyCount : count;
    ColumnValuePickListDialog dialog(this, MakeQueryValueFetchSource(value), options);
    if (m_runner.Run(dialog, "column-values") != wxID_OK) return std::nullopt;
    return dialog.GetChosenValues();
}

namespace {

// Null when no catalog is in use or it is not a CatFile; both callers test for it.
CatFile* CatalogInUse() { return dynamic_cast<CatFile*>(GetZelApp()->GetCatalogInUse()); }

}  // namespace

// The context's folders go before those of the catalog in use. Without either, no dialog opens and
// no tokens are returned.
std::vector<AtExprToken*> ExprEditorPanel::ChooseCatalogItem(WORD typeMask) {
    const ExprEditContext& context = m_editor.GetContext();
    AtFolder* pFolders = context.catalogFolders;
    if (pFolders == nullptr)
        if (CatFile* pCatalog = CatalogInUse()) pFolders = pCatalog->GetCatList<AtCatList>();
    if (pFolders == nullptr) return {};
    const bool bWithQuery = context.query != nullptr;
    AtValue* pItem = RunCatalogPicker(this, m_runner, pFolders, typeMask, CatalogPickerModeOf(bWithQuery, m_editor.GetKind()));
    return MakeCatalogItemTokens(pItem, bWithQuery);
}

AtExprToken* ExprEditorPanel::ChooseDatabaseColumn() {
    // A chooser set by the host has the last word: its null result means no column, and the
    // general picker is not tried.
    if (m_chooseColumn) return m_chooseColumn();
    AtParent* pRoot = m_editor.GetContext().databaseRoot;
    if (pRoot == nullptr)
        if (CatFile* pCatalog = CatalogInUse()) pRoot = pCatalog->GetRoot<AtRoot>();
    if (pRoot == nullptr) return nullptr;
    // The empty table list sets no limit, so all tables are offered.
    AtColumn* pColumn = RunDatabasePicker(this, m_runner, pRoot, {});
    return pColumn != nullptr ? new AtExprAtColumnMeta(pColumn) : nullptr;
}
