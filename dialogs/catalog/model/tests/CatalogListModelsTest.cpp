// The catalog list boxes without windows, over the sample catalog: the
// folder tree one level at a time, the type-constrained lists, the drag
// rule of the wizard's data list and a table's column list.
#include "CatalogNodesTest.h"

#include <string>
#include <vector>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/CatalogListModels.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

using namespace sqlq;
using namespace catdlg;

namespace {

class CatalogListModelsTest : public CatalogNodesTest {
protected:
    static std::vector<std::string> Texts(const HierListModel& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetItemText(i));
        return texts;
    }
    // Row 0 is a valid answer, so callers test for at least 0; -1 means that no row is a folder.
    static int FirstFolder(const CatListModel& list) {
        for (int i = 0; i < list.GetCount(); ++i)
            if (dynamic_cast<AtFolder*>(list.GetItemNode(i)) != nullptr) return i;
        return -1;
    }
};

TEST_F(CatalogListModelsTest, TheFolderTreeOpensOneFolderAtATime) {
    CatListModel list(false, &Root());
    list.Rebuild();
    ASSERT_GT(list.GetCount(), 1);
    const int folder = FirstFolder(list);
    ASSERT_GE(folder, 0);
    // The name is kept because opening the folder rebuilds the rows and its old index no longer
    // holds.
    const std::string name = list.GetItemText(folder);
    std::vector<int> images;
    list.GetObjectImages(list.GetItemObject(folder), false, images);
    EXPECT_EQ(images.front(), 0);  // a closed folder
    list.SetCurSel(folder);
    ASSERT_TRUE(list.ToggleSelected());
    EXPECT_EQ(list.GetItemText(0), name);  // its siblings gave way to its children
    EXPECT_TRUE(list.IsItemOpen(0));
    ASSERT_GT(list.GetCount(), 1);
    // Row 1 is the folder's first child, one step further in than the open folder at row 0.
    EXPECT_EQ(list.GetEntry(1)->indent, HierListModel::kIndentStep);
    images.clear();
    list.GetObjectImages(list.GetItemObject(0), true, images);
    EXPECT_EQ(images.front(), 1);
}

TEST_F(CatalogListModelsTest, AConditionListShowsOnlyFoldersHoldingAConditionAtSomeDepth) {
    // The condition sits two levels down, so "Checks" can be listed only if the check looks
    // through "Deep". Outer nodes are registered before inner ones because TearDown frees them in
    // reverse order.
    auto* pOuter = Added(new AtFolder(&Root(), "Checks", 0));
    auto* pInner = Added(new AtFolder(pOuter, "Deep", 0));
    AddCondition(*pInner);
    Added(new AtFolder(&Root(), "Empty", 0));

    TypeConstrainedCatListModel list(false, &Root(), 2);  // conditions only
    list.Rebuild();
    // The exact match also proves that "Empty" and the sample catalog's own top-level folders are
    // left out.
    EXPECT_EQ(Texts(list), std::vector<std::string>{"Checks"});
    std::vector<int> images;
    list.GetObjectImages(list.GetItemObject(0), false, images);
    EXPECT_EQ(images, (std::vector<int>{0, 44}));  // a listed subfolder: the second folder image
    list.SetCurSel(0);
    list.ToggleSelected();
    // The open folder keeps row 0 and its only accepted child follows, which is why the next step
    // selects row 1.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Checks", "Deep"}));
    list.SetCurSel(1);
    list.ToggleSelected();
    // Each opened folder stays above its content, so the path reads from the top and the condition
    // lands on row 2.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Checks", "Deep", "Good Credit"}));
    images.clear();
    list.GetObjectImages(list.GetItemObject(2), false, images);
    EXPECT_EQ(images, std::vector<int>{22});
}

TEST_F(CatalogListModelsTest, TheWizardsDataListRefusesToDragAFolder) {
    DragDropCatListModel list(true, &Root());
    list.Rebuild();
    const int folder = FirstFolder(list);
    ASSERT_GE(folder, 0);
    list.SetSel(folder, true);
    EXPECT_FALSE(list.CanDragSelection());
    list.ClearSelection();
    list.SetCurSel(folder);
    list.ToggleSelected();
    ASSERT_GT(list.GetCount(), 1);
    // The search starts at 1 because row 0 is the open folder itself, and it stops at the first
    // row that is not a folder. If the folder held only subfolders, item would stay -1 and the
    // assertion after the loop would end the test.
    int item = -1;
    for (int i = 1; i < list.GetCount() && item < 0; ++i)
        if (dynamic_cast<AtFolder*>(list.GetItemNode(i)) == nullptr) item = i;
    ASSERT_GT(item, 0) << "the folder holds no item";
    list.ClearSelection();
    list.SetSel(item, true);
    EXPECT_TRUE(list.CanDragSelection());
    // Row 1 or later was draggable alone; adding one folder to the selection is enough to refuse
    // the whole drag.
    list.SetSel(0, true);  // the open folder as well
    EXPECT_FALSE(list.CanDragSelection());
}

TEST_F(CatalogListModelsTest, AColumnListWithoutATableIsEmptyAndATableSelectsItsFirstColumn) {
    ColumnListModel list(false);
    // With no table set, a rebuild must give zero rows rather than fail.
    list.Rebuild();
    EXPECT_EQ(list.GetCount(), 0);
    AtRoot* pRoot = m_catalog.GetRoot<AtRoot>();
    ASSERT_NE(pRoot, nullptr);
    CObList tables;
    pRoot->CollectTables(tables);
    // GetHead needs a list that is not empty, so this has to stop the test first.
    ASSERT_FALSE(tables.IsEmpty());
    auto* pTable = static_cast<AtTable*>(tables.GetHead());
    auto* pFirst = static_cast<AtColumn*>(pTable->GetChildList().GetHead());
    // The key mark is set here, before the list is filled, so the image pair expected below does
    // not depend on how the sample defines its first column.
    pFirst->SetKey(TRUE);
    // No Rebuild follows: setting the table must fill the list and select row 0 by itself.
    list.SetTable(pTable);
    EXPECT_EQ(list.GetCount(), pTable->GetColumnCount());
    EXPECT_EQ(list.GetCurSel(), 0);
    std::vector<int> images;
    list.GetObjectImages(list.GetItemObject(0), false, images);
    EXPECT_EQ(images, (std::vector<int>{2, 15}));
    // A column is a leaf, unlike the folders of the other lists.
    EXPECT_FALSE(list.IsExpandable(list.GetItemObject(0)));
}

}  // namespace
