/*
 * Puts the drill-through models on the screen: a file dialog that asks until the model accepts, an
 * editor for one target, and a tree for arranging targets under their columns. The models hold the
 * state; user actions are passed to them and the controls are then filled again from what they
 * hold. RunCustomize hands this object to the model's Add and Edit, and the editor hands it on to
 * its own Browse, so that those steps can open the next dialog. A model's Initialize runs before
 * its dialog reads anything from it.
 */
#include "DrillTargetDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <memory>

#include "PromptDialogSupport.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "prompts/drill/DrillBrowseModel.h"
#include "prompts/drill/DrillTargetEditModel.h"
#include "controls/PlainLists.h"

namespace {

wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The tree items of the customizing dialog carry where they stand in the
// model's tree.
class EntryData : public wxTreeItemData {
public:
    // The root carries (-1, -1), a column (c, -1) and a target (c, t), so a negative nTarget means
    // that the item is not a target. The tree control owns the object and deletes it with its
    // item.
    EntryData(int nColumn, int nTarget) : nColumn(nColumn), nTarget(nTarget) {}
    int nColumn;
    int nTarget;
};

// The target editor: the check list shows the model's entries, a column the
// target cannot take marked.
class TargetEditorDialog : public wxDialog {
public:
    // Reads its title, texts and entries from the editor, which must be initialized by then. The
    // handlers are bound after the first fill, so that fill does not reach the model as an edit.
    TargetEditorDialog(wxWindow* pParent, DrillTargetEditModel& editor, IDrillTargetDialogs& dialogs)
        : wxDialog(pParent, wxID_ANY,
                   PromptDialogText(editor.GetMode() == DrillTargetEditModel::addTarget ? IDS_DRILL_TARGET_ADD_TITLE
                                                                                        : IDS_DRILL_TARGET_EDIT_TITLE)),
          m_editor(editor),
          m_dialogs(dialogs) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, ID_DRILL_TARGET_COLUMN, Utf8(editor.GetColumnName())), 0, wxALL, 8);
        pSizer->Add(new wxStaticText(this, ID_DRILL_TARGET_FIRST_TEXT, Utf8(editor.GetFirstExplanation())), 0,
                    wxLEFT | wxRIGHT, 8);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pPath = new wxTextCtrl(this, ID_DRILL_TARGET_PATH, Utf8(editor.GetTargetText()), wxDefaultPosition,
                                 wxSize(320, -1));
        pRow->Add(m_pPath, 1, wxRIGHT, 4);
        pRow->Add(new wxButton(this, ID_DRILL_TARGET_BROWSE, PromptDialogText(IDS_PROMPT_DEF_BROWSE)), 0);
        pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
        pSizer->Add(new wxStaticText(this, ID_DRILL_TARGET_SECOND_TEXT, Utf8(editor.GetSecondExplanation())), 0,
                    wxLEFT | wxRIGHT, 8);
        // A column the target cannot take is greyed.
        m_pColumns = new OwnerDrawCheckListBox(this, ID_DRILL_TARGET_COLUMNS, editor.GetEntryCount());
        m_pColumns->SetMinSize(wxSize(320, 120));
        pSizer->Add(m_pColumns, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        CentreOnParent();
        ShowEntries();
        // A tick goes to the model at once, because ShowEntries rebuilds the list from the model
        // and would lose a tick held only by the control.
        m_pColumns->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            const int n = event.GetInt();
            m_editor.SetChecked(n, m_pColumns->IsChecked(n) ? TRUE : FALSE);
        });
        // The model follows the path as it is typed, so OnOk and Browse work on the current text
        // without reading the control.
        m_pPath->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_editor.SetTargetText(m_pPath->GetValue().utf8_string().c_str()); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_DRILL_TARGET_BROWSE);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
    }

    // ChangeValue sends no text event, so the path just read from the model is not written back to
    // it through the handler above. The entries are filled again because the marks may differ for
    // the new target.
    void Browse() {
        m_editor.Browse(m_dialogs);
        m_pPath->ChangeValue(Utf8(m_editor.GetTargetText()));
        ShowEntries();
    }

    // OK validates the target and its columns; a dialog that stays keeps
    // the user's entries.
    void Ok() {
        // Only the two ended answers close the dialog; after stays, the list is filled again to
        // show the marks and ticks as OnOk left them.
        switch (m_editor.OnOk()) {
            case DrillTargetEditModel::stays:
                ShowEntries();
                return;
            case DrillTargetEditModel::endedOk:
                EndPromptDialog(*this, wxID_OK);
                return;
            case DrillTargetEditModel::endedCancel:
                EndPromptDialog(*this, wxID_CANCEL);
                return;
        }
    }

private:
    // Entries are appended in the model's order, so a list position is also the model's index; the
    // tick handler relies on this when it passes the event's number to SetChecked.
    void ShowEntries() {
        // A column the target cannot take is greyed and says so after its
        // name.
        m_pColumns->ClearEntries(m_editor.GetEntryCount());
        for (int i = 0; i < m_editor.GetEntryCount(); ++i) {
            wxString text = Utf8(m_editor.GetEntryText(i));
            if (m_editor.IsMarked(i)) text += " " + PromptDialogText(IDS_DRILL_TARGET_UNTAKEN);
            m_pColumns->Append(text);
            m_pColumns->Check(i, m_editor.IsChecked(i) != FALSE);
            m_pColumns->SetGreyed(i, m_editor.IsMarked(i) != FALSE);
        }
    }

    // Both are references, so the model and the dialogs object must outlive this window.
    DrillTargetEditModel& m_editor;
    IDrillTargetDialogs& m_dialogs;
    wxTextCtrl* m_pPath = nullptr;
    OwnerDrawCheckListBox* m_pColumns = nullptr;
};

}  // namespace

// Ends when the user cancels or the model accepts a path. The request is built once, so a repeated
// question opens with the same folder and filter.
void DesktopDrillTargetDialogs::RunBrowse(DrillBrowseModel& browse) {
    browse.Initialize();
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_DRILL_BROWSE_TITLE);
    request.filter = browse.GetFilter().GetString();
    request.folder = browse.GetInitialFolder().GetString();
    // The model counts its filters from 1 and the request from 0: 3 becomes 2, 1 becomes 0, and a
    // model value of 0 or less also gives 0.
    request.nFilterIndex = browse.GetFilterIndex() > 0 ? browse.GetFilterIndex() - 1 : 0;
    // A file of another kind is refused (the model tells why) and asked
    // again.
    for (;;) {
        ZelFileDialogAnswer answer;
        // Cancelling leaves without calling Accept, so the model gets no path.
        if (!ZelRunFileDialog(m_parent(), request, m_runner, "drill-browse", answer)) return;
        if (browse.Accept(answer.path.c_str())) return;
    }
}

// The answer of the run is not used, since the editor object itself holds the outcome. Initialize
// must come first, as the dialog's constructor reads the model.
void DesktopDrillTargetDialogs::RunTargetEditor(DrillTargetEditModel& editor) {
    editor.Initialize();
    TargetEditorDialog dialog(m_parent(), editor, *this);
    m_runner.Run(dialog, "drill-target");
}

// The dialog and the handlers' shared state are locals of this method, captured by reference; this
// holds because the handlers run while the modal run below is still going.
int DesktopDrillTargetDialogs::RunCustomize(DrillCustomizeModel& model, const CString& title) {
    model.Initialize();
    wxDialog dialog(m_parent(), wxID_ANY, PromptDialogText(IDS_DRILL_CUSTOMIZE_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, ID_DRILL_CUSTOMIZE_TITLE_TEXT, Utf8(title)), 0, wxALL, 8);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    auto* pTree = new wxTreeCtrl(&dialog, ID_DRILL_CUSTOMIZE_TREE, wxDefaultPosition, wxSize(300, 200));
    pRow->Add(pTree, 1, wxEXPAND | wxRIGHT, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    for (const auto& [nId, nText] : {std::pair<int, UINT>{ID_DRILL_CUSTOMIZE_ADD, IDS_DRILL_CUSTOMIZE_ADD},
                                    {ID_DRILL_CUSTOMIZE_EDIT, IDS_DRILL_CUSTOMIZE_EDIT},
                                    {ID_DRILL_CUSTOMIZE_REMOVE, IDS_DRILL_CUSTOMIZE_REMOVE}})
        pButtons->Add(new wxButton(&dialog, nId, PromptDialogText(nText)), 0, wxEXPAND | wxBOTTOM, 4);
    pRow->Add(pButtons, 0);
    pSizer->Add(pRow, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    // The tree shows the model's; it is made again after every change.
    auto refill = [&model, pTree, &dialog] {
        // DeleteAllItems also deletes the EntryData objects, so no pointer to one may be kept
        // across a refill.
        pTree->DeleteAllItems();
        const wxTreeItemId root =
            pTree->AddRoot(PromptDialogText(IDS_DRILL_COLUMNS_ROOT), -1, -1, new EntryData(-1, -1));
        const auto& columns = model.GetColumnEntries();
        // The root is the fallback when the model's selection matches no column or target.
        wxTreeItemId selected = root;
        for (size_t c = 0; c < columns.size(); ++c) {
            const wxTreeItemId column =
                pTree->AppendItem(root, Utf8(columns[c].text), -1, -1, new EntryData(static_cast<int>(c), -1));
            // A selection of (2, -1) picks the third column itself; (2, 0) picks the first target
            // under it in the inner loop.
            if (model.GetSelection().column == static_cast<int>(c) && model.GetSelection().target < 0) selected = column;
            for (size_t t = 0; t < columns[c].targets.size(); ++t) {
                const wxTreeItemId target = pTree->AppendItem(column, Utf8(columns[c].targets[t].text), -1, -1,
                                                              new EntryData(static_cast<int>(c), static_cast<int>(t)));
                if (model.GetSelection().column == static_cast<int>(c) &&
                    model.GetSelection().target == static_cast<int>(t))
                    selected = target;
            }
            // The column is expanded after its targets are added, since an item without children
            // has nothing to open.
            pTree->Expand(column);
        }
        // The root is also opened when something below it is selected, so that the selected item
        // can be seen.
        if (model.IsRootExpanded() || selected != root) pTree->Expand(root);
        pTree->SelectItem(selected);
        // The buttons are set here as well as in the selection handler, because that handler
        // returns early during a refill.
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_ADD)->Enable(model.CanAdd() != FALSE);
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_EDIT)->Enable(model.CanEdit() != FALSE);
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_REMOVE)->Enable(model.CanRemove() != FALSE);
    };
    // Clearing and selecting in the tree raise selection events of their own. Without this flag
    // the handler would pass them to model.Select and change the selection that refill is still
    // reading.
    bool bRefilling = false;
    pTree->Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& event) {
        if (bRefilling) return;
        auto* pData = dynamic_cast<EntryData*>(pTree->GetItemData(event.GetItem()));
        DrillCustomizeModel::Selection selection;
        selection.column = pData != nullptr ? pData->nColumn : -1;
        selection.target = pData != nullptr ? pData->nTarget : -1;
        // The root and an item without data both give column -1; this flag tells them apart.
        selection.root = pData != nullptr && pData->nColumn < 0;
        model.Select(selection);
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_ADD)->Enable(model.CanAdd() != FALSE);
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_EDIT)->Enable(model.CanEdit() != FALSE);
        dialog.FindWindow(ID_DRILL_CUSTOMIZE_REMOVE)->Enable(model.CanRemove() != FALSE);
    });
    // Takes a change to the model and then rebuilds the tree from it. The flag covers only the
    // rebuild, not the step.
    auto run = [&](const std::function<void()>& step) {
        step();
        bRefilling = true;
        refill();
        bRefilling = false;
    };
    // An empty step makes the first fill go the same guarded way as later ones.
    run([] {});
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { run([&] { model.Add(*this); }); }, ID_DRILL_CUSTOMIZE_ADD);
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { run([&] { model.Edit(*this); }); }, ID_DRILL_CUSTOMIZE_EDIT);
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { run([&] { model.Remove(); }); }, ID_DRILL_CUSTOMIZE_REMOVE);
    // A target is dragged to another place among its column's targets:
    // dropped on the upper half of a target's row it goes before that
    // target, on the lower half after it. Anywhere else the drop is refused
    // with a beep.
    wxTreeItemId dragged;
    // Answers null for an invalid item, as when a drag is dropped beside the rows.
    auto dataOf = [pTree](const wxTreeItemId& item) {
        return item.IsOk() ? dynamic_cast<EntryData*>(pTree->GetItemData(item)) : nullptr;
    };
    // The toolkit refuses a tree drag unless the handler calls Allow, so the early return is the
    // refusal. The root and the columns have a negative nTarget and stay where they are.
    pTree->Bind(wxEVT_TREE_BEGIN_DRAG, [&](wxTreeEvent& event) {
        const EntryData* pData = dataOf(event.GetItem());
        if (pData == nullptr || pData->nTarget < 0 || event.GetItem() != pTree->GetFocusedItem() || !model.CanDrag()) return;
        dragged = event.GetItem();
        event.Allow();
    });
    pTree->Bind(wxEVT_TREE_END_DRAG, [&](wxTreeEvent& event) {
        const EntryData* pFrom = dataOf(dragged);
        const EntryData* pOnto = dataOf(event.GetItem());
        // Cleared before the checks, so a refused drop leaves no old item behind; pFrom stays
        // usable, as the tree owns what it points to.
        dragged = wxTreeItemId();
        if (pFrom == nullptr || pOnto == nullptr || pOnto->nTarget < 0 || pOnto->nColumn != pFrom->nColumn ||
            pOnto->nTarget == pFrom->nTarget) {
            ZelMessageBeep(MB_OK);
            return;
        }
        wxRect row;
        pTree->GetBoundingRect(event.GetItem(), row);
        // Both sides are doubled to compare with the row's middle without a division. For a row at
        // 40 with height 17, y 48 gives 96 < 97 and is above; y 49 gives 98 and is below.
        const bool bAbove = 2 * event.GetPoint().y < 2 * row.GetTop() + row.GetHeight();
        const int nColumn = pFrom->nColumn, nFrom = pFrom->nTarget;
        // With targets A, B, C, D, dropping A on the lower half of C gives 3, then 2 below: B, C,
        // A, D. Dropping D on the upper half of B gives 1, which stays: A, D, B, C.
        int nTo = pOnto->nTarget + (bAbove ? 0 : 1);
        // The dragged target leaves its own place first.
        if (nTo > nFrom) --nTo;
        // The tree is made again once the toolkit has ended the drag.
        dialog.CallAfter([&, nColumn, nFrom, nTo] {
            // The three numbers are captured by value because the drop handler has returned by the
            // time this runs.
            run([&] {
                if (!model.MoveTarget(nColumn, nFrom, nTo)) return;
                // The selection follows the moved target, so the refill after this step selects it
                // in its new place. When MoveTarget refuses, the selection is left alone.
                DrillCustomizeModel::Selection moved;
                moved.column = nColumn;
                moved.target = nTo;
                model.Select(moved);
            });
        });
    });
    // Records that the OK handler has run, so that model.OnOk is called once, either there or
    // after the run.
    bool bAccepted = false;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        model.OnOk();
        bAccepted = true;
        EndPromptDialog(dialog, wxID_OK);
    }, wxID_OK);
    if (m_runner.Run(dialog, "drill-customize") != wxID_OK) return IDCANCEL;
    // A runner that answers OK without pressing it: OK's step runs here.
    if (!bAccepted) model.OnOk();
    return IDOK;
}
