// Conditional borders, patterns and hiding (the first holding format
// decides, separately per property), styles applied by name, copying
// formats and unique names.
#include "layout/model/AtRect.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "LayoutModelTestSupport.h"

#include "layout/props/DefaultObjectFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using laytest::FakeCondition;

// Checks which border, pattern, hidden flag and name a report object ends up with when conditional
// formats, named styles and preferences compete. The fixture gives an AtRect a query and a set of
// named styles in the fake services. Tests then attach FakeConditions that hold or not and read
// back the effective formats for row 0. The objects are never handed the services, so a test
// creates its FakeServices before the objects that look up styles or defaults. The later tests use
// no fixture and build their own objects, since they cover styles by name, copying, defaults and
// unique names.
class ConditionalFormats : public ::testing::Test {
protected:
    void SetUp() override {
        // Conditional formats count only once the mediator has a query. Without this call every
        // case would fall back to the rectangle's own border and pattern.
        rect.GetQueryMediator()->CreatePowerQuery(FALSE);
        // The arguments after the name are the border style and the pattern style. 0 means the
        // style lacks that property, so "PatternOnly" can never answer a question about the
        // border.
        services.AddStyle("PatternOnly", 0, 5);
        services.AddStyle("BorderOnly", 3, 0);
        services.AddStyle("Both", 4, 6);
        services.AddStyle("Hidden", 0, 0);
        // The own border gets style 1 while the own pattern stays at 0. No registered style uses
        // border 1, so reading 1 back shows that no condition supplied the border.
        ownBorder.SetAll(1, 0);
        rect.SetBorder(ownBorder);
    }
    void Use(std::vector<FakeCondition*> conditions) {
        for (FakeCondition* p : conditions) rect.AddConditionalFormat(p);
    }
    // Reads side 0 of the effective border for row 0. With bUse FALSE the conditions are bypassed
    // and the own border is returned.
    int BorderStyle(BOOL bUse = TRUE) {
        DWORD dwRow = 0;
        return rect.GetBorder(&dwRow, bUse).GetSide(0).GetStyle();
    }
    int PatternStyle(BOOL bUse = TRUE) {
        DWORD dwRow = 0;
        return rect.GetPattern(&dwRow, bUse).GetStyle();
    }

    // Members are built in declaration order and destroyed in reverse, so the services exist
    // before the rectangle and outlast it. Keep them first.
    laytest::FakeServices services;
    AtRect rect;
    AtBorder ownBorder;
};

// Border and pattern are searched for separately. Each search goes down the list until a format
// both holds and names a style that has the property, and falls back to the object's own value at
// the end. With "PatternOnly" then "BorderOnly", both holding, the pattern search stops at the
// first with 5, while the border search passes it and takes 3 from the second.
TEST_F(ConditionalFormats, FirstMatchIsDecidedPerProperty) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, BOOL>> formats;  // style, holds
        int border, pattern;
    };
    const Case cases[] = {
        {"none holds", {{"Both", FALSE}, {"BorderOnly", FALSE}}, 1, 0},
        {"pattern from the first, border from the second", {{"PatternOnly", TRUE}, {"BorderOnly", TRUE}}, 3, 5},
        {"the first holding one wins both", {{"Both", TRUE}, {"BorderOnly", TRUE}, {"PatternOnly", TRUE}}, 4, 6},
        {"one that does not hold is passed over", {{"Both", FALSE}, {"BorderOnly", TRUE}}, 3, 0},
        {"a missing style does not stop the search", {{"NoSuchStyle", TRUE}, {"Both", TRUE}}, 4, 6},
        {"a style without the property does not stop it", {{"Hidden", TRUE}, {"PatternOnly", TRUE}}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's rectangle is reused for each case, so the formats of the previous case
        // must go first or they would still be at the head of the list and win.
        rect.ClearConditionalFormats();
        for (const auto& [style, holds] : c.formats) rect.AddConditionalFormat(new FakeCondition("C", style, holds));
        EXPECT_EQ(BorderStyle(), c.border);
        EXPECT_EQ(PatternStyle(), c.pattern);
        // Without conditions: the own ones.
        EXPECT_EQ(BorderStyle(FALSE), 1);
        EXPECT_EQ(PatternStyle(FALSE), 0);
    }
}

// Hiding follows a stricter rule than borders and patterns: the first format that holds ends the
// search, even if its style does not hide. With "Both" holding ahead of "Hidden", the answer is
// FALSE and the second condition is asked 0 times.
TEST_F(ConditionalFormats, FirstHoldingFormatDecidesHiding) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, BOOL>> formats;
        BOOL hidden;
        int askedLast;  // how often the last format was asked
    };
    const Case cases[] = {
        {"a holding hidden style hides", {{"Hidden", TRUE}}, TRUE, 1},
        {"a hidden style that does not hold", {{"Hidden", FALSE}}, FALSE, 1},
        {"an earlier holding format stops the search", {{"Both", TRUE}, {"Hidden", TRUE}}, FALSE, 0},
        {"a later hidden style after one that does not hold", {{"Both", FALSE}, {"Hidden", TRUE}}, TRUE, 1},
        {"the names compare exactly", {{"hidden", TRUE}}, FALSE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rect.ClearConditionalFormats();
        // Remembers the last condition added, so that its counter shows whether the search got
        // that far. Each case needs at least one format, as the pointer is dereferenced below.
        FakeCondition* pLast = nullptr;
        for (const auto& [style, holds] : c.formats) {
            pLast = new FakeCondition("C", style, holds);
            rect.AddConditionalFormat(pLast);
        }
        DWORD dwRow = 0;
        EXPECT_EQ(rect.IsConditionallyHidden(&dwRow), c.hidden);
        EXPECT_EQ(pLast->asked, c.askedLast);
    }
}

// This rectangle never gets CreatePowerQuery. Its condition would hold and give border 4, yet the
// own border 1 is returned.
TEST_F(ConditionalFormats, WithoutAQueryTheOwnFormatsApply) {
    AtRect lone;
    lone.SetBorder(ownBorder);
    lone.AddConditionalFormat(new FakeCondition("C", "Both", TRUE));
    DWORD dwRow = 0;
    EXPECT_EQ(lone.GetBorder(&dwRow, TRUE).GetSide(0).GetStyle(), 1);
    EXPECT_FALSE(lone.IsConditionallyHidden(&dwRow));
}

// The conditions live on the stack and CObList does not delete its elements, so
// SetConditionalFormats has to make copies for the rectangle to keep.
TEST_F(ConditionalFormats, SettingFormatsCopiesThemAndCollectsTheirStyles) {
    FakeCondition a("A", "Both", TRUE);
    FakeCondition b("B", "NoSuchStyle", TRUE);
    FakeCondition c("C", "BorderOnly", TRUE);
    CObList formats;
    formats.AddTail(&a);
    formats.AddTail(&b);
    formats.AddTail(&c);
    // A format already present must be replaced, not extended: the count afterwards is 3, not 4.
    rect.AddConditionalFormat(new FakeCondition("Old", "Both", TRUE));
    services.conditionStyles = {"Stale"};
    rect.SetConditionalFormats(formats);
    ASSERT_EQ(rect.GetConditionalFormats().GetCount(), 3);
    EXPECT_NE(rect.GetConditionalFormats().GetHead(), &a);
    // The list of condition styles is rebuilt: "Stale" is gone and "NoSuchStyle" is left out
    // because the services do not know it, although its format is still among the three kept.
    EXPECT_EQ(services.conditionStyles, (std::vector<std::string>{"Both", "BorderOnly"}));
    // Removal goes by the condition's own name, "B", not by the name of its style.
    rect.RemoveConditionalFormatsNamed("B");
    EXPECT_EQ(rect.GetConditionalFormats().GetCount(), 2);
}

// ---- styles by name, copying formats ----

TEST(ReportObjectStyles, ApplyStyleByName) {
    laytest::FakeServices services;
    services.AddStyle("Boxed", 3, 0);
    services.AddStyle("Shaded", 0, 7);
    struct Case {
        const char* name;
        BOOL hidden;
        int border, pattern;
    };
    // The hidden, invisible and default names are fetched from the string resources, while the
    // others are looked up among the services' styles. An unknown name leaves border and pattern
    // at 0 but still clears the hidden flag.
    const Case cases[] = {
        {ZelGetString(IDS_STYLE_NAME_HIDDEN), TRUE, 0, 0},
        {ZelGetString(IDS_STYLE_NAME_INVISIBLE), TRUE, 0, 0},
        {ZelGetString(IDS_STYLE_NAME_DEFAULT), FALSE, 2, 2},  // the preferences' rectangle defaults
        {"Boxed", FALSE, 3, 0},
        {"Shaded", FALSE, 0, 7},
        {"Unknown", FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtRect rect;
        // Starting hidden makes a FALSE result meaningful: it shows that applying the style
        // cleared the flag.
        rect.SetHidden(TRUE);
        rect.ApplyStyleByName(c.name);
        EXPECT_EQ(rect.IsHiddenOnPage(), c.hidden);
        EXPECT_EQ(rect.GetBorder(nullptr, FALSE).GetSide(2).GetStyle(), c.border);
        EXPECT_EQ(rect.GetPattern(nullptr, FALSE).GetStyle(), c.pattern);
    }
}

// The target receives the source's effective look, not its rules. "Boxed" holds and supplies
// border 3, but it has no pattern, so the source's own pattern 4 is copied. The hidden flag comes
// along, and the conditions stay behind.
TEST(ReportObjectStyles, CopyFormatTakesTheFormatsForRowZeroWithConditions) {
    laytest::FakeServices services;
    services.AddStyle("Boxed", 3, 0);
    AtRect source;
    source.GetQueryMediator()->CreatePowerQuery(FALSE);
    source.AddConditionalFormat(new FakeCondition("C", "Boxed", TRUE));
    AtPattrn pattern;
    pattern.Set(4, 1, 2);
    source.SetPattern(pattern);
    source.SetHidden(TRUE);
    AtRect target;
    target.CopyFormat(source);
    EXPECT_EQ(target.GetBorder(nullptr, FALSE).GetSide(0).GetStyle(), 3);
    EXPECT_EQ(target.GetPattern(nullptr, FALSE).GetStyle(), 4);
    EXPECT_TRUE(target.IsHiddenOnPage());
    EXPECT_FALSE(target.HasConditionalFormats());
}

TEST(ReportObjectStyles, RectangleDefaultsComeFromThePreferences) {
    laytest::FakeServices services;
    // The constructor that takes a size also sets the default name and the preferences' rectangle
    // border and pattern. A rectangle built without arguments has border and pattern 0, which the
    // style cases above rely on.
    AtRect placed(SIZE{100, 50});
    EXPECT_EQ(placed.GetName(), CString(ZelGetString(IDS_RECTANGLE_NAME)));
    EXPECT_TRUE(placed.GetBorder(nullptr, FALSE).IsEqual(services.rectangleBorder));
    EXPECT_EQ(placed.GetPattern(nullptr, FALSE).GetStyle(), 2);
    // A spacer keeps the plain object defaults, but resets to the
    // rectangle's.
    AtColumnSpacer spacer(SIZE{30, 50});
    EXPECT_EQ(spacer.GetName(), CString(ZelGetString(IDS_COLUMN_SPACER_NAME)));
    EXPECT_TRUE(spacer.GetBorder(nullptr, FALSE).IsEqual(AtBorder()));
    spacer.ResetBorder();
    EXPECT_TRUE(spacer.GetBorder(nullptr, FALSE).IsEqual(services.rectangleBorder));
    // A line resets to the object default.
    AtLine line(SIZE{10, 0}, 1);
    line.ResetBorder();
    EXPECT_TRUE(line.GetBorder(nullptr, FALSE).IsEqual(services.objectBorder));
}

// Without the application the defaults are the preferences'.
TEST(ReportObjectStyles, HeadlessServicesGiveThePreferencesDefaults) {
    // No FakeServices is created here, which is the point of the test: ResetBorder must then get
    // its border from PrefGetDefaultBorder.
    AtRect rect;
    rect.ResetBorder();
    EXPECT_TRUE(rect.GetBorder(nullptr, FALSE).IsEqual(PrefGetDefaultBorder(DefaultBorderKind::Rectangle)));
}

// ---- names ----

TEST(ReportObjectNames, UniqueNamesCountUpPastTakenOnes) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    // The objects have to be in the report, because names are unique among the report's objects.
    AtRect* pFirst = report.Add(new AtRect);
    AtRect* pSecond = report.Add(new AtRect);
    AtRect* pThird = report.Add(new AtRect);
    // The calls must run in this order. The first finds the bare name free, the second meets it
    // and tries suffix 1, and the third finds both taken and gets suffix 2.
    const CString first = pFirst->SetUniqueName("Region", "Text");
    const CString second = pSecond->SetUniqueName("Region", "Text");
    const CString third = pThird->SetUniqueName("Region", "Text");
    EXPECT_EQ(first, CString("Region Text"));
    EXPECT_EQ(second, CString("Region Text 1"));
    EXPECT_EQ(third, CString("Region Text 2"));
    EXPECT_EQ(report.FindNamedObject(second), pSecond);
    // Renaming frees the old name.
    pFirst->SetUniqueName("Total", "Text");
    EXPECT_EQ(report.FindNamedObject("Region Text"), nullptr);
    // The search restarts from the bare name, so the freed "Region Text" is offered even though
    // this object is currently "Region Text 2".
    EXPECT_EQ(pThird->MakeUniqueName("Region", "Text"), CString("Region Text"));
    // The object's own name counts as free for it.
    EXPECT_EQ(pFirst->MakeUniqueName("Total", "Text"), CString("Total Text"));
}

// Replacement continues after the inserted text. Replacing "a" by "aa" in "aaa" handles the three
// original letters and gives six. Scanning the inserted text again would find "a" each time and
// never end.
TEST(ReportObjectNames, ReplaceInNameDoesNotRescan) {
    AtRect rect;
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"a-b-c", "-", "--", "a--b--c"}, {"aaa", "a", "aa", "aaaaaa"}, {"Sum of Sum", "Sum", "Total", "Total of Total"},
        {"none", "x", "y", "none"},
    };
    for (const auto& [name, from, to, expected] : cases) {
        rect.SetName(name);
        rect.ReplaceInName(from, to);
        EXPECT_EQ(rect.GetName(), CString(expected)) << name;
    }
}

}  // namespace
