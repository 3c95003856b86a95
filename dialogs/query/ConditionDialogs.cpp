/*
 * Runs the dialogs for a report query's named conditions: the list, the pick from the catalog and
 * the editor. The list dialog holds no conditions itself; its buttons call ConditionsModel, which
 * opens the other two through IConditionDialogs, and the list is then redrawn from the model. The
 * pick and the editor return a new expression, or null when they end without OK. Both refuse a
 * name that another condition has and stay open so that the user can change it.
 */
#include "ConditionDialogs.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "AtExpr.h"
#include "AtNode.h"
#include "WxModal.h"
#include "dialogs/query/DialogEnd.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtFolder.h"
#include "controls/ZelDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "query/mediators/ReportQueryMediator.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/model/CatalogListModels.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

constexpr int kBooleanType = 1;

// Walks the tree depth first and appends in list order: a folder holding condition A and a
// subfolder with a number N and a condition B gives A, B. A null node, or one that is neither
// expression nor folder, fails both casts and is passed over.
void CollectConditions(AtNode* pNode, std::vector<AtNode*>& items) {
    if (auto* pExpr = dynamic_cast<AtExpr*>(pNode)) {
        if (pExpr->GetDataType() == kBooleanType) items.push_back(pExpr);
        return;
    }
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) {
        const CObList& children = pFolder->GetChildren();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            CollectConditions(dynamic_cast<AtNode*>(children.GetNext(pos)), items);
    }
}

// The named expression editor that also refuses a name another condition
// has (the condition's own name stands as it is).
class NamedConditionEditor : public CNamedExpressionEditorDlg {
public:
    NamedConditionEditor(wxWindow* pParent, IWxModalRunner& runner, const ExpressionEditorSetup& setup,
                         const CObList& conditions, const char* lpszCurrentName)
        : CNamedExpressionEditorDlg(pParent, runner, setup, FALSE),
          m_conditions(conditions),
          m_currentName(lpszCurrentName == nullptr ? "" : lpszCurrentName),
          m_bHasCurrent(lpszCurrentName != nullptr) {}

protected:
    // The base editor's own checks come first, so the name is compared only once the rest is
    // accepted. Returning false refuses the OK.
    bool Accepts() override {
        if (!CNamedExpressionEditorDlg::Accepts()) return false;
        const std::string name = GetNameField().GetValue().utf8_string();
        // A new condition passes null as its current name. With "Late" and "Open" in the list,
        // renaming "Late" to "Open" is a duplicate. Results other than Duplicate are let through
        // here.
        if (CheckConditionName(name, m_conditions, m_bHasCurrent, m_bHasCurrent ? m_currentName.c_str() : nullptr) ==
            ConditionNameCheck::Duplicate) {
            ZelMessageBoxById(IDS_CONDITION_NAME_TAKEN, MB_OK | MB_ICONEXCLAMATION);
            GetNameField().SetFocus();
            GetNameField().SelectAll();
            return false;
        }
        return true;
    }

private:
    const CObList& m_conditions;
    std::string m_currentName;
    // Keeps a null current name (a new condition) apart from an empty one, which m_currentName
    // alone could not do.
    bool m_bHasCurrent;
};

}  // namespace

namespace {
// Data type 1: conditions.
constexpr WORD kConditionTypeMask = 1U << 1;
}  // namespace

// The pointers are the catalog's own nodes, not copies, so they are good only while the catalog
// keeps them. A null folder list gives an empty vector.
std::vector<AtNode*> CatalogConditions(AtCatList* pFolders) {
    std::vector<AtNode*> items;
    if (pFolders != nullptr) CollectConditions(static_cast<AtFolder*>(pFolders), items);
    return items;
}

// AddConditionModel works with positions in the flat conditions vector, while the list on screen
// shows folders as well. The handlers translate between the two and pass name changes to the
// model, which decides whether OK is enabled. The handlers capture locals by reference, which
// holds because the dialog runs and ends inside this method.
std::unique_ptr<AtExpr> WxConditionDialogs::AddFromCatalog(ReportQueryMediator& mediator) {
    const std::vector<AtNode*> conditions = CatalogConditions(m_pFolders);
    AddConditionModel model(conditions);
    CZelDialog dialog(m_pParent, 317, Text(IDS_ADD_CONDITION_TITLE));
    // The catalog's folders that hold conditions, opened a level at a time,
    // with the conditions the user may use.
    auto* pList = new HierListBox(&dialog, kCatalogConditionListId,
                                  std::make_unique<catdlg::TypeConstrainedCatListModel>(false, m_pFolders, kConditionTypeMask),
                                  HierListImageStrip(), wxDefaultPosition, wxSize(260, 180));
    auto* pName = new wxTextCtrl(&dialog, kConditionNameId, Utf8(model.GetName()));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pList, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, Text(IDS_ADD_CONDITION_NAME)), 0, wxLEFT | wxRIGHT, 8);
    pSizer->Add(pName, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    auto updateOk = [&] { dialog.FindWindow(wxID_OK)->Enable(model.CanOk()); };
    // The entry's place among the conditions (-1: a folder).
    auto selectedCondition = [&] {
        // Looks the row's object up in the vector by pointer. With conditions A, B, C, the row of
        // B gives 1 wherever it stands on screen; a folder is not found and gives -1, as does a
        // list without a current row.
        const int nCurrent = pList->Model().GetCurSel();
        void* pObject = nCurrent >= 0 ? pList->GetItemObject(nCurrent) : nullptr;
        const auto at = std::find(conditions.begin(), conditions.end(), static_cast<AtNode*>(pObject));
        return at != conditions.end() ? static_cast<int>(at - conditions.begin()) : -1;
    };
    pList->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) {
        model.Select(selectedCondition());
        // ChangeValue sends no text event. SetValue would send one, and the handler below would
        // hand the model this name as if the user had typed it.
        if (model.FollowsSelection()) pName->ChangeValue(Utf8(model.GetName()));
        updateOk();
    });
    pName->Bind(wxEVT_TEXT, [&](wxCommandEvent&) {
        model.TypeName(pName->GetValue().utf8_string());
        updateOk();
    });
    // Declared outside the handler so that the condition made on OK is still there when Run
    // returns.
    std::unique_ptr<AtExpr> pCondition;
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            ConditionNameCheck check = ConditionNameCheck::Empty;
            // The dialog ends only when a condition was made. The handler does not skip the event,
            // so the toolkit's own OK handling does not close the dialog after a refused name.
            pCondition = model.MakeCondition(mediator.GetConditions(), check);
            if (check == ConditionNameCheck::Duplicate) {
                ZelMessageBoxById(IDS_CONDITION_NAME_TAKEN, MB_OK | MB_ICONEXCLAMATION);
                pName->SetFocus();
                pName->SelectAll();
            }
            if (pCondition) EndDialogWith(dialog, wxID_OK);
        },
        wxID_OK);
    // The first condition shown in its folder and selected, as the model
    // starts.
    if (!conditions.empty()) pList->ShowObject(conditions.front(), false, true);
    updateOk();
    if (m_runner.Run(dialog, "add-condition") != wxID_OK) return nullptr;
    return pCondition;
}

std::unique_ptr<AtExpr> WxConditionDialogs::EditCondition(const AtExpr* pCondition, const CObList& conditions,
                                                          const char* lpszCurrentName, bool) {
    // The crosstab-only choice of columns matters to an editor that offers
    // a crosstab's columns; this one offers the catalog's items.
    ExpressionEditorSetup setup;
    setup.expression = pCondition;
    setup.kind = AtExpr::KindCondition;
    setup.caption = ZelGetString(IDS_CONDITION_EDITOR_CAPTION);
    // Only a new condition gets a naming string; for an existing one it is 0.
    setup.namingString = pCondition == nullptr ? IDS_CONDITION_NEW_NAME : 0;
    NamedConditionEditor dialog(m_pParent, m_runner, setup, conditions, lpszCurrentName);
    if (m_runner.Run(dialog, "condition-editor") != wxID_OK) return nullptr;
    return dialog.GetExpression();
}

void RunConditionsDialog(wxWindow* pParent, IWxModalRunner& runner, ConditionsModel& model,
                         IConditionDialogs& dialogs) {
    CZelDialog dialog(pParent, 316, Text(IDS_CONDITIONS_TITLE));
    auto* pList = new wxListBox(&dialog, kConditionListId, wxDefaultPosition, wxSize(240, 180));
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(pList, 1, wxEXPAND | wxALL, 8);
    pRow->Add(pButtons, 0, wxALL, 8);
    // Rebuilds the list and button states from the model, since an action may add, rename or
    // remove names. It finds the buttons by id, so its first call has to wait until all of them
    // exist. Setting the selection from code sends no list event, so the model is not selected
    // again from here.
    auto show = [&] {
        pList->Clear();
        for (const std::string& name : model.Names()) pList->Append(Utf8(name));
        if (model.GetSelection() >= 0) pList->SetSelection(model.GetSelection());
        dialog.FindWindow(kConditionAddId)->Enable(model.CanAdd());
        dialog.FindWindow(kConditionEditId)->Enable(model.CanEdit());
        dialog.FindWindow(kConditionDeleteId)->Enable(model.CanDelete());
    };
    auto button = [&](int nId, UINT nText, std::function<void()> action) {
        auto* pButton = new wxButton(&dialog, nId, Text(nText));
        // The action is captured by value because the parameter is gone once this helper returns;
        // the locals taken by reference outlive the dialog's run.
        pButton->Bind(wxEVT_BUTTON, [&, action](wxCommandEvent&) {
            action();
            show();
        });
        pButtons->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
    };
    button(kConditionAddId, IDS_CONDITIONS_ADD, [&] { model.Add(dialogs); });
    button(kConditionNewId, IDS_CONDITIONS_NEW, [&] { model.New(dialogs); });
    button(kConditionEditId, IDS_CONDITIONS_EDIT, [&] { model.Edit(dialogs); });
    button(kConditionDeleteId, IDS_CONDITIONS_DELETE, [&] { model.Delete(); });
    pList->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { model.Select(pList->GetSelection()); });
    pList->Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent&) {
        // The model gets the row first, so that Edit works on the one that was double-clicked.
        model.Select(pList->GetSelection());
        model.Edit(dialogs);
        show();
    });
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pRow, 1, wxEXPAND);
    pSizer->Add(dialog.CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    show();
    // The result is not needed: the buttons work on the model at once, and the dialog offers no
    // Cancel.
    runner.Run(dialog, "query-conditions");
}

}  // namespace querydlg
