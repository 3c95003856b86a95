// The conditional-format dialog without windows: its lines from the
// caller's formats and the query's conditions, cutting long names, the
// order, following the conditions and styles dialogs, and what OK writes.
#include "dialogs/format/model/CondFormatModel.h"
#include "layout/props/StyleList.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include "CollLists.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/ReportLayoutServices.h"
#include "view/ReportView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace fmtdlg;

namespace {

// A query whose answers a test can change while a model is using it. ConditionNames returns the
// present names on each call, so a callback that assigns names acts like an edit made in the
// conditions dialog.
struct FakeQuery : ICondFormatQuery {
    std::vector<CString> ConditionNames() const override { return names; }
    bool IsTypeInQuery() const override { return bTypeIn; }
    std::vector<CString> names;
    bool bTypeIn = false;
};

// The conditions and styles dialogs: each run changes what the test says.
struct FakeDialogs : ICondFormatDialogs {
    // The renames map an old name to its new one and are handed over with the changed query, as
    // the model needs both to follow an edit. The callback is optional, and calling an empty
    // std::function would throw.
    bool EditConditions(std::map<CString, CString>& renames) override {
        renames = renamesToGive;
        if (onConditions) onConditions();
        return true;
    }
    void EditStyles() override {
        if (onStyles) onStyles();
    }
    std::map<CString, CString> renamesToGive;
    std::function<void()> onConditions;
    std::function<void()> onStyles;
};

// Clearing empties the record, so after several writes it holds just the styles of the last one,
// in the order they were added.
struct RecordingStyleServices : ReportLayoutServices {
    void ClearConditionStyles() override { conditionStyles.clear(); }
    void AddConditionStyle(const ZVStyle& style) override { conditionStyles.push_back(style.GetName().Str()); }
    std::vector<std::string> conditionStyles;
};

using fmtdlgtest::RecordingUndo;

// Owns the formats in the list, since a CObList does not delete the objects it points to.
struct Formats {
    ~Formats() {
        // GetNext returns the current object and moves pos on first, so deleting the object does
        // not disturb the walk.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
    }
    void Add(const char* lpszCondition, const char* lpszStyle) { list.AddTail(new AtCondFormat(lpszCondition, lpszStyle)); }
    // Flattens the list to "condition=style" texts, so one comparison checks content and order
    // together. The list may hold nothing but AtCondFormat objects, as the cast result is used
    // directly.
    std::vector<std::string> Pairs() const {
        std::vector<std::string> pairs;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* pFormat = dynamic_cast<const AtCondFormat*>(list.GetNext(pos));
            pairs.push_back(std::string(pFormat->GetConditionName().Str()) + "=" + pFormat->GetStyleName().Str());
        }
        return pairs;
    }
    CObList list;
};

class CondFormatModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In the style list these two follow two fixed entries, so ChooseStyle takes 2 for "Bold"
        // and 3 for "Red".
        for (const char* lpszName : {"Bold", "Red"}) {
            auto pStyle = std::make_unique<ZVStyle>();
            pStyle->SetName(lpszName);
            styles.Append(std::move(pStyle));
        }
        query.names = {"Big Order", "Late", "Lost"};
    }
    CString NoStyle() const { return ZelGetString(IDS_STYLE_NAME_DEFAULT); }

    StyleList styles;
    FakeQuery query;
    Formats formats;
    RecordingStyleServices services;
    // Takes the address of services and must stay declared after it, so that it is built later and
    // destroyed earlier.
    ReportLayoutServicesScope scope{&services};
};

TEST_F(CondFormatModelTest, TheFormatsComeFirstThenEveryOtherConditionWithoutAStyle) {
    formats.Add("Late", "Red");
    formats.Add("Lost", "Verborgen");  // a hidden style's name shows as the hidden entry
    CondFormatModel model(query, styles, formats.list);
    // Two formats and the one condition they leave over make three lines. "Big Order" is first in
    // the query but last here, because the formats go ahead.
    ASSERT_EQ(model.Lines().size(), 3u);
    EXPECT_EQ(model.Lines()[0].condition, "Late");
    EXPECT_EQ(model.Lines()[1].style, ZelGetString(IDS_STYLE_NAME_HIDDEN));
    EXPECT_EQ(model.Lines()[2].condition, "Big Order");
    EXPECT_EQ(model.Lines()[2].style, NoStyle());
    EXPECT_EQ(model.SelectedLines(), std::vector<int>{0});
    EXPECT_EQ(model.StyleEntries()[static_cast<size_t>(model.StyleSelection())], "Red");
    EXPECT_EQ(model.SampleStyle(), "Red");
    EXPECT_TRUE(model.IsStyleListEnabled());
    EXPECT_TRUE(model.CanEditConditions());
}

TEST_F(CondFormatModelTest, ALongNameIsShownCutAndStoredWhole) {
    const CString longName = "Orders shipped after the promised date";
    query.names = {longName};
    CondFormatModel model(query, styles, formats.list);
    // Seven units a byte makes widths easy to follow: 140 units hold exactly the 20 bytes of
    // "Orders shipped after", and 28 units hold two letters of two bytes each.
    auto measure = [](const CString& text) { return static_cast<int>(text.Str().size()) * 7; };
    const CString text = model.LineText(0, 20 * 7, 7, measure);
    EXPECT_EQ(text, CString("Orders shipped after") + "\t" + NoStyle());
    EXPECT_EQ(FitConditionName("Short", 140, 7, measure), "Short");
    // Whole characters only: a two-byte letter is never split.
    EXPECT_EQ(FitConditionName("\xC3\xA9\xC3\xA9\xC3\xA9", 4 * 7, 7, measure), "\xC3\xA9\xC3\xA9");

    // Entry 1 is the hidden style. It goes to the line selected from the start, and the write
    // below must store the full condition name although the line shows it cut.
    model.ChooseStyle(1);
    RecordingUndo undo;
    model.WriteInto(formats.list, &undo);
    EXPECT_EQ(formats.Pairs(), std::vector<std::string>{std::string(longName.Str()) + "=" + ZelGetString(IDS_STYLE_NAME_HIDDEN)});
    EXPECT_EQ(undo.steps, std::vector<UINT>{IDS_UNDO_CONDITIONAL_FORMAT});
}

TEST_F(CondFormatModelTest, TheOrderOfTheLinesIsTheOrderOfTheFormatsAndNoStyleGivesNone) {
    CondFormatModel model(query, styles, formats.list);
    // The lines start in query order: "Big Order" 0, "Late" 1, "Lost" 2. A chosen style goes to
    // every selected line.
    model.SelectLines({0, 2});
    model.ChooseStyle(2);  // "Bold" for "Big Order" and "Lost"
    model.SelectLines({1});
    model.ChooseStyle(3);  // "Red" for "Late"
    // "Lost" moves from the end to the front and the other two shift down, giving Lost, Big Order,
    // Late.
    model.MoveLine(2, 0);
    model.WriteInto(formats.list, nullptr);
    EXPECT_EQ(formats.Pairs(), (std::vector<std::string>{"Lost=Bold", "Big Order=Bold", "Late=Red"}));
    // One style is passed on per format, not per distinct style, so "Bold" appears twice.
    EXPECT_EQ(services.conditionStyles, (std::vector<std::string>{"Bold", "Bold", "Red"}));

    // Opened on the list just written, so the formats exist before they are taken away; a line
    // without a style writes no format.
    CondFormatModel again(query, styles, formats.list);
    again.NoStyleForAll();
    again.WriteInto(formats.list, nullptr);
    EXPECT_TRUE(formats.Pairs().empty());
    EXPECT_TRUE(services.conditionStyles.empty());
}

TEST_F(CondFormatModelTest, RenamedConditionsKeepTheirStyleAndDeletedOnesLoseTheirLine) {
    formats.Add("Late", "Red");
    formats.Add("Lost", "Bold");
    CondFormatModel model(query, styles, formats.list);
    FakeDialogs dialogs;
    dialogs.renamesToGive = {{"Late", "Overdue"}};
    // The query no longer knows "Late" or "Lost". Only the rename map links "Late" to "Overdue";
    // "Lost" has no entry there and counts as deleted.
    dialogs.onConditions = [&] { query.names = {"Big Order", "Overdue", "New One"}; };
    model.EditConditions(dialogs);
    EXPECT_TRUE(model.ConditionsChanged());
    model.WriteInto(formats.list, nullptr);
    EXPECT_EQ(formats.Pairs(), std::vector<std::string>{"Overdue=Red"});

    CondFormatModel reopened(query, styles, formats.list);
    std::vector<std::string> conditions;
    for (const CondFormatLine& line : reopened.Lines()) conditions.push_back(line.condition.Str());
    // The surviving format leads, and the remaining conditions follow in query order.
    EXPECT_EQ(conditions, (std::vector<std::string>{"Overdue", "Big Order", "New One"}));
}

TEST_F(CondFormatModelTest, AStyleDeletedInTheStylesDialogDropsItsFormats) {
    formats.Add("Late", "Red");
    formats.Add("Lost", "Bold");
    CondFormatModel model(query, styles, formats.list);
    FakeDialogs dialogs;
    // The style disappears while the dialog runs, so the model has to read the style list again
    // afterwards: four entries become three and "Late" loses its format.
    dialogs.onStyles = [&] { styles.Remove(styles.Find("Red")); };
    model.EditStyles(dialogs);
    EXPECT_EQ(model.StyleEntries().size(), 3u);
    model.WriteInto(formats.list, nullptr);
    EXPECT_EQ(formats.Pairs(), std::vector<std::string>{"Lost=Bold"});
}

TEST_F(CondFormatModelTest, ATypedInQueryOffersItsConditionsButNoConditionsDialog) {
    query.bTypeIn = true;
    query.names = {"Revenue"};
    CondFormatModel model(query, styles, formats.list);
    EXPECT_FALSE(model.CanEditConditions());
    ASSERT_EQ(model.Lines().size(), 1u);
    EXPECT_EQ(model.Lines()[0].condition, "Revenue");
}

TEST_F(CondFormatModelTest, WithoutConditionsTheStyleListIsDisabledUntilOneIsAdded) {
    query.names.clear();
    CondFormatModel model(query, styles, formats.list);
    EXPECT_FALSE(model.IsStyleListEnabled());
    FakeDialogs dialogs;
    dialogs.onConditions = [&] { query.names = {"First"}; };
    model.EditConditions(dialogs);
    EXPECT_TRUE(model.IsStyleListEnabled());
    // The first condition to arrive is selected at once, which gives the style list a line to act
    // on.
    EXPECT_EQ(model.SelectedLines(), std::vector<int>{0});
}

}  // namespace
