// The mediators between report objects and queries: which query a report
// object's mediator resolves, ownership, conditions, the column mediators
// and their list, the clipboard header records, and the stored forms.
#include "MediatorTestSupport.h"

#include "ArchiveMode.h"
#include "CollArrays.h"
#include "ZelArchiveTestSupport.h"
#include "query/mediators/QueryClipboardHeader.h"
#include "query/xtab/AtXtabQuery.h"

using namespace medtest;

namespace {

// Text lies under List, and List and Other lie under Report. The members are built in this order,
// and that matters: each constructor adds itself to its parent's child list, so the parent must
// already exist.
struct ReportTree {
    TestReportObject report{"Report", nullptr, TRUE};
    TestReportObject list{"List", &report};
    TestReportObject text{"Text", &list};
    TestReportObject other{"Other", &report};
};

}  // namespace

TEST(ReportQueryMediator, ResolvesTheQueryOfTheNearestBoundObject) {
    ReportTree tree;
    // Neither Text nor the objects above it have a query yet, so the search upwards ends with
    // null.
    EXPECT_EQ(tree.text.GetOwnQueryMediator().GetQuery(), nullptr);
    ASSERT_EQ(tree.list.GetOwnQueryMediator().CreatePowerQuery(FALSE), 1);
    AtQuery* pQuery = tree.list.GetOwnQueryMediator().GetBoundQuery();
    // A bound mediator makes no second query.
    EXPECT_EQ(tree.list.GetOwnQueryMediator().CreatePowerQuery(FALSE), 0);
    EXPECT_EQ(tree.list.GetOwnQueryMediator().GetBoundQuery(), pQuery);

    // Text has no query of its own and gets List's, the nearest one above it.
    EXPECT_EQ(tree.text.GetOwnQueryMediator().GetQuery(), pQuery);
    // The copy resolves the same query as its source but takes no ownership, so its end leaves the
    // query alone.
    ReportQueryMediator copy(tree.text.GetOwnQueryMediator());
    EXPECT_EQ(copy.GetQuery(), pQuery);
    EXPECT_FALSE(copy.OwnsQuery());
    // Other reaches Report without passing List, so a query bound to its sibling stays out of its
    // sight.
    EXPECT_EQ(tree.other.GetOwnQueryMediator().GetQuery(), nullptr);
    EXPECT_EQ(ReportQueryMediator().GetQuery(), nullptr);
}

TEST(ReportQueryMediator, OnlyTheOwnMediatorDeletesItsQuery) {
    auto* pQuery = new AtPowerQuery;
    {
        // Both mediators end with this block while the query is used again below. If either
        // deleted it, the later lines would work on freed memory.
        ReportQueryMediator borrowed;
        borrowed.SetQuery(pQuery);
        ReportQueryMediator assigned;
        assigned = borrowed;
        EXPECT_TRUE(assigned.IsBoundTo(pQuery));
    }
    TestReportObject frame("Frame");
    frame.GetOwnQueryMediator().SetQuery(pQuery);  // owned from here on
    // The column mediator is given no query; GetQueryMediator finds it through the column and
    // returns a mediator that borrows it. The frame stays the owner, which is why the test has no
    // delete.
    ReportQColMediator column(AddColumn(*pQuery, "Amount"));
    ReportQueryMediator ofColumn = column.GetQueryMediator();
    EXPECT_TRUE(ofColumn.IsBoundTo(pQuery));
    EXPECT_FALSE(ofColumn.OwnsQuery());
    EXPECT_TRUE(frame.GetOwnQueryMediator().OwnsQuery());
}

TEST(ReportQueryMediator, NeedsRunUntilExecutedAndWhenRefreshIsNeeded) {
    ReportQueryMediator mediator;
    // Without a query there is nothing to run, so the answer is FALSE rather than an error.
    EXPECT_FALSE(mediator.NeedsRun());
    AtPowerQuery query;
    mediator.SetQuery(&query);
    EXPECT_TRUE(mediator.NeedsRun());
    query.SetExecuted(TRUE);
    EXPECT_FALSE(mediator.NeedsRun());
    // Having been executed once is not enough: a request for a refresh makes the query need a run
    // again.
    query.SetRefreshNeeded();
    EXPECT_TRUE(mediator.NeedsRun());
}

TEST(ReportQueryMediator, CollectsTheQueriesOfTheLayoutBreadthFirst) {
    ReportTree tree;
    tree.report.GetOwnQueryMediator().CreatePowerQuery(FALSE);
    // List is left without a query on purpose, so that both walks have to pass through an object
    // that adds nothing to the result.
    tree.text.GetOwnQueryMediator().CreatePowerQuery(FALSE);
    tree.other.GetOwnQueryMediator().CreatePowerQuery(FALSE);

    QueryNameList above;
    // The walk starts with Text itself, skips List and ends at Report, which gives two entries,
    // nearest first.
    tree.text.GetOwnQueryMediator().CollectQueriesAbove(above);
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].first, "Text");
    EXPECT_EQ(above[1].first, "Report");  // the report frame's own name text

    QueryNameList below;
    ReportQueryMediator::CollectQueriesBelow(&tree.report, below);
    ASSERT_EQ(below.size(), 3u);
    EXPECT_EQ(below[0].first, "Report");
    EXPECT_EQ(below[1].first, "Other");  // level 1 before level 2
    EXPECT_EQ(below[2].first, "Text");
    EXPECT_TRUE(tree.list.GetOwnQueryMediator().CollectQueryUsers());
    // Below List there is one query, that of Text, and one does not count as several.
    EXPECT_FALSE(ReportQueryMediator::HasSeveralQueriesBelow(&tree.list));
}

TEST(ReportQueryMediator, RemovingConditionsRemovesTheirColumnsOnce) {
    TestReportObject frame("Frame");
    ReportQueryMediator& mediator = frame.GetOwnQueryMediator();
    mediator.CreatePowerQuery(FALSE);
    AtQuery& query = *mediator.GetQuery();
    AtQCol* pBig = AddColumn(query, "Big", TRUE);
    AtQCol* pRecent = AddColumn(query, "Recent", TRUE);
    // The conditions are made with new and handed over; the mediator deletes them when it removes
    // them.
    mediator.AddCondition(new AtCond(pBig));
    mediator.AddCondition(new AtCond(pBig));  // two conditions share the column
    mediator.AddCondition(new AtCond(pRecent));
    EXPECT_NE(mediator.FindConditionByName("Big"), nullptr);
    EXPECT_EQ(mediator.FindConditionByName("big"), nullptr);  // case matters

    // Both conditions on Big go, so three become one. Their shared column must leave the query a
    // single time, which takes the extra columns from two to one.
    mediator.RemoveConditionsNamed("Big");
    EXPECT_EQ(mediator.GetConditions().GetCount(), 1);
    EXPECT_EQ(query.GetExtraColumns().GetCount(), 1);
    EXPECT_EQ(query.GetExtraColumns().GetHead(), pRecent);

    // Older frames kept their conditions themselves: merged by name.
    CObList older;
    older.AddTail(new AtCond(pRecent));
    AtQCol* pNew = AddColumn(query, "New", TRUE);
    older.AddTail(new AtCond(pNew));
    mediator.MergeConditions(older);
    // Recent was already there and New is added, which makes two. The older condition on Recent is
    // not taken over and stays in the caller's list.
    EXPECT_EQ(mediator.GetConditions().GetCount(), 2);
    ASSERT_EQ(older.GetCount(), 1);
    // The list does not delete what it holds, so the condition left behind is the caller's to
    // delete.
    delete older.RemoveHead();
}

TEST(ReportQueryMediator, RemapsConditionsToTheColumnsOfACopy) {
    ReportQueryMediator mediator;
    AtPowerQuery query;
    mediator.SetQuery(&query);
    AtQCol* pOld = AddColumn(query, "Old", TRUE);
    AtQCol* pNew = AddColumn(query, "New", TRUE);
    auto* pCondition = new AtCond(pOld);
    mediator.AddCondition(pCondition);
    // The condition holds a column pointer and knows nothing of these two mediators. A map key can
    // therefore be matched by the column it stands for, not by its own address.
    ReportQColMediator oldKey(pOld), newValue(pNew);
    std::map<const ReportQColMediator*, ReportQColMediator*> map{{&oldKey, &newValue}};
    mediator.RemapConditions(map);
    // The holder is changed in place, so the pointer kept from before the remapping still leads to
    // the mediator's condition.
    EXPECT_EQ(pCondition->GetConditionColumn(), pNew);
}

TEST(ReportQueryMediator, ColumnsTravelAsMediators) {
    ReportQueryMediator mediator;
    AtPowerQuery query;
    mediator.SetQuery(&query);
    AtQCol* pA = AddColumn(query, "A");
    AtQCol* pB = AddColumn(query, "B");
    QMedList columns;
    mediator.GetColumns(columns);
    ASSERT_EQ(columns.GetCount(), 2);
    EXPECT_EQ(columns.MediatorAt(columns.GetHeadPosition())->GetQCol(), pA);
    // Positions count from 1 here, so the second column gives 2.
    EXPECT_EQ(mediator.IndexOfColumn(ReportQColMediator(pB)), 2);
    QMedList at;
    // A position past the end, 5 with two columns, leaves the list empty.
    mediator.GetColumnAt(5, at);
    EXPECT_TRUE(at.IsEmpty());

    CObArray pointers;
    mediator.GetColumnPointers(pointers);
    ASSERT_EQ(pointers.GetSize(), 2);
    // The array holds column mediators, not the columns themselves, and counts from 0: B is at 1
    // here and at 2 for IndexOfColumn.
    EXPECT_EQ(static_cast<ReportQColMediator*>(pointers[1])->GetQCol(), pB);

    ReportQColMediator found;
    EXPECT_TRUE(mediator.FindColumnById(pB->GetObjectID(), found));
    // Two separate mediators are equal when they stand for the same column.
    EXPECT_EQ(found, ReportQColMediator(pB));
}

TEST(ReportQColMediator, MakesExportNames) {
    AtPowerQuery query;
    ReportQColMediator column(AddColumn(query, "Net amount-2"));
    // With both flags off the name is put in capitals and keeps its blank and hyphen. With both on
    // it keeps its case, and the two characters become underscores.
    EXPECT_EQ(column.MakeExportName(FALSE, FALSE), "NET AMOUNT-2");
    EXPECT_EQ(column.MakeExportName(TRUE, TRUE), "Net_amount_2");
}

TEST(QMedList, CopiesAreDeepAndNeverTouchTheColumns) {
    AtPowerQuery query;
    AtQCol* pA = AddColumn(query, "A");
    AtQCol* pB = AddColumn(query, "B");
    AtQCol* pC = AddColumn(query, "C");
    QMedList list;
    list.AddQCol(pA);
    {
        QMedList copy(list);
        // The copy has mediators of its own. Adding B to it, and its end at the close of the
        // block, must leave the source list with A alone.
        copy.AddQCol(pB);
        EXPECT_EQ(copy.GetCount(), 2);
    }
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.MediatorAt(list.GetHeadPosition())->GetQCol(), pA);
    // Destroying the copy's mediators removed no column from the query.
    EXPECT_EQ(query.GetColumnCount(), 3);

    QMedList three;
    three.AddQCol(pA);
    three.AddQCol(pB);
    three.AddQCol(pC);
    QMedList target;
    target.AddQCol(pC);
    // The added columns go in front as a block in their own order. Putting them at the head one by
    // one would give C, B, A. The C already there stays, so a column may appear twice.
    target.AddColumnsAtHead(three);
    std::vector<AtQCol*> order;
    for (POSITION pos = target.GetHeadPosition(); pos != nullptr;)
        order.push_back(static_cast<ReportQColMediator*>(target.GetNext(pos))->GetQCol());
    EXPECT_EQ(order, (std::vector<AtQCol*>{pA, pB, pC, pC}));
    // Find returns a list position, so it is compared with the position of the second node, where
    // B stands.
    EXPECT_EQ(target.Find(ReportQColMediator(pB)), target.FindIndex(1));

    QMedList empty;
    // Removing from an empty list does nothing here, whereas with MFC's own CObList the caller has
    // to check first.
    empty.RemoveHead();
    empty.RemoveTail();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(QueryClipboardHeader, AccumulatesColumnsAndRoundTrips) {
    AtPowerQuery query, related;
    AtQCol* pA = AddColumn(query, "A");
    AtQCol* pExtra = AddColumn(query, "Extra", TRUE);
    ReportQueryMediator mediator, other;
    mediator.SetQuery(&query);
    other.SetQuery(&related);

    QueryClipboardHeader header;
    QMedList first;
    first.AddQCol(pA);
    header.Fill(mediator, first, TRUE, &other);
    EXPECT_TRUE(header.IsFromQuery(mediator));
    EXPECT_TRUE(header.AreMainColumns());
    QMedList second;
    second.AddQCol(pExtra);
    // A second Fill for the same query adds to the record instead of replacing it. One extra
    // column is enough to end the main columns state for the whole record, and the null mediator
    // leaves the related id of the first call in place.
    header.Fill(mediator, second, TRUE, nullptr);
    EXPECT_FALSE(header.AreMainColumns());
    ASSERT_EQ(header.GetColumnIdCount(), 2);
    EXPECT_EQ(header.GetColumnIdAt(1), pExtra->GetObjectID());
    EXPECT_EQ(header.GetRelatedQueryId(), related.GetQueryId());

    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { header.Serialize(ar); });
    QueryClipboardHeader read;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.HasSameFields(header));

    // Without columns: a count of 0, then the flag and the related id.
    QueryClipboardHeader empty;
    const zeltest::Bytes none = zeltest::StoreBytes([&](MFCArchive& ar) { empty.Serialize(ar); });
    // That is 30 bytes in all; an empty related id still takes its full 12.
    EXPECT_EQ(none.size(), 12u + 2u + 2u + 2u + 12u);
}

TEST(ReportQueryMediator, StoresItsQueryReportObjectAndConditions) {
    auto* pQuery = new AtPowerQuery;
    AtQCol* pBig = AddColumn(*pQuery, "Big", TRUE);
    // This mediator borrows the query, so the test deletes it at the end.
    ReportQueryMediator stored;
    stored.SetQuery(pQuery);
    stored.AddCondition(new AtCond(pBig));
    stored.AddCondition(new AtCond(pBig));  // the second of a name is dropped when read
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { stored.Serialize(ar); });

    // A report object's own mediator is constructed with the same 1.
    ReportQueryMediator read(nullptr, 1);
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    ASSERT_NE(read.GetBoundQuery(), nullptr);
    // This must hold before the next line takes the head of the list.
    ASSERT_EQ(read.GetConditions().GetCount(), 1);
    AtQCol* pReadColumn = dynamic_cast<AtCond*>(read.GetConditions().GetHead())->GetConditionColumn();
    // The column read with the condition has to be the very object the loaded query holds, not a
    // second copy, or changes to one would miss the other.
    EXPECT_EQ(pReadColumn, read.GetBoundQuery()->GetExtraColumns().GetHead());
    delete pQuery;
}

TEST(ReportQColMediator, TravelsAsTheSameColumnInMemoryCopies) {
    AtPowerQuery query;
    AtQCol* pColumn = AddColumn(query, "A");
    ReportQColMediator mediator(pColumn);
    // In both modes the pointer itself must come back, not an equal column, so such bytes are of
    // use just while the column is alive.
    for (int nMode : {ZEL_ARCHIVE_COPY_SHARED_REFS, ZEL_ARCHIVE_REPORT_OBJECT_COPY}) {
        // The mode is set ahead of both storing and loading, so the two agree on the form of the
        // bytes.
        ArchiveModeScope mode(nMode);
        const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { mediator.Serialize(ar); });
        ReportQColMediator read;
        zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(read.GetQCol(), pColumn);
    }
}

TEST(ReportQueryMediator, AFrameGetsACrosstabOverANewListQueryAndCanHaveTheListQueryBack) {
    TestReportObject frame("Crosstab");
    ReportQueryMediator& own = frame.GetOwnQueryMediator();
    ASSERT_EQ(own.CreateXtabQuery(FALSE), 1);
    ASSERT_TRUE(own.IsXtabQuery());
    AtQuery* pCrosstab = own.GetBoundQuery();
    // This mediator stands for the list query inside the crosstab, while the frame itself is bound
    // to the crosstab.
    ReportQueryMediator inner = own.GetInnerQueryMediator();
    ASSERT_TRUE(inner.IsPowerQuery());
    EXPECT_FALSE(inner.IsXtabQuery());
    EXPECT_EQ(inner.GetBoundQuery()->GetQueryUse(), QueryUse::XtabInner);
    // A frame that already has a crosstab gets 0, and its query stays the same object.
    EXPECT_EQ(own.CreateXtabQuery(FALSE), 0);
    EXPECT_EQ(own.GetBoundQuery(), pCrosstab);

    // A column the crosstab generated, that the layout may still show.
    AtQCol* pRegion = AddColumn(*inner.GetBoundQuery(), "Region");
    auto* pShown = NewColumn("Region");
    // The associated column marks this one as generated from Region in the inner query.
    pShown->SetAssociatedColumn(pRegion);
    pCrosstab->AddColumn(pShown, -1, FALSE, FALSE);

    // Reverting deletes the crosstab; the frame owns the list query, which
    // keeps the crosstab's columns until they are purged.
    ReportQueryMediator back = own.RevertToInnerQuery();
    // From here on pCrosstab points to a deleted object and must not be used.
    EXPECT_TRUE(own.HasSameQuery(back));
    ASSERT_TRUE(own.IsPowerQuery());
    EXPECT_FALSE(own.IsXtabQuery());
    EXPECT_TRUE(own.OwnsQuery());
    EXPECT_FALSE(back.OwnsQuery());
    // The one object kept is the generated column. The layout may still point to it, so it
    // outlives its crosstab.
    EXPECT_EQ(own.GetBoundQuery()->GetCopyOnlyObjects().GetCount(), 1);
    own.PurgeRetiredColumns();
    EXPECT_TRUE(own.GetBoundQuery()->GetCopyOnlyObjects().IsEmpty());
    // The purge takes the retired column and leaves Region, which belongs to the list query
    // itself. It has to wait until the layout no longer shows the retired column.
    EXPECT_EQ(own.GetBoundQuery()->GetColumnCount(), 1);
}

// Making a crosstab hands the frame's list query to the crosstab; the frame's
// mediator follows, so it neither deletes the list under the crosstab nor
// keeps a query that another make deleted.
TEST(ReportQueryMediator, AFrameFollowsTheCrosstabMadeOfItsQuery) {
    TestReportObject frame("Crosstab");
    ReportQueryMediator& own = frame.GetOwnQueryMediator();
    auto* pList = new AtPowerQuery;
    own.SetQuery(pList);
    QMedList rows;
    rows.AddTail(new ReportQColMediator(AddColumn(*pList, "Region")));
    QMedList columnItems;
    columnItems.AddTail(new ReportQColMediator(AddColumn(*pList, "Year")));
    // Revenue is named neither as a row nor as a column item, which leaves it to fill the cells,
    // even though the cell list passed is empty.
    AddColumn(*pList, "Revenue");
    CObList cells;
    ReportQueryMediator made;
    ASSERT_TRUE(own.MakeCrosstab(rows, columnItems, cells, &made));
    ASSERT_TRUE(made.IsXtabQuery());
    EXPECT_TRUE(own.HasSameQuery(made));
    EXPECT_TRUE(own.IsXtabQuery());
    EXPECT_TRUE(own.OwnsQuery());
    EXPECT_FALSE(made.OwnsQuery());
    // The crosstab works on the frame's list query itself, not on a copy, so pointers to that
    // query and its columns stay valid.
    EXPECT_EQ(own.GetInnerQueryMediator().GetBoundQuery(), pList);
}

// A make that builds nothing says so; the frame keeps its list query.
TEST(ReportQueryMediator, AFrameIsToldWhenNoCrosstabCouldBeMadeOfItsQuery) {
    TestReportObject frame("Crosstab");
    ReportQueryMediator& own = frame.GetOwnQueryMediator();
    auto* pList = new AtPowerQuery;
    own.SetQuery(pList);
    QMedList rows;  // every column a row: nothing is left to spread
    rows.AddTail(new ReportQColMediator(AddColumn(*pList, "Region")));
    QMedList columnItems;
    CObList cells;
    ReportQueryMediator made;
    EXPECT_FALSE(own.MakeCrosstab(rows, columnItems, cells, &made));
    EXPECT_EQ(own.GetBoundQuery(), pList);
    EXPECT_FALSE(own.IsXtabQuery());
    EXPECT_TRUE(own.OwnsQuery());
    // The output mediator is bound even when nothing was made, here to the unchanged list query. A
    // caller must go by the return value, not by whether the mediator has a query.
    EXPECT_TRUE(made.HasSameQuery(own));
    EXPECT_FALSE(made.OwnsQuery());
}

TEST(QueryClipboardHeader, AQueryTakesPastedColumnsAsItsKindSays) {
    AtPowerQuery list;
    AtQCol* pName = AddColumn(list, "Name");
    AtQCol* pExtra = AddColumn(list, "Extra", TRUE);
    ReportQueryMediator ofList;
    ofList.SetQuery(&list);
    AtXtabQuery crosstab;
    crosstab.AttachInnerQuery(new AtPowerQuery);
    AtQCol* pCell = AddColumn(crosstab, "Cell");  // not generated: no associated column
    ReportQueryMediator ofCrosstab;
    ofCrosstab.SetQuery(&crosstab);

    // Each record holds column ids, not pointers, and is kept by the caller because the table
    // below refers to it.
    auto recordOf = [](const ReportQueryMediator& query, std::initializer_list<AtQCol*> columns) {
        auto pRecord = std::make_unique<QueryClipboardHeader>();
        QMedList copied;
        for (AtQCol* pColumn : columns) copied.AddQCol(pColumn);
        pRecord->Fill(query, copied, FALSE, nullptr);
        return pRecord;
    };
    const auto none = recordOf(ofList, {});
    const auto main = recordOf(ofList, {pName});
    // One extra column beside a main one is enough for the list query to refuse the whole record;
    // it does not take the main column alone.
    const auto extra = recordOf(ofList, {pName, pExtra});
    const auto cell = recordOf(ofCrosstab, {pCell});
    // The cell record is tried on both queries: the list refuses it, and the crosstab takes it
    // because the column is its own.
    struct Case {
        const char* what;
        const AtPowerQuery& target;
        const QueryClipboardHeader& record;
        BOOL bAccepted;
    } cases[] = {
        {"no columns", list, *none, TRUE},
        {"main columns", list, *main, TRUE},
        {"an extra column", list, *extra, FALSE},
        {"a crosstab's own cell", list, *cell, FALSE},
        {"its own cell", crosstab, *cell, TRUE},
        {"another query's extra column", crosstab, *extra, FALSE},
    };
    // The answers are compared as BOOL values, so acceptance has to be exactly TRUE.
    for (const Case& c : cases) EXPECT_EQ(c.target.AcceptsPastedColumns(c.record), c.bAccepted) << c.what;

    // A column that is no longer the crosstab's is not taken back.
    crosstab.RemoveColumn(pCell);
    // RemoveColumn takes the column out of the query without deleting it, so the test does that
    // afterwards. The record is unharmed, since its id now simply matches no column of the
    // crosstab.
    delete pCell;
    EXPECT_FALSE(crosstab.AcceptsPastedColumns(*cell));
}
