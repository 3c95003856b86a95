// The options dialog's working copies and its two delimiter boxes.
#include "filters/delimited/ExportOptionsModel.h"

#include <gtest/gtest.h>

namespace {

// The current delimiter differs from the default one, so a restored default can be told from a
// value that was simply left alone.
DelimitedSettings Loaded() {
    DelimitedSettings s;
    s.delimiter = ';';
    s.defaultDelimiter = ',';
    return s;
}

TEST(ExportOptionsModelTest, TheBoxesShowTheDelimiterAndFollowEachOther) {
    DelimitedSettings settings = Loaded();
    ExportOptionsModel model(settings);
    EXPECT_EQ(model.CharacterBoxText(), ";");
    EXPECT_EQ(model.AsciiBoxText(), "59");

    model.OnCharacterChanged("|");
    EXPECT_EQ(model.AsciiBoxText(), "124");
    model.OnAsciiValueChanged("9");
    EXPECT_EQ(model.CharacterBoxText(), "\t");
    // 200 is U+00C8, È, which the Character box gives back as UTF-8 text.
    model.OnAsciiValueChanged("200");
    EXPECT_EQ(model.CharacterBoxText(), "È") << "codes from 128 to 255 are accepted";
    EXPECT_TRUE(model.IsOkEnabled());
}

TEST(ExportOptionsModelTest, UnusableValuesDisableOkUntilAValidOneIsTyped) {
    DelimitedSettings settings = Loaded();
    ExportOptionsModel model(settings);
    // Out of range (256, -1), not a number (x, empty), a number with something after it (12a), and
    // 0, which parses but would be the NUL character.
    for (const char* bad : {"256", "-1", "x", "0", "", "12a"}) {
        // A valid code first, which turns OK on again, so each bad value must disable it by itself
        // and not profit from the one before.
        model.OnAsciiValueChanged("59");
        model.OnAsciiValueChanged(bad);
        EXPECT_FALSE(model.IsOkEnabled()) << bad;
        EXPECT_EQ(model.CharacterBoxText(), "") << bad;
        // Ok refuses by its own check as well, so a caller that does not look at IsOkEnabled still
        // commits nothing.
        EXPECT_FALSE(model.Ok()) << bad;
    }
    model.OnCharacterChanged("");
    EXPECT_FALSE(model.IsOkEnabled()) << "an empty Character box is no delimiter";
    model.OnAsciiValueChanged("44");
    EXPECT_TRUE(model.IsOkEnabled());
    EXPECT_EQ(settings.delimiter, ';') << "nothing is committed before OK";
}

TEST(ExportOptionsModelTest, OkCommitsCancelKeepsAndDefaultsRestore) {
    DelimitedSettings settings = Loaded();
    {
        // The edits are the same as in the block further down; only the closing call differs, so
        // any difference in settings comes from Cancel or Ok.
        ExportOptionsModel model(settings);
        model.ToggleHeadings();
        model.ToggleQuoting();
        model.SelectLineEnd(LineEnd::Lf);
        model.OnCharacterChanged("|");
        EXPECT_EQ(model.Cancel(), ExportOptionsModel::kResultCancel);
    }
    EXPECT_TRUE(settings.includeHeadings);
    EXPECT_EQ(settings.delimiter, ';');
    {
        ExportOptionsModel model(settings);
        model.ToggleHeadings();
        model.ToggleQuoting();
        model.SelectLineEnd(LineEnd::Lf);
        model.OnCharacterChanged("|");
        EXPECT_TRUE(model.Ok());
    }
    EXPECT_FALSE(settings.includeHeadings);
    EXPECT_TRUE(settings.quoteStrings);
    EXPECT_EQ(settings.delimiter, '|');
    EXPECT_EQ(settings.lineEnd, LineEnd::Lf);

    // Built on the settings just committed, each of which now differs from its default. The comma,
    // 44, comes from defaultDelimiter and not from the '|' the model was loaded with.
    ExportOptionsModel model(settings);
    model.RestoreDefaults();
    EXPECT_TRUE(model.IncludeHeadings());
    EXPECT_FALSE(model.QuoteStrings());
    EXPECT_EQ(model.GetLineEnd(), LineEnd::CrLf);
    EXPECT_EQ(model.CharacterBoxText(), ",");
    EXPECT_EQ(model.AsciiBoxText(), "44");
}

}  // namespace
