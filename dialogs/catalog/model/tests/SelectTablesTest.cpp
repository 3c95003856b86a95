// The select-tables list and choice without a window, over the sample
// catalog's metadata: what the active class may not use is not listed,
// OK follows how many entries and which levels are selected, and OK hands
// over tables or columns.
#include "SampleQueryFixture.h"

#include <string>
#include <vector>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/SelectTables.h"
#include "CatalogTables.h"

using namespace sqlq;
using namespace catdlg;

namespace {

class SelectTablesTest : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        m_pClass = new AtUserProfile("Branch", nullptr);
        ASSERT_TRUE(Admin().AddUserProfile(m_pClass, Admin().GetCreatorProfile()));
    }
    void TearDown() override {
        delete Admin().RemoveUserProfile("Branch", FALSE);
        SampleQueryTest::TearDown();
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }
    AtTable* Table(const char* lpszName) { return FindCatalogTable(m_catalog, lpszName); }
    RestrictedMetaListModel List() {
        return RestrictedMetaListModel([this] { return m_catalog.GetRoot(); }, m_pClass);
    }
    static void Select(AtMetaListModel& list, AtMeta* pMeta) {
        const int n = list.FindObject(pMeta);
        ASSERT_GE(n, 0);
        list.SetSel(n, true);
    }

    AtUserProfile* m_pClass = nullptr;  // owned by the administration
};

TEST_F(SelectTablesTest, ATableTheParentDeniesIsNotListed) {
    Admin().GetCreatorProfile()->SetMetaPermitted(Table("Orders"), FALSE);
    RestrictedMetaListModel list = List();
    list.Rebuild();
    EXPECT_LT(list.FindObject(Table("Orders")), 0);
    EXPECT_GE(list.FindObject(Table("Customers")), 0);
}

TEST_F(SelectTablesTest, OkTakesOneEntryOrSeveralAtTheTopAndHandsOverTablesOrColumns) {
    RestrictedMetaListModel list = List();
    list.Rebuild();
    EXPECT_FALSE(SelectTablesOkEnabled(list));
    Select(list, Table("Customers"));
    Select(list, Table("Orders"));
    ASSERT_TRUE(SelectTablesOkEnabled(list));
    CObList tables;
    EXPECT_EQ(CollectChosenTables(list, *m_pClass, tables), 7);
    EXPECT_EQ(tables.GetCount(), 2);

    // A column below an opened table, with a table beside it at the top:
    // not all at the top, so OK waits; the column alone is taken.
    AtTable* pCustomers = Table("Customers");
    list.ShowObject(pCustomers, true, false);
    list.ClearSelection();
    AtMeta* pColumn = nullptr;
    for (int n = 0; n < list.GetCount() && pColumn == nullptr; ++n)
        if (list.GetItemKind(n) == 8) pColumn = list.GetItemMeta(n);
    ASSERT_NE(pColumn, nullptr);
    Select(list, pColumn);
    Select(list, pCustomers);
    EXPECT_FALSE(SelectTablesOkEnabled(list));
    list.SetSel(list.FindObject(pCustomers), false);
    ASSERT_TRUE(SelectTablesOkEnabled(list));
    CObList columns;
    EXPECT_EQ(CollectChosenTables(list, *m_pClass, columns), 8);
    ASSERT_EQ(columns.GetCount(), 1);
    EXPECT_EQ(columns.GetHead(), pColumn);
}

}  // namespace
