// Conditional formats, condition holders and break events: the value test
// over query columns of the condition types (rows from a fake run of the
// query), which format wins, the one owner of every holder, and the stored
// forms.
#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/tests/TextFrameTestSupport.h"
#include "ZelTextIds.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/AtAlign.h"
#include "layout/props/AtFont.h"
#include "layout/props/ZVStyle.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtTypeInQuery.h"
#include "QueryRunResource.h"
#include "catalog/model/AtDbCol.h"
#include "data/memory/TableBuffer.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelArchiveTestSupport.h"

#include "ArchiveMode.h"
#include "BuildNumbers.h"
#include "Exceptions.h"
#include "MFCArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::Str;
using zeltest::Word;

namespace {

// ---- a query fake: a query whose run holds rows written by the test ----

// Never fetches: the rows are all there is.
class NoFetchOwner : public ITableBufferOwner {
public:
    BOOL FetchRows(DWORD) override { return FALSE; }
    void FreeLargeValues(DWORD, DWORD) override {}
};

// One value per column and row: the slot holds each column's value at its
// offset and, further on, a null byte per column.
constexpr UINT kSlotSize = 64;
constexpr UINT kRowLength = 48;
constexpr UINT kIndicatorStart = 40;

class FakeRowsResource : public IQueryRunResource {
public:
    FakeRowsResource() { m_rows.Init(kSlotSize, &m_owner); }
    CTableBuffer* GetTableBuffer() override { return &m_rows; }
    void StoreRow(const BYTE (&row)[kRowLength]) {
        m_rows.SetRowGeometry(kSlotSize, kRowLength, kRowLength);
        ASSERT_EQ(m_rows.StoreRows(row, 1), 1u);
    }

private:
    ~FakeRowsResource() override = default;
    NoFetchOwner m_owner;
    CTableBuffer m_rows;
};

FakeRowsResource* g_pLastResource = nullptr;
IQueryRunResource* MakeFakeResource(AtQuery*) { return g_pLastResource = new FakeRowsResource; }

// A column of the given SQL type at its own place in the row.
struct FakeColumn {
    const char* lpszName;
    int nSqlType;
    WORD nOffset;
    int nDataType = 2;       // a number
    BOOL bExtra = TRUE;      // an additional column (as conditions are)
    AtQCol* pColumn = nullptr;
};

class FakeQuery {
public:
    // bTypeIn: a typed-in SQL query.
    explicit FakeQuery(std::vector<FakeColumn> columns, bool bTypeIn = false) : m_columns(std::move(columns)) {
        const QueryRunResourceFactory previous = SetQueryRunResourceFactory(&MakeFakeResource);
        if (bTypeIn)
            m_pQuery = std::make_unique<AtTypeInQuery>();
        else
            m_pQuery = std::make_unique<AtPowerQuery>();
        SetQueryRunResourceFactory(previous);
        m_pRows = g_pLastResource;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            FakeColumn& c = m_columns[i];
            auto* pExpr = new AtExpr(new AtDbCol(c.lpszName, 4), nullptr, c.lpszName, 0);
            pExpr->Parse();
            pExpr->SetDataType(c.nDataType);
            c.pColumn = new AtQCol(pExpr);
            m_pQuery->AddColumn(c.pColumn, -1, c.bExtra, FALSE);
            c.pColumn->SetSqlType(c.nSqlType);
            AtQCol::RowLayout layout;
            layout.nRowValueOffset = c.nOffset;
            layout.nRowIndicatorOffset = static_cast<WORD>(kIndicatorStart + i);
            c.pColumn->SetRowLayout(layout);
            c.pColumn->SetBound(TRUE);
        }
        m_mediator.SetQuery(m_pQuery.get());
    }

    AtQCol* Column(size_t i) const { return m_columns[i].pColumn; }
    ReportQueryMediator& Mediator() { return m_mediator; }

    // A row: each column's value as given (nullptr: null).
    template <class... Values>
    void AddRow(const Values*... values) {
        BYTE row[kRowLength] = {};
        size_t i = 0;
        (Put(row, i++, values), ...);
        m_pRows->StoreRow(row);
    }

private:
    template <class T>
    void Put(BYTE (&row)[kRowLength], size_t i, const T* pValue) {
        if (pValue == nullptr)
            row[kIndicatorStart + i] = 1;
        else
            std::memcpy(row + m_columns[i].nOffset, pValue, sizeof(T));
    }

    std::vector<FakeColumn> m_columns;
    std::unique_ptr<AtQuery> m_pQuery;
    FakeRowsResource* m_pRows = nullptr;
    ReportQueryMediator m_mediator;
};

template <class T>
const T* V(const T& value) {
    static std::vector<std::unique_ptr<T>> keep;
    keep.push_back(std::make_unique<T>(value));
    return keep.back().get();
}

// The application's styles, for Match and IsValidFor.
class FakeStyles : public ReportLayoutServices {
public:
    ZVStyle* FindStyle(const CString& name) override {
        for (auto& pStyle : m_styles)
            if (pStyle->GetName() == name) return pStyle.get();
        return nullptr;
    }
    ZVStyle& Add(const char* lpszName) {
        m_styles.push_back(std::make_unique<ZVStyle>());
        m_styles.back()->SetName(lpszName);
        return *m_styles.back();
    }

private:
    std::vector<std::unique_ptr<ZVStyle>> m_styles;
};

// ---- the value test ----

TEST(ConditionValue, HoldsAboveZeroForTheFourNumberTypes) {
    FakeQuery query({{"Small", 4, 0}, {"Whole", 5, 4}, {"Single", 7, 8}, {"Double", 8, 16}, {"Text", 1, 24}});
    const SHORT* noShort = nullptr;
    const LONG* noLong = nullptr;
    const float* noFloat = nullptr;
    const double* noDouble = nullptr;
    // rows:                         int16            int32          float              double          text
    query.AddRow(V<SHORT>(1), V<LONG>(1), V<float>(0.5f), V<double>(1e-9), V<LONG>(0x31));
    query.AddRow(V<SHORT>(0), V<LONG>(0), V<float>(0.0f), V<double>(0.0), V<LONG>(0x31));
    query.AddRow(V<SHORT>(-3), V<LONG>(-3), V<float>(-0.5f), V<double>(-2.0), V<LONG>(0x31));
    query.AddRow(noShort, noLong, noFloat, noDouble, noLong);
    query.AddRow(V<SHORT>(32767), V<LONG>(2147483647), V<float>(1e30f), V<double>(1e300), V<LONG>(1));
    const bool expected[5][5] = {
        {true, true, true, true, false},       {false, false, false, false, false},
        {false, false, false, false, false},   {false, false, false, false, false},
        {true, true, true, true, false},
    };
    for (DWORD row = 0; row < 5; ++row) {
        for (size_t column = 0; column < 5; ++column) {
            const AtCond holder(query.Column(column));
            EXPECT_EQ(holder.IsTrue(row) != FALSE, expected[row][column]) << "row " << row << " column " << column;
        }
    }
    // A row the query does not have is a missing value.
    EXPECT_FALSE(AtCond(query.Column(1)).IsTrue(5));
    EXPECT_FALSE(AtCond().IsTrue(0));
    EXPECT_EQ(AtCond(query.Column(2)).GetColumnName(), "Single");
}

// ---- conditional formats ----

TEST(ConditionalFormat, HoldsThroughTheMediatorsHolderAndKeepsACopyOfItsOwn) {
    FakeQuery query({{"Big", 5, 0}});
    query.AddRow(V<LONG>(5));
    query.AddRow(V<LONG>(0));
    auto* pShared = new AtCond(query.Column(0));
    query.Mediator().AddCondition(pShared);

    AtCondFormat format("Big", "Bold");
    DWORD row = 0;
    EXPECT_TRUE(format.IsTrueFor(query.Mediator(), &row));
    ASSERT_NE(format.GetHolder(), nullptr);
    EXPECT_NE(format.GetHolder(), pShared);  // its own, never the mediator's
    EXPECT_EQ(format.GetConditionColumn(), query.Column(0));
    row = 1;
    EXPECT_FALSE(format.IsTrueFor(query.Mediator(), &row));
    EXPECT_FALSE(format.IsTrueFor(query.Mediator(), nullptr));
    // The mediator may delete its holders: the format still stands on its own.
    query.Mediator().GetConditions().RemoveAll();
    delete pShared;
    EXPECT_EQ(format.GetConditionColumn(), query.Column(0));
}

TEST(ConditionalFormat, AMissingConditionIsFalseAndTheNextRunGetsAHolder) {
    FakeQuery query({{"Recent", 5, 0}});
    query.AddRow(V<LONG>(1));
    auto* pShared = new AtCond(query.Column(0));
    query.Mediator().AddCondition(pShared);
    AtCondFormat format("Recent", "Bold");
    DWORD row = 0;
    ASSERT_TRUE(format.IsTrueFor(query.Mediator(), &row));
    // The mediator's holders go (its query was rebuilt).
    query.Mediator().GetConditions().RemoveAll();
    delete pShared;

    EXPECT_FALSE(format.IsTrueFor(query.Mediator(), &row));
    // The mediator got a holder of its own for the next run, once.
    ASSERT_EQ(query.Mediator().GetConditions().GetCount(), 1);
    const CObject* pGiven = query.Mediator().GetConditions().GetHead();
    EXPECT_NE(pGiven, static_cast<const CObject*>(format.GetHolder()));
    EXPECT_TRUE(format.IsTrueFor(query.Mediator(), &row));
    EXPECT_EQ(query.Mediator().GetConditions().GetCount(), 1);

    // A name no holder and no typed-in column has: false, nothing added.
    AtCondFormat unknown("Nowhere", "Bold");
    EXPECT_FALSE(unknown.IsTrueFor(query.Mediator(), &row));
    EXPECT_EQ(query.Mediator().GetConditions().GetCount(), 1);
}

TEST(ConditionalFormat, ATypedInQueryDecidesByItsFirstNumberColumnOfTheName) {
    FakeStyles styles;
    ReportLayoutServicesScope scope(&styles);
    styles.Add("Bold");
    FakeQuery query({{"Label", 5, 0, 3, FALSE}, {"Score", 5, 4, 2, FALSE}, {"Flag", 5, 8, 3, TRUE}}, true);
    query.AddRow(V<LONG>(1), V<LONG>(3), V<LONG>(1));
    query.AddRow(V<LONG>(1), V<LONG>(0), V<LONG>(1));
    DWORD row = 0;
    AtCondFormat score("Score", "Bold");
    EXPECT_TRUE(score.IsTrueFor(query.Mediator(), &row));
    row = 1;
    EXPECT_FALSE(score.IsTrueFor(query.Mediator(), &row));
    // A column of another data type does not decide, though its value holds.
    row = 0;
    AtCondFormat label("Label", "Bold");
    EXPECT_FALSE(label.IsTrueFor(query.Mediator(), &row));
    EXPECT_EQ(score.GetHolder(), nullptr);

    // Valid: a number column, or any additional column, of the name.
    const CObList none;
    EXPECT_TRUE(score.IsValidFor(none, query.Mediator()));
    EXPECT_TRUE(AtCondFormat("Flag", "Bold").IsValidFor(none, query.Mediator()));
    EXPECT_FALSE(label.IsValidFor(none, query.Mediator()));
}

TEST(ConditionalFormat, TheFirstHoldingFormatWithAnExistingStyleMatches) {
    FakeStyles styles;
    ReportLayoutServicesScope scope(&styles);
    ZVStyle& bold = styles.Add("Bold");
    FakeQuery query({{"Big", 5, 0}, {"Late", 4, 4}});
    query.AddRow(V<LONG>(1), V<SHORT>(1));
    query.Mediator().AddCondition(new AtCond(query.Column(0)));
    query.Mediator().AddCondition(new AtCond(query.Column(1)));
    DWORD row = 0;
    AtCondFormat holds("Big", "Bold");
    EXPECT_EQ(holds.Match(query.Mediator(), &row), &bold);
    // A condition that holds with a style that does not exist changes nothing.
    AtCondFormat noStyle("Late", "Missing");
    EXPECT_EQ(noStyle.Match(query.Mediator(), &row), nullptr);
}

TEST(ConditionalFormat, ValidWhenResolvedAndTheStyleIsKnownOrHidden) {
    FakeStyles styles;
    ReportLayoutServicesScope scope(&styles);
    styles.Add("Bold");
    FakeQuery query({{"Big", 5, 0}});
    CObList holders;
    AtCond holder(query.Column(0));
    holders.AddTail(&holder);

    AtCondFormat format("Big", "Bold");
    EXPECT_TRUE(format.IsValidFor(holders, query.Mediator()));
    ASSERT_NE(format.GetHolder(), nullptr);
    EXPECT_NE(format.GetHolder(), &holder);
    EXPECT_TRUE(AtCondFormat("Big", "Hidden").IsValidFor(holders, query.Mediator()));
    EXPECT_FALSE(AtCondFormat("Big", "hidden").IsValidFor(holders, query.Mediator()));
    EXPECT_FALSE(AtCondFormat("Other", "Bold").IsValidFor(holders, query.Mediator()));
    holders.RemoveAll();
}

TEST(ConditionalFormat, RemappingFollowsTheColumnOrForgetsTheHolder) {
    FakeQuery query({{"Old", 5, 0}, {"New", 5, 4}});
    CObList holders;
    AtCond holder(query.Column(0));
    holders.AddTail(&holder);
    AtCondFormat format("Old", "Hidden");
    ASSERT_TRUE(format.IsValidFor(holders, query.Mediator()));
    holders.RemoveAll();

    ReportQColMediator oldKey(query.Column(0));
    ReportQColMediator newValue(query.Column(1));
    ReportColumnRemap map{{&oldKey, &newValue}};
    EXPECT_TRUE(format.RemapColumns(map));
    EXPECT_EQ(format.GetConditionColumn(), query.Column(1));
    ASSERT_EQ(map.size(), 2u);
    for (auto& [pKey, pValue] : map) {
        if (pKey == &oldKey) continue;
        EXPECT_EQ(pKey, pValue);
        EXPECT_EQ(pValue->GetQCol(), query.Column(1));
        delete pValue;
    }

    ReportColumnRemap other{{&newValue, &oldKey}};
    ReportQColMediator unrelated(query.Column(0));
    ReportColumnRemap none{{&unrelated, &newValue}};
    EXPECT_FALSE(format.RemapColumns(none));
    EXPECT_EQ(format.GetHolder(), nullptr);
    EXPECT_TRUE(format.RemapColumns(other));  // nothing remembered: TRUE
}

TEST(ConditionalFormatArchive, TwoNamesAndTheHolderOnlyOnTheClipboard) {
    AtCondFormat format("Big", "Bold");
    const Bytes fixture = Cat({Str("Big"), Str("Bold")});
    EXPECT_EQ(zeltest::StoreBytes([&](MFCArchive& ar) { format.Serialize(ar); }), fixture);
    AtCondFormat read;
    EXPECT_EQ(zeltest::LoadBytesLeft(fixture, [&](MFCArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.GetConditionName(), "Big");
    EXPECT_EQ(read.GetStyleName(), "Bold");

    // Clipboard: a null holder record after the names.
    ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
    EXPECT_EQ(zeltest::StoreBytes([&](MFCArchive& ar) { format.Serialize(ar); }), Cat({fixture, Word(0)}));
    // A holder record of another class is refused and the format stays.
    AtCondFormat kept("Kept", "Style");
    AtBreakEvent notAHolder;
    const Bytes wrong = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteString("X");
        ar.WriteString("Y");
        ar.WriteObject(&notAHolder);
    });
    EXPECT_THROW(zeltest::LoadBytes(wrong, [&](MFCArchive& ar) { kept.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(kept.GetConditionName(), "Kept");
}

TEST(ConditionHolderArchive, TheColumnAsAnObjectReference) {
    FakeQuery query({{"Big", 5, 0}});
    AtCond holder(query.Column(0));
    // The column is written with the holder when nothing wrote it before.
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { holder.Serialize(ar); });
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), Word(0xFFFF));  // a class record follows
    // A null column is a null reference, and reads back as one.
    AtCond empty;
    EXPECT_EQ(zeltest::StoreBytes([&](MFCArchive& ar) { empty.Serialize(ar); }), Word(0));
    AtCond read(query.Column(0));
    EXPECT_EQ(zeltest::LoadBytesLeft(Word(0), [&](MFCArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.GetColumn(), nullptr);
    // The copy mode keeps the column's address.
    ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
    AtCond copy;
    zeltest::LoadBytes(zeltest::StoreBytes([&](MFCArchive& ar) { holder.Serialize(ar); }),
                       [&](MFCArchive& ar) { copy.Serialize(ar); });
    EXPECT_EQ(copy.GetColumn(), query.Column(0));
}

TEST(ConditionalFormatArchive, AClipboardHolderIsOwnedOnce) {
    ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
    AtCond holder;
    AtCondFormat first("A", "S");
    AtCondFormat second("B", "S");
    // Two formats naming the one holder record: the second is refused, so
    // no holder is deleted twice.
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteString("A");
        ar.WriteString("S");
        ar.WriteObject(&holder);
        ar.WriteString("B");
        ar.WriteString("S");
        ar.WriteObject(&holder);
    });
    AtCondFormat readFirst;
    AtCondFormat readSecond;
    EXPECT_THROW(zeltest::LoadBytes(bytes,
                                    [&](MFCArchive& ar) {
                                        readFirst.Serialize(ar);
                                        readSecond.Serialize(ar);
                                    }),
                 CArchiveException);
    EXPECT_NE(readFirst.GetHolder(), nullptr);
    EXPECT_EQ(readSecond.GetHolder(), nullptr);
}

// ---- break events ----

TEST(BreakEvent, CollectsItsMediatorOnceAndIsValidForGroupsOnly) {
    FakeQuery query({{"Region", 5, 0}});
    AtBreakEvent unbound;
    QMedList list;
    EXPECT_EQ(unbound.CollectColumnMediator(list), nullptr);
    EXPECT_TRUE(unbound.IsValid());

    AtBreakEvent event(ReportQColMediator(query.Column(0)), 1, 0);
    const POSITION first = event.CollectColumnMediator(list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(event.CollectColumnMediator(list), first);
    EXPECT_EQ(list.GetCount(), 1);
    AtQCol* pColumn = nullptr;
    DWORD dwFirst = 0, dwSecond = 9;
    event.GetColumn(pColumn, dwFirst, dwSecond);
    EXPECT_EQ(pColumn, query.Column(0));
    EXPECT_EQ(dwFirst, 1u);
    EXPECT_EQ(dwSecond, 0u);
}

TEST(BreakEventArchive, MediatorThenTwoWords) {
    AtBreakEvent event;
    event.SetColumn(nullptr, 1, 0x10002);  // files keep 16 bits
    // An unbound mediator: its class record and a null column.
    const Bytes fixture = Cat({zeltest::ClassRecord("ReportQColMediator", 0), Word(0), Word(1), Word(2)});
    EXPECT_EQ(zeltest::StoreBytes([&](MFCArchive& ar) { event.Serialize(ar); }), fixture);
    AtBreakEvent read;
    EXPECT_EQ(zeltest::LoadBytesLeft(fixture, [&](MFCArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.GetFirstWord(), 1u);
    EXPECT_EQ(read.GetSecondWord(), 2u);
    EXPECT_FALSE(read.GetMediator().IsBound());

    // Cut anywhere: refused, the event as it was, nothing leaked.
    for (size_t n = 0; n < fixture.size(); ++n) {
        AtBreakEvent kept;
        kept.SetColumn(nullptr, 7, 8);
        const Bytes cut(fixture.begin(), fixture.begin() + static_cast<long>(n));
        EXPECT_THROW(zeltest::LoadBytes(cut, [&](MFCArchive& ar) { kept.Serialize(ar); }), CArchiveException) << n;
        EXPECT_EQ(kept.GetFirstWord(), 7u) << n;
    }
}

TEST(BreakEventArchive, AnOldReportStoresTheColumnItself) {
    // Build 15882: a null column reference in place of the mediator.
    zeltest::TestReport report(ZEL_BUILD_BREAK_EVENT_MEDIATOR - 1);
    zeltest::ReportBeingRead loading(&report);
    AtBreakEvent read;
    EXPECT_EQ(zeltest::LoadBytesLeft(Cat({Word(0), Word(0), Word(1)}), [&](MFCArchive& ar) { read.Serialize(ar); }),
              0u);
    EXPECT_FALSE(read.GetMediator().IsBound());
    EXPECT_EQ(read.GetSecondWord(), 1u);
}

TEST(BreakEventArchive, TheCopyModesKeepTheMediatorsAddress) {
    FakeQuery query({{"Region", 5, 0}});
    AtBreakEvent event(ReportQColMediator(query.Column(0)), 0, 1);
    ArchiveModeScope mode(ZEL_ARCHIVE_REPORT_OBJECT_COPY);
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { event.Serialize(ar); });
    EXPECT_EQ(bytes.size(), sizeof(void*) + 4);
    AtBreakEvent copy;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); });
    EXPECT_EQ(copy.GetMediator().GetQCol(), query.Column(0));
    EXPECT_NE(&copy.GetMediator(), &event.GetMediator());
}

// ---- the seed of the layout fuzzer ----

// Writes the seed of the layout fuzzer (fuzz/LayoutPropsFuzz.cpp) when
// ZEL_FUZZ_SEED_DIR names a folder: the members of every property, a
// conditional format and a break event in the order the fuzzer reads them,
// then a record of each kind it reads last (a rectangle for the report
// objects, a value segment, a text frame).
TEST(LayoutSeedCorpus, WritesTheFuzzSeed) {
    const char* lpszFolder = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (lpszFolder == nullptr || *lpszFolder == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    CLine line;
    line.SetStyleAndColour(7, RGB(1, 2, 3));
    AtBorder border;
    border.SetAll(2, RGB(4, 5, 6));
    AtPattrn pattern;
    pattern.Set(5, 1, 2);
    AtFont font;
    font.FromText("Arial, 700, 1, 12, 1, 0, 0, 3, 2, 1, 34, 10, 20, 30");
    AtAlign align;
    align.Set(1, 1, nullptr, 6, 1);
    ZVStyle style;
    style.SetName("Seed");
    style.SetFormatPattern(0, "#,##0.00;(#,##0.00)");
    style.SetFormatPattern(2, "yyyy-mm-dd");
    AtCondFormat format("Big", "Bold");
    AtBreakEvent event;
    event.SetColumn(nullptr, 1, 0);
    AtRect rect;
    // A value segment and a text frame of every other segment kind.
    laytest::FakeTextServices textServices;
    AtTextVal value;
    AtTextFr textFrame(SIZE{200, 40}, IDS_SYS_PAGE_NUMBER);
    auto* pShared = new AtSharedFormat(0, "0.00");
    textFrame.AddSegment(new AtTextXVal(ReportQColMediator(), pShared));
    textFrame.AddSegment(new AtTextRPT);
    textFrame.AddSegment(new AtTextLbl);
    textFrame.AddSegment(new AtTextPrompt(AtPromptHolder()));
    textFrame.AddSegment(new AtTextPromptName(AtPromptHolder()));
    CObject* const records[] = {&line, &border, &pattern, &font, &style, &align, &rect, &value, &textFrame};
    // The fuzzer picks the last record's kind by the input's first byte,
    // which is also the line's style: one seed per kind.
    for (size_t i = 0; i < sizeof records / sizeof records[0]; ++i) {
        line.SetStyle(static_cast<int>(i));
        const Bytes bytes =
            laytest::LayoutFuzzInput(line, border, pattern, font, align, style, format, event, records[i]);
        std::ofstream out(std::string(lpszFolder) + "/seed-layout-" + std::to_string(i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream text(std::string(lpszFolder) + "/seed-font-text", std::ios::binary);
    text << font.ToText().Str();
}

}  // namespace
