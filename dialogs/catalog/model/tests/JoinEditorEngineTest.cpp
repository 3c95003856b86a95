// A join made in the joins editor, run on SQLite and PostgreSQL: the sample
// catalog's join of order lines and products taken away and made again
// with Add join and one column pair, then kept as an outer join of order
// lines; a query over both tables gives the rows of the hand-written
// statement on the same engine.
#include "EngineQueryFixture.h"

#include <algorithm>

#include "SampleQuery.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/JoinEditor.h"

using namespace sqlq;

namespace {

class SilentJoinsUi : public catdlg::IJoinsEditorUi {
public:
    void Message(UINT nText, const CString&) override { messages.push_back(nText); }
    std::vector<UINT> messages;
};

class JoinsMadeInTheEditor : public EngineQueryTest {
protected:
    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_catalog.GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
            if (pTable->GetName().CompareNoCase(lpszName) == 0) return pTable;
        }
        return nullptr;
    }
    static AtColumn* Column(AtTable* pTable, const char* lpszName) {
        for (POSITION pos = pTable->GetChildList().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = dynamic_cast<AtColumn*>(const_cast<CObList&>(pTable->GetChildList()).GetNext(pos));
            if (pColumn != nullptr && pColumn->GetName().CompareNoCase(lpszName) == 0) return pColumn;
        }
        return nullptr;
    }
    static std::vector<std::vector<std::string>> Sorted(std::vector<std::vector<std::string>> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(JoinsMadeInTheEditor, AQueryOverTheJoinHasTheRowsOfTheHandWrittenStatement) {
    AtTable* pLines = Table("order_lines");
    AtTable* pProducts = Table("products");
    ASSERT_NE(pLines, nullptr);
    ASSERT_NE(pProducts, nullptr);
    SilentJoinsUi ui;
    catdlg::JoinsEditor editor(m_catalog, ui);
    AtMap* pMap = editor.GetMap();
    ASSERT_NE(pMap->FindEntry(pLines, pProducts), nullptr);
    pMap->RemoveJoin(pMap->FindEntry(pLines, pProducts), TRUE);
    {
        catdlg::JoinEditPage page(editor);
        page.AddJoins(pLines, {pProducts});
        ASSERT_TRUE(page.AddPair(Column(pLines, "product_id"), Column(pProducts, "product_id")));
        page.SetOuter(true, false);  // every order line, product or not
    }
    ASSERT_NE(pMap->FindEntry(pLines, pProducts), nullptr);
    EXPECT_TRUE(ui.messages.empty());

    AtPowerQuery query;
    AddColumn(query, "Order Lines", "Quantity");
    AddColumn(query, "Products", "Product Name");
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << Sql(query);
    const SampleTable table = FetchedTable(query);
    EngineRows want = m_oracle.Rows(
        "SELECT ol.quantity, p.product_name FROM order_lines ol LEFT OUTER JOIN products p ON ol.product_id = p.product_id");
    for (auto& row : want)
        for (auto& value : row)
            if (value == "NULL") value.clear();
    ASSERT_GT(want.size(), 3u);
    const EngineRows got = Sorted(table.rows);
    EXPECT_TRUE(SameRows(got, Sorted(want))) << Sql(query);
    EXPECT_NE(Sql(query).find("LEFT"), std::string::npos) << Sql(query);
    editor.Cancel();
}

INSTANTIATE_TEST_SUITE_P(Engines, JoinsMadeInTheEditor, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
