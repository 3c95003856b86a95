/*
 * Shows a modal notebook dialog in which the user edits, analyzes and tests the joins between a
 * catalog's tables. The controls only display: m_editor works on the catalog and m_page holds what
 * the Edit page shows, so a handler passes the list selections to one of them and then redraws
 * from it. A typed condition lives in its editor control until CommitCondition hands it to m_page,
 * so steps that change the shown join commit first. OK commits and asks m_editor to accept the
 * result; any other way out ends in the destructor, which calls m_editor.Cancel().
 */
#include "JoinsDialog.h"

#include "JoinConnectorLines.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AtExpr.h"

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/HierListBox.h"
#include "controls/PlainLists.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/model/CatalogListModels.h"
#include "dialogs/catalog/model/JoinAnalyzer.h"
#include "dialogs/catalog/model/JoinEditor.h"

namespace {

// The program's string resources and its CString texts are both read as UTF-8 here. Text for a
// control goes through Text or Wx, so that names with accents come out right.
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
// The text with %1 replaced by the argument.
wxString Text1(UINT id, const wxString& arg) {
    // Replace changes each %1 it finds, and a text without %1 comes back as it was.
    wxString text = Text(id);
    text.Replace("%1", arg);
    return text;
}

// The editor's way to tell the user something: it passes a text id and an argument, and this class
// turns them into a message box with OK alone, so the editor gets no answer back.
class MessageBoxJoinsUi : public catdlg::IJoinsEditorUi {
public:
    void Message(UINT nText, const CString& arg) override {
        ZelMessageBoxById(nText, MB_OK | MB_ICONEXCLAMATION, arg.GetString());
    }
};

// A null table gives an empty name, so ShowPage can label both sides even when no join or no table
// is shown.
CString TableName(const AtTable* pTable) {
    CString name;
    if (pTable != nullptr) pTable->GetDisplayName(name);
    return name;
}

// The options "Create joins automatically" asks for first: replace the
// joins that exist, and how columns are matched without key columns.
class JoinOptionsDialog : public wxDialog {
public:
    // The dialog starts from the match kind in the options given, but not from their bReplace. It
    // writes nothing back: the caller reads Options() after OK.
    JoinOptionsDialog(wxWindow* pParent, const catdlg::JoinOptions& options)
        : wxDialog(pParent, wxID_ANY, Text(IDS_JOIN_OPTIONS_CAPTION)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pReplace = new wxCheckBox(this, kJoinOptionsReplaceId, Text(IDS_JOIN_OPTIONS_REPLACE));
        m_pReplace->SetValue(true);  // asked again each time the options open
        pSizer->Add(m_pReplace, 0, wxALL, 8);
        const UINT texts[] = {IDS_JOIN_OPTIONS_FIRST_MATCH, IDS_JOIN_OPTIONS_ALL_MATCHES, IDS_JOIN_OPTIONS_KEYS_ONLY};
        for (int i = 0; i < 3; ++i) {
            // The ids run on from kJoinOptionsFirstMatchId, so the two after it must stay free for
            // the other buttons. Only the first button carries wxRB_GROUP; the next two join its
            // group, which makes the three exclude each other.
            m_pKinds[i] = new wxRadioButton(this, kJoinOptionsFirstMatchId + i, Text(texts[i]), wxDefaultPosition,
                                            wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            pSizer->Add(m_pKinds[i], 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        }
        // An nMatchKind out of range still selects a button: 7 picks the third and -1 the first.
        // Without the clamp it would index past m_pKinds.
        m_pKinds[std::clamp(options.nMatchKind, 0, 2)]->SetValue(true);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        CentreOnParent();
    }
    catdlg::JoinOptions Options() const {
        catdlg::JoinOptions options;
        options.bReplace = m_pReplace->GetValue();
        // The kind is the index of the chosen button in the order of texts: 0 first match, 1 all
        // matches, 2 keys only. A new kind needs a change here, in the clamp and in the loop.
        options.nMatchKind = m_pKinds[0]->GetValue() ? 0 : m_pKinds[1]->GetValue() ? 1 : 2;
        return options;
    }

private:
    wxCheckBox* m_pReplace = nullptr;
    wxRadioButton* m_pKinds[3] = {};
};

// The rows for pairs are made once and then shown or hidden, never added later. Ids are a base
// plus the row, so each of the three id ranges needs this many free numbers. The arrays, ShowPage
// and ShowConnectorLines all use the same limit.
constexpr int kShownPairs = 4;

class JoinsDialog : public wxDialog {
public:
    // The dialog's controls and handlers are set up here in a fixed order: pages, tab handlers, OK
    // handler, first fill. The tab handlers come after the pages, so page changes that adding may
    // cause reach no handler while the controls are still being made.
    JoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, const JoinConditionEditorFactory& editors)
        : wxDialog(pParent, wxID_ANY, Text(IDS_JOINS_DIALOG_CAPTION), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner),
          m_editor(catalog, m_ui),
          m_page(m_editor) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTabs = new wxNotebook(this, kJoinsTabsId);
        // The order of the pages fixes their indexes, and the handlers below compare with the bare
        // numbers: 0 is Edit, 1 Analyze, 2 Test. Moving or inserting a page means changing those
        // numbers too.
        m_pTabs->AddPage(BuildEditPage(editors), Text(IDS_JOINS_PAGE_EDIT));
        m_pTabs->AddPage(BuildAnalyzePage(), Text(IDS_JOINS_PAGE_ANALYZE));
        m_pTabs->AddPage(BuildTestPage(), Text(IDS_JOINS_PAGE_TEST));
        pSizer->Add(m_pTabs, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);

        // Leaving the Edit page commits its condition; one that is not valid
        // keeps the page.
        m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
            if (e.GetOldSelection() == 0 && !LeaveEditPage()) e.Veto();
        });
        m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
            // Each page is read again from the model when it opens, because the other pages may
            // have changed the joins or tables meanwhile. The calls to SetSelection(0) elsewhere
            // in the dialog rely on this, since SetSelection sends the same event as a click on
            // the tab.
            if (e.GetSelection() == 1) OpenAnalyzePage();
            if (e.GetSelection() == 2) RefreshTest(true);
            if (e.GetSelection() == 0) OpenEditPage();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Only the Edit page can hold a condition not yet committed; on the other pages the
            // changing handler has already committed it on the way out. The handler does not skip
            // the event, so returning here keeps the dialog open.
            if (m_pTabs->GetSelection() == 0 && !LeaveEditPage()) return;
            if (!m_editor.Ok()) {
                // A join without condition: the Edit page shows it.
                if (m_pTabs->GetSelection() != 0) m_pTabs->SetSelection(0);
                else OpenEditPage();
                // Both branches end in OpenEditPage: from another tab through the page changed
                // event, and from the Edit tab directly, since selecting the page already shown
                // would send no event.
                return;
            }
            // Set before the dialog ends, because the destructor calls Cancel() on the editor as
            // long as this is false.
            m_bSaved = true;
            // EndModal may only be called while the dialog runs modally. Shown in another way, the
            // dialog just records the result in its return code.
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        // The first fill comes after all controls exist: ShowPage and UpdateButtons reach them by
        // pointer and by FindWindow without a null check.
        FillEditPage();
        CentreOnParent();
    }

private:
    // ---- Edit ----
    wxWindow* BuildEditPage(const JoinConditionEditorFactory& editors) {
        // Builds the Edit page from top to bottom: lists with commands, view choice, pairs panel,
        // condition editor, outer join boxes. Pairs panel and condition editor share the same
        // place, and ShowPage shows one of them at a time. Nothing is filled here, which is left
        // to FillEditPage.
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);

        // The joins and tables with their commands.
        auto* pTop = new wxBoxSizer(wxHORIZONTAL);
        // The catalog's tables, each opened to the tables it joins; and the
        // tables to join the chosen one with.
        m_pJoinList = new HierListBox(pPanel, kJoinsJoinListId,
                                      std::make_unique<JoinListModel>(true, m_editor.GetRoot(), m_editor.GetMap()),
                                      HierListImageStrip(), wxDefaultPosition, wxSize(240, 200));
        m_pTableList = new HierListBox(pPanel, kJoinsTableListId, std::make_unique<TableListModel>(true, m_editor.GetRoot()),
                                       HierListImageStrip(), wxDefaultPosition, wxSize(180, 200));
        auto* pCommands = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, UINT> commands[] = {{kJoinsAddJoinId, IDS_JOINS_ADD_JOIN},
                                                 {kJoinsDeleteJoinsId, IDS_JOINS_DELETE_JOINS},
                                                 {kJoinsCreateAutomaticallyId, IDS_JOINS_CREATE_AUTOMATICALLY},
                                                 {kJoinsOpenCloseId, IDS_JOINS_OPEN_TABLE}};
        for (const auto& [nId, nText] : commands) pCommands->Add(new wxButton(pPanel, nId, Text(nText)), 0, wxEXPAND | wxBOTTOM, 4);
        pTop->Add(m_pJoinList, 1, wxEXPAND | wxALL, 6);
        pTop->Add(pCommands, 0, wxALL, 6);
        pTop->Add(m_pTableList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(pTop, 1, wxEXPAND);

        // The views of the join shown.
        auto* pViews = new wxBoxSizer(wxHORIZONTAL);
        m_pPairsView = new wxRadioButton(pPanel, kJoinsPairsViewId, Text(IDS_JOINS_PAIRS_VIEW), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pExpressionView = new wxRadioButton(pPanel, kJoinsExpressionViewId, Text(IDS_JOINS_EXPRESSION_VIEW));
        pViews->Add(m_pPairsView, 0, wxRIGHT, 12);
        pViews->Add(m_pExpressionView);
        pSizer->Add(pViews, 0, wxLEFT | wxRIGHT, 8);

        // The pairs view: the two tables' columns and the pairs between.
        m_pPairsPanel = new wxPanel(pPanel);
        auto* pPairs = new wxBoxSizer(wxHORIZONTAL);
        auto* pLeft = new wxBoxSizer(wxVERTICAL);
        m_pLeftName = new wxStaticText(m_pPairsPanel, kJoinsLeftNameId, wxEmptyString);
        // Each table's columns in the program's list, a key column marked.
        m_pLeftColumns = new HierListBox(m_pPairsPanel, kJoinsLeftColumnsId, std::make_unique<catdlg::ColumnListModel>(false),
                                         HierListImageStrip(), wxDefaultPosition, wxSize(160, 140));
        pLeft->Add(m_pLeftName, 0, wxBOTTOM, 4);
        pLeft->Add(m_pLeftColumns, 1, wxEXPAND);
        auto* pRight = new wxBoxSizer(wxVERTICAL);
        m_pRightName = new wxStaticText(m_pPairsPanel, kJoinsRightNameId, wxEmptyString);
        m_pRightColumns = new HierListBox(m_pPairsPanel, kJoinsRightColumnsId, std::make_unique<catdlg::ColumnListModel>(false),
                                          HierListImageStrip(), wxDefaultPosition, wxSize(160, 140));
        pRight->Add(m_pRightName, 0, wxBOTTOM, 4);
        pRight->Add(m_pRightColumns, 1, wxEXPAND);
        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        auto* pPairGrid = new wxFlexGridSizer(3, 4, 6);
        wxArrayString operators;
        // The choices are filled in the order of JoinPairOperators(), so an index in a choice is
        // also an index in that list. The handler below goes from index to operator, and ShowPage
        // goes back.
        for (int nOperator : catdlg::JoinPairOperators()) operators.Add(OperatorText(nOperator));
        for (int i = 0; i < kShownPairs; ++i) {
            m_pPairLeft[i] = new wxStaticText(m_pPairsPanel, kJoinsPairLeftId + i, wxEmptyString);
            m_pPairOperator[i] = new wxChoice(m_pPairsPanel, kJoinsPairOperatorId + i, wxDefaultPosition, wxDefaultSize, operators);
            m_pPairRight[i] = new wxStaticText(m_pPairsPanel, kJoinsPairRightId + i, wxEmptyString);
            pPairGrid->Add(m_pPairLeft[i], 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
            pPairGrid->Add(m_pPairOperator[i], 0, wxEXPAND);
            pPairGrid->Add(m_pPairRight[i], 0, wxALIGN_CENTER_VERTICAL);
            m_pPairOperator[i]->Bind(wxEVT_CHOICE, [this, i](wxCommandEvent& e) {
                const int n = e.GetSelection();
                // GetSelection may be wxNOT_FOUND, which is -1. It is tested before the cast, as
                // -1 turned into a size_t would become a huge number.
                if (n < 0 || static_cast<size_t>(n) >= catdlg::JoinPairOperators().size()) return;
                // The row is made the edited pair first, so that after the change Remove pair
                // refers to the row the user has just touched.
                m_page.BeginPairEdit(i);
                m_page.SetPairOperator(i, catdlg::JoinPairOperators()[static_cast<size_t>(n)]);
                ShowPage();
            });
            // The pair whose operator is being chosen is the one Remove pair removes.
            m_pPairOperator[i]->Bind(wxEVT_SET_FOCUS, [this, i](wxFocusEvent& e) {
                // Skipped so that the control still does its own focus handling; a focus event
                // that is swallowed can leave a native control without its caret or highlight.
                e.Skip();
                m_page.BeginPairEdit(i);
                UpdateButtons();
            });
        }
        pMiddle->Add(pPairGrid, 0, wxEXPAND | wxBOTTOM, 6);
        auto* pPairButtons = new wxBoxSizer(wxHORIZONTAL);
        pPairButtons->Add(new wxButton(m_pPairsPanel, kJoinsAddPairId, Text(IDS_JOINS_ADD_PAIR)), 0, wxRIGHT, 4);
        pPairButtons->Add(new wxButton(m_pPairsPanel, kJoinsRemovePairId, Text(IDS_JOINS_REMOVE_PAIR)));
        pMiddle->Add(pPairButtons);
        // Room between the lists and the pairs for the lines that tie them.
        constexpr int kLineRoom = 36;
        pPairs->Add(pLeft, 1, wxEXPAND | wxALL, 6);
        pPairs->AddSpacer(kLineRoom);
        pPairs->Add(pMiddle, 1, wxEXPAND | wxTOP | wxBOTTOM, 6);
        pPairs->AddSpacer(kLineRoom);
        pPairs->Add(pRight, 1, wxEXPAND | wxALL, 6);
        m_pPairsPanel->SetSizer(pPairs);
        // The lines are given the panel and both column lists by reference, so they are made once
        // these exist. As a member they are destroyed before the base class destroys the child
        // windows.
        m_pLines = std::make_unique<JoinConnectorLines>(*m_pPairsPanel, *m_pLeftColumns, *m_pRightColumns);
        pSizer->Add(m_pPairsPanel, 1, wxEXPAND);

        // The expression view.
        m_pCondition.reset(editors(pPanel, m_editor.GetRoot()));
        // The dialog owns the editor object returned by the factory, while its window is a child
        // of the page. The id is set here because the factory is given none. The window starts
        // hidden, in step with m_bEditorShown being false, so the first ShowPage in expression
        // view loads the condition.
        m_pCondition->Window()->SetId(kJoinsConditionEditorId);
        m_pCondition->Window()->Hide();
        pSizer->Add(m_pCondition->Window(), 1, wxEXPAND | wxALL, 6);

        // The outer joins, of either view.
        auto* pOuter = new wxBoxSizer(wxHORIZONTAL);
        // Labelled from the start: a box made without a text gets no room
        // for the one a chosen join gives it.
        m_pLeftOuter = new wxCheckBox(pPanel, kJoinsLeftOuterId, Text(IDS_JOIN_OUTER_LEFT_NONE));
        m_pRightOuter = new wxCheckBox(pPanel, kJoinsRightOuterId, Text(IDS_JOIN_OUTER_RIGHT_NONE));
        pOuter->Add(m_pLeftOuter, 1, wxRIGHT, 12);
        pOuter->Add(m_pRightOuter, 1);
        pSizer->Add(pOuter, 0, wxEXPAND | wxALL, 8);
        pPanel->SetSizer(pSizer);

        m_pJoinList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            // Selections made by the dialog itself are ignored. Otherwise relisting the tree would
            // commit the condition and select entries again in the middle of the rebuild.
            if (!m_bListing) JoinListSelected();
        });
        // A double click or space opens or closes a table in the list
        // itself: the Open/Close button follows once it has.
        m_pJoinList->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            e.Skip();
            // CallAfter delays the update until the event has been handled, when the list has
            // opened or closed the table. Called directly, IsSelectedTableOpen would still give
            // the old state.
            CallAfter([this] { UpdateButtons(); });
        });
        m_pJoinList->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            e.Skip();
            CallAfter([this] { UpdateButtons(); });
        });
        m_pTableList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
        for (HierListBox* pList : {m_pLeftColumns, m_pRightColumns})
            pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
                // Both selections are passed, whichever list was clicked. A list without a chosen
                // column gives null.
                m_page.ColumnsSelected(SelectedColumn(*m_pLeftColumns), SelectedColumn(*m_pRightColumns));
                UpdateButtons();
            });
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddJoins(); }, kJoinsAddJoinId);
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteJoins(); }, kJoinsDeleteJoinsId);
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CreateJoinsAutomatically(); }, kJoinsCreateAutomaticallyId);
        pPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenOrCloseTable(); }, kJoinsOpenCloseId);
        m_pPairsPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_page.AddPair(SelectedColumn(*m_pLeftColumns), SelectedColumn(*m_pRightColumns));
            ShowPage();
        }, kJoinsAddPairId);
        m_pPairsPanel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_page.RemoveEditedPair();
            ShowPage();
        }, kJoinsRemovePairId);
        m_pPairsView->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // The typed condition has to be in the join before it can be shown as pairs. If it is
            // refused, the page stays in expression view, and ShowPage sets the radio buttons back
            // to match and leaves the editor's text alone.
            if (CommitCondition()) m_page.SetPairsView(true);
            ShowPage();
        });
        m_pExpressionView->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // No commit is needed in this direction: pair changes go straight to m_page as they
            // are made. ShowPage then loads the editor with the resulting expression, since the
            // editor was hidden before.
            m_page.SetPairsView(false);
            ShowPage();
        });
        // Either box sends the state of both, so m_page gets the pair of values as one setting.
        for (wxCheckBox* pBox : {m_pLeftOuter, m_pRightOuter})
            pBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_page.SetOuter(m_pLeftOuter->GetValue(), m_pRightOuter->GetValue()); });
        return pPanel;
    }

    // The numbers are the operator codes that the pairs carry, for example 18 for equal. An
    // operator without a case gets an empty text but keeps its entry in the choice, so the indexes
    // after it do not shift.
    static wxString OperatorText(int nOperator) {
        switch (nOperator) {
        case 18: return Text(IDS_COMPARE_EQUAL);
        case 23: return Text(IDS_COMPARE_NOT_EQUAL);
        case 21: return Text(IDS_COMPARE_LESS);
        case 22: return Text(IDS_COMPARE_LESS_EQUAL);
        case 19: return Text(IDS_COMPARE_GREATER);
        case 20: return Text(IDS_COMPARE_GREATER_EQUAL);
        default: return wxString();
        }
    }

    static AtColumn* SelectedColumn(const HierListBox& list) {
        const int n = list.Model().GetCurSel();
        // The row's object is taken as AtMeta* and only then narrowed by dynamic_cast, so a row
        // that is not a column gives null, just as no selection does.
        return n >= 0 ? dynamic_cast<AtColumn*>(static_cast<AtMeta*>(list.GetItemObject(n))) : nullptr;
    }

    // The row of a column in a column list; -1 when it is not listed.
    static int ColumnRow(const HierListBox& list, AtColumn* pColumn) {
        // The column goes in as AtMeta*, the same type by which SelectedColumn takes objects out
        // of the list.
        return list.Model().FindObject(static_cast<const AtMeta*>(pColumn));
    }

    // The selected tables and joins of the join list; a joined table's
    // entry is the join of the table it is listed under.
    std::vector<catdlg::JoinListEntry> SelectedEntries() const {
        const HierListModel& model = m_pJoinList->Model();
        std::vector<catdlg::JoinListEntry> entries;
        for (int n : model.GetSelectedIndices()) {
            // A node with a path stands for a join, and its table is the one of the parent node.
            // If Orders is listed under Customers, selecting that row gives Customers with the
            // path between them, while selecting Customers itself gives Customers with a null
            // path. Nodes that yield no table, such as levels, are dropped, so the result can be
            // shorter than the selection.
            const auto* pNode = static_cast<const JoinTreeNode*>(model.GetItemObject(n));
            if (pNode == nullptr) continue;
            if (pNode->pPath != nullptr) {
                if (auto* pTable = dynamic_cast<AtTable*>(pNode->pParent != nullptr ? pNode->pParent->pObject : nullptr))
                    entries.push_back({pTable, pNode->pPath});
            } else if (auto* pTable = dynamic_cast<AtTable*>(pNode->pObject)) {
                entries.push_back({pTable, nullptr});
            }
        }
        return entries;
    }

    // The tables selected in a list of tables (levels left out).
    static std::vector<AtTable*> SelectedTablesOf(const HierListBox& list) {
        const HierListModel& model = list.Model();
        std::vector<AtTable*> tables;
        for (int n : model.GetSelectedIndices())
            if (auto* pTable = dynamic_cast<AtTable*>(static_cast<AtMeta*>(model.GetItemObject(n)))) tables.push_back(pTable);
        return tables;
    }
    std::vector<AtTable*> SelectedTables() const { return SelectedTablesOf(*m_pTableList); }

    // Whether the one selected entry of the join list is an open table.
    bool IsSelectedTableOpen() const {
        const std::vector<int> selected = m_pJoinList->Model().GetSelectedIndices();
        // With no entry or several selected the answer is false, which also keeps front() away
        // from an empty vector.
        return selected.size() == 1 && m_pJoinList->Model().IsItemOpen(selected.front());
    }

    // The expression view's condition into the join; one that is not valid
    // or names another table is refused with a message (FALSE).
    bool CommitCondition() {
        // Without a join there is nothing to commit, and in the pairs view the editor may hold an
        // outdated condition that must not overwrite the pairs. Callers run this before they
        // change the shown join, because the commit goes to the join m_page holds at that moment.
        if (m_page.GetJoin() == nullptr || m_page.IsPairsView()) return true;
        const std::unique_ptr<AtExpr> pCondition = m_pCondition->CopyExpression();
        // An editor that gives no expression counts as an empty one. Whether that is acceptable is
        // decided by CommitExpression, not here.
        m_page.SetExpression(pCondition != nullptr ? *pCondition : AtExpr());
        return m_page.CommitExpression();
    }

    // The order matters: CanAccept judges the page after the typed condition has been taken over,
    // and is not asked when the commit was refused.
    bool LeaveEditPage() { return CommitCondition() && m_page.CanAccept(); }

    // What the host remembered of the Edit page (or what OK refused) shown again.
    void OpenEditPage() {
        AtTable* pFirst = m_editor.GetFirstTable();
        AtTable* pSecond = m_editor.GetSecondTable();
        // A join is looked up only for two different tables. With one table, or the same one
        // twice, pJoin stays null and the table is shown alone.
        AtPath* pJoin = pFirst != nullptr && pSecond != nullptr && pFirst != pSecond ? m_editor.GetMap()->FindEntry(pFirst, pSecond) : nullptr;
        m_page.ShowJoin(pFirst, pJoin);
        FillEditPage();
        // A table alone is shown opened to its joins.
        if (pFirst != nullptr && pJoin == nullptr) {
            auto& model = m_pJoinList->ModelAs<JoinListModel>();
            // The node is looked up after FillEditPage, because that rebuilds the tree and a node
            // found earlier would belong to the old one. A table that is not in the tree is left
            // unopened.
            if (JoinTreeNode* pNode = model.FindNode(pFirst)) {
                m_bListing = true;
                model.ShowObject(pNode, true, true);
                m_bListing = false;
                UpdateButtons();
            }
        }
    }

    void JoinListSelected() {
        if (!CommitCondition()) {
            SelectCurrentEntry();  // the condition stays where it is edited
            return;
        }
        // Reached only after a successful commit, since SelectEntries may move the page to another
        // join and the text in the editor would then belong to the wrong one.
        m_page.SelectEntries(SelectedEntries());
        ShowPage();
    }

    void OpenOrCloseTable() {
        const std::vector<catdlg::JoinListEntry> selected = SelectedEntries();
        // Only a single table entry can be opened or closed. A join entry, several entries or none
        // do nothing, even if the command arrives while its button is disabled.
        if (selected.size() != 1 || selected.front().IsJoin()) return;
        m_bListing = true;
        m_pJoinList->ToggleSelected();
        m_bListing = false;
        UpdateButtons();
    }

    void AddJoins() {
        if (!CommitCondition()) return;
        // Both selections are read before FillEditPage rebuilds the lists. Afterwards the table
        // list is cleared, so a second press does not add the same tables again.
        m_page.AddJoins(SelectedEntries(), SelectedTables());
        m_pTableList->SetSelection(wxNOT_FOUND);
        FillEditPage();
    }

    void DeleteJoins() {
        // Two selected rows can stand for the same join, for instance when it is listed under each
        // of its two tables. Each join is collected once, so it is not deleted a second time
        // through a pointer already gone.
        std::vector<AtPath*> joins;
        for (const catdlg::JoinListEntry& entry : SelectedEntries())
            if (entry.IsJoin() && std::find(joins.begin(), joins.end(), entry.pJoin) == joins.end()) joins.push_back(entry.pJoin);
        // The left table is read before the deletion and then shown without a join. This makes
        // m_page let go of a join that may just have been deleted before FillEditPage asks for the
        // current one.
        AtTable* pLeft = m_page.GetLeftTable();
        m_page.DeleteJoins(joins);
        m_page.ShowJoin(pLeft, nullptr);
        FillEditPage();
    }

    void CreateJoinsAutomatically() {
        JoinOptionsDialog options(this, m_editor.options);
        if (m_runner.Run(options, "catalog-join-options") != wxID_OK) return;
        // The choice is kept in the editor, so the match kind is offered again next time. It is
        // kept even if the commit that follows is refused and no joins are created; cancelling the
        // options changes nothing.
        m_editor.options = options.Options();
        if (!CommitCondition()) return;
        const std::vector<catdlg::JoinListEntry> selected = SelectedEntries();
        const std::vector<AtTable*> tables = SelectedTables();
        {
            // The block limits the wait cursor to the creation itself; the destructor of
            // wxBusyCursor restores the normal one before the lists are filled.
            wxBusyCursor wait;
            m_page.CreateJoinsAutomatically(selected, tables);
        }
        m_pTableList->SetSelection(wxNOT_FOUND);
        FillEditPage();
    }

    // The full refresh, for when joins or tables may have come or gone. Changes within the join
    // shown need only ShowPage, which leaves the tree and its selection alone.
    void FillEditPage() {
        // The join list first: its entries may stand for joins just deleted.
        FillJoinList();
        m_pTableList->Rebuild();
        ShowPage();
    }

    // The join list again from the map (joins came or went): the tables,
    // the one shown opened to its joins.
    void FillJoinList() {
        RelistJoins();
        SelectCurrentEntry();
    }

    // The join tree built again from the map and its top level listed; the
    // entries go with the old tree's nodes.
    void RelistJoins() {
        auto& model = m_pJoinList->ModelAs<JoinListModel>();
        m_bListing = true;
        // The tree comes first, then the rows made from it. A JoinTreeNode pointer taken before
        // this call must not be used after it; look it up again with FindNode. The Analyze page
        // uses this method without selecting anything, as opening the Edit page selects the entry.
        model.RebuildTree();
        model.Rebuild();
        m_bListing = false;
    }

    // The entry of the join shown (its table opened), else of its table.
    void SelectCurrentEntry() {
        auto& model = m_pJoinList->ModelAs<JoinListModel>();
        m_bListing = true;
        // Cleared first, so that when the page has no current entry the list ends up with nothing
        // selected rather than with an old choice.
        model.ClearSelection();
        catdlg::JoinListEntry current;
        if (m_page.GetCurrentEntry(current)) {
            AtTable* pOther = current.IsJoin() ? current.pJoin->GetOtherTable(current.pTable) : nullptr;
            JoinTreeNode* pTableNode = model.FindNode(current.pTable);
            // Listed first when it is not: a join under its opened table, a
            // table among the tables of its level.
            const JoinTreeNode* pWanted = pOther != nullptr ? model.FindJoinedNode(current.pTable, pOther) : pTableNode;
            // Example: the join of A and B is shown with A as its table, and A is closed. pOther
            // is B, the joined node has no row, so A is shown opened and SelectJoin can then find
            // B below it. With A alone as the entry, pOther is null and A is listed without being
            // opened.
            if (pTableNode != nullptr && model.FindObject(pWanted) < 0) model.ShowObject(pTableNode, pOther != nullptr, false);
            model.SelectJoin(current.pTable, pOther);
        }
        m_pJoinList->Refresh();
        m_bListing = false;
    }

    // A list shows its table's columns, the first one chosen.
    static void FillColumns(HierListBox& list, AtTable* pTable) {
        list.ModelAs<catdlg::ColumnListModel>().SetTable(pTable);
    }

    // Brings all controls of the page in line with m_page, so handlers change the model and then
    // call this. The SetValue and SetSelection calls send no wxWidgets events, so a redraw is not
    // mistaken for a choice by the user.
    void ShowPage() {
        AtPath* pJoin = m_page.GetJoin();
        const bool bJoin = pJoin != nullptr;
        // A column list is refilled only when its table changes. Refilling resets the chosen
        // column to the first, so doing it each time would lose the user's selection whenever an
        // operator or a pair is changed.
        if (m_pShownLeft != m_page.GetLeftTable()) FillColumns(*m_pLeftColumns, m_pShownLeft = m_page.GetLeftTable());
        if (m_pShownRight != m_page.GetRightTable()) FillColumns(*m_pRightColumns, m_pShownRight = m_page.GetRightTable());
        m_pLeftName->SetLabel(Wx(TableName(m_page.GetLeftTable())));
        m_pRightName->SetLabel(Wx(TableName(m_page.GetRightTable())));

        const bool bPairs = m_page.IsPairsView();
        // The way to the pairs view is open only for a join whose condition can be shown as pairs;
        // any join can be shown as an expression.
        m_pPairsView->Enable(bJoin && m_page.CanShowPairs());
        m_pExpressionView->Enable(bJoin);
        m_pPairsView->SetValue(bPairs);
        m_pExpressionView->SetValue(!bPairs);
        m_pPairsPanel->Show(bPairs);
        m_pCondition->Window()->Show(!bPairs);
        // The editor takes the condition when another join (or the view) is shown.
        if (!bPairs && (pJoin != m_pEditedJoin || !m_bEditorShown)) {
            // While the same join stays in expression view this is skipped, so that a redraw, for
            // example after a refused condition, does not overwrite what the user is typing. The
            // tables are set before the expression that refers to their columns.
            m_pCondition->SetTables(m_page.GetLeftTable(), m_page.GetRightTable());
            m_pCondition->SetExpression(m_page.GetExpression());
        }
        m_pEditedJoin = pJoin;
        // Remembered for the next call. After a visit to the pairs view this is false, so the
        // expression is loaded again even for the same join, as its pairs may have changed.
        m_bEditorShown = !bPairs;

        const std::vector<catdlg::JoinPairView> pairs = m_page.GetPairs();
        for (int i = 0; i < kShownPairs; ++i) {
            // With two pairs, rows 0 and 1 are shown and rows 2 and 3 hidden; in expression view
            // all rows are hidden. Pairs past the last row get no controls.
            const bool bShown = bPairs && static_cast<size_t>(i) < pairs.size();
            m_pPairLeft[i]->Show(bShown);
            m_pPairOperator[i]->Show(bShown);
            m_pPairRight[i]->Show(bShown);
            if (!bShown) continue;
            const catdlg::JoinPairView& pair = pairs[static_cast<size_t>(i)];
            m_pPairLeft[i]->SetLabel(Wx(pair.pLeft->GetName()));
            m_pPairRight[i]->SetLabel(Wx(pair.pRight->GetName()));
            const std::vector<int>& operators = catdlg::JoinPairOperators();
            const auto at = std::find(operators.begin(), operators.end(), pair.nOperator);
            // The position in the operator list is the index in the choice, as both have the same
            // order.
            m_pPairOperator[i]->SetSelection(at != operators.end() ? static_cast<int>(at - operators.begin()) : 0);
        }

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
        UpdateButtons();
        // Rows and views have been shown or hidden above, so the page is laid out again. The
        // connector lines follow last, when the labels they tie to have their texts and places.
        m_pPairsPanel->GetParent()->Layout();
        // In expression view an empty list is passed, which removes the lines of the join shown
        // before.
        ShowConnectorLines(bPairs ? pairs : std::vector<catdlg::JoinPairView>());
    }

    // Each shown pair tied by lines to its columns' rows.
    void ShowConnectorLines(const std::vector<catdlg::JoinPairView>& pairs) {
        std::vector<JoinConnectorLines::Pair> lines;
        // Stops at the end of the pairs or of the rows, whichever comes first, because each line
        // needs the labels of its row: six pairs would give lines for rows 0 to 3.
        for (size_t i = 0; i < pairs.size() && i < static_cast<size_t>(kShownPairs); ++i) {
            const int nLeft = ColumnRow(*m_pLeftColumns, pairs[i].pLeft);
            const int nRight = ColumnRow(*m_pRightColumns, pairs[i].pRight);
            // A pair whose column is not in its list has no row to point to and gets no line; the
            // other pairs still get theirs.
            if (nLeft < 0 || nRight < 0) continue;
            lines.push_back({nLeft, nRight,
                             m_pPairLeft[i], m_pPairRight[i]});
        }
        m_pLines->SetPairs(std::move(lines));
    }

    // Collects the selections and lets m_page decide which commands make sense; the dialog only
    // applies the answer. To be called after each change of selection or edited pair, as the
    // buttons do not follow by themselves.
    void UpdateButtons() {
        const std::vector<catdlg::JoinListEntry> selected = SelectedEntries();
        const catdlg::JoinEditButtons buttons = m_page.GetButtons(selected, SelectedTables().size(),
                                                                  SelectedColumn(*m_pLeftColumns),
                                                                  SelectedColumn(*m_pRightColumns));
        FindWindow(kJoinsAddJoinId)->Enable(buttons.addJoin);
        FindWindow(kJoinsDeleteJoinsId)->Enable(buttons.deleteJoins);
        FindWindow(kJoinsCreateAutomaticallyId)->Enable(buttons.createAutomatically);
        wxWindow* pOpenClose = FindWindow(kJoinsOpenCloseId);
        pOpenClose->Enable(buttons.openClose);
        // The button says Close only for a single open table. In all other cases, also while it is
        // disabled, it says Open.
        pOpenClose->SetLabel(Text(buttons.openClose && IsSelectedTableOpen() ? IDS_JOINS_CLOSE_TABLE : IDS_JOINS_OPEN_TABLE));
        FindWindow(kJoinsAddPairId)->Enable(buttons.addPair);
        FindWindow(kJoinsRemovePairId)->Enable(buttons.removePair);
    }

    // ---- Analyze ----
    wxWindow* BuildAnalyzePage() {
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pTitle = new wxStaticText(pPanel, kJoinsTitleId, wxEmptyString);
        m_pDescription = new wxStaticText(pPanel, kJoinsDescriptionId, wxEmptyString, wxDefaultPosition, wxSize(420, 40));
        // Long lines of the analysis scroll sideways.
        m_pResults = new CHBListBox(pPanel, kJoinsResultListId, wxDefaultPosition, wxSize(420, 160));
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
        // The handlers capture the object that the local reference names, not a local variable, so
        // they can still use the analyzer after this method has returned.
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            // Reset drops the earlier run first, so that the analysis begins from the start and
            // not from the last finding.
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
            // A line that names no join, or no line at all, does nothing here, matching the state
            // in which RefreshAnalysisButtons disables the button.
            if (pJoin == nullptr) return;
            m_editor.DeleteJoin(pJoin);
            analyzer.JoinDeleted(pJoin);
            // The Edit page's tree is relisted although it is not visible, because its nodes hold
            // pointers to the joins and would otherwise keep the deleted one.
            RelistJoins();  // its entries of the join go with it
            RefreshAnalysis();
        }, kJoinsDeleteJoinId);
        pPanel->Bind(wxEVT_BUTTON, [this, &analyzer](wxCommandEvent&) {
            AtTable* pTable = analyzer.SelectedTable(SelectedLine());
            if (pTable == nullptr) return;
            wxTextEntryDialog box(this, Text(IDS_JOIN_ALIAS_PROMPT) + Wx(TableName(pTable)), Text(IDS_JOIN_ALIAS_CAPTION));
            if (m_runner.Run(box, "catalog-joins-alias") != wxID_OK) return;
            // When no alias was made the user stays on this page with the analysis unchanged, just
            // as after Cancel in the name box.
            if (m_editor.CreateAlias(pTable, box.GetValue().utf8_string().c_str()) == nullptr) return;
            m_page.ShowJoin(m_editor.GetFirstTable(), nullptr);
            // This sends the page changed event, so OpenEditPage fills the page with the new alias
            // in its lists. As the page left is not the Edit page, no condition is checked on the
            // way.
            m_pTabs->SetSelection(0);
        }, kJoinsCreateAliasId);
        m_pResults->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshAnalysisButtons(); });
        return pPanel;
    }

    const catdlg::JoinResultLine* SelectedLine() const {
        const int n = m_pResults->GetSelection();
        // The list box and m_lines run row for row, so the selected row is the index of the line.
        // The pointer goes into m_lines and is valid only until RefreshAnalysis replaces the
        // lines; use it at once and do not keep it. No selection gives null.
        return n >= 0 && static_cast<size_t>(n) < m_lines.size() ? &m_lines[static_cast<size_t>(n)] : nullptr;
    }

    void OpenAnalyzePage() {
        catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        // Findings from before a change of the joins are dropped. If the joins are unchanged, the
        // earlier results are shown again, and a new step runs only in the state NothingFound.
        if (analyzer.HasMapChanged()) analyzer.Reset();
        if (analyzer.GetState() == catdlg::JoinAnalysisState::NothingFound) analyzer.AnalyzeNext();
        RefreshAnalysis();
    }

    void RefreshAnalysis() {
        const catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        // An id of 0 means that there is no text to show; it is not looked up in the string
        // resources.
        m_pTitle->SetLabel(analyzer.GetTitle() != 0 ? Text(analyzer.GetTitle()) : wxString());
        m_pDescription->SetLabel(analyzer.GetDescription() != 0 ? Text(analyzer.GetDescription()) : wxString());
        m_lines = analyzer.GetLines();
        m_pResults->ResetContent();
        // Each line gets a row, an empty one as a single space. Leaving empty lines out would
        // shift the rows after them, and SelectedLine would return the wrong line.
        for (const auto& line : m_lines) m_pResults->AddString(line.text.IsEmpty() ? wxString(" ") : Wx(line.text));
        RefreshAnalysisButtons();
        // Done after the buttons have been set, because a disabled button cannot take the focus.
        if (analyzer.GetState() == catdlg::JoinAnalysisState::NoFurther) FindWindow(kJoinsAnalyzeAgainId)->SetFocus();
    }

    void RefreshAnalysisButtons() {
        const catdlg::JoinAnalyzer& analyzer = m_editor.Analyzer();
        FindWindow(kJoinsAnalyzeAgainId)->Enable(analyzer.CanAnalyzeAgain());
        FindWindow(kJoinsNextId)->Enable(analyzer.CanGoNext());
        // SelectedLine() may be null here, and is passed on as it is; the analyzer then has to
        // answer that there is no join and no alias to create.
        FindWindow(kJoinsDeleteJoinId)->Enable(analyzer.SelectedJoin(SelectedLine()) != nullptr);
        FindWindow(kJoinsCreateAliasId)->Enable(analyzer.CanCreateAlias(SelectedLine()));
    }

    // ---- Test ----
    wxWindow* BuildTestPage() {
        // Builds the Test page: the catalog's tables on one side, the chosen ones on the other,
        // and below them the resulting joins as a list or as text. The chosen tables belong to the
        // editor's TestTables(); the list on the right is only a copy that RefreshTest renews.
        auto* pPanel = new wxPanel(m_pTabs);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pLists = new wxBoxSizer(wxHORIZONTAL);
        // The catalog's tables, dragged (or added) into the chosen tables.
        m_pAllTables = new HierListBox(pPanel, kJoinsAllTablesId, std::make_unique<TableListModel>(true, m_editor.GetRoot()),
                                       HierListImageStrip(), wxDefaultPosition, wxSize(180, 140));
        m_pChosen = new HierListBox(pPanel, kJoinsChosenTablesId, std::make_unique<SelectTableListModel>(true),
                                    HierListImageStrip(), wxDefaultPosition, wxSize(180, 140));
        m_pAllTables->SetDragSource(true);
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
        m_pPathList = new CHBListBox(pPanel, kJoinsPathListId, wxDefaultPosition, wxSize(380, 100));
        m_pConditions = new wxTextCtrl(pPanel, kJoinsConditionTextId, wxEmptyString, wxDefaultPosition, wxSize(380, 100),
                                       wxTE_MULTILINE | wxTE_READONLY);
        m_pWarning = new wxStaticText(pPanel, kJoinsWarningId, wxEmptyString);
        pSizer->Add(m_pPathList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(m_pConditions, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(m_pWarning, 0, wxALL, 6);
        pPanel->SetSizer(pSizer);

        catdlg::JoinTestTables& test = m_editor.TestTables();
        // Tables dropped on the chosen ones go where they were dropped.
        m_pChosen->SetDropHandler([this, &test](HierListBox& source, int nIndex, bool bDrop) {
            // Only the list of all tables may be dropped here, so dragging within the chosen list
            // or from elsewhere is refused.
            if (&source != m_pAllTables) return false;
            const std::vector<AtTable*> tables = SelectedTablesOf(source);
            if (tables.empty()) return false;
            // The handler is asked with bDrop false as well, and then only answers whether the
            // rows could be dropped. Tables are added just on the drop itself, at nIndex.
            if (bDrop && test.Add(tables, nIndex)) RefreshTest(false);
            return true;
        });
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            // The page is redrawn only if the call reports a change; with nothing selected the
            // table list passed is empty.
            if (test.Add(SelectedTablesOf(*m_pAllTables))) RefreshTest(false);
        }, kJoinsTestAddId);
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            if (test.Remove(SelectedTablesOf(*m_pChosen))) RefreshTest(false);
        }, kJoinsTestRemoveId);
        pPanel->Bind(wxEVT_BUTTON, [this, &test](wxCommandEvent&) {
            test.Clear();
            RefreshTest(false);
        }, kJoinsTestClearId);
        // Switching the view leaves the chosen tables and their path alone, so a refresh without
        // rebuilding is enough.
        for (wxRadioButton* pView : {m_pListView, m_pTextView})
            pView->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { RefreshTest(false); });
        return pPanel;
    }

    void RefreshTest(bool bRebuild) {
        catdlg::JoinTestTables& test = m_editor.TestTables();
        if (bRebuild) {
            // Needed when the page opens, since joins and tables may have been edited on the other
            // pages. While the user only picks tables or switches the view, callers pass false and
            // the list of all tables keeps its selection.
            test.RebuildPath(true);
            m_pAllTables->Rebuild();  // an alias may have come
        }
        auto& chosen = m_pChosen->ModelAs<SelectTableListModel>();
        // The loop runs over a copy of the tables, because RemoveTable changes the list being
        // emptied and would upset an iteration over the original. The tables are then put in again
        // in the order the test model gives.
        for (AtMeta* pTable : std::vector<AtMeta*>(chosen.GetTables())) chosen.RemoveTable(pTable);
        for (AtTable* pTable : test.GetTables()) chosen.AddTable(pTable, -1);
        m_pPathList->ResetContent();
        for (const auto& line : test.GetPathLines()) m_pPathList->AddString(line.text.IsEmpty() ? wxString(" ") : Wx(line.text));
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        m_pConditions->ChangeValue(Wx(test.GetConditionText()));
        const bool bList = m_pListView->GetValue();
        m_pPathList->Show(bList);
        m_pConditions->Show(!bList);
        m_pWarning->SetLabel(test.IsSplit() ? Text(IDS_JOIN_TEST_SPLIT) : wxString());
        FindWindow(kJoinsTestClearId)->Enable(!test.GetTables().empty());
        // List and text are both in the sizer and one is hidden, so a new layout is needed to give
        // its room to the other.
        m_pPathList->GetParent()->Layout();
    }

public:
    ~JoinsDialog() override {
        // Covers each way of closing without an accepted OK, such as Cancel, Escape or the close
        // box. The members are still alive in the destructor's body, so the editor can be used
        // here.
        if (!m_bSaved) m_editor.Cancel();
    }

private:
    IWxModalRunner& m_runner;
    // The order of these three members matters, as they are built in the order declared: m_editor
    // is given m_ui, and m_page is given m_editor. They are destroyed in reverse, so each outlives
    // the one that was given it.
    MessageBoxJoinsUi m_ui;
    catdlg::JoinsEditor m_editor;
    catdlg::JoinEditPage m_page;
    bool m_bSaved = false;
    // Controls are held by plain pointers because their parent windows own and delete them; the
    // dialog must not.
    wxNotebook* m_pTabs = nullptr;
    HierListBox* m_pJoinList = nullptr;
    HierListBox* m_pTableList = nullptr;
    bool m_bListing = false;  // the dialog lists or selects: no reply to the list
    wxRadioButton* m_pPairsView = nullptr;
    wxRadioButton* m_pExpressionView = nullptr;
    wxPanel* m_pPairsPanel = nullptr;
    std::unique_ptr<JoinConnectorLines> m_pLines;
    wxStaticText* m_pLeftName = nullptr;
    wxStaticText* m_pRightName = nullptr;
    HierListBox* m_pLeftColumns = nullptr;
    HierListBox* m_pRightColumns = nullptr;
    AtTable* m_pShownLeft = nullptr;   // the tables the column lists show
    AtTable* m_pShownRight = nullptr;
    wxStaticText* m_pPairLeft[kShownPairs] = {};
    wxChoice* m_pPairOperator[kShownPairs] = {};
    wxStaticText* m_pPairRight[kShownPairs] = {};
    std::unique_ptr<IJoinConditionEditor> m_pCondition;
    AtPath* m_pEditedJoin = nullptr;  // the join whose condition the editor holds
    // Whether the expression view was up after the last ShowPage. Together with m_pEditedJoin it
    // tells if the editor already holds the right text.
    bool m_bEditorShown = false;
    wxCheckBox* m_pLeftOuter = nullptr;
    wxCheckBox* m_pRightOuter = nullptr;
    wxStaticText* m_pTitle = nullptr;
    wxStaticText* m_pDescription = nullptr;
    CHBListBox* m_pResults = nullptr;
    // The lines behind the rows of m_pResults, in the same order. Replace both together, as
    // RefreshAnalysis does.
    std::vector<catdlg::JoinResultLine> m_lines;
    HierListBox* m_pAllTables = nullptr;
    HierListBox* m_pChosen = nullptr;
    wxRadioButton* m_pListView = nullptr;
    wxRadioButton* m_pTextView = nullptr;
    CHBListBox* m_pPathList = nullptr;
    wxTextCtrl* m_pConditions = nullptr;
    wxStaticText* m_pWarning = nullptr;
};

}  // namespace

bool RunJoinsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog,
                    const JoinConditionEditorFactory& conditionEditors) {
    // The dialog lives on the stack, so by the time the caller gets the answer the destructor has
    // run, and with it Cancel() if OK was not accepted. True means that the editor took the joins.
    JoinsDialog dialog(pParent, runner, catalog, conditionEditors);
    return runner.Run(dialog, "catalog-joins") == wxID_OK;
}
