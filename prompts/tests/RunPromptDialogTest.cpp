// The run-time prompt dialog's model: which cells it makes and in what
// order, what each cell shows, and how its content is checked against the
// prompt's data type before it becomes the prompt's answer.
#include <initializer_list>
#include <utility>

#include "AtDataSetPrompt.h"
#include "AtPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptOwnerDoubles.h"
#include "PromptTestSupport.h"
#include "PromptValueCheck.h"
#include "RunPromptCells.h"
#include "ZelPreferences.h"

using namespace prompttest;

namespace {

// A pick list whose values are given by the test, as (display, use) pairs
// or plain values; it counts its loads and can be made to fail.
class GivenPickList : public AtPickListPrompt {
public:
    GivenPickList(const char* name, std::initializer_list<std::pair<const char*, const char*>> pairs,
                  BOOL apart)
        : m_pairs(pairs), m_apart(apart) {
        SetName(name);
        SetDataType(PromptType::String);
        SetSortValues(FALSE);
    }
    BOOL LoadPickValues(CStringList*, POSITION*) override {
        ++m_loads;
        if (m_fail) return FALSE;
        BeginLoading();
        SetUseValuesApart(m_apart);
        for (const auto& [display, use] : m_pairs) {
            if (m_apart) {
                AddLoadedPair(display, use);
            } else {
                AddLoadedValue(use);
            }
        }
        FinishLoading(m_apart);
        SetValuesLoaded(TRUE);
        return TRUE;
    }

    std::vector<std::pair<const char*, const char*>> m_pairs;
    BOOL m_apart;
    BOOL m_fail = FALSE;
    int m_loads = 0;
};

AtTypeInPrompt* TypedPrompt(const char* name, int dataType, const char* message = "") {
    auto* p = new AtTypeInPrompt;
    p->SetName(name);
    p->SetDataType(dataType);
    p->SetMessage(message);
    return p;
}

class DecimalCommaScope {
public:
    DecimalCommaScope() : m_before(PrefGetDecimalSeparator()) { PrefSetDecimalSeparator(","); }
    ~DecimalCommaScope() { PrefSetDecimalSeparator(m_before); }

private:
    CString m_before;
};

class RunPromptDialogTest : public PromptTest {
protected:
    TestServices m_services;
    TestQuery m_query;
};

TEST(PromptValueCheckTest, ValuesByDataType) {
    struct Case {
        int type;
        const char* text;
        BOOL accepted;
        const char* stored;  // when accepted
    } cases[] = {
        {4, "2001-2-3", TRUE, "2001-02-03"},
        {4, "2001-12-31", TRUE, "2001-12-31"},
        {4, "2001-2-31", TRUE, "2001-02-31"},  // no day is compared with its month
        {4, "01-02-03", FALSE, ""},
        {4, "2001-13-01", FALSE, ""},
        {4, "2001-1-32", FALSE, ""},
        {4, "2001/01/01", FALSE, ""},
        {4, "2001-01-01 ", FALSE, ""},
        {6, "2001-2-3 10:30:00", TRUE, "2001-2-3 10:30:00"},  // the date part stays as typed
        {6, "2001-2-3", FALSE, ""},
        {6, "2001-2-30x 10:30:00", FALSE, ""},
        {5, "9:05:00.250", TRUE, "9:05:00.250"},
        {5, " 09:05:00 ", TRUE, " 09:05:00 "},
        {5, "9:5:00", FALSE, ""},
        {5, "9:05:00.25", FALSE, ""},
        {5, "", FALSE, ""},
        {7, "3 10:00:00", TRUE, "3 10:00:00"},
        {7, "123  1:00:00.000", TRUE, "123  1:00:00.000"},
        {7, "1234 10:00:00", FALSE, ""},
        {7, "3", FALSE, ""},
        {7, "310:00:00", FALSE, ""},
        {2, "12.5", TRUE, "12.5"},
        {2, "", FALSE, ""},
        {2, "1 or 1=1", FALSE, ""},
        {3, "", TRUE, ""},
        {3, "x' or 'a'='a", TRUE, "x' or 'a'='a"},  // a value like any other; it is bound, never written
        {1, "1", FALSE, ""},
        {8, "long", FALSE, ""},
        {0, "", FALSE, ""},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(CheckPromptValue(text, c.type), c.accepted) << c.type << " '" << c.text << "'";
        if (c.accepted) {
            EXPECT_EQ(text, c.stored) << c.type << " '" << c.text << "'";
        }
    }
}

TEST(PromptValueCheckTest, NumbersUnderADecimalCommaAreStoredWithAPoint) {
    DecimalCommaScope comma;
    CString text = "12,5";
    EXPECT_TRUE(CheckPromptValue(text, PromptType::Number));
    EXPECT_EQ(text, "12.5");
    text = "12,5x";
    EXPECT_FALSE(CheckPromptValue(text, PromptType::Number));
}

TEST_F(RunPromptDialogTest, CellsFollowTheQuerysOrderAndNewPromptsJoinIt) {
    m_query.AddPrompt(TypedPrompt("B", 3));
    m_query.AddPrompt(TypedPrompt("A", 3));
    // The dialog is handed A, a prompt the query does not list, B and a
    // data set.
    AtPromptHolder a(TypedPrompt("A", 3)), extra(TypedPrompt("Extra", 3)), b(TypedPrompt("B", 3)),
        set(new AtDataSetPrompt);
    AtPromptHolder::List asked;
    for (AtPromptHolder* h : {&a, &extra, &b, &set}) asked.AddTail(*h);
    RunPromptCells cells(asked, m_query);
    ASSERT_EQ(cells.GetCells().size(), 3u);
    EXPECT_EQ(cells.GetCells()[0]->GetPrompt(), b.Get());
    EXPECT_EQ(cells.GetCells()[1]->GetPrompt(), a.Get());
    EXPECT_EQ(cells.GetCells()[2]->GetPrompt(), extra.Get());
    EXPECT_NE(m_query.GetPromptHolders().FindByName("Extra"), nullptr);
    EXPECT_EQ(m_query.GetPromptHolders().GetCount(), 3);
    EXPECT_EQ(cells.PrepareCells(), 0);

    // With nothing to ask there is no cell and no dialog.
    AtPromptHolder::List onlySet;
    onlySet.AddTail(set);
    RunPromptCells none(onlySet, m_query);
    EXPECT_TRUE(none.GetCells().empty());
    EXPECT_EQ(none.PrepareCells(), 1);
}

TEST_F(RunPromptDialogTest, PickListsLoadOnceAndAFailedLoadStopsTheAsking) {
    auto* good = new GivenPickList("Good", {{"", "x"}}, FALSE);
    auto* bad = new GivenPickList("Bad", {{"", "y"}}, FALSE);
    bad->m_fail = TRUE;
    AtPromptHolder g(good), b(bad), t(TypedPrompt("T", 3));
    AtPromptHolder::List asked;
    for (AtPromptHolder* h : {&g, &b, &t}) asked.AddTail(*h);
    RunPromptCells cells(asked, m_query);
    EXPECT_LT(cells.PrepareCells(), 0);
    EXPECT_LT(cells.PrepareCells(), 0);
    EXPECT_EQ(good->m_loads, 1);
    EXPECT_EQ(bad->m_loads, 1);
}

TEST_F(RunPromptDialogTest, WhatACellShows) {
    // The label shows an ampersand as itself.
    AtPromptHolder typed(TypedPrompt("Amount", PromptType::Number, "Fish & chips"));
    RunPromptCell cell(typed);
    EXPECT_EQ(cell.GetInput(), PromptCellInput::Edit);
    EXPECT_EQ(cell.GetLabelText(), "Fish && chips");
    // Without a message, the prompt's name.
    AtPromptHolder unexplained(TypedPrompt("Order Year", PromptType::Number, ""));
    EXPECT_EQ(RunPromptCell(unexplained).GetLabelText(), "Order Year");
    static_cast<AtTypeInPrompt&>(*typed.Get()).SetDefaultValue("12.5");
    {
        DecimalCommaScope comma;
        EXPECT_EQ(cell.GetEditText(), "12,5");  // the default, in the locale's form
        typed->SetValueText("7.25");
        EXPECT_EQ(cell.GetEditText(), "7,25");
        EXPECT_TRUE(cell.CommitText("8,5"));
        EXPECT_EQ(typed->GetValueText(), "8.5");
    }

    // Empty shown values are left out; the entries keep their value index.
    auto* pairs = new GivenPickList("Region", {{"North", "N"}, {"", "X"}, {"South", "S"}}, TRUE);
    AtPromptHolder pick(pairs);
    RunPromptCell combo(pick);
    ASSERT_EQ(combo.Prepare(), 0);
    EXPECT_EQ(combo.GetInput(), PromptCellInput::ComboBox);
    const std::vector<PromptCellEntry> entries = combo.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].text, "South");
    EXPECT_EQ(entries[1].valueIndex, 2);
    EXPECT_EQ(combo.GetInitialSelection(), std::vector<int>{0});  // no answer: the first entry
    // An answer with separate use values shows the entry of its selected
    // value, also behind a left-out empty text.
    CUIntArray south;
    south.Add(2);
    pairs->SetSelectedIndexes(south);
    pairs->SetValueText("S");
    EXPECT_EQ(combo.GetInitialSelection(), std::vector<int>{1});

    // Without use values apart the first entry beginning with the answer.
    auto* plain = new GivenPickList("City", {{"", "Berlin"}, {"", "Bern"}}, FALSE);
    AtPromptHolder city(plain);
    RunPromptCell cityCell(city);
    ASSERT_EQ(cityCell.Prepare(), 0);
    plain->SetValueText("bern");
    EXPECT_EQ(cityCell.GetInitialSelection(), std::vector<int>{1});
}

TEST_F(RunPromptDialogTest, CommittingChecksEachCellsValue) {
    // A multi-select list needs a selection; it takes the use values.
    auto* codes = new GivenPickList("Codes", {{"One", "1"}, {"Two", "2"}, {"Three", "3"}}, TRUE);
    codes->SetMultiSelect(TRUE);
    codes->SetDataType(PromptType::Number);
    AtPromptHolder list(codes);
    RunPromptCell listCell(list);
    ASSERT_EQ(listCell.Prepare(), 0);
    ASSERT_EQ(listCell.GetInput(), PromptCellInput::ListBox);
    EXPECT_FALSE(listCell.CommitSelection({}));
    ASSERT_EQ(listCell.GetEntries().size(), 3u);
    EXPECT_TRUE(listCell.CommitSelection({0, 2}));
    EXPECT_EQ(JoinedValues(codes->GetSelectedValues()), "1|3");
    ASSERT_EQ(codes->GetSelectedIndexes().GetSize(), 2);
    EXPECT_EQ(listCell.GetInitialSelection(), (std::vector<int>{0, 2}));

    // A character combo box accepts no selection as the empty answer; a
    // number one refuses it but keeps the index it was given.
    auto* chars = new GivenPickList("Chars", {{"", "a"}}, FALSE);
    AtPromptHolder c(chars);
    RunPromptCell charCell(c);
    ASSERT_EQ(charCell.Prepare(), 0);
    EXPECT_TRUE(charCell.CommitSelection({}));
    EXPECT_TRUE(chars->HasValue());
    EXPECT_EQ(chars->GetValueText(), "");
    chars->SetDataType(PromptType::Number);
    EXPECT_FALSE(charCell.CommitSelection({}));
    EXPECT_FALSE(charCell.CommitSelection({0}));  // "a" is no number
    EXPECT_FALSE(charCell.AcceptsSelection({0}));
    ASSERT_EQ(chars->GetSelectedIndexes().GetSize(), 1);

    // Every cell is checked before any is written: a refusal, wherever it
    // is, leaves every prompt unanswered (the user may still cancel).
    AtPromptHolder date(TypedPrompt("Day", PromptType::Date)), text(TypedPrompt("Name", PromptType::String)),
        count(TypedPrompt("Count", PromptType::Number));
    AtPromptHolder::List asked;
    for (AtPromptHolder* h : {&date, &text, &count}) asked.AddTail(*h);
    RunPromptCells cells(asked, m_query);
    EXPECT_EQ(cells.CommitAll({"2001/01/01", "x", "1"}, {{}, {}, {}}), 0);
    EXPECT_EQ(cells.CommitAll({"2001-2-3", "x", "12x"}, {{}, {}, {}}), 2);
    EXPECT_FALSE(date->HasValue());
    EXPECT_FALSE(text->HasValue());
    EXPECT_FALSE(count->HasValue());
    EXPECT_EQ(cells.CommitAll({"2001-2-3", "", "12"}, {{}, {}, {}}), -1);
    EXPECT_EQ(date->GetValueText(), "2001-02-03");
    EXPECT_EQ(count->GetValueText(), "12");
    EXPECT_TRUE(text->HasValue());  // an empty character answer is an answer
}

}  // namespace
