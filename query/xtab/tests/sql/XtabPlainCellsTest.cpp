// A crosstab made from a list whose cell columns are plain values (no
// aggregate of their own): each cell is the aggregate of its kind over the
// list rows of its row and column headings, as a GROUP BY of the same rows
// gives it (NULLs as the database treats them), on SQLite and PostgreSQL;
// the list under the crosstab keeps its values as they are.
// The customers make a small fixture: credit limits by region (rows) and
// sales person (columns), several customers to a pair, some without a
// limit, a contact or a sales person.
#include "EngineQueryFixture.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "AtExprTokenFactory.h"
#include "DetailSpec.h"
#include "ExprTokenIds.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

// Cell texts by region, then by the cell column's name (the sales person's
// number, "NULL" for none, followed by the cell's own name when the
// crosstab has more than one cell).
using Cells = std::map<std::string, std::map<std::string, std::string>>;

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class XtabPlainCells : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-xtab-plain");
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    // The list a user pivots: the region grouped, the sales person (grouped
    // when asked), the credit limit and the contact as they are.
    AtPowerQuery* NewCustomerList(bool bStaffGrouped) {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        m_pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, m_pRegion);
        m_pStaff = AddColumn(*pList, "Customers", "Staff Id");
        if (bStaffGrouped) Group(*pList, m_pStaff);
        m_pLimit = AddColumn(*pList, "Customers", "Credit Limit");
        m_pContact = AddColumn(*pList, "Customers", "Contact Name");
        return pList;
    }
    // The crosstab of the list by region and sales person, run; null (with
    // a failure) when it could not be made or run.
    std::unique_ptr<AtQuery> Pivot(AtPowerQuery* pList, CObList& cells) {
        CObList rows, columnItems;
        rows.AddTail(m_pRegion);
        columnItems.AddTail(m_pStaff);
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        std::unique_ptr<AtQuery> pMade(made.pQuery);
        if (!made.bMade) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*pMade));
            return nullptr;
        }
        if (!pMade->Execute(FALSE, TRUE)) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*pMade));
            return nullptr;
        }
        return pMade;
    }
    // The same with the given cells, their columns marked as the cells.
    std::unique_ptr<AtQuery> PivotMarked(AtPowerQuery* pList, std::initializer_list<DetailSpec*> specs) {
        CObList marked, cells;
        for (DetailSpec* pSpec : specs) {
            marked.AddTail(pSpec->GetColumn());
            cells.AddTail(pSpec);
        }
        pList->MarkColumns(marked);
        return Pivot(pList, cells);
    }
    static Cells CellsOf(AtQuery& crosstab) {
        CObList columns;
        crosstab.GetReportColumns(columns);
        Cells cells;
        for (const auto& row : AllRows(crosstab)) {
            size_t c = 0;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++c) {
                const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
                // Pairs without a customer have no cell to compare.
                if (c > 0 && row[c] != "NULL") cells[Trimmed(row[0])][pColumn->GetName().Str()] = row[c];
            }
        }
        return cells;
    }
    // The same from plain SQL: one aggregate per region and sales person,
    // the cell's name after the sales person when given.
    Cells GroupedCells(const std::string& aggregates, const std::vector<std::string>& names) {
        Cells cells;
        const EngineRows rows = m_oracle.Rows("SELECT region_code, staff_id, " + aggregates +
                                              " FROM customers GROUP BY region_code, staff_id");
        for (const auto& row : rows)
            for (size_t n = 0; n < names.size() || (names.empty() && n == 0); ++n) {
                const std::string name = names.empty() ? row[1] : row[1] + " " + names[n];
                if (row[2 + n] != "NULL") cells[Trimmed(row[0])][name] = row[2 + n];
            }
        return cells;
    }
    static void ExpectSameCells(const Cells& got, const Cells& want) {
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [region, byName] : want) {
            SCOPED_TRACE(region);
            const auto it = got.find(region);
            ASSERT_NE(it, got.end());
            EXPECT_EQ(it->second.size(), byName.size());
            for (const auto& [name, value] : byName) {
                const auto cell = it->second.find(name);
                ASSERT_NE(cell, it->second.end()) << name;
                EXPECT_TRUE(SameValue(cell->second, value) ||
                            std::abs(std::strtod(cell->second.c_str(), nullptr) - std::strtod(value.c_str(), nullptr)) < 1e-6)
                    << name << ": " << cell->second << " where " << value << " expected";
            }
        }
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pStaff = nullptr;
    AtQCol* m_pLimit = nullptr;
    AtQCol* m_pContact = nullptr;
};

TEST_P(XtabPlainCells, TheDefaultCellsSumTheNumbersAndCountTheTextsOfEachPair) {
    // No cell chosen: every detail column is one, a sum for the credit
    // limit and a count for the contact, whether or not the sales person
    // was a group of the list before it went across.
    for (const bool bStaffGrouped : {true, false}) {
        SCOPED_TRACE(bStaffGrouped ? "sales person grouped" : "sales person not grouped");
        CObList cells;
        std::unique_ptr<AtQuery> pCrosstab = Pivot(NewCustomerList(bStaffGrouped), cells);
        if (pCrosstab == nullptr) continue;
        ExpectSameCells(CellsOf(*pCrosstab), GroupedCells("SUM(credit_limit), COUNT(contact_name)",
                                                          {"Credit Limit", "Contact Name"}));
    }
}

TEST_P(XtabPlainCells, EachCellKindAggregatesThePlainValuesOfItsPair) {
    struct KindCase {
        const char* name;
        int nKind;
        bool bContact;  // the contact, else the credit limit
        const char* sql;
    };
    const KindCase kCases[] = {
        {"sum of a number", XtabAggregate::Sum, false, "SUM(credit_limit)"},
        {"count of a text", XtabAggregate::Count, true, "COUNT(contact_name)"},
        {"minimum", XtabAggregate::Minimum, false, "MIN(credit_limit)"},
        {"maximum", XtabAggregate::Maximum, false, "MAX(credit_limit)"},
        {"average", XtabAggregate::Average, false, "AVG(credit_limit)"},
    };
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AtPowerQuery* pList = NewCustomerList(true);
        AtQCol* pCell = c.bContact ? m_pContact : m_pLimit;
        // The one cell; the other plain column stays in the list beside it.
        std::unique_ptr<AtQuery> pCrosstab =
            PivotMarked(pList, {new DetailSpec(pCell, {1, 1}, 1, c.nKind, FALSE, FALSE, nullptr, 0)});
        if (pCrosstab == nullptr) continue;
        ExpectSameCells(CellsOf(*pCrosstab), GroupedCells(c.sql, {}));
    }
}

TEST_P(XtabPlainCells, TheTotalsAcrossTheSalesPeopleAddThePairsUp) {
    // Each region's total across its sales people: the sum of the limits
    // and the number of contacts of all its customers (the counts of the
    // pairs added up, not the pairs counted).
    AtPowerQuery* pList = NewCustomerList(true);
    std::unique_ptr<AtQuery> pCrosstab =
        PivotMarked(pList, {new DetailSpec(m_pLimit, {1, 1}, 1, XtabAggregate::Sum, FALSE, TRUE, nullptr, 0),
                            new DetailSpec(m_pContact, {1, 1}, 1, XtabAggregate::Count, FALSE, TRUE, nullptr, 0)});
    ASSERT_NE(pCrosstab, nullptr);
    Cells want = GroupedCells("SUM(credit_limit), COUNT(contact_name)", {"Credit Limit", "Contact Name"});
    const std::string sum = ZelGetString(IDS_CROSSTAB_LABEL_SUM);
    const std::string count = ZelGetString(IDS_CROSSTAB_LABEL_COUNT);
    for (const auto& row : m_oracle.Rows(
             "SELECT region_code, SUM(credit_limit), COUNT(contact_name) FROM customers GROUP BY region_code")) {
        want[Trimmed(row[0])][sum + " Credit Limit"] = row[1];
        want[Trimmed(row[0])][count + " Contact Name"] = row[2];
    }
    ExpectSameCells(CellsOf(*pCrosstab), want);
}

TEST_P(XtabPlainCells, TheTotalOfAnAverageAcrossTheSalesPeopleAveragesTheRegionsCustomers) {
    // Each region's total is the average limit of all its customers, not
    // the average of its pairs' averages: the fixture's pairs hold uneven
    // numbers of customers, so that the two differ for some region.
    AtPowerQuery* pList = NewCustomerList(true);
    std::unique_ptr<AtQuery> pCrosstab =
        PivotMarked(pList, {new DetailSpec(m_pLimit, {1, 1}, 1, XtabAggregate::Average, FALSE, TRUE, nullptr, 0)});
    ASSERT_NE(pCrosstab, nullptr);
    Cells want = GroupedCells("AVG(credit_limit)", {});
    const std::string total = ZelGetString(IDS_CROSSTAB_LABEL_AVERAGE);
    bool bAveragesOfPairsDiffer = false;
    for (const auto& row :
         m_oracle.Rows("SELECT region_code, AVG(credit_limit) FROM customers GROUP BY region_code")) {
        if (row[1] == "NULL") continue;
        const std::string region = Trimmed(row[0]);
        double pairsSum = 0;
        for (const auto& [staff, average] : want[region]) pairsSum += std::strtod(average.c_str(), nullptr);
        const double pairsAverage = pairsSum / static_cast<double>(want[region].size());
        bAveragesOfPairsDiffer = bAveragesOfPairsDiffer || std::abs(std::strtod(row[1].c_str(), nullptr) - pairsAverage) > 1e-6;
        want[region][total] = row[1];
    }
    ASSERT_TRUE(bAveragesOfPairsDiffer) << "the fixture shows no difference";
    ExpectSameCells(CellsOf(*pCrosstab), want);
}

TEST_P(XtabPlainCells, TheTotalOfAnAverageOfAggregatedCellsAveragesTheRowsItCovers) {
    // The cell column holds an aggregate already (each pair's average limit
    // on every customer of the pair): each region's total is the average
    // over the customers' rows it covers, each pair weighing as many rows
    // as it has, not the average of the pairs' averages.
    AtPowerQuery* pList = NewCustomerList(true);
    std::vector<AtQCol*> pair{m_pRegion, m_pStaff};
    auto* pAverage = new AtQCol(new AtExpr(CreateExprToken(TokId::Avg), m_pLimit, &pair));
    pList->AddColumn(pAverage, -1, FALSE, FALSE);
    pAverage->AddPlacement(0, nullptr);
    std::unique_ptr<AtQuery> pCrosstab =
        PivotMarked(pList, {new DetailSpec(pAverage, {1, 1}, 1, XtabAggregate::Average, FALSE, TRUE, nullptr, 0)});
    ASSERT_NE(pCrosstab, nullptr);
    Cells want = GroupedCells("AVG(credit_limit)", {});
    const std::string total = ZelGetString(IDS_CROSSTAB_LABEL_AVERAGE);
    bool bAveragesOfPairsDiffer = false;
    for (const auto& row : m_oracle.Rows(
             "SELECT region_code, SUM(a * n) / SUM(n) FROM (SELECT region_code, staff_id, AVG(credit_limit) AS a, "
             "COUNT(*) AS n FROM customers GROUP BY region_code, staff_id) p WHERE a IS NOT NULL GROUP BY region_code")) {
        if (row[1] == "NULL") continue;
        const std::string region = Trimmed(row[0]);
        double pairsSum = 0;
        for (const auto& [staff, average] : want[region]) pairsSum += std::strtod(average.c_str(), nullptr);
        const double pairsAverage = pairsSum / static_cast<double>(want[region].size());
        bAveragesOfPairsDiffer = bAveragesOfPairsDiffer || std::abs(std::strtod(row[1].c_str(), nullptr) - pairsAverage) > 1e-6;
        want[region][total] = row[1];
    }
    ASSERT_TRUE(bAveragesOfPairsDiffer) << "the fixture shows no difference";
    ExpectSameCells(CellsOf(*pCrosstab), want);
}

TEST_P(XtabPlainCells, AnAverageOverASecondColumnIsTheSumOverItsCell) {
    // The limit per contact of each pair: the pair's limits summed, over
    // the pair's count of contacts (the count's own cell goes).
    AtPowerQuery* pList = NewCustomerList(true);
    std::unique_ptr<AtQuery> pCrosstab =
        PivotMarked(pList, {new DetailSpec(m_pLimit, {1, 1}, 1, XtabAggregate::Average, FALSE, FALSE, m_pContact, 0),
                            new DetailSpec(m_pContact, {1, 1}, 1, XtabAggregate::Count, FALSE, FALSE, nullptr, 0)});
    ASSERT_NE(pCrosstab, nullptr);
    const Cells want = GroupedCells(
        "CASE WHEN COUNT(contact_name) > 0 THEN SUM(credit_limit) / COUNT(contact_name) END", {"Credit Limit"});
    Cells got = CellsOf(*pCrosstab);
    // Division by a count of none gives no value either way.
    for (auto& [region, byName] : got)
        for (auto it = byName.begin(); it != byName.end();)
            it = it->first.find("Contact Name") != std::string::npos ? byName.erase(it) : std::next(it);
    ExpectSameCells(got, want);
}

TEST_P(XtabPlainCells, ACellThatAnUpdateAddsOverAPlainValueIsAggregatedToo) {
    AtPowerQuery* pList = NewCustomerList(true);
    std::unique_ptr<AtQuery> pMade =
        PivotMarked(pList, {new DetailSpec(m_pLimit, {1, 1}, 1, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0)});
    ASSERT_NE(pMade, nullptr);
    auto* pCrosstab = static_cast<AtXtabQuery*>(pMade.get());

    // The contact joins the cells: counted per pair beside the limit's
    // sum.
    CObList rows, columnItems, update;
    rows.AddTail(m_pRegion);
    columnItems.AddTail(m_pStaff);
    update.AddTail(new DetailSpec(m_pLimit, {1, 1}, 1, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
    update.AddTail(new DetailSpec(m_pContact, {1, 1}, 1, XtabAggregate::Count, FALSE, FALSE, nullptr, 0));
    EXPECT_EQ(AtXtabQuery::UpdateCrosstab(pCrosstab, rows, columnItems, update, FALSE), pCrosstab);
    ASSERT_TRUE(pMade->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pMade));
    ExpectSameCells(CellsOf(*pMade),
                    GroupedCells("SUM(credit_limit), COUNT(contact_name)", {"Credit Limit", "Contact Name"}));
}

TEST_P(XtabPlainCells, TheListUnderTheCrosstabKeepsItsPlainValuesAndComesBackAsItWas) {
    // The pivot aggregates, not the list: its columns stay as the user made
    // them, and the crosstab turned back into its list shows every customer.
    AtPowerQuery* pList = NewCustomerList(true);
    CObList cells;
    std::unique_ptr<AtQuery> pMade = Pivot(pList, cells);
    ASSERT_NE(pMade, nullptr);
    for (AtQCol* pColumn : {m_pLimit, m_pContact}) {
        SCOPED_TRACE(pColumn->GetName().Str());
        ASSERT_NE(pColumn->GetExpression(), nullptr);
        EXPECT_FALSE(pColumn->IsSummary());
    }
    std::unique_ptr<AtQuery> pBack(AtXtabQuery::RevertToInnerQuery(static_cast<AtXtabQuery*>(pMade.release())));
    ASSERT_EQ(pBack.get(), pList);
    ASSERT_TRUE(pBack->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pBack));
    EXPECT_EQ(AllRows(*pBack).size(), m_oracle.Rows("SELECT customer_id FROM customers").size());
}

INSTANTIATE_TEST_SUITE_P(Engines, XtabPlainCells, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
