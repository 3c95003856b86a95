// Pick lists filled from catalog items run as a list query of their own:
// which items become columns, how the rows come into the list, and what
// stops a load.
#include <string>
#include <vector>

#include "AtCatalogPickListPrompt.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtPromptHolder.h"
#include "AtQCol.h"
#include "PromptServices.h"
#include "PromptTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "data/sql/SqlEnvironment.h"

using namespace prompttest;

namespace {

// Answers the rows it was given and notes the query it was asked to run.
class RowServices : public IPromptServices {
public:
    // Stands in for the database: it counts the run and notes what was asked before answering.
    // maxRows is only recorded, not applied, so any capping seen in a test is done by the prompt.
    // The rows are handed over even when the answer is failure, which lets a test check that they
    // are then not used.
    BOOL FetchPickListRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxRows,
                           std::vector<PicklistPair>& out) override {
        ++runs;
        columns = static_cast<int>(query.GetOwnColumns().GetCount());
        optionB = query.GetOptionB();
        useName = use.GetName();
        displayName = display != nullptr ? display->GetName() : CString("<none>");
        askedRows = maxRows;
        out = rows;
        // The count was raised above, so failAfter = 0 makes the very first run fail (1 <= 0 is
        // false), while the default of 1000 lets these tests' runs succeed.
        return runs <= failAfter;
    }

    std::vector<PicklistPair> rows;
    int failAfter = 1000;
    int runs = 0;
    int columns = 0;
    WORD optionB = 0;
    CString useName, displayName;
    int askedRows = 0;
};

// Sets up a catalog with one folder holding "Code" (data type 2, sorted as numbers) and "Name"
// (data type 3, sorted as texts). Both the prompt services and the attached flag are shared state
// outside the fixture, so the constructor sets them and the destructor puts them back.
class PickListCatalogTest : public PromptTest {
protected:
    PickListCatalogTest() : m_boxes(&m_recorder), m_holder(new AtCatalogPickListPrompt) {
        m_app.SetInteractive(FALSE);
        EXPECT_TRUE(m_file.Create(CString(m_folder.File("items.cat").c_str())));
        auto* list = new AtCatList;
        list->SetTimeStamp(CTime(1000000));
        auto* folder = new AtFolder(nullptr, "Sales", 0);
        list->AddChild(folder);
        folder->SetID(CatListID(CTime(1000000), 10));
        code = Item(folder, "Code", 2, 11);
        name = Item(folder, "Name", 3, 12);
        m_file.SetCatList(list);
        // The former services are kept for the destructor, since m_services ends with the fixture
        // and must not stay installed after it.
        m_previousServices = SetPromptServices(&m_services);
        // Only the flag is set and no connection is made: a load checks it before it asks the
        // services for rows.
        GetSqlEnvironment()->SetDatabaseAttached(TRUE);
    }
    ~PickListCatalogTest() override {
        GetSqlEnvironment()->SetDatabaseAttached(FALSE);
        SetPromptServices(m_previousServices);
    }

    static AtExpr* Item(AtFolder* folder, const char* itemName, int dataType, LONG serial) {
        auto* item = new AtExpr(AtExpr::KindCalculation);
        item->SetName(itemName);
        item->SetDataType(dataType);
        folder->AddChild(item);
        item->SetID(CatListID(CTime(1000000), serial));
        return item;
    }
    AtCatalogPickListPrompt& Prompt() { return static_cast<AtCatalogPickListPrompt&>(*m_holder.Get()); }
    // The values are cleared first because a loaded prompt answers at once without running its
    // query; without this a second Load() in a test would see the old list.
    BOOL Load() {
        Prompt().ClearPickValues();
        return Prompt().LoadPickValues(nullptr, nullptr);
    }
    void Rows(std::initializer_list<PicklistPair> rows) { m_services.rows = rows; }
    CString Use() { return JoinedValues(Prompt().GetPickValues()); }
    CString Display() { return JoinedValues(Prompt().GetDisplayValues()); }
    std::vector<UINT> Styles() const {
        std::vector<UINT> styles;
        for (const auto& box : m_recorder.Boxes()) styles.push_back(box.style);
        return styles;
    }

    // The order of these members matters: each scope or presenter holder is given the address of
    // an object declared above it, and members are destroyed in reverse, so the scope ends before
    // the object it points to.
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    ZelRecordingPresenter m_recorder;
    ZelScopedMessagePresenter m_boxes;
    zeltest::TempFolder m_folder{"catalogpicklist"};
    CatFile m_file;
    OpenCatalogScope m_open{&m_file};
    RowServices m_services;
    IPromptServices* m_previousServices = nullptr;
    AtPromptHolder m_holder;
    AtExpr* code = nullptr;
    AtExpr* name = nullptr;
};

TEST_F(PickListCatalogTest, UseAndDisplayItemsGivePairsSortedByTheDisplayType) {
    Prompt().SetUseItem(name->GetID());
    Prompt().SetDisplayItem(code->GetID());
    Prompt().SetSortValues(TRUE);
    EXPECT_TRUE(Prompt().HasUseValues());
    // Each pair holds the display text first and the use value second. Sorted as texts the display
    // side would give 10, 100, 9; as numbers it gives 9, 10, 100, and each use value has to move
    // along with its partner.
    Rows({{"10", "'b'"}, {"9", "'a'"}, {"100", "'c'"}});
    ASSERT_TRUE(Load());
    EXPECT_EQ(m_services.columns, 2);
    EXPECT_EQ(m_services.useName, "Name");
    EXPECT_EQ(m_services.displayName, "Code");
    EXPECT_EQ(m_services.optionB, 1);
    EXPECT_EQ(m_services.askedRows, 100);
    // The display item holds numbers: 9 before 10 before 100.
    EXPECT_EQ(Display(), "9|10|100");
    EXPECT_EQ(Use(), "'a'|'b'|'c'");
    EXPECT_TRUE(Prompt().AreValuesLoaded());
    // Loaded once: a second load runs nothing.
    EXPECT_TRUE(Prompt().LoadPickValues(nullptr, nullptr));
    EXPECT_EQ(m_services.runs, 1);
    EXPECT_TRUE(m_recorder.Boxes().empty());
}

TEST_F(PickListCatalogTest, OneItemGivesSingleValuesCappedAtTheMaximum) {
    // The same item in both roles counts as one: the query gets a single column, no display column
    // is passed, and the values go into the pick values alone.
    Prompt().SetUseItem(name->GetID());
    Prompt().SetDisplayItem(name->GetID());
    Prompt().SetSortValues(TRUE);
    EXPECT_FALSE(Prompt().HasUseValues());
    std::vector<PicklistPair> many;
    for (int i = 0; i < 150; ++i) {
        CString text;
        // The rows run downwards from v149 to v000, so the order of capping and sorting shows: the
        // first hundred are v149 to v050, which sort to v050 up to v149. Sorting before the cap
        // would give v000 to v099.
        text.Format("v%03d", 149 - i);
        many.push_back({CString(), text});
    }
    m_services.rows = many;
    ASSERT_TRUE(Load());
    EXPECT_EQ(m_services.columns, 1);
    EXPECT_EQ(m_services.displayName, "<none>");
    ASSERT_EQ(Prompt().GetPickValues().GetSize(), 100);
    EXPECT_TRUE(Prompt().GetDisplayValues().IsEmpty());
    // The first hundred rows, sorted as texts.
    EXPECT_EQ(Prompt().GetPickValues()[0], "v050");
    EXPECT_EQ(Prompt().GetPickValues()[99], "v149");
}

TEST_F(PickListCatalogTest, AnItemGoneFromItsIdIsFoundByItsPathAndAMissingOneIsLeftOut) {
    Prompt().SetUseItem(name->GetID());
    Prompt().SetDisplayItem(code->GetID());
    // Read before the item is renamed below, because the message is expected to name the path the
    // prompt had stored.
    const CString displayPath = Prompt().GetDisplayItemPath();
    // The use item was made again under a new id; the display item is gone.
    name->SetID(CatListID(CTime(1000000), 40));
    // With both a new id and a new name, neither lookup can find this item, whereas the use item
    // above keeps its name and so its path.
    code->SetID(CatListID(CTime(1000000), 41));
    code->SetName("Renamed");
    Rows({{CString(), "'a'"}});
    ASSERT_TRUE(Load());
    // The load also writes the id it found by path back into the prompt.
    EXPECT_EQ(Prompt().GetUseItemID(), name->GetID());
    EXPECT_EQ(m_services.columns, 1);
    EXPECT_EQ(Use(), "'a'");
    // Without its display item the list shows its use values.
    EXPECT_TRUE(Prompt().HasUseValues());
    EXPECT_EQ(Display(), "'a'");
    // A missing display item gives one warning and the load goes on; a stop box is for loads that
    // end, as in the two tests below.
    ASSERT_EQ(Styles(), std::vector<UINT>{MB_OK | MB_ICONEXCLAMATION});
    EXPECT_NE(m_recorder.Boxes()[0].text.find(displayPath.GetString()), std::string::npos);
}

TEST_F(PickListCatalogTest, NothingLoadsWithoutADatabaseOrWhenTheQueryFails) {
    Prompt().SetUseItem(name->GetID());
    Prompt().SetDisplayItem(name->GetID());
    GetSqlEnvironment()->SetDatabaseAttached(FALSE);
    EXPECT_FALSE(Load());
    EXPECT_EQ(m_services.runs, 0);
    EXPECT_EQ(Styles(), std::vector<UINT>{MB_OK | MB_ICONSTOP});
    EXPECT_FALSE(Prompt().AreValuesLoaded());

    GetSqlEnvironment()->SetDatabaseAttached(TRUE);
    // Forgets the box of the first half, so that the check for no boxes at the end covers the
    // failed query alone.
    m_recorder.Clear();
    Rows({{CString(), "'a'"}});
    m_services.failAfter = 0;
    EXPECT_FALSE(Load());
    EXPECT_EQ(m_services.runs, 1);
    // The services did hand over a row, but a failed run must leave the list empty and not marked
    // as loaded, so that a later load tries again.
    EXPECT_TRUE(Prompt().GetPickValues().IsEmpty());
    EXPECT_FALSE(Prompt().AreValuesLoaded());
    EXPECT_TRUE(m_recorder.Boxes().empty());
}

TEST_F(PickListCatalogTest, NoCatalogInUseStopsTheLoad) {
    Prompt().SetUseItem(name->GetID());
    // Takes the place of the fixture's catalog until the test ends. The use item is set before it,
    // while the catalog is still in use, so the load fails for want of a catalog and not of an
    // item.
    OpenCatalogScope none(nullptr);
    EXPECT_FALSE(Load());
    EXPECT_EQ(m_services.runs, 0);
    EXPECT_EQ(Styles(), std::vector<UINT>{MB_OK | MB_ICONSTOP});
}

}  // namespace
