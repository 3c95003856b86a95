// Joins proposed from the keys a database gives: the sample read natively
// and the same SQLite file read through the SQLite ODBC driver's catalog
// functions make the same key marks and so propose the same joins.
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "MetaReaderTestSupport.h"

#include <algorithm>
#include <memory>

namespace {

// The joins proposed between the sample's tables from their keys only, as
// expression texts, sorted; empty with the test failed or skipped when the
// engine cannot be reached.
std::vector<std::string> ProposedJoins(AttachedSampleDb& sample, const char* lpszEngine) {
    if (!sample.Attach(lpszEngine)) return {};
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTop = reader.ReadTree(FALSE);
    EXPECT_NE(pTop, nullptr);
    if (pTop == nullptr) return {};
    std::vector<MetaRecord*> records;
    for (auto& p : *pTop) records.push_back(p.get());
    reader.ReadColumns(records);

    // The catalog's tables as the tables dialog makes them of the records.
    AtTblParent database("Sample", nullptr, 0);
    CObList tables;
    for (MetaRecord* pRecord : records) {
        auto* pTable = new AtDbTable(pRecord->name, &database, FALSE, "");
        tables.AddTail(pTable);
        if (pRecord->children)
            for (auto& pColumn : *pRecord->children)
                (new AtColumn(pColumn->name, pTable, pColumn->wDataType))->SetKey(pColumn->dwKey != 0);
    }
    // Every pair of tables, as the dialog proposes them for new tables; a
    // map of its own each (tables outside a catalog have no ids to tell
    // their joins apart).
    std::vector<std::string> joins;
    std::vector<AtTable*> list;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) list.push_back(static_cast<AtTable*>(tables.GetNext(pos)));
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j) {
            AtMap map;
            AtPath* pJoin = map.ProposeJoinBetween(list[i]->GetChildList(), list[j]->GetChildList(), AT_MATCH_KEYS_ONLY);
            if (pJoin == nullptr) continue;
            CString text;
            pJoin->GetExpressionText(text);
            joins.push_back(std::string(list[i]->GetName().GetString()) + " / " + list[j]->GetName().GetString() + ":" +
                            text.GetString());
        }
    std::sort(joins.begin(), joins.end());
    return joins;
}

TEST(MetaKeyJoins, TheDriversCatalogFunctionsProposeTheJoinsTheNativeReadDoes) {
    AttachedSampleDb native;
    const std::vector<std::string> want = ProposedJoins(native, "SQLite");
    ASSERT_EQ(want.size(), 8u) << "a join for each key the sample's tables share";
    AttachedSampleDb driver;
    const std::vector<std::string> got = ProposedJoins(driver, "SQLiteOdbc");
    if (!driver.skipped.empty()) GTEST_SKIP() << driver.skipped;
    ASSERT_EQ(driver.server.GetDialect()->engine, BrnEngine::Odbc);
    EXPECT_EQ(got, want);
}

}  // namespace
