// Query columns: the association a new column starts with, the kind and
// level changes, the placement level and the order of columns.
#include "QueryTestSupport.h"

#include "ArchiveMode.h"
#include "CExpr.h"
#include "CExprStructural.h"
#include "Cloning.h"
#include "QColList.h"
#include "catalog/model/AtColumnMetadataAddress.h"

using namespace qtest;

namespace {

TEST(QueryColumn, NewColumnsStartAtDetailWithTheirAssociation) {
    AtPowerQuery query;
    AtQCol* pPlain = AddPlainColumn(query, "Amount");
    AtQCol* pSum = AddSumColumn(query, pPlain, "Total");
    EXPECT_EQ(pPlain->GetAssociationMode(), QColAssociation::None);
    EXPECT_EQ(pSum->GetAssociationMode(), QColAssociation::ReportLevel);
    for (const AtQCol* c : {pPlain, pSum}) {
        EXPECT_EQ(c->GetGroupingKind(), QColGrouping::Detail);
        EXPECT_EQ(c->GetLevel(), 0);
    }
    EXPECT_TRUE(pSum->IsAggregate());
    EXPECT_TRUE(pSum->IsSummary());
    EXPECT_FALSE(pPlain->IsSummary());
    EXPECT_EQ(pPlain->GetDataType(), 2);
    EXPECT_EQ(pPlain->GetName(), "Amount");
}

TEST(QueryColumn, ExplicitAssociationAtTheReportLevelStaysDetailKind) {
    AtPowerQuery query;
    AtQCol* pColumn = AddPlainColumn(query, "Amount");
    pColumn->SetLevelMode(QColGrouping::Associated, 0, TRUE);
    EXPECT_EQ(pColumn->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_EQ(pColumn->GetAssociationMode(), QColAssociation::Explicit);
    EXPECT_EQ(pColumn->GetEffectiveLevelMode(), QColGrouping::Associated);
    EXPECT_TRUE(pColumn->IsReportLevelAssociate());
}

TEST(QueryColumn, OnlyRealChangesInvalidateTheQuery) {
    AtPowerQuery query;
    AtQCol* pColumn = AddPlainColumn(query, "Region");
    pColumn->SetLevelMode(QColGrouping::Grouped, 1, TRUE);
    query.SetPrepared(TRUE);
    pColumn->SetLevelMode(QColGrouping::Grouped, 1, TRUE);
    EXPECT_TRUE(query.IsPrepared());
    pColumn->SetLevelMode(QColGrouping::Grouped, 2, TRUE);
    EXPECT_FALSE(query.IsPrepared());
    // Same kind at level 0 turns the column back to detail.
    pColumn->SetLevelMode(QColGrouping::Grouped, 0, TRUE);
    EXPECT_EQ(pColumn->GetGroupingKind(), QColGrouping::Detail);
}

TEST(QueryColumn, PlacementLevels) {
    AtPowerQuery query;
    AtQCol* pRegion = AddPlainColumn(query, "Region");
    AtQCol* pCity = AddPlainColumn(query, "City");
    AtQCol* pStore = AddPlainColumn(query, "Store");
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");
    query.GroupColumn(pRegion, 0, FALSE);
    query.GroupColumn(pCity, 0, FALSE);
    query.GroupColumn(pStore, 0, FALSE);

    BOOL bReport = TRUE;
    pTotal->AddPlacement(0, nullptr);
    EXPECT_EQ(pTotal->GetPlacementLevel(bReport, TRUE), 3);  // detail only: the deepest level
    EXPECT_FALSE(bReport);

    pTotal->ResetPlacements();
    pTotal->AddPlacement(1, pStore);
    pTotal->AddPlacement(1, pCity);
    EXPECT_EQ(pTotal->GetPlacementLevel(bReport, TRUE), 2);
    EXPECT_FALSE(bReport);

    pTotal->AddPlacement(2, nullptr);  // also at the report level
    EXPECT_EQ(pTotal->GetPlacementLevel(bReport, TRUE), 0);
    EXPECT_TRUE(bReport);
    EXPECT_EQ(pTotal->GetUseCount(), 3);
    EXPECT_FALSE(pTotal->IsOnlyInDetail());
    EXPECT_FALSE(pTotal->HasOnlyReportLevelPlacements());

    // Nothing placed: the deepest level.
    pTotal->ResetPlacements();
    EXPECT_EQ(pTotal->GetPlacementLevel(bReport, TRUE), 3);
    // A group column answers its own level.
    EXPECT_EQ(pCity->GetPlacementLevel(bReport, FALSE), 2);
}

TEST(QueryColumn, AutomaticAssociationFollowsThePlacements) {
    AtPowerQuery query;
    AtQCol* pRegion = AddPlainColumn(query, "Region");
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");
    query.GroupColumn(pRegion, 0, FALSE);
    pTotal->AddPlacement(1, pRegion);
    pTotal->RecomputeAssociation();
    EXPECT_EQ(pTotal->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(pTotal->GetAssociationMode(), QColAssociation::Automatic);
    EXPECT_EQ(pTotal->GetLevel(), 1);

    // Placed at the report level: associated there.
    pTotal->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    pTotal->ResetPlacements();
    pTotal->AddPlacement(2, nullptr);
    pTotal->RecomputeAssociation();
    EXPECT_EQ(pTotal->GetGroupingKind(), QColGrouping::Detail);
    EXPECT_TRUE(pTotal->IsReportLevelAssociate());

    pTotal->SetReportLevelSummary(TRUE, TRUE);
    EXPECT_EQ(pTotal->GetAssociationMode(), QColAssociation::ReportLevel);
    EXPECT_EQ(pTotal->GetLevel(), 0);
}

TEST(QueryColumn, AColumnWhoseIdIsTakenGetsANewOne) {
    AtPowerQuery query;
    AtQCol* pFirst = AddPlainColumn(query, "A");
    auto* pSecond = new AtQCol(ColumnExpr("B"));
    pSecond->SetObjectID(pFirst->GetObjectID());
    query.AddColumn(pSecond, -1, FALSE, FALSE);
    EXPECT_NE(pSecond->GetObjectID(), pFirst->GetObjectID());
    const ObjectID kept = pFirst->GetObjectID();
    pFirst->SetQuery(&query);  // finds itself: keeps its id
    EXPECT_EQ(pFirst->GetObjectID(), kept);
    EXPECT_EQ(pFirst->GetQueryId(), query.GetQueryId());
}

TEST(QueryColumn, SortingKeepsTheOrderOfEqualGroupings) {
    AtPowerQuery query;
    AtQCol* pDetail1 = AddPlainColumn(query, "D1");
    AtQCol* pRegion = AddPlainColumn(query, "Region");
    AtQCol* pDetail2 = AddPlainColumn(query, "D2");
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pTotal = AddSumColumn(query, pAmount, "Total");  // report-level summary
    AtQCol* pCity = AddPlainColumn(query, "City");
    query.GroupColumn(pRegion, 0, FALSE);
    query.GroupColumn(pCity, 0, FALSE);
    AtQCol* pRegionAssoc = AddPlainColumn(query, "RegionName");
    query.AssociateColumn(pRegionAssoc, 1);
    pTotal->SetLevelMode(QColGrouping::Associated, 0, FALSE);
    pTotal->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    pTotal->SetReportLevelSummary(TRUE, TRUE);  // kind 2, association 3

    CObList columns;
    for (AtQCol* c : {pDetail1, pRegion, pDetail2, pAmount, pTotal, pCity, pRegionAssoc}) columns.AddTail(c);
    SortQueryColumns(columns);
    std::vector<AtQCol*> order;
    ForEachQCol(columns, [&](AtQCol* c) { order.push_back(c); });
    // Level by level the group column before its associates, then the
    // detail columns, the report-level summaries after everything else.
    const std::vector<AtQCol*> expected = {pRegion, pRegionAssoc, pCity, pDetail1, pDetail2, pAmount, pTotal};
    EXPECT_EQ(order, expected);
}

TEST(QueryColumn, NamesOfDescribedColumns) {
    AtPowerQuery query;
    auto* pColumn = new AtQCol(3, "CUST_NAME", "Customer");
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    EXPECT_TRUE(pColumn->IsDescribedColumn());
    EXPECT_EQ(pColumn->GetName(), "Customer");  // alias while the list is not fixed
    EXPECT_EQ(pColumn->GetDataType(), 3);
    query.SetColumnListFixed(TRUE);
    EXPECT_EQ(pColumn->GetName(), "CUST_NAME");
    ASSERT_NE(pColumn->GetExpression(), nullptr);
    EXPECT_EQ(pColumn->GetExpression()->GetName(), "CUST_NAME");  // named before it had a query
    query.SetPrepared(TRUE);
    pColumn->SetAlias("Client");
    EXPECT_FALSE(query.IsPrepared());
}

// A described column's item stands for the column itself (its SQL resolves
// through the query's snapshot). A copy of its SQL node, as SQL generation
// makes them, stands for that same column; a copy of the query binds each
// copied item to the copied column. No copy makes a column of its own (that
// column would belong to no query and nothing would delete it).
TEST(QueryColumn, CopiesOfADescribedColumnsItemStayBoundToTheirOwnColumn) {
    auto boundColumnOf = [](const CExpr* pNode) -> CObject* {
        const auto* pColumnNode = dynamic_cast<const CExprDbCol*>(pNode);
        const auto* pAddress =
            pColumnNode != nullptr ? dynamic_cast<const AtColumnMetadataAddress*>(pColumnNode->GetAddress()) : nullptr;
        return pAddress != nullptr ? pAddress->GetBoundQueryColumn() : nullptr;
    };
    AtPowerQuery query;
    auto* pColumn = new AtQCol(2, "CREDIT_LIMIT", "Credit Limit");
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    CExprHolder node(pColumn->GetExpression()->BuildRequestExpr());
    ASSERT_EQ(boundColumnOf(node.Get()), pColumn);
    CExprHolder copy(node->DeepCopy());
    EXPECT_EQ(boundColumnOf(copy.Get()), pColumn);

    std::unique_ptr<AtPowerQuery> pCopy(dynamic_cast<AtPowerQuery*>(Clone(&query, ZEL_ARCHIVE_DEEP_COPY)));
    ASSERT_NE(pCopy, nullptr);
    AtQCol* pCopied = pCopy->GetColumnAt(1);
    ASSERT_NE(pCopied, nullptr);
    ASSERT_NE(pCopied, pColumn);
    CExprHolder copiedNode(pCopied->GetExpression()->BuildRequestExpr());
    EXPECT_EQ(boundColumnOf(copiedNode.Get()), pCopied);
}

TEST(QueryColumn, SameTokensDoNotInvalidate) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQCol* pColumn = AddSumColumn(query, pAmount, "Total");
    query.SetPrepared(TRUE);
    pColumn->SetExpression(SumOf(pAmount, "Renamed"), TRUE);  // equal tokens, another name
    EXPECT_TRUE(query.IsPrepared());
    EXPECT_EQ(pColumn->GetName(), "Renamed");
    pColumn->SetExpression(ColumnExpr("Other"), TRUE);
    EXPECT_FALSE(query.IsPrepared());
    EXPECT_EQ(pColumn->GetName(), "Other");
}

}  // namespace
