// The font and data-format pages' models: the text frames' fonts merged
// with markers for what differs and written back value by value, the typed
// entry that must match whole, and the data-format boxes built into the
// pattern the sheet stores, with the sheet writing it only once changed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/format/model/DataFormatPage.h"
#include "dialogs/format/model/FontPage.h"
#include "dialogs/format/model/FormatSheetModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtFont.h"

namespace {

using fmtdlg::DataFormatPageState;
using fmtdlg::FormatSheetModel;
using fmtdlgtest::NumberBox;

// Builds a font from the few values the tests vary; the rest of the LOGFONT is zero. The size is
// passed in points beside the structure, so lfHeight stays unset. The face name has to fit the
// structure's fixed buffer of 32 characters, terminator included.
AtFont MakeFont(const char* lpszFace, int nWeight, BYTE nItalic, BYTE nUnderline, int nPoints, COLORREF colour) {
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, lpszFace);
    lf.lfWeight = nWeight;
    lf.lfItalic = nItalic;
    lf.lfUnderline = nUnderline;
    AtFont font;
    font.SetFromLogFont(nullptr, lf, nPoints, colour);
    return font;
}

TEST(FontPageTest, DifferingValuesBecomeMarkersAndOkWritesOnlyTheDecidedOnes) {
    AtTextFr first(SIZE{400, 60}, CString("A"));
    AtTextFr second(SIZE{400, 60}, CString("B"));
    // Placed between the two text frames to show that an object without a font neither blocks the
    // font page nor affects the merge.
    AtRect box(SIZE{100, 100});
    first.SetFont(MakeFont("Liberation Sans", 400, 0, 1, 10, 0x0000FF));
    second.SetFont(MakeFont("Liberation Serif", 700, 0, 0, 10, 0x0000FF));
    FormatSheetModel sheet({&first, &box, &second});
    ASSERT_TRUE(sheet.HasFontPage());
    const fmtdlg::WorkingFont& merged = sheet.font;
    // Faces, weights (400 and 700) and underlines (1 and 0) differ and become markers, while the
    // equal italic, size and colour keep their values.
    EXPECT_TRUE(merged.IsFaceMixed());
    EXPECT_EQ(merged.logFont.lfWeight, fmtdlg::kFontWeightMixed);
    EXPECT_EQ(merged.logFont.lfItalic, 0);
    EXPECT_EQ(merged.logFont.lfUnderline, fmtdlg::kFontFlagMixed);
    EXPECT_EQ(merged.nPointSize, 10);
    EXPECT_EQ(merged.colour, 0x0000FFu);

    // The page works on the sheet's own font, so its choices reach Apply with no step to hand them
    // back.
    fmtdlg::FontPageState page(sheet.font);
    page.ChooseSize(14);
    // These two values leave the weight undecided: the frames still have 400 and 700 after Apply.
    page.ChooseStyle(0xFFFF, 0xFF);  // the style picker with nothing chosen
    page.ChooseColour(0x00FF00);
    sheet.Apply(nullptr);
    // Face, weight and underline stay each frame's own.
    EXPECT_EQ(first.GetFont().GetFaceName(), CString("Liberation Sans"));
    EXPECT_EQ(second.GetFont().GetFaceName(), CString("Liberation Serif"));
    EXPECT_EQ(first.GetFont().GetWeight(), 400);
    EXPECT_EQ(second.GetFont().GetWeight(), 700);
    EXPECT_EQ(first.GetFont().GetUnderline(), 1);
    EXPECT_EQ(second.GetFont().GetUnderline(), 0);
    for (AtTextFr* pText : {&first, &second}) {
        EXPECT_EQ(pText->GetFont().GetPointSize(), 14);
        EXPECT_EQ(pText->GetFont().GetColor(), 0x00FF00u);
    }
}

TEST(FontPageTest, AChosenFaceAndStyleReachEveryFrame) {
    AtTextFr first(SIZE{400, 60}, CString("A"));
    AtTextFr second(SIZE{400, 60}, CString("B"));
    first.SetFont(MakeFont("Liberation Sans", 400, 1, 0, 10, 0));
    second.SetFont(MakeFont("Liberation Serif", 700, 0, 0, 12, 0));
    FormatSheetModel sheet({&first, &second});
    fmtdlg::FontPageState page(sheet.font);
    page.ChooseFace("DejaVu Sans", 0);
    // The second argument is the italic flag. Weight and italic differed between the frames, and
    // choosing them replaces both markers with one value for all.
    page.ChooseStyle(700, 1);
    page.SetUnderline(true);
    sheet.Apply(nullptr);
    for (AtTextFr* pText : {&first, &second}) {
        EXPECT_EQ(pText->GetFont().GetFaceName(), CString("DejaVu Sans"));
        EXPECT_EQ(pText->GetFont().GetWeight(), 700);
        EXPECT_EQ(pText->GetFont().GetItalic(), 1);
        EXPECT_EQ(pText->GetFont().GetUnderline(), 1);
    }
    // The sizes differed and were not chosen.
    EXPECT_EQ(first.GetFont().GetPointSize(), 10);
    EXPECT_EQ(second.GetFont().GetPointSize(), 12);
}

// The result is the entry's index, or -1. "DEJAVU SANS" gives 0 although entry 1 begins with it
// too, and "DejaVu" gives -1 because a mere beginning does not count.
TEST(FontPageTest, ATypedTextPicksOnlyAWholeEntryInAnyCase) {
    const std::vector<std::string> faces{"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif"};
    EXPECT_EQ(fmtdlg::FindTypedEntry(faces, "dejavu sans mono"), 1);
    EXPECT_EQ(fmtdlg::FindTypedEntry(faces, "DEJAVU SANS"), 0);
    EXPECT_EQ(fmtdlg::FindTypedEntry(faces, "DejaVu"), -1);
    EXPECT_EQ(fmtdlg::FindTypedEntry(faces, ""), -1);
}

// One case for the pattern builder. The edits are applied in order and may name a box twice, as
// the last case does to replace a first section after the second was filled. Kind 0 is a number
// and 2 a date.
struct BoxEdits {
    const char* lpszCase;
    int nKind;
    std::vector<std::pair<int, const char*>> edits;  // box, text
    const char* lpszStored;                          // the pattern the sheet receives
};

TEST(DataFormatPageTest, TheBoxesBuildTheStoredPattern) {
    // A built pattern has four sections parted by semicolons, so a single filled box ends in three
    // of them. That is why a typed semicolon needs its backslash: "0;0" would otherwise read as
    // two sections. A named format such as "Currency" is stored bare.
    const BoxEdits cases[] = {
        {"a semicolon is escaped", 0, {{0, "0;0"}}, "0\\;0;;;"},
        {"an open quote is closed", 0, {{0, "0 \"units"}}, "0 \"units\";;;"},
        {"a lone trailing backslash is escaped", 0, {{0, "0\\"}}, "0\\\\;;;"},
        {"four sections of a number", 0, {{0, "0.00"}, {1, "(0.00)"}, {2, "zero"}, {3, "none"}}, "0.00;(0.00);zero;none"},
        {"a date's second box is its missing section", 2, {{0, "yyyy"}, {1, "none"}}, "yyyy;;;none"},
        {"a named first section drops the others", 0, {{0, "0.00"}, {1, "(0.00)"}, {0, "Currency"}}, "Currency"},
    };
    for (const BoxEdits& test : cases) {
        SCOPED_TRACE(test.lpszCase);
        // Each case gets a new page with an empty pattern, so text from earlier edits cannot leak
        // in.
        DataFormatPageState page(test.nKind, CString(""));
        for (const auto& [nBox, lpszText] : test.edits) page.SetBoxText(nBox, CString(lpszText));
        EXPECT_EQ(page.StoredPattern(), CString(test.lpszStored));
        EXPECT_TRUE(page.IsOkEnabled());
    }
}

TEST(DataFormatPageTest, ANamedOrEmptyFirstBoxDisablesTheOthersAndAnEmptyOneRefusesOk) {
    DataFormatPageState page(0, CString("0.00;(0.00);zero;none"));
    EXPECT_EQ(page.BoxText(1), CString("(0.00)"));
    EXPECT_EQ(page.BoxText(3), CString("none"));
    EXPECT_TRUE(page.IsBoxEnabled(3));
    // A named format stands for the whole pattern, so the other boxes are emptied as well as
    // disabled.
    page.SetBoxText(0, CString("General"));
    EXPECT_FALSE(page.IsBoxEnabled(1));
    EXPECT_EQ(page.BoxText(1), CString());
    EXPECT_TRUE(page.IsOkEnabled());
    // An empty first box disables the others just as a name does, but here OK is refused too.
    page.SetBoxText(0, CString());
    EXPECT_FALSE(page.IsOkEnabled());
    EXPECT_FALSE(page.IsBoxEnabled(2));

    // A date opens with its first and missing sections in the two boxes.
    DataFormatPageState date(2, CString("yyyy;;;none"));
    // Of the four sections, only the first and the fourth get a box; the two empty ones between
    // them are not shown.
    EXPECT_EQ(date.BoxCount(), 2);
    EXPECT_EQ(date.BoxText(0), CString("yyyy"));
    EXPECT_EQ(date.BoxText(1), CString("none"));
}

TEST(DataFormatPageTest, TheSheetWritesTheDataFormatOnlyOnceThePageChangedIt) {
    NumberBox first("0.00;;;");
    NumberBox second("#,##0;;;");
    {
        FormatSheetModel sheet({&first, &second});
        ASSERT_TRUE(sheet.HasDataFormatPage());
        // The patterns differ, and the sheet shows the first object's without any mixed marker.
        EXPECT_EQ(sheet.dataFormatText, CString("0.00;;;"));
        // The change flag is still false. Without that check, this Apply would overwrite the
        // second box with the first one's pattern.
        sheet.Apply(nullptr);
        EXPECT_EQ(second.pattern, CString("#,##0;;;"));
    }
    FormatSheetModel sheet({&first, &second});
    sheet.dataFormatText = CString("Currency");
    // Set by hand because no page takes part here; with the flag set, Apply writes the text to
    // both objects.
    sheet.bDataFormatChanged = true;
    sheet.Apply(nullptr);
    EXPECT_EQ(first.pattern, CString("Currency"));
    EXPECT_EQ(second.pattern, CString("Currency"));
}

}  // namespace
