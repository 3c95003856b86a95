// The catalog trees of the dialogs without windows, over the sample
// catalog: what the query dialog's item tree and the value-source tree
// show, how folders fill as they open, and what may be dropped.
#include "CatalogNodesTest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/AtFolder.h"
#include "AtDataSetPrompt.h"
#include "AtExprPromptToken.h"
#include "AtReportPickListPrompt.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"
#include "dialogs/catalog/model/CatalogPicker.h"
#include "dialogs/catalog/model/CatalogTreeFiller.h"
#include "dialogs/catalog/model/ValueSourceTree.h"

using namespace sqlq;

namespace {

class CatalogTreesTest : public CatalogNodesTest {
protected:
    AtFolder& Folder(const char* lpszName) {
        return *static_cast<AtFolder*>(Root().FindByName(lpszName, RUNTIME_CLASS(AtFolder)));
    }
    static std::vector<std::string> Texts(const TreeItemBook& tree, const std::vector<TreeItem>& items) {
        std::vector<std::string> texts;
        for (TreeItem item : items) texts.push_back(tree.GetItemText(item));
        return texts;
    }
    static TreeItem Find(const TreeItemBook& tree, const std::string& text) {
        for (TreeItem item : tree.VisibleItems())
            if (tree.GetItemText(item) == text) return item;
        return kNoTreeItem;
    }
};

TEST_F(CatalogTreesTest, TheItemTreeShowsFoldersThatHoldItemsAndFillsEachOnceWhenOpened) {
    // An empty folder and a folder whose only item is not permitted stay out.
    Added(new AtFolder(&Root(), "Nothing Here", 0));
    auto* pHidden = Added(new AtFolder(&Root(), "Hidden", 0));
    new AtExpr(new AtQCatRef(Item("Customers", "City")), pHidden, "Secret City", 0);
    static_cast<AtNode*>(pHidden->GetChildren().GetHead())->SetPermitted(FALSE);

    TreeItemBook tree;
    CatalogTreeUtil filler(tree, &Root());
    filler.FillWholeCatalog();
    const std::vector<TreeItem> top = tree.VisibleItems();
    ASSERT_EQ(top.size(), 7u);
    for (TreeItem item : top) {
        EXPECT_FALSE(tree.GetRecord(item)->draggable);
        EXPECT_FALSE(tree.GetRecord(item)->filled);
        EXPECT_TRUE(tree.ItemHasChildren(item));
        EXPECT_EQ(tree.GetImage(item), catdlg::kTreeFolder);
    }
    const TreeItem customers = Find(tree, "Customers");
    ASSERT_NE(customers, kNoTreeItem);
    tree.Expand(customers, kTreeExpanded);
    const size_t nItems = tree.GetChildren(customers).size();
    ASSERT_GT(nItems, 2u);
    EXPECT_EQ(tree.GetImage(customers), catdlg::kTreeFolderOpen);
    const TreeItem city = tree.GetChildren(customers)[0];
    EXPECT_TRUE(tree.GetRecord(city)->draggable);
    EXPECT_EQ(tree.GetImage(city), catdlg::kTreeValue);
    // Closing and opening again asks nobody: the children stay as they are.
    tree.Expand(customers, kTreeCollapsed);
    tree.Expand(customers, kTreeExpanded);
    EXPECT_EQ(tree.GetChildren(customers).size(), nItems);

    // The wrapper of an item's folder is the folder's item.
    auto* pItemWrapper = static_cast<CZelTreeNode*>(tree.GetObject(city));
    auto* pFolderWrapper = filler.GetParentWrapper(pItemWrapper);
    ASSERT_NE(pFolderWrapper, nullptr);
    EXPECT_EQ(pFolderWrapper->GetText(), "Customers");
    EXPECT_EQ(filler.GetParentWrapper(pFolderWrapper), nullptr);

    // The selection gives the catalog nodes.
    tree.ApplyClick(city, false, false);
    tree.ApplyClick(tree.GetChildren(customers)[1], false, true);
    const std::vector<AtNode*> nodes = filler.SelectedNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], pItemWrapper->GetCatalogNode());
}

TEST_F(CatalogTreesTest, TypeMaskPermissionMasterItemsAndNoCatalog) {
    // Only conditions: the one folder that holds one, in a sub-folder.
    auto* pSub = Added(new AtFolder(&Folder("Customers"), "Checks", 0));
    AtExpr* pCondition = AddCondition(*pSub);
    TreeItemBook tree;
    CatalogTreeUtil filler(tree, &Root());
    filler.SetTypeMask(1 << 1);
    filler.FillWholeCatalog();
    ASSERT_EQ(Texts(tree, tree.VisibleItems()), std::vector<std::string>{"Customers"});
    tree.Expand(tree.GetRoot(), kTreeExpanded);
    ASSERT_EQ(Texts(tree, tree.VisibleItems()), (std::vector<std::string>{"Customers", "Checks"}));
    tree.Expand(Find(tree, "Checks"), kTreeExpanded);
    const TreeItem condition = Find(tree, "Good Credit");
    ASSERT_NE(condition, kNoTreeItem);
    EXPECT_EQ(tree.GetImage(condition), catdlg::kTreeCondition);

    // An item from a master catalog, and everything below such a folder,
    // takes the second picture.
    Folder("Customers").SetFlags(AT_NODE_FROM_MASTER);
    EXPECT_EQ(catdlg::TreeImagesOf(*pCondition).image, catdlg::kTreeConditionDistributed);
    EXPECT_EQ(catdlg::TreeImagesOf(*Item("Customers", "City")).image, catdlg::kTreeValueDistributed);
    EXPECT_EQ(catdlg::TreeImagesOf(Folder("Customers")).expandedImage, catdlg::kTreeFolderOpenDistributed);
    // The list boxes: a folder with a listed sub-folder shows the second
    // folder picture, a master item the master mark last.
    EXPECT_EQ(catdlg::ListImagesOf(Folder("Customers"), true, true), (std::vector<int>{1, 45, 8}));
    EXPECT_EQ(catdlg::ListImagesOf(*pCondition, false, false), (std::vector<int>{22, 8}));
    EXPECT_EQ(catdlg::ListImagesOf(Folder("Orders"), false, false), std::vector<int>{0});

    TreeItemBook none;
    CatalogTreeUtil inert(none, nullptr);
    inert.FillWholeCatalog();
    EXPECT_EQ(none.GetRoot(), kNoTreeItem);
}

// The folder view asks for a folder only when it has none; a cancelled
// question leaves the tree empty and the folder unset, a folder without
// local data files (or one that cannot be read) gives an empty catalog
// that is kept for the next showing. Without a catalog nothing is asked.
TEST_F(CatalogTreesTest, TheFolderViewAsksForAFolderOnceAndCancellingLeavesTheTreeEmpty) {
    TreeItemBook tree;
    CatalogTreeUtil filler(tree, &Root());
    int nAsked = 0;
    CString answer;
    bool bChoose = false;
    filler.SetFolderChooser([&](const CString&, CString& chosen) {
        ++nAsked;
        chosen = answer;
        return bChoose;
    });
    filler.FillFolderView();
    EXPECT_EQ(nAsked, 1);
    EXPECT_TRUE(tree.VisibleItems().empty());
    EXPECT_TRUE(filler.GetFolderPath().IsEmpty());
    EXPECT_EQ(filler.GetFolderCatalog(), nullptr);

    const std::string empty = ::testing::TempDir() + "/no-local-data";
    std::filesystem::create_directories(empty);
    std::ofstream(empty + "/notes.zmb") << "not a local data file";
    for (const std::string& folder : {empty, empty + "/missing"}) {
        answer = folder.c_str();
        bChoose = true;
        EXPECT_TRUE(filler.BrowseFolder());
        EXPECT_EQ(filler.GetFolderPath(), CString(folder.c_str()));
        ASSERT_NE(filler.GetFolderCatalog(), nullptr);
        EXPECT_TRUE(filler.GetFolderCatalog()->GetChildren().IsEmpty());
        EXPECT_TRUE(tree.VisibleItems().empty());
    }
    const int nBefore = nAsked;
    filler.FillFolderView();
    EXPECT_EQ(nAsked, nBefore);  // the folder's catalog is shown again

    TreeItemBook none;
    CatalogTreeUtil inert(none, nullptr);
    inert.SetFolderChooser([&](const CString&, CString&) { return ++nAsked, true; });
    inert.FillFolderView();
    EXPECT_FALSE(inert.BrowseFolder());
    EXPECT_EQ(nAsked, nBefore);
}

TEST_F(CatalogTreesTest, TheValueSourceTreeKeepsOpenFoldersOverARefillAndDropsNoConditions) {
    AtExpr* pCondition = AddCondition(Folder("Customers"));
    TreeItemBook tree;
    CValSrcT source(tree);
    source.SetRoot(&Root());
    ASSERT_EQ(tree.VisibleItems().size(), 7u);
    tree.Expand(Find(tree, "Customers"), kTreeExpanded);
    const size_t nOpen = tree.VisibleItems().size();
    ASSERT_GT(nOpen, 7u);

    // The refill opens Customers again, filled; Orders stays closed, unfilled.
    source.Refill();
    EXPECT_EQ(tree.VisibleItems().size(), nOpen);
    const TreeItem orders = Find(tree, "Orders");
    EXPECT_FALSE(tree.GetRecord(orders)->filled);

    // A condition in the selection refuses the drop and is left out.
    tree.ApplyClick(Find(tree, "City"), false, false);
    EXPECT_TRUE(source.CanDropSelection());
    tree.ApplyClick(Find(tree, "Good Credit"), false, true);
    EXPECT_FALSE(source.CanDropSelection());
    const std::vector<AtExpr*> droppable = source.GetDroppableSelection();
    ASSERT_EQ(droppable.size(), 1u);
    EXPECT_EQ(droppable[0], Item("Customers", "City"));
    EXPECT_NE(droppable[0], pCondition);
}

TEST_F(CatalogTreesTest, WithoutTheDeepCheckAFolderOfOtherTypesShowsAndOpensEmpty) {
    // Only dates: Customers holds none.
    auto* pDates = Added(new AtFolder(&Root(), "Only Text", 0));
    new AtExpr(new AtQCatRef(Item("Customers", "City")), pDates, "Town", 0);
    static_cast<AtNode*>(pDates->GetChildren().GetHead())->SetPermitted(TRUE);
    TreeItemBook tree;
    CValSrcT source(tree);
    source.SetTypeMask(1 << 4);
    source.SetRoot(&Root());
    EXPECT_EQ(Find(tree, "Only Text"), kNoTreeItem);
    source.SetDeepFolderCheck(false);
    source.Refill();
    const TreeItem folder = Find(tree, "Only Text");
    ASSERT_NE(folder, kNoTreeItem);
    tree.Expand(folder, kTreeExpanded);
    EXPECT_TRUE(tree.GetChildren(folder).empty());
    EXPECT_FALSE(tree.ItemHasChildren(folder));
    EXPECT_EQ(pDates->GetContentMark(), 0);
}

TEST_F(CatalogTreesTest, ThePickerOffersMaskedItemsAndAnswersOnlyAValue) {
    AddCondition(Folder("Customers"));
    TreeItemBook tree;
    catdlg::FillCatalogPicker(tree, &Root(), 1 << 1, 0);
    // Only the folder with the condition, and in it only the condition.
    ASSERT_EQ(Texts(tree, tree.VisibleItems()), std::vector<std::string>{"Customers"});
    EXPECT_EQ(Texts(tree, tree.GetChildren(tree.GetRoot())), std::vector<std::string>{"Good Credit"});
    tree.SelectItem(tree.GetRoot());
    EXPECT_EQ(catdlg::PickerChoice(tree), nullptr);
    tree.SelectItem(tree.GetChildren(tree.GetRoot())[0]);
    ASSERT_NE(catdlg::PickerChoice(tree), nullptr);
    EXPECT_EQ(std::string(catdlg::PickerChoice(tree)->GetName()), "Good Credit");
    // No value of the mask anywhere: an empty tree, nothing to answer.
    TreeItemBook none;
    catdlg::FillCatalogPicker(none, &Folder("Orders"), 1 << 1, 0);
    EXPECT_EQ(none.GetRoot(), kNoTreeItem);
    EXPECT_EQ(catdlg::PickerChoice(none), nullptr);
}

TEST_F(CatalogTreesTest, ThePickersPromptFilters) {
    auto expression = [&](std::initializer_list<AtExprToken*> tokens) {
        auto pExpr = std::make_unique<AtExpr>(AtExpr::KindCalculation);
        for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
        pExpr->SetPermitted(TRUE);
        return pExpr;
    };
    const auto pickList = expression({new AtExprPromptToken(new AtReportPickListPrompt)});
    const auto dataSet = expression({new AtExprPromptToken(new AtDataSetPrompt)});
    const auto withDataSet = expression({ItemToken(Item("Customers", "Credit Limit")), CreateExprToken(TokId::Plus),
                                         new AtExprPromptToken(new AtDataSetPrompt)});
    const auto withPickList = expression({ItemToken(Item("Customers", "Credit Limit")), CreateExprToken(TokId::Plus),
                                          new AtExprPromptToken(new AtReportPickListPrompt)});
    struct Case {
        const AtExpr* pExpr;
        BYTE filters;
        WORD nodeFlags;
        bool offered;
    };
    const WORD master = AT_NODE_FROM_MASTER;
    const Case cases[] = {
        {pickList.get(), 0, 0, true},
        {pickList.get(), catdlg::kPickerNoPickListPrompts, 0, false},
        {dataSet.get(), catdlg::kPickerNoPickListPrompts, 0, true},
        {dataSet.get(), catdlg::kPickerNoMasterPrompts, master, false},
        {dataSet.get(), catdlg::kPickerNoMasterPrompts, 0, true},
        {withDataSet.get(), catdlg::kPickerNoPickListPrompts | catdlg::kPickerNoMasterPrompts, master, true},
        {withPickList.get(), catdlg::kPickerNoPickListPrompts, 0, false},
        {withPickList.get(), catdlg::kPickerNoMasterPrompts, master, false},
        {withPickList.get(), catdlg::kPickerNoMasterPrompts, 0, true},
    };
    int n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(catdlg::PickerOffersExpression(*c.pExpr, c.filters, c.nodeFlags), c.offered) << "case " << n++;
}

}  // namespace
