// The in-place text editor of a report window: an edit control over a text
// frame's instance while its text is edited directly in the view. The
// text and its tokens are the windowless model's (view/commands/
// InPlaceTextEdit.h): every typed character, Backspace, Delete and Cut goes
// through it and the control shows what it holds. Escape (on its release),
// a click elsewhere (the control loses the focus) or the selection tool end
// the editing through the view's selection tool; the text goes back into
// the frame as one undo step.
//
// The control takes the frame's font at the view's zoom when editing
// starts (a zoom while editing does not rescale it). Ctrl+V and the
// control's context menu paste the text frames the program copies (their
// values, prompts and literals as whole tokens) or another program's text;
// Ctrl+C and Cut copy the selected text with the values selected whole, in
// the program's own format beside the plain text. With a value of the query
// selected whole, the context menu also offers Format Value (the data-format
// page over the value's pattern). Ctrl+Z does nothing while editing, so
// that the report's undo cannot take away the frame being edited.
#pragma once

#include "view/ReportViewInput.h"

#include <memory>

class AtTextSeg;
class InPlaceTextEdit;
class ReportPageView;
class wxContextMenuEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxTextCtrl;

// The window id of the edit control.
constexpr int ID_IN_PLACE_TEXT_EDIT = 555;

// The items of the editor's context menu.
enum InPlaceEditorMenuItem {
    kEditorMenuCut = 1,
    kEditorMenuCopy,
    kEditorMenuPaste,
    kEditorMenuClear,
    kEditorMenuFormatValue,
};

class InPlaceTextEditor : public IViewTextEditor {
public:
    explicit InPlaceTextEditor(ReportPageView& view);
    ~InPlaceTextEditor() override;

    bool BeginEdit(InRepObj& instance) override;
    void EndEdit(InRepObj& instance) override;

    // While editing: the control and its model; null otherwise.
    wxTextCtrl* Control() const { return m_pControl; }
    InPlaceTextEdit* Model() const { return m_pEdit.get(); }

private:
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    // The control shows the model's text with the caret where it is.
    void ShowModel();
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    // The segment of the value selected whole when it shows a query's
    // column; null otherwise.
    AtTextSeg* SelectedBoundValue() const;
    void FormatValue();
    // Cut, Copy, Paste and Clear, as the selection and the clipboard allow,
    // after Format Value for a value selected whole.
    void OnContextMenu(wxContextMenuEvent& event);
    // Ends the editing through the view's selection tool once the
    // control's event is done; after a loss of the focus only when the
    // focus did not come back to the control meanwhile.
    void Finish(bool bFocusLost = false);
    // The text into the frame, the control gone.
    void Close();

    ReportPageView& m_view;
    wxTextCtrl* m_pControl = nullptr;
    std::unique_ptr<InPlaceTextEdit> m_pEdit;
    bool m_bFinishing = false;
    // The context menu or a dialog holds the focus: the editing goes on.
    bool m_bFocusLent = false;
};
