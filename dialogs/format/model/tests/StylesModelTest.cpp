// The Styles dialog and the style editor without windows: the name rules,
// what New, Modify, Delete and Apply leave in the style list and in the
// styles profile (a real INI file in the test program's configuration
// folder), and Cancel putting a style back.
#include "dialogs/format/model/StylesModel.h"
#include "dialogs/format/model/FormatSheetModel.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"

#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/props/AtFont.h"
#include "view/ReportView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace fmtdlg;

namespace {

using fmtdlgtest::RecordingUndo;

// The report objects find the application's styles in the list.
struct ListStyleServices : ReportLayoutServices {
    // Keeps a reference to the list, not a copy, so styles added, renamed or deleted later are
    // found as they stand. The list must outlive this object.
    explicit ListStyleServices(const StyleList& list) : styles(list) {}
    ZVStyle* FindStyle(const CString& name) override { return styles.Find(name); }
    const StyleList& styles;
};

// Builds a style that includes one part, a yellow pattern of style 1. The tests use that pattern
// as a marker: it shows whether a style survived a rename and whether a box took the style on.
std::unique_ptr<ZVStyle> NamedStyle(const char* lpszName) {
    auto pStyle = std::make_unique<ZVStyle>();
    pStyle->SetName(lpszName);
    pStyle->GetPattern().Set(1, RGB(255, 255, 0), RGB(255, 255, 255));
    pStyle->SetHasPattern(TRUE);
    return pStyle;
}

// Reads the whole profile as raw bytes, so two calls can be compared for an exact match. A profile
// that does not exist reads as empty text.
std::string Profile() {
    std::FILE* pFile = std::fopen(GetStyleProfilePath().Str().c_str(), "rb");
    if (pFile == nullptr) return std::string();
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0;) text.append(buffer, n);
    std::fclose(pFile);
    return text;
}

class StylesModelTest : public ::testing::Test {
protected:
    // Removed before as well as after each test, so that sections left by an interrupted run are
    // not loaded as extra styles. Removing a file that is not there just fails, and the result is
    // ignored.
    void SetUp() override { std::remove(GetStyleProfilePath().Str().c_str()); }
    void TearDown() override { std::remove(GetStyleProfilePath().Str().c_str()); }

    // Two styles kept in the profile as the dialog's New keeps them.
    void AddTwoStyles() {
        // The order matters: "Total" becomes At(0) and the entry kFirstStyleEntry, "Warning" At(1)
        // and the entry after it. The tests address the styles by these positions.
        for (const char* lpszName : {"Total", "Warning"}) {
            ZVStyle* pStyle = list.Append(NamedStyle(lpszName));
            ASSERT_TRUE(StyleList::WriteToProfile(*pStyle, nullptr));
        }
    }
    StyleList list;
};

TEST_F(StylesModelTest, TheEditorRefusesTakenAndReservedNamesButTakesItsOwnNameInOtherLetters) {
    AddTwoStyles();
    const struct {
        const char* lpszName;
        StyleNameCheck check;
    } cases[] = {
        {"Warning", StyleNameCheck::Taken},
        {"WARNING", StyleNameCheck::Taken},  // the profile would share one section between the two
        {"TOTAL", StyleNameCheck::Accepted},
        {"Grand Total", StyleNameCheck::Accepted},
        {"Total [old]", StyleNameCheck::NotStorable},
        {"a=b", StyleNameCheck::NotStorable},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh editor on "Total", the style being edited, so a clash can come
        // from "Warning" but not from the style's own name.
        EditStyleModel editor(*list.At(0), list);
        editor.name = c.lpszName;
        EXPECT_EQ(editor.Accept(), c.check) << c.lpszName;
        // An accepted name must be written to the style letter for letter, and a refused one must
        // leave it alone. "TOTAL" therefore has to replace "Total", while "WARNING" must not.
        EXPECT_EQ(list.At(0)->GetName() == c.lpszName, c.check == StyleNameCheck::Accepted) << c.lpszName;
        // An accepted case has renamed the style, so the name is put back for the next case to
        // start from "Total" again.
        list.At(0)->SetName("Total");
    }
    for (UINT nReserved : {IDS_STYLE_NAME_DEFAULT, IDS_STYLE_NAME_HIDDEN, IDS_STYLE_NAME_INVISIBLE}) {
        EditStyleModel editor(*list.At(0), list);
        editor.name = ZelGetString(nReserved);
        EXPECT_EQ(editor.Accept(), StyleNameCheck::Taken) << editor.name.Str();
    }
}

TEST_F(StylesModelTest, OkNeedsAPartAndANameThatIsNotAllBlanks) {
    // This style is not in the list and includes no part, so the name "Plain" alone is not enough
    // for OK.
    ZVStyle style;
    EditStyleModel editor(style, list);
    editor.name = "Plain";
    EXPECT_FALSE(editor.CanOK());
    for (int nPart : {kPageFont, kPageDataFormat, kPageBorder, kPagePattern}) EXPECT_FALSE(editor.IsTabEnabled(nPart));
    EXPECT_TRUE(editor.IsTabEnabled(kPageStyleContent));
    editor.SetIncludes(kPageBorder, true);
    EXPECT_TRUE(editor.CanOK());
    EXPECT_TRUE(editor.IsTabEnabled(kPageBorder));
    EXPECT_FALSE(editor.IsTabEnabled(kPagePattern));
    // The border is still included here, so the blank name is the sole reason for OK to be
    // refused.
    editor.name = " \t\r\n";
    EXPECT_FALSE(editor.CanOK());
}

TEST_F(StylesModelTest, NewAndARenamingModifyKeepTheProfileInStepWithTheList) {
    AddTwoStyles();
    StylesDialogModel dialog(list, false);
    AtFont defaultFont;
    CString error;
    // The callback stands in for the editor window: it gets the new style under its default name,
    // and returning true keeps the style.
    ASSERT_TRUE(dialog.New(defaultFont,
                           [&](ZVStyle& style) {
                               EXPECT_EQ(style.GetName(), ZelGetString(IDS_STYLE_DEFAULT_NAME));
                               EditStyleModel editor(style, list);
                               editor.name = "Highlight";
                               editor.SetIncludes(kPageDataFormat, true);
                               editor.SetDataFormat(0, "#,##0.00");
                               return editor.Accept() == StyleNameCheck::Accepted;
                           },
                           &error));
    // Two styles were there already, so the new one has index 2 and is left selected.
    EXPECT_EQ(dialog.Selection(), kFirstStyleEntry + 2);
    EXPECT_EQ(dialog.Entries().back(), "Highlight");

    dialog.Select(kFirstStyleEntry);  // "Total"
    ASSERT_TRUE(dialog.Modify(
        [&](ZVStyle& style) {
            EditStyleModel editor(style, list);
            editor.name = "Sum";
            return editor.Accept() == StyleNameCheck::Accepted;
        },
        &error));
    EXPECT_TRUE(dialog.StylesChanged());
    EXPECT_EQ(dialog.Entries()[kFirstStyleEntry], "Sum");

    // A second list loaded from the file shows what was stored, independent of the list in memory.
    // The order differs: the dialog keeps "Sum" in the first place, but in the profile the renamed
    // style comes last, after "Warning" and "Highlight".
    StyleList reread;
    reread.LoadFromProfile();
    ASSERT_EQ(reread.Count(), 3) << Profile();
    EXPECT_EQ(reread.At(0)->GetName(), "Warning");
    EXPECT_EQ(reread.At(1)->GetName(), "Highlight");
    EXPECT_EQ(reread.At(1)->GetFormat(0).GetPatternText(FALSE), list.Find("Highlight")->GetFormat(0).GetPatternText(FALSE));
    // Find returns a position, so 0 means that the pattern text starts with the typed format.
    EXPECT_EQ(reread.At(1)->GetFormat(0).GetPatternText(FALSE).Find("#,##0.00"), 0);
    EXPECT_EQ(reread.At(2)->GetName(), "Sum");
    EXPECT_TRUE(reread.At(2)->HasPattern());
    EXPECT_EQ(Profile().find("Style:Total"), std::string::npos) << Profile();
}

TEST_F(StylesModelTest, ACancelledModifyLeavesTheStyleAsStored) {
    AddTwoStyles();
    StylesDialogModel dialog(list, false);
    dialog.Select(kFirstStyleEntry + 1);
    const std::string stored = Profile();
    // A copy taken before the edit, because the callback changes the pattern in the listed style
    // itself.
    const AtPattrn pattern = list.At(1)->GetPattern();
    EXPECT_FALSE(dialog.Modify(
        [&](ZVStyle& style) {
            // Three kinds of change are made before the callback returns false: the pattern, the
            // switch for formats and one format's text. Each must be undone, or a cancelled edit
            // would stay in the listed style.
            style.GetPattern().Set(5, RGB(0, 0, 255), RGB(0, 0, 0));
            style.SetHasAnyFormat(TRUE);
            style.SetFormatPattern(2, "yyyy-mm-dd");
            return false;
        },
        nullptr));
    EXPECT_FALSE(dialog.StylesChanged());
    const ZVStyle& style = *list.At(1);
    EXPECT_TRUE(style.GetPattern().IsSamePattern(pattern));
    EXPECT_FALSE(style.HasAnyFormat());
    EXPECT_FALSE(style.HasFormat(2));
    EXPECT_EQ(Profile(), stored);
}

TEST_F(StylesModelTest, DeleteSelectsTheFirstStyleOrTheDefaultEntryWhenNoneIsLeft) {
    list.Append(NamedStyle("Only"));
    ASSERT_TRUE(StyleList::WriteToProfile(*list.At(0), nullptr));
    StylesDialogModel dialog(list, true);
    dialog.Select(kFirstStyleEntry);
    EXPECT_TRUE(dialog.CanModify());
    dialog.Delete();
    EXPECT_EQ(dialog.Selection(), kStyleEntryDefault);
    EXPECT_FALSE(dialog.CanModify());
    EXPECT_FALSE(dialog.CanDelete());
    EXPECT_TRUE(dialog.StylesChanged());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Profile().find("Only"), std::string::npos) << Profile();
}

TEST_F(StylesModelTest, ApplyHidesResetsOrStylesTheSelectionAsOneUndoStep) {
    AddTwoStyles();
    ListStyleServices services(list);
    // Declared after the services and before the frame, so the frame and its box are destroyed
    // first, then the scope, then the services it points to.
    ReportLayoutServicesScope scope(&services);
    fmtdlgtest::BoxFrame frame;
    AtRepObj* pBox = frame.Add("box", 0, 0, 100, 40);
    RecordingUndo undo;

    StylesDialogModel dialog(list, true);
    dialog.Select(kStyleEntryHidden);
    dialog.Apply({pBox}, &undo);
    EXPECT_TRUE(pBox->IsHidden());

    dialog.Select(kFirstStyleEntry);  // "Total": a yellow pattern
    dialog.Apply({pBox}, &undo);
    EXPECT_FALSE(pBox->IsHidden());
    EXPECT_TRUE(pBox->GetPattern(nullptr, FALSE).IsSamePattern(list.At(0)->GetPattern()));

    // The default entry must take the yellow pattern off again, which the comparison with "Total"
    // shows.
    dialog.Select(kStyleEntryDefault);
    dialog.Apply({pBox}, &undo);
    EXPECT_FALSE(pBox->GetPattern(nullptr, FALSE).IsSamePattern(list.At(0)->GetPattern()));
    EXPECT_EQ(undo.steps, (std::vector<UINT>{IDS_UNDO_APPLY_STYLE, IDS_UNDO_APPLY_STYLE, IDS_UNDO_APPLY_STYLE}));
    EXPECT_TRUE(undo.bCleared);

    // With false as the second argument the dialog offers no Apply, whereas the dialog above was
    // made with true.
    StylesDialogModel fromConditions(list, false);
    EXPECT_FALSE(fromConditions.CanApply());
}

}  // namespace
