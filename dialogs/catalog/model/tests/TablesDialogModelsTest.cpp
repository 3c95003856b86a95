// The small models of the tables dialogs without a database: the impact
// warning's text, the retrieval conditions' check grid and filter, the
// catalog upgrade choice, the column name and the new catalog's file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "ZelTestFolder.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/CatalogUpgradeChoice.h"
#include "dialogs/catalog/model/ImpactWarningText.h"
#include "dialogs/catalog/model/NewCatalogModel.h"
#include "dialogs/catalog/model/RetrieveTablesModel.h"

using namespace catdlg;

namespace {

// Exercises the small models behind the tables dialogs by setting their inputs directly and
// reading back texts, check states and results. The impact text is compared with lines built from
// the same string resources, each closed by a carriage return and line feed. The retrieval model
// works on a conditions object that Ok fills in, while the upgrade choice asks for confirmation
// through a callback. Message boxes of the name checks go to a recording presenter, whose answers
// are queued before the call that needs them.
CString Line(UINT nId) { return CString(ZelGetString(nId)) + "\r\n"; }

TEST(ImpactWarningTextTest, HeadingsNoneLinesAndTheFilterCount) {
    CatalogImpact impact;
    const CString none = Line(IDS_IMPACT_NONE);
    // An empty impact still shows all three headings, each with the line for none. A blank line
    // separates the sections, and none follows the last.
    EXPECT_EQ(ImpactWarningText(impact).GetText(),
              Line(IDS_IMPACT_ITEMS) + none + "\r\n" + Line(IDS_IMPACT_FILTERS) + none + "\r\n" + Line(IDS_IMPACT_JOINS) + none);

    AtFolder item(nullptr, "Customers", 0);
    impact.items.AddTail(&item);
    AtFolder filter1(nullptr, "f1", 0), filter2(nullptr, "f2", 0);  // stand-ins: only counted
    impact.filters.AddTail(&filter1);
    // A single filter has its own wording, while two or more are given as a number in a format
    // text, so both forms need a check.
    const CString one = ImpactWarningText(impact).GetText();
    EXPECT_NE(one.Find("Customers\r\n"), -1);
    EXPECT_NE(one.Find(Line(IDS_IMPACT_ONE_FILTER)), -1);
    impact.filters.AddTail(&filter2);
    CString two;
    AfxFormatString1(two, IDS_IMPACT_FILTER_COUNT, "2");
    EXPECT_NE(ImpactWarningText(impact).GetText().Find(two + "\r\n"), -1);
}

TEST(ImpactWarningTextTest, ALongItemListStopsBeforeTheNextPieceAndTheLaterSections) {
    CatalogImpact impact;
    // The vector owns the folders and the impact list holds plain pointers to them, so the text
    // must be built while the vector is alive.
    std::vector<std::unique_ptr<AtFolder>> items;
    for (int i = 0; i < 400; ++i) {
        // Each name has 97 + 2 = 99 characters, or 101 with its line end, so 400 of them come to
        // 40400 characters, which the test expects to exceed the limit.
        items.push_back(std::make_unique<AtFolder>(nullptr, CString('x', 97) + CString(i % 2 == 0 ? "ab" : "cd"), 0));
        impact.items.AddTail(items.back().get());
    }
    ImpactWarningText text(impact);
    EXPECT_FALSE(text.IsComplete());
    EXPECT_LE(text.GetText().GetLength(), IMPACT_TEXT_LIMIT - 1);
    // Whole lines only, and nothing of the filter and join sections.
    EXPECT_EQ(text.GetText().Right(2), "\r\n");
    // Even the headings of the later sections are missing once the item list has been cut.
    EXPECT_EQ(text.GetText().Find(ZelGetString(IDS_IMPACT_FILTERS)), -1);
    EXPECT_EQ(text.GetText().Find(ZelGetString(IDS_IMPACT_JOINS)), -1);
}

TEST(RetrieveTablesModelTest, FeaturesNarrowTheGridAndOkNeedsAnOwnerAndAKind) {
    struct Case {
        const char* name;
        MetaDataFeatures features;
        // Rows are owner classes and columns are object kinds, for the enabled state as well as
        // for the checks.
        bool gridEnabled[2][3];
        bool checked[2][3];
    };
    MetaDataFeatures all;
    all.bCode4 = all.bCode3 = all.bSynonyms = TRUE;
    MetaDataFeatures noOwners = all;
    noOwners.bCode4 = FALSE;
    MetaDataFeatures noKinds = all;
    noKinds.bCode3 = noKinds.bSynonyms = FALSE;
    // A missing feature disables the whole grid but does not clear it: without code 4 the three
    // checks of the first row stay, and without codes 3 and 6 just its first check is left. OK
    // therefore remains possible in every case.
    const Case cases[] = {
        // Default conditions: owner class 1, every object kind.
        {"every feature", all, {{true, true, true}, {true, true, true}}, {{true, true, true}, {false, false, false}}},
        {"without code 4", noOwners, {{false, false, false}, {false, false, false}}, {{true, true, true}, {false, false, false}}},
        {"without codes 3 and 6", noKinds, {{false, false, false}, {false, false, false}}, {{true, false, false}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RetrConditions conditions;
        conditions.m_nFlag1 = 1;  // owner class 2 asked for too
        conditions.m_nFlag2 = 1;
        conditions.m_nFlag1 = 0;
        RetrieveTablesModel model(conditions, c.features);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(model.IsCellEnabled(r, k) != FALSE, c.gridEnabled[r][k]) << r << k;
                EXPECT_EQ(model.IsCellChecked(r, k) != FALSE, c.checked[r][k]) << r << k;
            }
        EXPECT_TRUE(model.IsOkEnabled());
    }
    RetrConditions conditions;
    RetrieveTablesModel model(conditions, all);
    // The first row starts with all three kinds checked, so toggling each once empties the grid
    // and leaves neither an owner nor a kind for OK.
    for (int k = 0; k < 3; ++k) model.ToggleCell(0, k);
    EXPECT_FALSE(model.IsOkEnabled());
    EXPECT_FALSE(model.Ok());
    model.ToggleCell(1, 2);  // owner class 2, object kind 3
    // Ok writes into the conditions object given to the model. The cell in row 1, column 2 sets
    // m_nFlag1 for its row and m_nFlag32 for its column, and the flags of the cleared cells become
    // 0.
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(conditions.m_nFlag1, 1);
    EXPECT_EQ(conditions.m_nFlag2, 0);
    EXPECT_EQ(conditions.m_nFlag8 + conditions.m_nFlag16, 0);
    EXPECT_EQ(conditions.m_nFlag32, 1);
}

TEST(RetrieveTablesModelTest, TheFilterTextLosesItsOuterBlanksAndOffClearsIt) {
    MetaDataFeatures features;
    RetrConditions conditions;
    RetrieveTablesModel model(conditions, features);
    model.SetFilterOn(TRUE);
    model.SetMode(RETR_NOT_CONTAINS);
    // The leading blanks and tab and the trailing blanks go, but the blank inside the text stays:
    // the pattern becomes ord ers.
    model.SetFilterText(" \t ord ers  ");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(conditions.m_nConditionOn, 1);
    EXPECT_EQ(conditions.m_pattern, "ord ers");
    EXPECT_EQ(conditions.m_nMode, RETR_NOT_CONTAINS);
    // Blanks only: the filter stays on with an empty text.
    model.SetFilterText("   ");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(conditions.m_nConditionOn, 1);
    EXPECT_TRUE(conditions.m_pattern.IsEmpty());
    // Switching the filter off resets the pattern and also the mode, which was RETR_NOT_CONTAINS
    // until now, so no stale condition remains in the result.
    model.SetFilterOn(FALSE);
    model.SetFilterText("kept in the edit");
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(conditions.m_nConditionOn, 0);
    EXPECT_TRUE(conditions.m_pattern.IsEmpty());
    EXPECT_EQ(conditions.m_nMode, 0);
}

// The callback is passed as a plain function and cannot carry state of its own, so its answer and
// its call count live here. A test must set both before relying on them.
BOOL g_bConfirm = FALSE;
int g_nAsked = 0;
BOOL Confirm() {
    ++g_nAsked;
    return g_bConfirm;
}

TEST(CatalogUpgradeChoiceTest, UpgradingForcesAskAgainAndNeverAskingIsConfirmed) {
    CatalogUpgradeChoice choice;
    choice.SetAskAgain(FALSE);
    // Upgrading shows the box checked and locked without losing the user's own setting, which
    // comes back when the other option is chosen.
    choice.ChooseUpgradeNow();
    EXPECT_TRUE(choice.IsAskAgainChecked());
    EXPECT_FALSE(choice.IsAskAgainEnabled());
    choice.ChooseOpenAsIs();
    EXPECT_FALSE(choice.IsAskAgainChecked());  // the user's last state
    EXPECT_TRUE(choice.IsAskAgainEnabled());

    g_nAsked = 0;
    g_bConfirm = FALSE;
    // Answering No keeps the dialog open: Ok returns false, and the box must be cleared again
    // before the next attempt.
    EXPECT_FALSE(choice.Ok(&Confirm));
    EXPECT_EQ(g_nAsked, 1);
    EXPECT_TRUE(choice.IsAskAgainChecked());  // No checks the box again
    choice.SetAskAgain(FALSE);
    g_bConfirm = TRUE;
    ASSERT_TRUE(choice.Ok(&Confirm));
    EXPECT_EQ(choice.GetChoice(), UPGRADE_OPEN_AS_IS);
    EXPECT_FALSE(choice.GetAskAgain());

    choice.ChooseUpgradeNow();
    // The user's box was last cleared, yet the result asks again, because upgrading overrides that
    // setting.
    ASSERT_TRUE(choice.Ok(&Confirm));
    EXPECT_EQ(choice.GetChoice(), UPGRADE_NOW);
    EXPECT_TRUE(choice.GetAskAgain());
}

TEST(ColumnNameTest, AnEmptyNameIsRefused) {
    ZelRecordingPresenter presenter;
    // Sends message boxes to the recorder while this object lives. It is declared after the
    // presenter and so is destroyed before it.
    ZelScopedMessagePresenter scope(&presenter);
    CString name("Old Name");
    EXPECT_FALSE(AcceptColumnName("", name));
    EXPECT_EQ(name, "Old Name");
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_TRUE(AcceptColumnName("New Name", name));
    EXPECT_EQ(name, "New Name");
}

TEST(NewCatalogFileNameTest, ExtensionFolderAndTheStateOfTheFile) {
    zeltest::TempFolder folder("zel-newcat");
    const CString base(folder.Path().c_str());
    const CString extension = CatalogFileExtension();
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);

    // A bare name goes into the default folder with the extension.
    CString path("sales");
    // The check rewrites the path in place, so the later steps start from what the earlier ones
    // left in it.
    ASSERT_TRUE(CheckNewCatalogFileName(path, base));
    EXPECT_EQ(path, base + "/sales" + extension);
    EXPECT_TRUE(presenter.Boxes().empty());

    // Another extension is asked about; Cancel keeps the name as typed.
    path = "sales.txt";
    // The answer is queued before the call because the box is answered while the call runs.
    presenter.Answer(IDCANCEL);
    EXPECT_FALSE(CheckNewCatalogFileName(path, base));
    EXPECT_EQ(path, "sales.txt");
    presenter.Answer(IDOK);
    ASSERT_TRUE(CheckNewCatalogFileName(path, base));
    EXPECT_EQ(path, base + "/sales" + extension);

    // An existing file is replaced only when the user agrees.
    { std::ofstream(std::string(path.GetString())) << "old"; }
    // The stream was closed at the end of its block, so the file is on disk when the check looks
    // for it. No returns false and leaves the file for the second attempt with Yes.
    presenter.Answer(IDNO);
    EXPECT_FALSE(CheckNewCatalogFileName(path, base));
    presenter.Answer(IDYES);
    EXPECT_TRUE(CheckNewCatalogFileName(path, base));

    // A missing folder is refused by the path check.
    path = base + "/missing/sales" + extension;
    // Drops the boxes recorded so far, so that the count of one below belongs to this refusal
    // alone.
    presenter.Clear();
    EXPECT_FALSE(CheckNewCatalogPath(path, base));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
}

}  // namespace
