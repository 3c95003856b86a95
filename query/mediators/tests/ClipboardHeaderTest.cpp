/*
 * Checks how a clipboard header gathers copied columns by query, how it is stored and loaded, and
 * which queries accept it for pasting. The first test adds columns through several mediators, then
 * compares the entries with those read back from the stored bytes. The second makes small headers
 * and tries them against list queries, a typed-in query and no query at all. The queries are
 * locals declared ahead of the mediators bound to them, so they outlive those mediators.
 */
#include "MediatorTestSupport.h"

#include "AtTypeInQuery.h"
#include "ZelArchiveTestSupport.h"
#include "query/mediators/ClipboardHeader.h"
#include "query/mediators/QueryClipboardHeader.h"

using namespace medtest;

TEST(CClipboardHeader, OneEntryPerQueryInTheOrderMetWithItsColumnsInOrder) {
    AtPowerQuery sales, stock;
    AtQCol* pA = AddColumn(sales, "A");
    AtQCol* pB = AddColumn(sales, "B");
    AtQCol* pItem = AddColumn(stock, "Item");
    // Two mediators share the sales query, so entries can be merged correctly only by query, not
    // by mediator.
    ReportQueryMediator salesFrame, otherSalesFrame, stockFrame;
    salesFrame.SetQuery(&sales);
    otherSalesFrame.SetQuery(&sales);
    stockFrame.SetQuery(&stock);

    CClipboardHeader header;
    QMedList first, second, third;
    // B is added before A although A comes first in the query; the ids are expected in the order
    // of adding, B then A.
    first.AddQCol(pB);
    second.AddQCol(pItem);
    third.AddQCol(pA);
    header.AddQuery(salesFrame, first, FALSE, {});
    header.AddQuery(stockFrame, second, TRUE, {&salesFrame, &stockFrame});
    header.AddQuery(otherSalesFrame, third, FALSE, {});
    // Three calls give two entries, since the third call's column joins the first entry.
    ASSERT_EQ(header.GetEntryCount(), 2);
    const QueryClipboardHeader& salesEntry = header.GetEntryAt(0);
    EXPECT_EQ(salesEntry.GetQueryId(), sales.GetQueryId());
    ASSERT_EQ(salesEntry.GetColumnIdCount(), 2);
    EXPECT_EQ(salesEntry.GetColumnIdAt(0), pB->GetObjectID());
    EXPECT_EQ(salesEntry.GetColumnIdAt(1), pA->GetObjectID());
    // No query of the active report shares prompts with the stock query.
    EXPECT_EQ(header.GetEntryAt(1).GetRelatedQueryId(), ObjectID());

    // Stored: the entry count, then each entry as it stores itself.
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { header.Serialize(ar); });
    ASSERT_GE(bytes.size(), 2u);
    // The count takes two bytes, low byte first, so 2 is stored as 2, 0.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    CClipboardHeader read;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.GetEntryCount(), 2);
    EXPECT_TRUE(read.GetEntryAt(0).HasSameFields(salesEntry));
    EXPECT_TRUE(read.GetEntryAt(1).HasSameFields(header.GetEntryAt(1)));

    // A count the bytes do not hold is an archive error, not a short header.
    zeltest::Bytes cut(bytes.begin(), bytes.begin() + 20);
    // The count still says 2, but 18 bytes follow it. An entry without columns already takes 30,
    // so loading runs out inside the first one.
    CClipboardHeader damaged;
    EXPECT_ANY_THROW(zeltest::LoadBytes(cut, [&](MFCArchive& ar) { damaged.Serialize(ar); }));
}

TEST(CClipboardHeader, EachQueryKindTakesTheEntriesItCanRebind) {
    AtPowerQuery source, target;
    AtQCol* pMain = AddColumn(source, "Main");
    AtQCol* pExtra = AddColumn(source, "Extra", TRUE);
    ReportQueryMediator frame;
    frame.SetQuery(&source);
    AtTypeInQuery typed;
    AtQCol* pTyped = AddColumn(typed, "Typed");
    ReportQueryMediator typedFrame;
    typedFrame.SetQuery(&typed);

    // A null column leaves the list empty, but the header is still told of the mediator's query.
    auto headerOf = [](const ReportQueryMediator& mediator, AtQCol* pColumn) {
        auto header = std::make_unique<CClipboardHeader>();
        QMedList columns;
        if (pColumn != nullptr) columns.AddQCol(pColumn);
        header->AddQuery(mediator, columns, FALSE, {});
        return header;
    };
    const auto main = headerOf(frame, pMain);
    const auto extra = headerOf(frame, pExtra);
    const auto noColumns = headerOf(frame, nullptr);
    const auto ownTyped = headerOf(typedFrame, pTyped);

    // The table holds raw pointers, so the headers above must outlive it. The main column header
    // appears with three targets and passes with one: the answer depends on the target as much as
    // on the header.
    struct Case {
        const char* what;
        const CClipboardHeader* pHeader;
        const AtQuery* pQuery;
        bool accepted;
    } cases[] = {
        {"main columns into another list query", main.get(), &target, true},
        {"an extra column into another list query", extra.get(), &target, false},
        {"no columns into a typed-in query", noColumns.get(), &typed, true},
        {"list columns into a typed-in query", main.get(), &typed, false},
        {"a typed-in query's own columns", ownTyped.get(), &typed, true},
        {"columns into a report without a query", main.get(), nullptr, false},
        {"no columns into a report without a query", noColumns.get(), nullptr, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pHeader->IsAcceptedBy(c.pQuery) != FALSE, c.accepted) << c.what;
    // A header without entries has nothing the typed-in query could refuse.
    EXPECT_TRUE(CClipboardHeader().IsAcceptedBy(&typed));
}
