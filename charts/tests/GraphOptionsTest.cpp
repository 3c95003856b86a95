// The chart's option objects: their defaults, the manual-scale flags, the
// copies, the stored form byte for byte, the older form whose column lists
// held the query's columns, and what a damaged file may hold.
#include "charts/AtGraphDataItems.h"

#include "layout/props/tests/PropsTestSupport.h"

#include "ArchiveMode.h"
#include "AtQCol.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstring>

using propstest::LoadMembers;
using propstest::StoreMembers;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::Str;
using zeltest::Word;

namespace {

// Gives the eight bytes of the value as they lie in memory, so an expected form can be compared
// with the stored one bit for bit and no rounding comes into it.
Bytes Double(double value) {
    Bytes bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

}  // namespace

// Pins what a fresh chart starts with. The values come from the data items, not from the text
// class: a plain AtGraphText, checked last, holds "Test" and zeros instead.
TEST(GraphOptions, NewDataItemsHoldTheDefaults) {
    const AtGraphDataItems items;
    EXPECT_EQ(items.GetChartKind(), 4);
    EXPECT_EQ(items.GetBackgroundColorIndex(), 15);
    EXPECT_STREQ(items.GetText(GRAPH_TEXT_TITLE).GetText(), " ");
    struct Text {
        int face, style, size, shown;
    };
    // Rows are matched to texts by index. The loop runs to GRAPH_TEXT_COUNT and not to the length
    // of this array, so a new text kind needs a row here too or the loop reads past the end.
    const Text texts[] = {{1, 32, 6, 0}, {1, 0, 4, 0}, {1, 0, 4, 0}, {1, 0, 2, 1}, {1, 0, 2, 1}, {1, 0, 2, 1}};
    for (int i = 0; i < GRAPH_TEXT_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items.GetText(i).GetFace(), texts[i].face);
        EXPECT_EQ(items.GetText(i).GetStyle(), texts[i].style);
        EXPECT_EQ(items.GetText(i).GetSize(), texts[i].size);
        EXPECT_EQ(items.GetText(i).GetShown(), texts[i].shown);
    }
    EXPECT_STREQ(items.GetText(GRAPH_TEXT_LEGEND).GetText(), ZelGetString(IDS_GRAPH_ITEM_LEGEND));
    EXPECT_EQ(items.GetValueAxis().GetDivisions(), 5);
    EXPECT_FALSE(items.IsSwapped() || items.IsExploded() || items.IsCurrentRow() || items.HasCustomRiserColors());
    const AtGraphText plain;
    EXPECT_STREQ(plain.GetText(), "Test");
    EXPECT_EQ(plain.GetFace() + plain.GetSize() + plain.GetStyle() + plain.GetShown(), 0);
}

// The mask is derived from the flags, and a flag's number is not always its bit: axis flag 1 gives
// 2 (bit 1), but flag 7 gives 512 (bit 9).
TEST(GraphOptions, ManualScaleSetsItsFlagsAndMask) {
    AtGraphAxis axis;
    axis.SetManualScale(1);
    EXPECT_TRUE(axis.IsManualScale());
    EXPECT_EQ(axis.GetFlag(0) + axis.GetFlag(3) + axis.GetFlag(4), 3);
    // 25 is 1 + 8 + 16, the bits of flags 0, 3 and 4, which a manual scale switches on together.
    EXPECT_EQ(axis.GetMask(), 25);
    // Switching the manual scale off must clear all three flags again; one left behind would also
    // show in the 2 + 512 expected below.
    axis.SetManualScale(0);
    EXPECT_EQ(axis.GetMask(), 0);
    axis.SetFlag(1, 1);
    axis.SetFlag(7, 1);
    EXPECT_EQ(axis.GetMask(), 2 + 512);
    AtGraphStyleOption style;
    for (int i = 0; i < AtGraphStyleOption::kFlags; ++i) style.SetFlag(i, 1);
    EXPECT_EQ(style.GetMask(), 1 + 4 + 8 + 2048 + 4096);
    style.Reset();
    EXPECT_EQ(style.GetMask(), 0);
}

// A copy must replace lists, not append to them, so both targets are given entries of their own
// first.
TEST(GraphOptions, CopiesReplaceWhatWasThere) {
    AtGraphLabels source, target;
    source.GetGroupLabels().Add("2020");
    source.GetGroupLabels().Add("2021");
    source.GetSeriesNames().Add("Revenue");
    target.GetGroupLabels().Add("old");
    target.Copy(source);
    ASSERT_EQ(target.GetGroupLabels().GetSize(), 2);
    EXPECT_STREQ(target.GetGroupLabels()[0], "2020");
    ASSERT_EQ(target.GetSeriesNames().GetSize(), 1);

    AtGraphDataItems items, copy;
    items.SetChartKind(7);
    items.GetText(GRAPH_TEXT_TITLE).Set("Sales", 2, 48, 9, 1);
    items.GetValueAxis().SetManualScale(1);
    items.GetValueAxis().SetBounds(100.0, 10.0);
    items.GetRiserColorIndexes().Add(9);
    items.GetExplodedSlices().Add(1);
    items.SetSwapped(TRUE);
    // Two entries against the source's one: an appending copy would end with three, and one that
    // overwrote only the first would keep the 4.
    copy.GetRiserColorIndexes().Add(3);
    copy.GetRiserColorIndexes().Add(4);
    EXPECT_TRUE(copy.Copy(items));
    // Comparing the stored bytes covers every stored member at once, including those set above
    // that have no check of their own.
    EXPECT_EQ(StoreMembers(copy), StoreMembers(items));
    ASSERT_EQ(copy.GetRiserColorIndexes().GetSize(), 1);
}

TEST(GraphOptions, StoredFormByteForByte) {
    AtGraphText text;
    text.Set("Hi", 3, -16, 5, 1);
    // The text comes last and the final argument of Set first. The -16 is written as the word
    // 0xFFF0, so the sign survives in 16 bits.
    EXPECT_EQ(StoreMembers(text), Cat({Word(1), Word(3), Word(static_cast<WORD>(-16)), Word(5), Str("Hi")}));

    AtGraphAxis axis;
    axis.SetManualScale(1);
    axis.SetDivisions(4);
    axis.SetBounds(1500.0, -2.5);
    // The mask 25 leads, followed by the divisions. The eight words after the two doubles are the
    // flags 0 to 7 in order, with 1 at 0, 3 and 4, so mask and flags must agree.
    EXPECT_EQ(StoreMembers(axis), Cat({Word(25), Word(4), Word(0), Word(1), Double(1500.0), Double(-2.5), Word(1),
                                      Word(0), Word(0), Word(1), Word(1), Word(0), Word(0), Word(0)}));

    AtGraphStyleOption style;
    style.SetFlag(4, 1);
    // Unlike the axis, the style stores no mask: just its five flags in order, flag 4 being the
    // last word.
    EXPECT_EQ(StoreMembers(style), Cat({Word(0), Word(0), Word(0), Word(0), Word(1)}));

    // The data items: the parts, the lists, the words, then the flags.
    AtGraphDataItems items;
    items.SetChartKind(12);
    items.SetBackgroundColorIndex(3);
    items.GetExplodedSlices().Add(0);
    items.GetExplodedSlices().Add(1);
    items.SetExploded(TRUE);
    const Bytes stored = StoreMembers(items);
    // The 2 is the count of exploded slices, followed by the slices 0 and 1. Then come kind 12 and
    // background 3, and the closing 1 is the exploded flag.
    const Bytes tail = Cat({Word(0), Word(2), Word(0), Word(1), Word(12), Word(0), Word(3), Word(0), Word(0), Word(1)});
    // Guards the subtraction in the next check: with fewer stored bytes the start iterator would
    // lie before the buffer.
    ASSERT_GT(stored.size(), tail.size());
    EXPECT_EQ(Bytes(stored.end() - static_cast<long>(tail.size()), stored.end()), tail);

    AtGraphDataItems read;
    EXPECT_EQ(LoadMembers(stored, read), 0u);
    EXPECT_EQ(StoreMembers(read), stored);
    EXPECT_EQ(read.GetChartKind(), 12);
    EXPECT_TRUE(read.IsExploded());
}

TEST(GraphOptions, ShortenedFormsAreRefused) {
    AtGraphDataItems items;
    items.GetLabels().GetGroupLabels().Add("2021");
    const Bytes stored = StoreMembers(items);
    // The odd step makes the cuts fall both between and inside 16-bit words. The first cut is the
    // empty file, and the full length is never reached, so each round must throw.
    for (size_t n = 0; n < stored.size(); n += 7) {
        // A new object for each cut, so that nothing a failed load left behind can affect the next
        // one.
        AtGraphDataItems read;
        const Bytes cut(stored.begin(), stored.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadMembers(cut, read), CArchiveException) << "cut at " << n;
    }
}

TEST(GraphOptions, DamagedIndexesAndDivisionsAreHeldToTheirTables) {
    AtGraphText text;
    text.SetFace(9);
    EXPECT_EQ(text.GetFace(), 9);  // kept as stored
    // The raw face stays 9 while the index used for lookup is held to 0 to 4: 9 becomes 4, and -3
    // becomes 0.
    EXPECT_EQ(text.GetFaceIndex(), 4);
    text.SetFace(-3);
    EXPECT_EQ(text.GetFaceIndex(), 0);
    AtGraphDataItems items;
    items.SetBackgroundColorIndex(40);
    EXPECT_EQ(items.GetBackgroundPaletteIndex(), 15);
    items.SetBackgroundColorIndex(-1);
    EXPECT_EQ(items.GetBackgroundPaletteIndex(), 0);
    EXPECT_STREQ(items.GetText(99).GetText(), items.GetText(GRAPH_TEXT_LEGEND).GetText());

    // Divisions never wrap in their word, and none become one.
    AtGraphAxis axis;
    axis.SetDivisions(40000);
    // Divisions are limited when they are set, unlike the face: 40000 does not fit a signed 16-bit
    // word, so 32767 is kept.
    EXPECT_EQ(axis.GetDivisions(), 32767);
    axis.SetDivisions(0);
    EXPECT_EQ(axis.GetDivisions(), 1);
    // A file whose word wrapped (40000 stored as -25536) reads one division.
    const Bytes wrapped = Cat({Word(0), Word(static_cast<WORD>(-25536)), Word(0), Word(0), Double(0), Double(0),
                               Word(0), Word(0), Word(0), Word(0), Word(0), Word(0), Word(0), Word(0)});
    AtGraphAxis read;
    EXPECT_EQ(LoadMembers(wrapped, read), 0u);
    // The lower limit must hold for loaded values as well as for SetDivisions: 40000 - 65536 is
    // -25536, which is below 1.
    EXPECT_EQ(read.GetDivisions(), 1);
}

TEST(GraphOptions, OlderColumnListsBecomeMediatorsOfTheSameColumns) {
    // The query's columns come first in the stream; the chart's lists of an
    // older file refer to them directly. (A deep copy stores columns without
    // their query.)
    ArchiveModeScope mode(ZEL_ARCHIVE_DEEP_COPY);
    CObList columns;
    AtQCol* first = new AtQCol(4, "REVENUE", 8);
    AtQCol* second = new AtQCol(4, "ORDERS", 4);
    columns.AddTail(first);
    columns.AddTail(second);
    CObList available, chosen, other;
    available.AddTail(first);
    available.AddTail(second);
    // The reverse order of the available list, so that a swapped or re-sorted list shows: the head
    // of the chosen list must be the query's tail.
    chosen.AddTail(second);
    chosen.AddTail(first);
    const Bytes stored = zeltest::StoreBytes([&](MFCArchive& ar) {
        SerializeObList(ar, columns);
        SerializeObList(ar, available);
        SerializeObList(ar, chosen);
        SerializeObList(ar, other);
    });
    // The other lists hold the same pointers, so the columns are deleted through this one alone.
    // GetNext moves the position on before the column is freed.
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) delete columns.GetNext(pos);

    CObList query;
    AtGraphQCols lists;
    // Both reads share one archive, because the lists' entries refer back to objects that the same
    // archive has already read. The checks below compare pointers, so equal copies of the columns
    // would fail.
    zeltest::LoadBytes(stored, [&](MFCArchive& ar) {
        SerializeObList(ar, query, TRUE);
        lists.Serialize(ar);
    });
    ASSERT_EQ(query.GetCount(), 2);
    ASSERT_EQ(lists.GetAvailable().GetCount(), 2);
    ASSERT_EQ(lists.GetChosen().GetCount(), 2);
    EXPECT_TRUE(lists.GetOther().IsEmpty());
    EXPECT_EQ(lists.GetChosen().MediatorAt(lists.GetChosen().GetHeadPosition())->GetQCol(), query.GetTail());
    EXPECT_EQ(lists.GetAvailable().MediatorAt(lists.GetAvailable().GetHeadPosition())->GetQCol(), query.GetHead());
    // Stored again, the lists are mediators, and they read back as such.
    const Bytes again = zeltest::StoreBytes([&](MFCArchive& ar) {
        SerializeObList(ar, query);
        lists.Serialize(ar);
    });
    CObList query2;
    AtGraphQCols lists2;
    zeltest::LoadBytes(again, [&](MFCArchive& ar) {
        SerializeObList(ar, query2, TRUE);
        lists2.Serialize(ar);
    });
    ASSERT_EQ(lists2.GetChosen().GetCount(), 2);
    EXPECT_EQ(lists2.GetChosen().MediatorAt(lists2.GetChosen().GetHeadPosition())->GetQCol(), query2.GetTail());
    // The lists are emptied while the columns still exist, so no mediator is left pointing to a
    // freed column. The loaded columns belong to the test, which deletes them afterwards.
    lists.Clear();
    lists2.Clear();
    for (CObList* list : {&query, &query2}) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) delete list->GetNext(pos);
    }
}

// The stream itself is well formed and only the class of the entries is wrong, so the refusal has
// to come from a type check and must leave the first list empty.
TEST(GraphOptions, AListOfAnythingElseIsRefused) {
    CObList texts;
    AtGraphText a, b;
    texts.AddTail(&a);
    texts.AddTail(&b);
    const Bytes stored = zeltest::StoreBytes([&](MFCArchive& ar) { SerializeObList(ar, texts); });
    AtGraphQCols lists;
    EXPECT_THROW(LoadMembers(stored, lists), CArchiveException);
    EXPECT_TRUE(lists.GetAvailable().IsEmpty());
}

TEST(GraphOptions, AnOlderListsColumnMustBeItsQuerys) {
    // A column that the stream gives first inside the chart's list has no
    // query to own it: refused, and freed.
    ArchiveModeScope mode(ZEL_ARCHIVE_DEEP_COPY);
    AtQCol column(4, "REVENUE", 8);
    CObList orphans;
    orphans.AddTail(&column);
    // The same column twice: the second entry is stored as a reference to the first. Both entries
    // therefore load as one object, and a cleanup that deleted once per entry would free it twice.
    orphans.AddTail(&column);
    const Bytes stored = zeltest::StoreBytes([&](MFCArchive& ar) { SerializeObList(ar, orphans); });
    AtGraphQCols lists;
    EXPECT_THROW(LoadMembers(stored, lists), CArchiveException);
    EXPECT_TRUE(lists.GetAvailable().IsEmpty());
}
