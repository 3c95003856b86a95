// The run-time prompt dialog on the toolkit: one cell per prompt to ask (a
// label with the prompt's message and an edit, a drop-down list or a
// multiple-choice list) one below the other in a pane that scrolls, with OK
// and Cancel. What the cells show and how their content becomes answers is
// the model's (RunPromptCells); the dialog only lays the controls out and
// reads them back.
//
// Control ids count from 400: a cell's label takes one, its input the next
// (the first cell 400 and 401, the second 402 and 403, ...).
#pragma once

#include <wx/dialog.h>

#include <vector>

class RunPromptCells;
class wxScrolledWindow;

class RunPromptDialog : public wxDialog {
public:
    static constexpr int kFirstControlId = 400;

    // The cells were prepared (their pick lists loaded); the dialog fills
    // its controls from them.
    RunPromptDialog(wxWindow* pParent, RunPromptCells& cells);

    // The id of a cell's label and of its input control.
    static int LabelId(size_t nCell) { return kFirstControlId + 2 * static_cast<int>(nCell); }
    static int InputId(size_t nCell) { return LabelId(nCell) + 1; }
    wxWindow* GetInput(size_t nCell) const;
    wxScrolledWindow* GetPane() const { return m_pPane; }

    // Reads every control; when every cell accepts its content, each writes
    // its prompt's answer and the answer is true. A refusal writes nothing,
    // sounds the warning and gives the refused control the focus.
    bool Commit();
    bool IsCommitted() const { return m_bCommitted; }

private:
    void BuildCells();
    void FitToContent();
    void FocusInput(size_t nCell);
    void OnOk(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    RunPromptCells& m_cells;
    wxScrolledWindow* m_pPane = nullptr;
    std::vector<wxWindow*> m_inputs;
    bool m_bCommitted = false;
};
