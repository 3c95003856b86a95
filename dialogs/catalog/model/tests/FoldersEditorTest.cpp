// The catalog folders editor without a window, on a writable copy of the
// sample catalog: where new and pasted nodes go, cut and paste moving and
// then copying, the undo of every kind of entry, which commands are
// enabled, and what OK and Cancel leave in the catalog file.
#include "WritableSampleCatalog.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprPromptToken.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtTypeInPrompt.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/FoldersEditor.h"
#include "prompts/PromptDefinition.h"
#include "prompts/PromptDialogs.h"

using namespace sqlq;

namespace {

using catdlg::FoldersEditor;

class RecordingFoldersUi : public catdlg::IFoldersEditorUi {
public:
    bool AskName(UINT, const CString& initial, const AtNode*, CString& rName) override {
        asked.push_back(std::string(initial));
        if (names.empty()) return false;
        rName = names.front().c_str();
        names.pop_front();
        return true;
    }
    void Message(UINT nText, const CString& arg) override { messages.push_back({nText, std::string(arg)}); }
    AtExpr* EditExpression(const AtExpr*, int nKind, UINT) override {
        kinds.push_back(nKind);
        AtExpr* pExpr = pNextExpression;
        pNextExpression = nullptr;
        return pExpr;
    }
    int ChooseFolderSource(int) override { return folderSource; }
    bool ChooseTables(CObList& rChosen, int& rKind) override {
        rChosen.AddTail(&tables);
        rKind = tablesKind;
        return true;
    }
    void PutClipboardText(const CString& text) override { clipboard = std::string(text); }
    catdlg::FolderReportOutcome OpenFolderReport(catdlg::FolderReportQuery& rQuery) override {
        rQuery = report;
        report = catdlg::FolderReportQuery();
        return reportOutcome;
    }

    std::deque<std::string> names;
    std::vector<std::string> asked;
    std::vector<std::pair<UINT, std::string>> messages;
    std::vector<int> kinds;
    AtExpr* pNextExpression = nullptr;
    CObList tables;
    int tablesKind = 7;
    std::string clipboard;
    int folderSource = 1;
    catdlg::FolderReportQuery report;
    catdlg::FolderReportOutcome reportOutcome = catdlg::FolderReportOutcome::Cancelled;
};

class FoldersEditorTest : public WritableSampleCatalogTest {
protected:
    FoldersEditorTest() : WritableSampleCatalogTest("folders") {}
    void Opened() override {
        ASSERT_TRUE(m_catalog.GetCatalogAdmin<AtCatalogAdmin>()->SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
        m_pEditor = std::make_unique<FoldersEditor>(m_ui);
    }
    void Closing() override { m_pEditor.reset(); }
    AtCatList& Top() { return *m_catalog.GetCatList<AtCatList>(); }
    AtFolder* Folder(const char* lpszName) {
        return static_cast<AtFolder*>(Top().FindByName(lpszName, RUNTIME_CLASS(AtFolder)));
    }
    AtNode* Node(const char* lpszPath) { return Top().FindByName(lpszPath); }
    static std::vector<std::string> Names(const AtFolder& folder) {
        std::vector<std::string> names;
        for (POSITION pos = folder.GetChildren().GetHeadPosition(); pos != nullptr;)
            names.push_back(std::string(static_cast<const AtNode*>(folder.GetChildren().GetNext(pos))->GetName()));
        return names;
    }
    void Select(std::vector<AtNode*> nodes) {
        m_pEditor->SetSelection(nodes);
        m_pEditor->SetFocusNode(nodes.empty() ? nullptr : nodes.back());
    }

    RecordingFoldersUi m_ui;
    std::unique_ptr<FoldersEditor> m_pEditor;
};

TEST_F(FoldersEditorTest, NewFoldersGoWhereTheFocusSaysWithTrimmedNamesAndRefusedBackslashes) {
    AtFolder* pCustomers = Folder("Customers");
    ASSERT_NE(pCustomers, nullptr);
    const size_t nTop = Top().GetChildren().GetCount();

    // No focus: at the end of the top level; blanks around the name go.
    m_ui.names = {"  Sales  "};
    m_pEditor->NewFolder();
    EXPECT_EQ(Names(Top()).back(), "Sales");
    EXPECT_EQ(m_ui.asked.back(), std::string(ZelGetString(IDS_FOLDERS_NEW_FOLDER)));

    // A collapsed folder focused: just before it.
    Select({pCustomers});
    m_ui.names = {"Before"};
    m_pEditor->NewFolder();
    std::vector<std::string> names = Names(Top());
    auto at = std::find(names.begin(), names.end(), "Customers");
    ASSERT_NE(at, names.begin());
    EXPECT_EQ(*(at - 1), "Before");

    // An open folder focused: at its end.
    Select({pCustomers});
    m_pEditor->SetExpanded(pCustomers, true);
    m_ui.names = {"Inside"};
    m_pEditor->NewFolder();
    EXPECT_EQ(Names(*pCustomers).back(), "Inside");

    // A backslash is refused with the name, and nothing is made.
    m_ui.names = {"A\\B"};
    m_pEditor->NewFolder();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0], std::make_pair(UINT(IDS_FOLDERS_NAME_REFUSED), std::string("A\\B")));
    EXPECT_EQ(Top().GetChildren().GetCount(), nTop + 2);
    EXPECT_EQ(m_pEditor->GetUndoCount(), 3u);

    // Each undo takes one folder away, the last made first.
    m_pEditor->Undo();
    EXPECT_EQ(Node("Customers\\Inside"), nullptr);
    m_pEditor->Undo();
    m_pEditor->Undo();
    EXPECT_EQ(Top().GetChildren().GetCount(), nTop);
    EXPECT_FALSE(m_pEditor->GetButtons().undo);
    m_pEditor->Undo();  // an empty stack does nothing
}

TEST_F(FoldersEditorTest, CutThenPasteMovesAndAPasteAgainInsertsCopies) {
    AtFolder* pCustomers = Folder("Customers");
    AtFolder* pOrders = Folder("Orders");
    ASSERT_NE(pCustomers, nullptr);
    ASSERT_NE(pOrders, nullptr);
    AtNode* pCity = Node("Customers\\City");
    ASSERT_NE(pCity, nullptr);
    Select({pCity});
    ASSERT_TRUE(m_pEditor->GetButtons().cut);
    m_pEditor->Cut();
    EXPECT_EQ(pCity->GetParent(), nullptr);
    EXPECT_TRUE(m_pEditor->GetButtons().paste);

    Select({pOrders});
    m_pEditor->SetExpanded(pOrders, true);
    m_pEditor->Paste();
    EXPECT_EQ(pCity->GetParent(), pOrders);  // the node itself moved
    m_pEditor->Paste();
    // The pasted node has the focus: the copy goes just before it, named
    // unique in its folder.
    const std::vector<std::string> names = Names(*pOrders);
    EXPECT_EQ(names.back(), "City");
    EXPECT_EQ(names[names.size() - 2], "City_2");
    ASSERT_NE(Node("Orders\\City_2"), nullptr);
    EXPECT_TRUE(Node("Orders\\City_2")->GetID() != pCity->GetID());

    // Undo the copy, then the move: City goes back onto the clipboard and
    // a Paste moves it again.
    m_pEditor->Undo();
    EXPECT_EQ(Node("Orders\\City_2"), nullptr);
    m_pEditor->Undo();
    EXPECT_EQ(pCity->GetParent(), nullptr);
    ASSERT_EQ(m_pEditor->GetClipboard().nodes.size(), 1u);
    EXPECT_EQ(m_pEditor->GetClipboard().nodes[0], pCity);
    m_pEditor->Paste();
    EXPECT_EQ(pCity->GetParent(), pOrders);
}

TEST_F(FoldersEditorTest, UndoOfACutPutsEveryNodeBackInItsPlace) {
    AtFolder* pCustomers = Folder("Customers");
    const std::vector<std::string> before = Names(*pCustomers);
    ASSERT_GE(before.size(), 3u);
    // The first child, and two neighbours further on.
    const std::string first = before[0];
    AtNode* pFirst = Node(("Customers\\" + first).c_str());
    AtNode* pSecond = Node(("Customers\\" + before[1]).c_str());
    AtNode* pLast = Node(("Customers\\" + before.back()).c_str());
    Select({pFirst, pSecond, pLast});
    m_pEditor->Cut();
    EXPECT_EQ(Names(*pCustomers).size(), before.size() - 3);
    m_pEditor->Undo();
    EXPECT_EQ(Names(*pCustomers), before);
    EXPECT_TRUE(m_pEditor->GetClipboard().nodes.empty());
}

TEST_F(FoldersEditorTest, CopyPutsThePathsOnTheClipboardAndItsUndoGivesTheOldClipboardBack) {
    AtNode* pCity = Node("Customers\\City");
    AtNode* pName = Node("Customers\\Company Name");
    ASSERT_NE(pCity, nullptr);
    ASSERT_NE(pName, nullptr);
    Select({pCity});
    m_pEditor->Cut();
    Select({Folder("Orders"), pName});
    m_pEditor->Copy();
    EXPECT_EQ(m_ui.clipboard, "[Orders]\n[Customers\\Company Name]");
    EXPECT_EQ(m_pEditor->GetClipboard().nodes.size(), 2u);
    m_pEditor->Undo();
    ASSERT_EQ(m_pEditor->GetClipboard().nodes.size(), 1u);
    EXPECT_EQ(m_pEditor->GetClipboard().nodes[0], pCity);
    // The cut's list is the clipboard again: Paste moves City.
    Select({});
    m_pEditor->Paste();
    EXPECT_EQ(pCity->GetParent(), &Top());
}

TEST_F(FoldersEditorTest, RenamesAreOneUndoStepAndTheUndoKeepsNamesUnique) {
    AtNode* pCity = Node("Customers\\City");
    AtNode* pName = Node("Customers\\Company Name");
    Select({pCity, pName});
    m_ui.names = {"Town", "Who"};
    m_pEditor->Properties();
    EXPECT_EQ(std::string(pCity->GetName()), "Town");
    EXPECT_EQ(std::string(pName->GetName()), "Who");
    EXPECT_EQ(m_pEditor->GetUndoCount(), 1u);

    // Another item took the old name meanwhile: the undone node's name is
    // made unique among its siblings.
    Folder("Customers")->AddChild(new AtFolder(nullptr, "City", 0));
    m_pEditor->Undo();
    EXPECT_EQ(std::string(pCity->GetName()), "City_2");
    EXPECT_EQ(std::string(pName->GetName()), "Company Name");
}

TEST_F(FoldersEditorTest, ButtonsFollowTheSelection) {
    AtFolder* pCustomers = Folder("Customers");
    struct Case {
        const char* what;
        std::vector<AtNode*> selection;
        bool expanded;
        bool cut, copy, properties;
    } cases[] = {
        {"nothing", {}, false, false, false, false},
        {"a closed folder", {pCustomers}, false, true, true, true},
        {"only open folders", {pCustomers}, true, false, false, true},
        {"an item", {Node("Customers\\City")}, false, true, true, true},
    };
    for (const Case& c : cases) {
        m_pEditor->SetExpanded(pCustomers, c.expanded);
        Select(c.selection);
        const catdlg::FoldersEditorButtons buttons = m_pEditor->GetButtons();
        EXPECT_EQ(buttons.cut, c.cut) << c.what;
        EXPECT_EQ(buttons.copy, c.copy) << c.what;
        EXPECT_EQ(buttons.properties, c.properties) << c.what;
        EXPECT_TRUE(buttons.insert) << c.what;
        EXPECT_FALSE(buttons.paste) << c.what;
    }
    // A distributed item is neither cut nor renamed, and Properties skips it.
    AtNode* pCity = Node("Customers\\City");
    pCity->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    Select({pCity});
    EXPECT_FALSE(m_pEditor->GetButtons().cut);
    EXPECT_FALSE(m_pEditor->GetButtons().properties);
    m_ui.names = {"Town"};
    m_pEditor->Properties();
    EXPECT_TRUE(m_ui.asked.empty());
    m_pEditor->Cut();
    EXPECT_EQ(pCity->GetParent(), pCustomers);
}

TEST_F(FoldersEditorTest, OkSavesAndCancelReadsTheTreeAgainAfterAnyChange) {
    m_ui.names = {"Kept"};
    m_pEditor->NewFolder();
    ASSERT_TRUE(m_pEditor->Ok());
    Reopen();
    EXPECT_NE(Folder("Kept"), nullptr);

    // Cancel right after opening reads nothing again.
    AtCatList* pBefore = &Top();
    m_pEditor->Cancel();
    EXPECT_EQ(&Top(), pBefore);

    // An edited calculation leaves no undo entry, and Cancel still drops it.
    auto* pCalc = new AtExpr(AtExpr::KindCalculation);
    pCalc->AddToken(new AtExprNumberConstant("1"));
    pCalc->SetName("One");
    m_ui.pNextExpression = pCalc;
    m_pEditor->NewCalculation();
    ASSERT_NE(Node("One"), nullptr);
    EXPECT_EQ(m_ui.kinds, std::vector<int>{5});
    auto* pEdited = new AtExpr(AtExpr::KindCalculation);
    pEdited->AddToken(new AtExprNumberConstant("2"));
    pEdited->SetName("Two");
    m_ui.pNextExpression = pEdited;
    AtNode* pItem = Node("One");
    Select({pItem});
    m_pEditor->Properties();
    EXPECT_EQ(Node("Two"), pItem);  // the same node, its definition edited
    m_pEditor->Cut();
    m_pEditor->Cancel();
    EXPECT_EQ(Node("Two"), nullptr);
    EXPECT_EQ(Node("One"), nullptr);
    EXPECT_NE(Folder("Kept"), nullptr);
    EXPECT_NE(Node("Customers\\City"), nullptr);
}

TEST_F(FoldersEditorTest, FoldersFromTablesAreOneUndoStep) {
    AtRoot* pRoot = m_catalog.GetRoot<AtRoot>();
    CObList tables;
    pRoot->CollectTables(tables);
    ASSERT_GE(tables.GetCount(), 2);
    m_ui.tables.AddTail(tables.GetHead());
    m_ui.tables.AddTail(tables.GetTail());
    const size_t nTop = Top().GetChildren().GetCount();
    m_pEditor->GenerateFolder();
    EXPECT_EQ(Top().GetChildren().GetCount(), nTop + 2);
    m_pEditor->Undo();
    EXPECT_EQ(Top().GetChildren().GetCount(), nTop);

    m_ui.tables.RemoveAll();
    m_pEditor->GenerateFolder();
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].first, UINT(IDS_FOLDERS_NO_TABLES_CHOSEN));
}

// The prompt definition dialog answered by the test: it names the prompt
// (or is cancelled with an empty name).
class NamingPromptDialogs : public IPromptDialogs {
public:
    NamingPromptDialogs() : m_pPrevious(SetPromptDialogs(this)) {}
    ~NamingPromptDialogs() override { SetPromptDialogs(m_pPrevious); }
    int ShowManagementDialog(PromptManager&, int) override { return IDCANCEL; }
    int ShowDefinitionDialog(PromptManager&, WORD, int, PromptDefinition& definition, AtNode*, BOOL bNew,
                             BOOL bReadOnly) override {
        ++nShown;
        if (name.empty()) return IDCANCEL;
        // A new prompt's name as typed; an edit keeps the catalog prompt's
        // backslash, as the dialog's name box shows only the name after it.
        if (bNew) definition.name = name.c_str();
        else definition.SetShortName(name.c_str());
        if (dataType != 0) definition.dataType = dataType;
        bEditedReadOnly = bReadOnly != FALSE;
        return IDOK;
    }
    int ShowCascadeDialog(PromptManager&) override { return IDCANCEL; }
    int ShowDataSetFileDialog(PromptManager&, AtExprPromptToken&) override { return IDCANCEL; }
    int AskRunPrompts(AtQuery&, const AtPromptHolder::List&) override { return IDCANCEL; }
    std::string name;
    int dataType = 0;
    int nShown = 0;
    bool bEditedReadOnly = false;

private:
    IPromptDialogs* m_pPrevious;
};

TEST_F(FoldersEditorTest, ANewPromptItemIsACatalogPromptNamedAfterItAndOneUndoStep) {
    NamingPromptDialogs dialogs;
    AtFolder* pCustomers = Folder("Customers");
    Select({pCustomers});
    m_pEditor->SetExpanded(pCustomers, true);
    const size_t nBefore = pCustomers->GetChildren().GetCount();
    m_pEditor->NewPrompt();  // cancelled: nothing
    EXPECT_EQ(pCustomers->GetChildren().GetCount(), nBefore);

    dialogs.name = "Which region";
    m_pEditor->NewPrompt();
    ASSERT_EQ(pCustomers->GetChildren().GetCount(), nBefore + 1);
    auto* pItem = dynamic_cast<AtExpr*>(static_cast<AtNode*>(pCustomers->GetChildren().GetTail()));
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(std::string(pItem->GetName()), "Which region");
    EXPECT_TRUE(pItem->IsSingleBackslashPrompt());
    EXPECT_EQ(catdlg::KindOfFolderNode(pItem), catdlg::FolderNodeKind::PromptItem);
    EXPECT_EQ(m_pEditor->GetSelection(), std::vector<AtNode*>{pItem});
    m_pEditor->Undo();
    EXPECT_EQ(pCustomers->GetChildren().GetCount(), nBefore);
}

// Properties on a prompt item opens the prompt's definition dialog (it
// used to stop on a not-built error): Cancel changes nothing, OK gives the
// item the edited prompt's name and data type, and the item stays a
// catalog prompt.
TEST_F(FoldersEditorTest, PropertiesOfAPromptItemEditItsPromptInTheDefinitionDialog) {
    NamingPromptDialogs dialogs;
    AtFolder* pCustomers = Folder("Customers");
    Select({pCustomers});
    m_pEditor->SetExpanded(pCustomers, true);
    dialogs.name = "Which region";
    m_pEditor->NewPrompt();
    auto* pItem = dynamic_cast<AtExpr*>(static_cast<AtNode*>(pCustomers->GetChildren().GetTail()));
    ASSERT_NE(pItem, nullptr);
    ASSERT_EQ(catdlg::KindOfFolderNode(pItem), catdlg::FolderNodeKind::PromptItem);
    Select({pItem});
    EXPECT_TRUE(m_pEditor->GetButtons().properties);

    const int nBefore = dialogs.nShown;
    dialogs.name.clear();  // Cancel
    m_pEditor->Properties();
    EXPECT_EQ(dialogs.nShown, nBefore + 1);
    EXPECT_EQ(std::string(pItem->GetName()), "Which region");

    dialogs.name = "Which city";
    dialogs.dataType = PromptType::Number;
    m_pEditor->Properties();
    EXPECT_EQ(dialogs.nShown, nBefore + 2);
    EXPECT_FALSE(dialogs.bEditedReadOnly);
    ASSERT_EQ(pCustomers->GetChildren().GetTail(), static_cast<CObject*>(pItem));
    EXPECT_EQ(std::string(pItem->GetName()), "Which city");
    EXPECT_TRUE(pItem->IsSingleBackslashPrompt());
    EXPECT_EQ(pItem->GetDataType(), PromptType::Number);
    EXPECT_TRUE(m_pEditor->HasChanges());
    EXPECT_EQ(m_pEditor->GetSelection(), std::vector<AtNode*>{pItem});
}

// A report's list query as the window hands it over: the query goes
// before the editor looks at the folder, so that nothing of the folder may
// lean on it.
TEST_F(FoldersEditorTest, AFolderFromAReportCopiesItsFiltersAndColumnsWithoutPrompts) {
    auto pQuery = std::make_shared<AtPowerQuery>();
    AtQCol* pQuantity = AddCatalogColumn(m_catalog, *pQuery, "Order Lines", "Quantity");
    AddCatalogColumn(m_catalog, *pQuery, "Customers", "City");
    // A calculation over another query column: the copy holds the column's
    // definition in its place.
    auto* pDouble = new AtQCol(MakeExpr(AtExpr::KindCalculation, {ColumnToken(pQuantity), Tok(TokId::Multiply), Num("2")}));
    pDouble->GetExpression()->SetName("Double Quantity");
    pQuery->AddColumn(pDouble, -1, FALSE, FALSE);
    // A column that asks a question does not go into the catalog.
    auto* pAsked = new AtQCol(MakeExpr(AtExpr::KindCalculation, {new AtExprPromptToken(new AtTypeInPrompt)}));
    pAsked->GetExpression()->SetName("Asked");
    pQuery->AddColumn(pAsked, -1, FALSE, FALSE);
    pQuery->SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pQuantity), Tok(TokId::GreaterThan), Num("3")}), TRUE);

    m_ui.folderSource = 0;
    m_ui.reportOutcome = catdlg::FolderReportOutcome::Opened;
    m_ui.report.path = "/reports/lines.zmr";
    m_ui.report.catalogName = "Sample";
    m_ui.report.pDetailFilter = pQuery->GetDetailFilter();
    m_ui.report.pSummaryFilter = pQuery->GetSummaryFilter();
    for (AtQCol* pColumn : {pQuantity, static_cast<AtQCol*>(pQuery->GetColumnAt(2)), pDouble, pAsked})
        m_ui.report.columns.push_back(pColumn->GetExpression());
    m_ui.report.pKeep = pQuery;
    pQuery.reset();
    const size_t nTop = Top().GetChildren().GetCount();
    m_pEditor->GenerateFolder();

    ASSERT_EQ(Top().GetChildren().GetCount(), nTop + 1);
    AtFolder* pFolder = Folder("Sample");
    ASSERT_NE(pFolder, nullptr);
    EXPECT_EQ(Names(*pFolder), (std::vector<std::string>{ZelGetString(IDS_PROMPT_USED_IN_DETAIL_FILTER), "Quantity",
                                                          "City", "Double Quantity"}));
    EXPECT_EQ(m_pEditor->GetSelection(), std::vector<AtNode*>{pFolder});
    EXPECT_TRUE(m_pEditor->IsExpanded(pFolder));
    auto* pFilter = dynamic_cast<AtExpr*>(Node("Sample\\Detail filter"));
    ASSERT_NE(pFilter, nullptr);
    EXPECT_EQ(catdlg::KindOfFolderNode(pFilter), catdlg::FolderNodeKind::Condition);
    EXPECT_EQ(pFilter->GetKind(), AtExpr::KindCondition);
    EXPECT_EQ(catdlg::KindOfFolderNode(Node("Sample\\City")), catdlg::FolderNodeKind::ColumnItem);
    EXPECT_EQ(catdlg::KindOfFolderNode(Node("Sample\\Double Quantity")), catdlg::FolderNodeKind::Calculation);

    // Saved and read again, the items stand on the catalog alone.
    ASSERT_TRUE(m_pEditor->Ok());
    Reopen();
    auto* pDoubleItem = dynamic_cast<AtExpr*>(Node("Sample\\Double Quantity"));
    ASSERT_NE(pDoubleItem, nullptr);
    EXPECT_TRUE(pDoubleItem->Parse());
    std::vector<AtValue*> columns;
    pDoubleItem->CollectBaseColumns(columns);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(std::string(columns[0]->GetName()), "Quantity");

    // One undo takes the whole folder away.
    m_ui.folderSource = 0;
    m_ui.reportOutcome = catdlg::FolderReportOutcome::Opened;
    m_ui.report.path = "/reports/unnamed.zmr";
    m_pEditor->GenerateFolder();
    EXPECT_NE(Folder("/reports/unnamed.zmr"), nullptr);  // no catalog name: named by its path
    m_pEditor->Undo();
    EXPECT_EQ(Folder("/reports/unnamed.zmr"), nullptr);
}

TEST_F(FoldersEditorTest, AReportThatCannotGiveAFolderIsToldWithItsPathAndChangesNothing) {
    const struct {
        catdlg::FolderReportOutcome outcome;
        UINT nMessage;  // 0: nothing told
    } cases[] = {
        {catdlg::FolderReportOutcome::Cancelled, 0},
        {catdlg::FolderReportOutcome::NoQuery, 0},
        {catdlg::FolderReportOutcome::NotAReport, IDS_FOLDERS_REPORT_NOT_OPENED},
        {catdlg::FolderReportOutcome::NotListQuery, IDS_PROMPT_SOURCE_NOT_LIST_QUERY},
    };
    const size_t nTop = Top().GetChildren().GetCount();
    m_ui.folderSource = 0;
    for (const auto& c : cases) {
        m_ui.messages.clear();
        m_ui.reportOutcome = c.outcome;
        m_ui.report.path = "/reports/odd.zmr";
        m_pEditor->GenerateFolder();
        EXPECT_EQ(Top().GetChildren().GetCount(), nTop);
        EXPECT_EQ(m_pEditor->GetUndoCount(), 0u);
        if (c.nMessage == 0) {
            EXPECT_TRUE(m_ui.messages.empty());
        } else {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0], std::make_pair(c.nMessage, std::string("/reports/odd.zmr")));
        }
    }
}

}  // namespace
