// The splash animation: its credits script, and pictures that fall in free
// columns, bring their column's text and take it with them when they leave.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "app/SplashAnimation.h"

namespace {

std::function<std::string(UINT)> Script(std::map<UINT, std::string> texts) {
    return [texts](UINT nId) {
        const auto found = texts.find(nId);
        return found != texts.end() ? found->second : std::string();
    };
}

TEST(SplashAnimationTest, TheScriptMakesGroupsOfSuffixedPiecesAndTheExtraLineJoinsTheLast) {
    const auto script = Script({{38900, "2"}, {38901, "2"}, {38902, "!"}, {38903, "a;b"}, {38904, "c"},
                                {38905, "1"}, {38906, ""}, {38907, "d"}, {38908, "x;y"}});
    EXPECT_EQ(ReadSplashScript(script, ", Ann"),
              (std::vector<std::vector<std::string>>{{"a!", "b!", "c!"}, {"d", "x, Ann", "y, Ann"}}));
    // No user name: no extra texts.
    EXPECT_EQ(ReadSplashScript(script, ""), (std::vector<std::vector<std::string>>{{"a!", "b!", "c!"}, {"d"}}));
    EXPECT_TRUE(ReadSplashScript(Script({}), ", Ann").empty());
}

TEST(SplashAnimationTest, PicturesFallInFreeColumnsWithTheirTextsAndTakeThemAlongWhenTheyLeave) {
    std::deque<int> values;
    // Low values always: the first choice, and new pictures whenever a draw
    // is asked for.
    SplashAnimation animation(300, 120, {{"one", "two", "three"}}, [&values] {
        if (values.empty()) return 0;
        const int n = values.front();
        values.pop_front();
        return n;
    });
    animation.Tick();
    // Nothing fell: two start, in different columns, each with its text.
    ASSERT_EQ(animation.Falling().size(), 2u);
    EXPECT_NE(animation.Falling()[0].nColumn, animation.Falling()[1].nColumn);
    for (const SplashFallingObject& object : animation.Falling()) {
        EXPECT_FALSE(animation.Text(object.nColumn).text.empty());
        EXPECT_EQ(animation.Text(object.nColumn).colour, SplashAnimation::PictureColour(object.nPicture));
        EXPECT_EQ(object.nBottom, 0);
    }
    EXPECT_EQ(animation.ColumnCentre(0), 50);
    EXPECT_EQ(animation.ColumnCentre(2), 250);
    // They fall faster and faster (speed x ticks squared / 12).
    animation.Tick();
    values = {32767, 32767};  // no third one
    const int nFirst = animation.Falling()[0].nBottom;
    animation.Tick();
    EXPECT_GT(animation.Falling()[0].nBottom - nFirst, nFirst);
    // Every column busy at most once; a picture below the window goes with
    // its column's text.
    for (int i = 0; i < 60; ++i) {
        values = {32767, 32767, 32767, 32767};
        animation.Tick();
        std::vector<int> columns;
        for (const SplashFallingObject& object : animation.Falling()) columns.push_back(object.nColumn);
        std::sort(columns.begin(), columns.end());
        EXPECT_EQ(std::adjacent_find(columns.begin(), columns.end()), columns.end());
        for (int c = 0; c < SplashAnimation::kColumns; ++c) {
            if (std::find(columns.begin(), columns.end(), c) == columns.end()) {
                EXPECT_TRUE(animation.Text(c).text.empty());
            }
        }
    }
    // The texts go round: with all used up, they start again.
    std::vector<std::string> shown;
    SplashAnimation texts(300, 120, {{"a", "b"}}, [] { return 0; });
    for (int i = 0; i < 40 && shown.size() < 4; ++i) {
        const std::string before = texts.Text(0).text + "|" + texts.Text(1).text + "|" + texts.Text(2).text;
        texts.Tick();
        for (int c = 0; c < 3; ++c)
            if (!texts.Text(c).text.empty() && before.find(texts.Text(c).text) == std::string::npos)
                shown.push_back(texts.Text(c).text);
    }
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "a");
    EXPECT_EQ(shown[1], "b");
}

}  // namespace
