/*
 * Holds the crosstab page's dialogs: summarization, the query build with its progress, the two
 * expression editors and the advanced options. The dialog classes keep only controls; each passes
 * the user's actions to a model and redraws from it. The build and advanced models call back into
 * their dialog through a private interface, and the advanced dialog answers those calls by opening
 * the build dialog or an editor as its child. The Run functions at the end create each dialog on
 * the stack, run it and turn its end code into a bool or pointer.
 */
#include "CrosstabDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <vector>

#include "AtExpr.h"
#include "CrosstabMetaQuery.h"
#include "GdiDC.h"
#include "WxPaintBridge.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelDialog.h"
#include "dialogs/query/DialogEnd.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/model/CrosstabBuildProgress.h"
#include "dialogs/query/model/CrosstabSummarizationModel.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// ---------------------------------------------------------------- summarization

class SummarizationDialog : public CZelDialog {
public:
    // Adds the cell's name to the title, builds the controls, binds them and fills them last,
    // since FillFromModel touches every control made here. The model is set up in the initializer
    // list because the title and the kinds already come from it.
    SummarizationDialog(wxWindow* pParent, CrosstabMetaQuery& metaQuery, const Column& cell)
        : CZelDialog(pParent, 1003, Text(IDS_XTAB_SUMMARY_TITLE)), m_model(metaQuery, cell) {
        SetTitle(GetTitle() + Utf8(m_model.CellName()));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pKind = new wxChoice(this, XtabControl::SummaryKind);
        // The entries follow the order of Kinds(), and the choice's index goes to the model's
        // Select as it is, so do not sort or filter them here.
        for (int nKind : m_model.Kinds()) m_pKind->Append(Text(CrosstabSummarizationModel::KindTextId(nKind)));
        pSizer->Add(m_pKind, 0, wxEXPAND | wxALL, 8);
        m_pFirst = new wxStaticText(this, XtabControl::FirstDescription, wxEmptyString);
        m_pSecond = new wxStaticText(this, XtabControl::SecondDescription, wxEmptyString);
        pSizer->Add(m_pFirst, 0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(m_pSecond, 0, wxALL, 8);
        m_pPicture = new wxPanel(this, XtabControl::SummaryPicture, wxDefaultPosition, wxSize(80, 60));
        m_pPicture->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // A paint handler has to create a wxPaintDC even when nothing gets drawn. If no CDC
            // can be attached, the picture is left out.
            wxPaintDC paint(m_pPicture);
            if (std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint)) {
                const wxSize size = m_pPicture->GetClientSize();
                CrosstabSummarizationModel::DrawPicture(*pDC, RECT{0, 0, size.GetWidth(), size.GetHeight()},
                                                        m_model.PictureIndex());
            }
        });
        pSizer->Add(m_pPicture, 0, wxALIGN_CENTER | wxALL, 4);
        auto* pLists = new wxBoxSizer(wxHORIZONTAL);
        m_pRows = AddList(pLists, XtabControl::RowLevels, IDS_XTAB_SUMMARY_ROWS);
        m_pColumns = AddList(pLists, XtabControl::ColumnLevels, IDS_XTAB_SUMMARY_COLUMNS);
        pSizer->Add(pLists, 1, wxEXPAND);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(pSizer);

        m_pKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
            // A new kind can change the descriptions, the checks and whether the lists are
            // enabled, so everything is read again, not only the picture.
            m_model.Select(event.GetInt());
            FillFromModel();
        });
        m_pRows->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            // The row number is also the position in RowEntries(), since Fill appends the entries
            // in order. The check has already changed when the event arrives, so IsChecked gives
            // the new state.
            m_model.CheckRow(static_cast<size_t>(event.GetInt()), m_pRows->IsChecked(event.GetInt()));
            m_pPicture->Refresh();
        });
        m_pColumns->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            m_model.CheckColumn(static_cast<size_t>(event.GetInt()), m_pColumns->IsChecked(event.GetInt()));
            m_pPicture->Refresh();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Apply is called from OK alone; Cancel ends the dialog without it.
            m_model.Apply();
            EndDialogWith(*this, wxID_OK);
        }, wxID_OK);
        FillFromModel();
    }

private:
    wxCheckListBox* AddList(wxBoxSizer* pSizer, int nId, UINT nTitle) {
        auto* pColumn = new wxBoxSizer(wxVERTICAL);
        pColumn->Add(new wxStaticText(this, wxID_ANY, Text(nTitle)), 0, wxLEFT, 8);
        auto* pList = new wxCheckListBox(this, nId, wxDefaultPosition, wxSize(180, 120));
        pColumn->Add(pList, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pColumn, 1, wxEXPAND);
        return pList;
    }
    static void Fill(wxCheckListBox* pList, const std::vector<SummaryLevelEntry>& entries, bool bEnabled) {
        pList->Clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            pList->Append(Utf8(entries[i].text));
            // An entry can be checked only after it was appended. Checking from code sends no
            // event, so the model does not hear its own values back.
            pList->Check(static_cast<unsigned>(i), entries[i].bChecked);
        }
        pList->Enable(bEnabled);
    }
    // Everything from the model.
    void FillFromModel() {
        m_pKind->SetSelection(m_model.Selection());
        m_pFirst->SetLabel(Text(m_model.FirstDescriptionId()));
        m_pSecond->SetLabel(Text(m_model.SecondDescriptionId()));
        Fill(m_pRows, m_model.RowEntries(), m_model.AreListsEnabled());
        Fill(m_pColumns, m_model.ColumnEntries(), m_model.AreListsEnabled());
        m_pPicture->Refresh();
    }

    CrosstabSummarizationModel m_model;
    wxChoice* m_pKind = nullptr;
    wxStaticText* m_pFirst = nullptr;
    wxStaticText* m_pSecond = nullptr;
    wxCheckListBox* m_pRows = nullptr;
    wxCheckListBox* m_pColumns = nullptr;
    wxPanel* m_pPicture = nullptr;
};

// ---------------------------------------------------------------- build progress

class BuildDialog : public CZelDialog, private ICrosstabBuildProgressView {
public:
    // The progress object gets this dialog as its view before the timer and the gauge exist,
    // because m_progress is declared ahead of them. Its constructor must therefore not call the
    // view, nor may its destructor, as the timer is destroyed first.
    BuildDialog(wxWindow* pParent, MetaQuery& metaQuery)
        : CZelDialog(pParent, 1009, Text(IDS_XTAB_RUN_TITLE)), m_progress(metaQuery, *this), m_timer(this) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, XtabControl::RunMessage, Text(IDS_XTAB_RUN_MESSAGE)), 0, wxALL, 8);
        m_pGauge = new wxGauge(this, XtabControl::RunProgress, 100, wxDefaultPosition, wxSize(300, -1));
        pSizer->Add(m_pGauge, 0, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(pSizer);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_progress.OnTimer(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The build runs inside the OK handler. When it fails, the dialog ends with
            // wxID_CANCEL, so the caller sees the same result as after the Cancel button.
            EndDialogWith(*this, m_progress.Build() ? wxID_OK : wxID_CANCEL);
        }, wxID_OK);
    }
    AtQuery* GetBuiltQuery() const { return m_progress.GetBuiltQuery(); }

private:
    void SetProgressPosition(int nPercent) override {
        // The gauge's range is 100, so a percentage is used as it is: 40 fills two fifths. Update
        // paints it at once instead of leaving that to the event loop, which has to wait while the
        // OK handler is busy.
        m_pGauge->SetValue(nPercent);
        m_pGauge->Update();
    }
    void StartTimer(int nMilliseconds) override { m_timer.Start(nMilliseconds); }
    void StopTimer() override { m_timer.Stop(); }
    // Busy cursors nest, so each BeginWait needs its EndWait or the wait cursor stays.
    void BeginWait() override { wxBeginBusyCursor(); }
    void EndWait() override { wxEndBusyCursor(); }

    CrosstabBuildProgress m_progress;
    wxTimer m_timer;
    wxGauge* m_pGauge = nullptr;
};

// ---------------------------------------------------------------- expression editors

ExpressionEditorSetup EditorSetup(const AtExpr* pExpression, const ColumnList& referable, UINT nCaption) {
    // Offers each referable column to the editor as an item marked own, with its id and name. A
    // null expression means a new one. The kind is set to calculation here, and the definition
    // editor replaces it where the column already has an expression.
    ExpressionEditorSetup setup;
    setup.expression = pExpression;
    for (const Column& column : referable) {
        ExprDataItem item;
        item.own = TRUE;
        item.columnId = column.GetId();
        item.text = column.GetName();
        setup.items.push_back(item);
    }
    setup.caption = ZelGetString(nCaption);
    setup.kind = AtExpr::KindCalculation;
    return setup;
}

// ---------------------------------------------------------------- advanced options

class AdvancedDialog : public CZelDialog, private IAdvancedCrosstabHost {
public:
    // Passes itself to the model as host for builds and editors. Those callbacks use m_runner, so
    // it has to stay declared before m_model. The constructor does not start the run; the caller
    // does that with Start once the dialog is complete.
    AdvancedDialog(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, AdvancedLaunch launch)
        : CZelDialog(pParent, 996, Text(IDS_XTAB_ADVANCED_TITLE)), m_runner(runner), m_model(metaQuery, *this, launch) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pShowAll = new wxCheckBox(this, XtabControl::AdvancedShowAll, Text(IDS_XTAB_SHOW_ALL));
        pSizer->Add(m_pShowAll, 0, wxALL, 8);
        auto* pBody = new wxBoxSizer(wxHORIZONTAL);
        m_pList = new wxListBox(this, XtabControl::AdvancedList, wxDefaultPosition, wxSize(240, 180), 0, nullptr,
                                wxLB_EXTENDED);
        pBody->Add(m_pList, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pNew = AddButton(pButtons, XtabControl::AdvancedNew, IDS_XTAB_NEW_CALCULATION);
        m_pEdit = AddButton(pButtons, XtabControl::AdvancedEdit, IDS_XTAB_EDIT_DEFINITION);
        m_pDelete = AddButton(pButtons, XtabControl::AdvancedDelete, IDS_XTAB_DELETE);
        m_pMark = AddButton(pButtons, XtabControl::AdvancedMark, IDS_XTAB_TOGGLE_MARK);
        // Hidden before the sizer is fitted, so the button takes no room when the model has no use
        // for it.
        m_pMark->Show(m_model.IsMarkVisible());
        pBody->Add(pButtons, 0, wxALL, 8);
        pSizer->Add(pBody, 1, wxEXPAND);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(pSizer);

        m_pShowAll->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.SetShowAll(m_pShowAll->GetValue());
            Refill();
        });
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
        m_pNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Then([this] { m_model.NewCalculation(); }); });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The list allows several rows, but a definition is edited one at a time, so the first
            // selected id is taken. The test for empty guards front().
            const std::vector<LONG> selected = Selected();
            if (!selected.empty()) Then([&] { m_model.EditDefinition(selected.front()); });
        });
        m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Then([this] { m_model.Delete(Selected()); }); });
        m_pMark->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Then([this] { m_model.ToggleMark(Selected()); }); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.Apply();
            EndDialogWith(*this, wxID_OK);
        }, wxID_OK);
        Refill();
    }

    // The start of the run; false when the build before it was cancelled.
    bool Start() { return m_model.Start(); }

private:
    AtQuery* BuildCrosstabQuery(CrosstabMetaQuery& metaQuery) override {
        return RunCrosstabBuild(this, m_runner, metaQuery);
    }
    std::unique_ptr<AtExpr> RunNewCalculation(const ColumnList& referable) override {
        return RunCrosstabCalculationEditor(this, m_runner, referable);
    }
    bool RunEditDefinition(const Column& column, const ColumnList& referable) override {
        return RunCrosstabDefinitionEditor(this, m_runner, column, referable);
    }

    wxButton* AddButton(wxBoxSizer* pSizer, int nId, UINT nText) {
        auto* pButton = new wxButton(this, nId, Text(nText));
        pSizer->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
        return pButton;
    }
    // Turns the selected rows into the ids the model works with: for entries with ids 5, 7 and 9,
    // rows 0 and 2 give 5 and 9. This holds only while m_entries and the list have the same order,
    // which Refill sees to.
    std::vector<LONG> Selected() const {
        wxArrayInt selections;
        m_pList->GetSelections(selections);
        std::vector<LONG> ids;
        for (int n : selections)
            if (static_cast<size_t>(n) < m_entries.size()) ids.push_back(m_entries[static_cast<size_t>(n)].nId);
        return ids;
    }
    // Runs a command that may change the entries, then refills the list and gives it the focus
    // back from the button. Refilling drops the selection, so a command has to read Selected()
    // itself, before the refill.
    template <class F>
    void Then(F command) {
        command();
        Refill();
        m_pList->SetFocus();
    }
    void Refill() {
        // The entries are stored along with the rows because Selected() looks ids up by row. The
        // buttons are updated last, when nothing is selected any more.
        m_entries = m_model.Entries();
        m_pList->Clear();
        for (const AdvancedEntry& entry : m_entries) m_pList->Append(Utf8(entry.name));
        UpdateButtons();
    }
    void UpdateButtons() {
        const std::vector<LONG> selected = Selected();
        m_pEdit->Enable(m_model.CanEditOrDelete(selected));
        m_pDelete->Enable(m_model.CanEditOrDelete(selected));
        m_pMark->Enable(m_model.CanToggleMark(selected));
    }

    IWxModalRunner& m_runner;
    AdvancedCrosstabModel m_model;
    std::vector<AdvancedEntry> m_entries;
    wxCheckBox* m_pShowAll = nullptr;
    wxListBox* m_pList = nullptr;
    wxButton* m_pNew = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pDelete = nullptr;
    wxButton* m_pMark = nullptr;
};

}  // namespace

bool RunCrosstabSummarization(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                              const Column& cell) {
    // A cell that the meta query does not hold, looked up by id, gives false without showing a
    // dialog.
    if (metaQuery.FindCell(cell.GetId()) == nullptr) return false;
    SummarizationDialog dialog(pParent, metaQuery, cell);
    return runner.Run(dialog, "crosstab-summarization") == wxID_OK;
}

AtQuery* RunCrosstabBuild(wxWindow* pParent, IWxModalRunner& runner, MetaQuery& metaQuery) {
    BuildDialog dialog(pParent, metaQuery);
    // Null stands for a failed build as well as for Cancel; the caller cannot tell them apart.
    if (runner.Run(dialog, "crosstab-run") != wxID_OK) return nullptr;
    return dialog.GetBuiltQuery();
}

std::unique_ptr<AtExpr> RunCrosstabCalculationEditor(wxWindow* pParent, IWxModalRunner& runner,
                                                     const ColumnList& referable) {
    ExpressionEditorSetup setup = EditorSetup(nullptr, referable, IDS_XTAB_CALCULATION_CAPTION);
    setup.namingString = IDS_XTAB_CALCULATION_CAPTION;
    CNamedExpressionEditorDlg dialog(pParent, runner, setup, FALSE);
    if (runner.Run(dialog, "crosstab-calculation") != wxID_OK) return nullptr;
    return dialog.GetExpression();
}

bool RunCrosstabDefinitionEditor(wxWindow* pParent, IWxModalRunner& runner, const Column& column,
                                 const ColumnList& referable) {
    ExpressionEditorSetup setup = EditorSetup(column.GetExpression(), referable, IDS_XTAB_DEFINITION_CAPTION);
    // An existing definition keeps its own kind; the calculation kind from EditorSetup stands only
    // for a column without an expression.
    if (column.GetExpression() != nullptr) setup.kind = column.GetExpression()->GetKind();
    CExpressionEditorDlg dialog(pParent, runner, setup);
    if (runner.Run(dialog, "crosstab-definition") != wxID_OK) return false;
    std::unique_ptr<AtExpr> pEdited = dialog.GetExpression();
    if (!pEdited) return false;
    // The column takes the edited copy under its own name.
    pEdited->SetName(column.GetName());
    // The column comes in as const, so the setter is called on a copy of it. release() hands the
    // expression over, and pEdited is null from then on, which is why the name is set before.
    Column target = column;
    target.SetExpression(pEdited.release());
    return true;
}

bool RunAdvancedCrosstab(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                         AdvancedLaunch launch) {
    AdvancedDialog dialog(pParent, runner, metaQuery, launch);
    // Start can open the build dialog through the host callback, so it comes before this dialog is
    // shown; on false the options never appear.
    if (!dialog.Start()) return false;
    return runner.Run(dialog, "advanced-crosstab") == wxID_OK;
}

}  // namespace querydlg
