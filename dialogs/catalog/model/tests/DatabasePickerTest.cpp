// The database column picker without a window, over the sample catalog's
// metadata: what it offers with and without a list of tables, and what it
// answers for a column, a table and no current item.
#include "SampleQueryFixture.h"

#include <vector>

#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/DatabasePicker.h"

using namespace sqlq;

namespace {

class DatabasePickerTest : public SampleQueryTest {
protected:
    AtRoot* Root() { return m_catalog.GetRoot(); }
    std::vector<AtTable*> Tables() {
        CObList list;
        Root()->CollectTables(list);
        std::vector<AtTable*> tables;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            tables.push_back(static_cast<AtTable*>(list.GetNext(pos)));
        return tables;
    }
    // The tables anywhere in the tree, in tree order.
    static void Collect(const TreeItemBook& tree, TreeItem first, std::vector<AtTable*>& offered) {
        for (TreeItem item = first; item != kNoTreeItem; item = tree.GetNextSibling(item)) {
            if (auto* pTable = dynamic_cast<AtTable*>(static_cast<AtMeta*>(tree.GetObject(item))))
                offered.push_back(pTable);
            Collect(tree, tree.GetChild(item), offered);
        }
    }
    static std::vector<AtTable*> OfferedTables(const TreeItemBook& tree) {
        std::vector<AtTable*> offered;
        Collect(tree, tree.GetRoot(), offered);
        return offered;
    }
};

TEST_F(DatabasePickerTest, OffersEveryTableOrOnlyTheListedOnesAndAnswersOnlyAColumn) {
    const std::vector<AtTable*> tables = Tables();
    ASSERT_GE(tables.size(), 2u);

    TreeItemBook all;
    catdlg::FillDatabasePicker(all, Root(), {});
    EXPECT_EQ(OfferedTables(all).size(), tables.size());
    // Nothing current: OK is disabled and does nothing.
    EXPECT_FALSE(catdlg::DatabasePickerOkEnabled(all));
    EXPECT_FALSE(catdlg::DatabasePickerCloses(all));

    TreeItemBook one;
    catdlg::FillDatabasePicker(one, Root(), {tables[1]});
    ASSERT_EQ(OfferedTables(one), std::vector<AtTable*>{tables[1]});

    // A table: OK stays disabled, a double click closes without a column.
    const TreeItem table = one.FindItem(tables[1]);
    one.ApplyClick(table, false, false);
    EXPECT_FALSE(catdlg::DatabasePickerOkEnabled(one));
    EXPECT_TRUE(catdlg::DatabasePickerCloses(one));
    EXPECT_EQ(catdlg::DatabasePickerChoice(one), nullptr);

    // A column of it is the answer.
    const TreeItem column = one.GetChild(table);
    ASSERT_NE(column, kNoTreeItem);
    one.ApplyClick(column, false, false);
    EXPECT_TRUE(catdlg::DatabasePickerOkEnabled(one));
    auto* pColumn = catdlg::DatabasePickerChoice(one);
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pColumn->GetParent(), tables[1]);
    CString display;
    pColumn->GetDisplayName(display);
    EXPECT_EQ(one.GetItemText(column), std::string(display.GetString()));

    // No metadata at all: an empty tree.
    TreeItemBook none;
    catdlg::FillDatabasePicker(none, nullptr, {});
    EXPECT_EQ(none.GetRoot(), kNoTreeItem);
}

}  // namespace
