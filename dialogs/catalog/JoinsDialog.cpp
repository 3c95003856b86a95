#include "JoinsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <memory>
#include <vector>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/JoinAnalyzer.h"
#include "dialogs/catalog/model/JoinEditor.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
// The text with %1 replaced by the argument.
wxString Text1(UINT id, const wxString& arg) {
    wxString text = Text(id);
    text.Replace("%1", arg);
    return text;
}

class MessageBoxJoinsUi : public catdlg::IJoinsEditorUi {
public:
    void Message(UINT nText, const CString& arg) override {
        ZelMessageBoxById(nText, MB_OK | MB_ICONEXCLAMATION, arg.GetString());
    }
};

CString TableName(const AtTable* pTable) {
    CString name;
    if (pTable != nullptr) pTable->GetDisplayName(name);
    return name;
}

class JoinsDialog : public wxDialog {
public:
    JoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog)
        : wxDialog(pParent, wxID_ANY, Text(IDS_JOINS_DIALOG_CAPTION), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner),
          m_editor(catalog, m_ui),
          m_page(m_editor) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTabs = new wxNotebook(this, kJoinsTabsId);
        m_pTabs->AddPage(BuildEditPage(), Text(IDS_JOINS_PAGE_EDIT));
        m_pTabs->AddPage(BuildAnalyzePage(), Text(IDS_JOINS_PAGE_ANALYZE));
        m_pTabs->AddPage(BuildTestPage(), Text(IDS_JOINS_PAGE_TEST));
        pSizer->Add(m_pTabs, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);

        // Leaving the Edit page commits its condition; one that is not valid
        // keeps the page.
        m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
            if (e.GetOldSelection() == 0 && !m_page.CanAccept()) e.Veto();
        });
        m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
            if (e.GetSelection() == 1) OpenAnalyzePage();
            if (e.GetSelection() == 2) RefreshTest(true);
            if (e.GetSelection() == 0) FillEditPage();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_pTabs->GetSelection() == 0 && !m_page.CanAccept()) return;
            if (!m_editor.Ok()) return;
            m_bSaved = true;
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        FillEditPage();
        CentreOnParent();
    }

private:
    // ---- Edit ----
    wxWindow* BuildEditPage() {
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        m_pJoinList = new wxListBox(pPanel, kJoinsJoinListId, wxDefaultPosition, wxSize(260, 220), 0, nullptr, wxLB_EXTENDED);
        m_pTableList = new wxListBox(pPanel, kJoinsTableListId, wxDefaultPosition, wxSize(180, 220), 0, nullptr, wxLB_EXTENDED);
        pSizer->Add(m_pJoinList, 1, wxEXPAND | wxALL, 6);
        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        pMiddle->Add(new wxButton(pPanel, kJoinsAddJoinId, Text(IDS_JOINS_ADD_JOIN)), 0, wxEXPAND | wxBOTTOM, 4);
        pMiddle->Add(new wxButton(pPanel, kJoinsDeleteJoinsId, Text(IDS_JOINS_DELETE_JOINS)), 0, wxEXPAND | wxBOTTOM, 8);
        m_pPairs = new wxStaticText(pPanel, kJoinsPairsTextId, wxEmptyString, wxDefaultPosition, wxSize(220, 80));
        pMiddle->Add(m_pPairs, 1, wxEXPAND | wxBOTTOM, 4);
        // Labelled from the start: a box made without a text gets no room
        // for the one a chosen join gives it.
        m_pLeftOuter = new wxCheckBox(pPanel, kJoinsLeftOuterId, Text(IDS_JOIN_OUTER_LEFT_NONE));
        m_pRightOuter = new wxCheckBox(pPanel, kJoinsRightOuterId, Text(IDS_JOIN_OUTER_RIGHT_NONE));
        pMiddle->Add(m_pLeftOuter, 0, wxBOTTOM, 4);
        pMiddle->Add(m_pRightOuter);
        pSizer->Add(pMiddle, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(m_pTableList, 1, wxEXPAND | wxALL, 6);
        pPanel->SetSizer(pSizer);

        m_pJoinList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            const int n = m_pJoinList->GetSelection();
            if (n >= 0 && static_cast<size_t>(n) < m_joins.size())
                m_page.ShowJoin(m_joins[static_cast<size_t>(n)]->GetFirstTable(), m_joins[static_cast<size_t>(n)]);
            ShowPage();
        });
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            wxArrayInt chosen;
            m_pTableList->GetSelections(chosen);
            if (chosen.size() < 2) return;
            std::vector<AtTable*> partners;
            for (size_t i = 1; i < chosen.size(); ++i) partners.push_back(m_tables[static_cast<size_t>(chosen[i])]);
            m_page.AddJoins(m_tables[static_cast<size_t>(chosen[0])], partners);
            FillEditPage();
        }, kJoinsAddJoinId);
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            wxArrayInt chosen;
            m_pJoinList->GetSelections(chosen);
            std::vector<AtPath*> joins;
            for (int n : chosen) joins.push_back(m_joins[static_cast<size_t>(n)]);
            m_page.DeleteJoins(joins);
            FillEditPage();
        }, kJoinsDeleteJoinsId);
        for (wxCheckBox* pBox : {m_pLeftOuter, m_pRightOuter})
            pBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_page.SetOuter(m_pLeftOuter->GetValue(), m_pRightOuter->GetValue()); });
        return pPanel;
    }

    void FillEditPage() {
        m_joins.clear();
        m_pJoinList->Clear();
        for (POSITION pos = m_editor.GetMap()->GetJoins().GetHeadPosition(); pos != nullptr;) {
            auto* pJoin = static_cast<AtPath*>(m_editor.GetMap()->GetJoins().GetNext(pos));
            m_joins.push_back(pJoin);
            m_pJoinList->Append(Wx(TableName(pJoin->GetFirstTable()) + " - " + TableName(pJoin->GetSecondTable())));
        }
        m_tables.clear();
        m_pTableList->Clear();
        CObList tables;
        m_editor.GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
            m_tables.push_back(pTable);
            m_pTableList->Append(Wx(TableName(pTable)));
        }
        ShowPage();
    }

    void ShowPage() {
        wxString pairs;
        for (const catdlg::JoinPairView& pair : m_page.GetPairs()) {
            AtJoin comparison(pair.pLeft, pair.pRight, pair.nOperator);
            CString op;
            comparison.GetOperatorText(op, FALSE);
            pairs += Wx(pair.pLeft->GetName()) + " " + Wx(op) + " " + Wx(pair.pRight->GetName()) + "\n";
        }
        if (m_page.GetJoin() != nullptr && !m_page.CanShowPairs()) {
            CString text;
            m_page.GetJoin()->GetExpressionText(text);
            pairs = Wx(text);
        }
        m_pPairs->SetLabel(pairs);
        const bool bJoin = m_page.GetJoin() != nullptr;
        m_pLeftOuter->Enable(bJoin);
        m_pRightOuter->Enable(bJoin);
        m_pLeftOuter->SetLabel(bJoin ? Text1(IDS_JOIN_OUTER_LEFT, Wx(TableName(m_page.GetLeftTable())))
                                     : Text(IDS_JOIN_OUTER_LEFT_NONE));
        m_pRightOuter->SetLabel(bJoin ? Text1(IDS_JOIN_OUTER_RIGHT, Wx(TableName(m_page.GetRightTable())))
                                      : Text(IDS_JOIN_OUTER_RIGHT_NONE));
        // The page makes room for the tables' names.
        m_pLeftOuter->GetParent()->Layout();
        m_pLeftOuter->SetValue(m_page.GetLeftOuter());
        m_pRightOuter->SetValue(m_page.GetRightOuter());
    }

    // ---- Analyze ----
    wxWindow* BuildAnalyzePage() {
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTitle = new wxStaticText(pPanel, kJoinsTitleId, wxEmptyString);
        m_pDescription = new wxStaticText(pPanel, kJoinsDescriptionId, wxEmptyString, wxDefaultPosition, wxSize(420, 40));
        m_pResults = new wxListBox(pPanel, kJoinsResultListId, wxDefaultPosition, wxSize(420, 160));
        pSizer->Add(m_pTitle, 0, wxALL, 6);
        pSizer->Add(m_pDescription, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
        pSizer->Add(m_pResults, 1, wxEXPAND | wxALL, 6);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        const std::pair<int, UINT> buttons[] = {{kJoinsAnalyzeAgainId, IDS_JOINS_ANALYZE_AGAIN},
                                                {kJoinsNextId, IDS_JOINS_NEXT},
                                                {kJoinsDeleteJoinId, IDS_JOINS_DELETE_JOIN},
                                                {kJoinsCreateAliasId, IDS_JOIN_ALIAS_CAPTION}};
        for (const auto& [nId, nText] : buttons) pRow->Add(new wxButton(pPanel, nId, Text(nText)), 0, wxRIGHT, 4);
        pSizer->Add(pRow, 0, wxALL, 6);
        pPanel->SetSizer(pSizer);

        catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            analyzer.Reset();
            analyzer.AnalyzeNext();
            RefreshAnalysis();
        }, kJoinsAnalyzeAgainId);
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            analyzer.Next();
            RefreshAnalysis();
        }, kJoinsNextId);
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            AtPath* pJoin = analyzer.SelectedJoin(SelectedLine());
            if (pJoin == nullptr) return;
            m_editor.DeleteJoin(pJoin);
            analyzer.JoinDeleted(pJoin);
            RefreshAnalysis();
        }, kJoinsDeleteJoinId);
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            AtTable* pTable = analyzer.SelectedTable(SelectedLine());
            if (pTable == nullptr) return;
            wxTextEntryDialog box(this, Text(IDS_JOIN_ALIAS_PROMPT) + Wx(TableName(pTable)), Text(IDS_JOIN_ALIAS_CAPTION));
            if (m_runner.Run(box, "catalog-joins-alias") != wxID_OK) return;
            if (m_editor.CreateAlias(pTable, box.GetValue().utf8_string().c_str()) == nullptr) return;
            m_page.ShowJoin(m_editor.GetFirstTable(), nullptr);
            m_pTabs->SetSelection(0);
        }, kJoinsCreateAliasId);
        m_pResults->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshAnalysisButtons(); });
        return pPanel;
    }

    const catdlg::JoinResultLine* SelectedLine() const {
        const int n = m_pResults->GetSelection();
        return n >= 0 && static_cast<size_t>(n) < m_lines.size() ? &m_lines[static_cast<size_t>(n)] : nullptr;
    }

    void OpenAnalyzePage() {
        catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        if (analyzer.HasMapChanged()) analyzer.Reset();
        if (analyzer.GetState() == catdlg::JoinAnalysisState::NothingFound) analyzer.AnalyzeNext();
        RefreshAnalysis();
    }

    void RefreshAnalysis() {
        const catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        m_pTitle->SetLabel(analyzer.GetTitle() != 0 ? Text(analyzer.GetTitle()) : wxString());
        m_pDescription->SetLabel(analyzer.GetDescription() != 0 ? Text(analyzer.GetDescription()) : wxString());
        m_lines = analyzer.GetLines();
        m_pResults->Clear();
        for (const auto& line : m_lines) m_pResults->Append(line.text.IsEmpty() ? wxString(" ") : Wx(line.text));
        RefreshAnalysisButtons();
        if (analyzer.GetState() == catdlg::JoinAnalysisState::NoFurther) FindWindow(kJoinsAnalyzeAgainId)->SetFocus();
    }

    void RefreshAnalysisButtons() {
        const catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        FindWindow(kJoinsAnalyzeAgainId)->Enable(analyzer.CanAnalyzeAgain());
        FindWindow(kJoinsNextId)->Enable(analyzer.CanGoNext());
        FindWindow(kJoinsDeleteJoinId)->Enable(analyzer.SelectedJoin(SelectedLine()) != nullptr);
        FindWindow(kJoinsCreateAliasId)->Enable(analyzer.CanCreateAlias(SelectedLine()));
    }

    // ---- Test ----
    wxWindow* BuildTestPage() {
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pLists = new wxBoxSizer(wxHORIZONTAL);
        m_pAllTables = new wxListBox(pPanel, kJoinsAllTablesId, wxDefaultPosition, wxSize(180, 140), 0, nullptr, wxLB_EXTENDED);
        m_pChosen = new wxListBox(pPanel, kJoinsChosenTablesId, wxDefaultPosition, wxSize(180, 140), 0, nullptr, wxLB_EXTENDED);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        pButtons->Add(new wxButton(pPanel, kJoinsTestAddId, Text(IDS_JOINS_TEST_ADD)), 0, wxEXPAND | wxBOTTOM, 4);
        pButtons->Add(new wxButton(pPanel, kJoinsTestRemoveId, Text(IDS_JOINS_TEST_REMOVE)), 0, wxEXPAND | wxBOTTOM, 4);
        pButtons->Add(new wxButton(pPanel, kJoinsTestClearId, Text(IDS_JOINS_TEST_CLEAR)), 0, wxEXPAND);
        pLists->Add(m_pAllTables, 1, wxEXPAND | wxRIGHT, 6);
        pLists->Add(pButtons, 0, wxRIGHT, 6);
        pLists->Add(m_pChosen, 1, wxEXPAND);
        pSizer->Add(pLists, 0, wxEXPAND | wxALL, 6);
        auto* pViews = new wxBoxSizer(wxHORIZONTAL);
        m_pListView = new wxRadioButton(pPanel, kJoinsListViewId, Text(IDS_JOINS_TEST_LIST_VIEW), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pTextView = new wxRadioButton(pPanel, kJoinsTextViewId, Text(IDS_JOINS_TEST_TEXT_VIEW));
        m_pListView->SetValue(true);
        pViews->Add(m_pListView, 0, wxRIGHT, 8);
        pViews->Add(m_pTextView);
        pSizer->Add(pViews, 0, wxLEFT | wxRIGHT, 6);
        m_pPathList = new wxListBox(pPanel, kJoinsPathListId, wxDefaultPosition, wxSize(380, 100));
        m_pConditions = new wxTextCtrl(pPanel, kJoinsConditionTextId, wxEmptyString, wxDefaultPosition, wxSize(380, 100),
                                       wxTE_MULTILINE | wxTE_READONLY);
        m_pWarning = new wxStaticText(pPanel, kJoinsWarningId, wxEmptyString);
        pSizer->Add(m_pPathList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(m_pConditions, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(m_pWarning, 0, wxALL, 6);
        pPanel->SetSizer(pSizer);

        catdlg::JoinTestTables& test = m_editor.TestTables();
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            wxArrayInt chosen;
            m_pAllTables->GetSelections(chosen);
            std::vector<AtTable*> tables;
            for (int n : chosen) tables.push_back(m_tables[static_cast<size_t>(n)]);
            if (test.Add(tables)) RefreshTest(false);
        }, kJoinsTestAddId);
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            wxArrayInt chosen;
            m_pChosen->GetSelections(chosen);
            std::vector<AtTable*> tables;
            for (int n : chosen) tables.push_back(test.GetTables()[static_cast<size_t>(n)]);
            if (test.Remove(tables)) RefreshTest(false);
        }, kJoinsTestRemoveId);
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            test.Clear();
            RefreshTest(false);
        }, kJoinsTestClearId);
        for (wxRadioButton* pView : {m_pListView, m_pTextView})
            pView->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { RefreshTest(false); });
        return pPanel;
    }

    void RefreshTest(bool bRebuild) {
        catdlg::JoinTestTables& test = m_editor.TestTables();
        if (bRebuild) test.RebuildPath(true);
        m_pAllTables->Clear();
        for (AtTable* pTable : m_tables) m_pAllTables->Append(Wx(TableName(pTable)));
        m_pChosen->Clear();
        for (AtTable* pTable : test.GetTables()) m_pChosen->Append(Wx(TableName(pTable)));
        m_pPathList->Clear();
        for (const auto& line : test.GetPathLines()) m_pPathList->Append(line.text.IsEmpty() ? wxString(" ") : Wx(line.text));
        m_pConditions->ChangeValue(Wx(test.GetConditionText()));
        const bool bList = m_pListView->GetValue();
        m_pPathList->Show(bList);
        m_pConditions->Show(!bList);
        m_pWarning->SetLabel(test.IsSplit() ? Text(IDS_JOIN_TEST_SPLIT) : wxString());
        FindWindow(kJoinsTestClearId)->Enable(!test.GetTables().empty());
        m_pPathList->GetParent()->Layout();
    }

public:
    ~JoinsDialog() override {
        if (!m_bSaved) m_editor.Cancel();
    }

private:
    IWxModalRunner& m_runner;
    MessageBoxJoinsUi m_ui;
    catdlg::JoinsEditor m_editor;
    catdlg::JoinEditPage m_page;
    bool m_bSaved = false;
    wxNotebook* m_pTabs = nullptr;
    wxListBox* m_pJoinList = nullptr;
    wxListBox* m_pTableList = nullptr;
    wxStaticText* m_pPairs = nullptr;
    wxCheckBox* m_pLeftOuter = nullptr;
    wxCheckBox* m_pRightOuter = nullptr;
    std::vector<AtPath*> m_joins;
    std::vector<AtTable*> m_tables;
    wxStaticText* m_pTitle = nullptr;
    wxStaticText* m_pDescription = nullptr;
    wxListBox* m_pResults = nullptr;
    std::vector<catdlg::JoinResultLine> m_lines;
    wxListBox* m_pAllTables = nullptr;
    wxListBox* m_pChosen = nullptr;
    wxRadioButton* m_pListView = nullptr;
    wxRadioButton* m_pTextView = nullptr;
    wxListBox* m_pPathList = nullptr;
    wxTextCtrl* m_pConditions = nullptr;
    wxStaticText* m_pWarning = nullptr;
};

}  // namespace

bool RunJoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog) {
    JoinsDialog dialog(pParent, runner, catalog);
    return runner.Run(dialog, "catalog-joins") == wxID_OK;
}
