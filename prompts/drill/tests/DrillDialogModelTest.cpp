// The models of the drill-through menu and dialogs: target menu, filter
// warnings, browsing for a target, validating, adding, changing and
// customising targets.
#include <gtest/gtest.h>

#include "prompts/drill/DrillBrowseModel.h"
#include "prompts/drill/DrillCustomizeModel.h"
#include "DrillDialogTestSupport.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilterWarnings.h"
#include "prompts/drill/DrillTargetEditModel.h"
#include "prompts/drill/DrillTargetMenu.h"
#include "PathUtils.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

using drilltest::FakeEnvironment;

namespace {

// The texts of the boxes shown, compared with the message of a number.
bool Shown(const ZelRecordingPresenter& boxes, UINT id, const CString& insert = CString()) {
    // The insert is put into the expected text first, so a box with the right message but another
    // path in it does not count as shown.
    const std::string expected = ZelInsertTexts(ZelGetString(id), insert);
    for (const auto& box : boxes.Boxes())
        if (box.text == expected) return true;
    return false;
}

// The order matters, since the tests address these choices by index: 0 is Customer, 1 Year, 2
// Amount and 3 Region. The catalog ids are empty, so the choices are told apart by name and type.
std::vector<DrillColumnChoice> Columns() {
    // Customer grouped, Year associated, Amount a calculation, Region plain.
    return {{"Customer", 3, CatListID(), 1, true},
            {"Year", 2, CatListID(), 2, true},
            {"Amount", 2, CatListID(), 0, false},
            {"Region", 3, CatListID(), 0, true}};
}

// Each use of a choice makes its own ReportColumn, so the drill column and a link to the same
// column are separate objects. AddRef takes the reference that the list holding the path stands
// for; ReleaseDrillPaths gives it back at the end of a test.
DrillDownPath* Path(const CString& target, const DrillColumnChoice& drill, const std::vector<DrillColumnChoice>& linked) {
    auto* p = new DrillDownPath;
    p->SetTargetPath(target);
    p->SetDrillColumn(drill.MakeReportColumn());
    CObList links;
    for (const auto& c : linked) links.AddTail(c.MakeReportColumn());
    p->SetLinkedColumns(links);
    p->AddRef();
    return p;
}

// Keeps only the file names, so that expectations show order and content without the temporary
// folder's path.
std::vector<CString> Targets(const CObList& paths) {
    std::vector<CString> v;
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;)
        v.push_back(GetFileNamePart(static_cast<DrillDownPath*>(paths.GetNext(pos))->GetTargetPath()));
    return v;
}

class MenuContext : public IDrillMenuContext {
public:
    const CStringList& GetDrillTargets() const override { return targets; }
    BOOL HasDrillFilterToShow() const override { return filter; }
    BOOL CanDrillToWeb() const override { return web; }
    BOOL OffersCustomizing() const override { return customize; }
    CStringList targets;
    BOOL filter = FALSE, web = FALSE, customize = FALSE;
};

}  // namespace

TEST(DrillDialogModelTest, TheMenuListsElevenTargetsAndItsCommands) {
    MenuContext context;
    // Twelve targets, Target0 to Target11, are one more than the menu takes, so the last one must
    // be left out.
    for (int i = 0; i < 12; ++i) context.targets.AddTail(CString(("C:\\Reports\\Target" + std::to_string(i) + ".zmr").c_str()));
    context.filter = TRUE;
    std::vector<DrillMenuItem> items = BuildDrillTargetMenu(context);
    // Eleven targets are followed by a separator, the filter command and the web command.
    // Customizing is not offered by this context, so it adds no item.
    ASSERT_EQ(items.size(), 11u + 3u);
    EXPECT_EQ(items[0].command, 40660u);
    EXPECT_EQ(items[0].text, CString("Target0.zmr"));
    // Target commands are numbered in sequence from 40660, so index 10 gives 40670.
    EXPECT_EQ(items[10].command, 40670u);
    EXPECT_TRUE(items[11].separator);
    EXPECT_EQ(items[12].command, DrillCommand::ShowFilter);
    EXPECT_TRUE(items[12].enabled);
    EXPECT_EQ(items[13].command, DrillCommand::WebDrill);
    // A command that is unavailable stays in the menu but is disabled, unlike customizing, which
    // is left out.
    EXPECT_FALSE(items[13].enabled);

    MenuContext none;
    none.customize = TRUE;
    items = BuildDrillTargetMenu(none);
    ASSERT_EQ(items.size(), 3u);  // no targets, no separator
    // With no targets the filter command moves up to index 0, and it is disabled because the
    // context has no filter to show.
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[2].command, DrillCommand::Customize);
}

namespace {

// Records each box as one string holding its kind and its lines, so a single comparison covers
// which boxes came, in what order and with what content. The members details and keep are the
// user's scripted answers.
class FilterDialogs : public IDrillFilterDialogs {
public:
    BOOL ShowDroppedWarning() override {
        shown.push_back("warn");
        return details;
    }
    BOOL ShowDroppedDetails(const CStringList& dropped, const CStringList& applied) override {
        shown.push_back("details:" + std::string(JoinDrillFilterLines(dropped)) + "|" +
                        std::string(JoinDrillFilterLines(applied)));
        return keep;
    }
    BOOL ShowReportFilterWithDropped(const CStringList& dropped, const CStringList* pApplied, BOOL bOption) override {
        shown.push_back(std::string("dropkept:") + (pApplied ? "applied" : "none") + (bOption ? ":on" : ":off") +
                        std::string(JoinDrillFilterLines(dropped)));
        return keep;
    }
    void ShowReportFilter(const CStringList& applied) override {
        shown.push_back("kept:" + std::string(JoinDrillFilterLines(applied)));
    }
    std::vector<std::string> shown;
    BOOL details = FALSE;
    BOOL keep = TRUE;
};

// The connector is a line of its own between two conditions, as the joined text "Country = France
// AND Year = 1998" needs. With both arguments false the summary exists but is empty, which is a
// different case from a null one.
std::unique_ptr<DrillFilterSummary> Summary(bool applied, bool dropped) {
    auto s = std::make_unique<DrillFilterSummary>();
    s->hasConditions = applied;
    s->hasDropped = dropped;
    if (applied) {
        s->applied.AddTail("Country = France");
        s->applied.AddTail(" AND ");
        s->applied.AddTail("Year = 1998");
    }
    if (dropped) s->dropped.AddTail("Region = North");
    return s;
}

}  // namespace

TEST(DrillDialogModelTest, FilterWarningsFollowTheReportsOption) {
    FilterDialogs d;
    // Automation: warned only with dropped values and the option set.
    EXPECT_TRUE(WarnAboutDroppedDrillValues(d, *Summary(true, false), TRUE));
    // The option is off, so no box comes up despite the dropped values, and the result is the
    // option as it was passed in.
    EXPECT_FALSE(WarnAboutDroppedDrillValues(d, *Summary(true, true), FALSE));
    EXPECT_TRUE(d.shown.empty());
    // The user does not ask for details here, so only the first box appears and the option stays
    // set.
    EXPECT_TRUE(WarnAboutDroppedDrillValues(d, *Summary(true, true), TRUE));
    EXPECT_EQ(d.shown, (std::vector<std::string>{"warn"}));
    d.shown.clear();
    d.details = TRUE;
    d.keep = FALSE;  // the box cleared: no more warnings for that report
    EXPECT_FALSE(WarnAboutDroppedDrillValues(d, *Summary(true, true), TRUE));
    EXPECT_EQ(d.shown, (std::vector<std::string>{"warn", "details:Region = North|Country = France AND Year = 1998"}));

    // The view's command.
    FilterDialogs v;
    // Without a summary, or with an empty one, nothing is shown and the option comes back
    // unchanged.
    EXPECT_TRUE(ShowReportDrillFilter(v, nullptr, TRUE));
    const auto empty = Summary(false, false);
    EXPECT_TRUE(ShowReportDrillFilter(v, empty.get(), TRUE));
    EXPECT_TRUE(v.shown.empty());
    const auto appliedOnly = Summary(true, false);
    // The box for applied lines alone returns nothing, so it cannot change the option: FALSE goes
    // in and FALSE comes out.
    EXPECT_FALSE(ShowReportDrillFilter(v, appliedOnly.get(), FALSE));
    const auto both = Summary(true, true);
    v.keep = TRUE;
    EXPECT_TRUE(ShowReportDrillFilter(v, both.get(), FALSE));  // a clear option whose box is ticked is set
    const auto droppedOnly = Summary(false, true);
    v.keep = FALSE;
    // With nothing applied, the box gets a null list for the applied lines, recorded as "none",
    // and the cleared tick turns the option from TRUE to FALSE.
    EXPECT_FALSE(ShowReportDrillFilter(v, droppedOnly.get(), TRUE));
    EXPECT_EQ(v.shown, (std::vector<std::string>{"kept:Country = France AND Year = 1998", "dropkept:applied:offRegion = North",
                                                 "dropkept:none:onRegion = North"}));
}

TEST(DrillDialogModelTest, BrowsingNarrowsTheListAndRemembersItsSwitches) {
    FakeEnvironment env;
    const CString lacking = env.AddReport("lacking.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Region", 3}}});
    const CString taking =
        env.AddReport("taking.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Customer", 3}, {"Region", 3}}});
    const CString noColumns = env.AddReport("nocolumns.zmr", {0, false, drilltest::kCatalogStamp, false, {}});
    CObList drillColumns;
    // The lower-case name still has to match the Customer column of taking.zmr, which has the same
    // data type 3.
    drillColumns.AddTail(new ReportColumn(CatListID(), "customer", 3));
    CStringList chosen;

    // Preferences outlive a browse model, so they are set here first; otherwise the outcome would
    // depend on what ran before.
    PrefSetDrillCatalogOnly(FALSE);
    PrefSetDrillMatchingColumns(FALSE);
    PrefSetDrillFileType("Reports (*.zmr)");
    {
        DrillBrowseModel browse(env, chosen, drillColumns, TRUE);
        EXPECT_EQ(browse.GetInitialFolder(), CString("/reports/active"));  // the report folder was empty
        EXPECT_EQ(env.GetReportFolder(), CString("/reports/active"));
        // The filter is a run of description and pattern pairs closed by a double bar. Its index
        // counts from 1, so Reports is 1, All Files 2 and Query Definitions 3.
        EXPECT_EQ(browse.GetFilter(), CString("Reports (*.zmr)|*.zmr|All Files (*.*)|*.*|Query Definitions (*.zqd)|*.zqd||"));
        EXPECT_EQ(browse.GetFilterIndex(), 1);
        browse.Initialize();
        // Opens with matching columns only, whatever its preference said.
        EXPECT_TRUE(browse.IsMatchingColumnsOnly());
        // While catalog only is off, matching columns only is ticked and locked, so at least one
        // of the two switches narrows the list of reports.
        EXPECT_FALSE(browse.IsMatchingBoxEnabled());
        EXPECT_TRUE(browse.IsCatalogBoxEnabled());

        EXPECT_EQ(browse.OnFolderChange().pattern, CString("*.zmr"));
        // Its one column is Region, so the drill column customer has no place to go. The report
        // whose columns cannot be read is left out below as well.
        EXPECT_FALSE(browse.KeepsEntry(env.FolderPath(), "lacking.zmr"));
        EXPECT_TRUE(browse.KeepsEntry(env.FolderPath(), "taking.zmr"));
        EXPECT_FALSE(browse.KeepsEntry(env.FolderPath(), "nocolumns.zmr"));
        // This name was never added to the environment, so no columns can be read for it: a query
        // definition is kept without the column check.
        EXPECT_TRUE(browse.KeepsEntry(env.FolderPath(), "query.zqd"));

        // With catalog only set, matching columns only can be switched.
        browse.SetCatalogOnly(TRUE);
        EXPECT_TRUE(browse.IsMatchingBoxEnabled());
        browse.SetMatchingColumnsOnly(FALSE);
        // The same report was left out above; with column matching off, its missing Customer
        // column no longer counts.
        EXPECT_TRUE(browse.KeepsEntry(env.FolderPath(), "lacking.zmr"));
        EXPECT_TRUE(browse.OnFolderChange().hideForeignReports);  // the list was refreshed: reports of other catalogs go
        browse.SetCatalogOnly(FALSE);  // clearing it ticks matching columns only and disables it
        EXPECT_TRUE(browse.IsMatchingColumnsOnly());
        EXPECT_FALSE(browse.IsMatchingBoxEnabled());

        ZelRecordingPresenter boxes;
        ZelScopedMessagePresenter scope(&boxes);
        EXPECT_FALSE(browse.Accept(env.FolderPath() + "/notes.txt"));
        EXPECT_TRUE(Shown(boxes, IDS_DRILL_NOT_A_TARGET, env.FolderPath() + "/notes.txt"));
        EXPECT_TRUE(browse.Accept(taking));
        EXPECT_EQ(chosen.GetTail(), taking);
        // Accepting a file also moves the report folder to that file's folder, which is where the
        // second model below opens.
        EXPECT_EQ(env.GetReportFolder(), env.FolderPath());

        browse.SetCatalogOnly(TRUE);
        browse.SetFileType("Query Definitions (*.zqd)");
        // Neither switch applies to query definitions, so both boxes are disabled, yet catalog
        // only keeps its TRUE and is stored that way.
        EXPECT_FALSE(browse.IsCatalogBoxEnabled());
        EXPECT_FALSE(browse.IsMatchingBoxEnabled());
    }
    // The switches and the type are back the next time.
    EXPECT_TRUE(PrefGetDrillCatalogOnly());
    EXPECT_EQ(PrefGetDrillFileType(), CString("Query Definitions (*.zqd)"));
    DrillBrowseModel again(env, chosen, drillColumns, TRUE);
    EXPECT_EQ(again.GetInitialFolder(), env.FolderPath());
    // Query Definitions is the third pair of the filter, so the remembered type comes back as
    // index 3.
    EXPECT_EQ(again.GetFilterIndex(), 3);
    again.Initialize();
    EXPECT_FALSE(again.IsCatalogBoxEnabled());
    // The list holds plain pointers and does not delete them, so the column made with new above
    // has to be released explicitly.
    ReleaseReportColumns(drillColumns);
    (void)lacking;
    (void)noColumns;
}

TEST(DrillDialogModelTest, TargetsAreValidatedBeforeTheyAreTaken) {
    FakeEnvironment env;
    const CString report = env.AddReport("orders.zmr", {});
    const CString foreign = env.AddReport("foreign.zmr", {0, false, drilltest::kOtherStamp});
    // The foreign stamp is deliberate: the same stamp gets an ordinary report refused, so only the
    // snapshot flag can let this one through.
    const CString snapshot = env.AddReport("snap.zmr", {2, true, drilltest::kOtherStamp});
    const CString query = env.AddReport("web.zqd", {4});
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);

    struct Case {
        CString text;
        BOOL valid;
        UINT message;
    };
    // A message of 0 stands for no box at all. The refused cases differ in kind: another catalog,
    // a wrong extension, a file that does not exist and a folder that does not exist.
    const Case cases[] = {
        {report, TRUE, 0},
        {query, TRUE, 0},
        {snapshot, TRUE, 0},  // a snapshot, whatever its catalog
        {foreign, FALSE, IDS_FILE_NOT_WRITABLE},
        {env.FolderPath() + "/notes.txt", FALSE, IDS_DRILL_NOT_A_TARGET},
        {env.MissingFile("gone.zmr"), FALSE, IDS_FILE_NOT_WRITABLE},
        {"/no/such/folder/x.zmr", FALSE, IDS_FOLDER_MISSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // Boxes pile up in the presenter, so they are cleared for each case; otherwise the count
        // of exactly one would fail from the second refusal on.
        boxes.Clear();
        // Validation can rewrite the path it is given, as the moved target below shows, so it
        // works on a copy and the case keeps its text for the comparison.
        CString text = c.text;
        EXPECT_EQ(ValidateDrillTarget(env, text), c.valid);
        if (c.message != 0) {
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            // The message about a missing folder names the folder with its trailing slash; the
            // others name the full path as entered.
            EXPECT_TRUE(Shown(boxes, c.message, c.message == IDS_FOLDER_MISSING ? CString("/no/such/folder/") : c.text));
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
    }

    // A target that moved is found from the active report.
    env.m_activePath = "/reports/active/main.zmr";
    // The fake looks up the exact old path and answers the new one, which validation must write
    // back into the caller's string.
    env.m_moved["/old/place/orders.zmr"] = std::string(report);
    CString moved = "/old/place/orders.zmr";
    EXPECT_TRUE(ValidateDrillTarget(env, moved));
    EXPECT_EQ(moved, report);
}

TEST(DrillDialogModelTest, AddingATargetLinksTheCheckedColumns) {
    FakeEnvironment env;
    env.m_reportFolder = env.FolderPath() + "/";
    const CString orders =
        env.AddReport("orders.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Customer", 3}, {"Year", 2}}});
    const std::vector<DrillColumnChoice> columns = Columns();
    CObList targets;
    // This path already leads from Customer to orders.zmr but links Region, so the later add has
    // something to replace and the change can be seen in the links.
    targets.AddTail(Path(orders, columns[0], {columns[3]}));
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);

    {
        // OK on the folder it started with adds nothing.
        DrillTargetEditModel add(DrillTargetEditModel::addTarget, env, "Sales", columns, targets, "CUSTOMER");
        add.Initialize();
        // The editor starts with the report folder as its text. Leaving it untouched is how OK
        // comes to count as a cancel in the next check.
        EXPECT_EQ(add.GetTargetText(), env.FolderPath() + "/");
        EXPECT_EQ(add.OnOk(), DrillTargetEditModel::endedCancel);
        EXPECT_EQ(Targets(targets), (std::vector<CString>{"orders.zmr"}));
    }

    DrillTargetEditModel add(DrillTargetEditModel::addTarget, env, "Sales", columns, targets, "Customer");
    add.Initialize();
    // The drill column and the other grouped columns are ticked.
    EXPECT_EQ(add.GetDrillColumnIndex(), 0);
    EXPECT_TRUE(add.IsChecked(0));
    EXPECT_FALSE(add.IsChecked(1));
    add.SetChecked(3, TRUE);  // Region, which the target does not have
    add.SetTargetText(orders);
    // Asked first; Cancel keeps the dialog open.
    boxes.Answer(IDCANCEL);
    // Region is checked but is no column of orders.zmr, so OK asks first. The Cancel answer leaves
    // the dialog open, with the column at fault marked.
    EXPECT_EQ(add.OnOk(), DrillTargetEditModel::stays);
    EXPECT_TRUE(Shown(boxes, IDS_DRILL_ASK_UNTAKEN_COLUMNS));
    EXPECT_TRUE(add.IsMarked(3));
    EXPECT_FALSE(add.IsMarked(0));
    add.SetChecked(3, FALSE);
    add.SetChecked(1, TRUE);
    // Customer and Year are now the checked columns and the report has both, so the dialog can
    // end.
    EXPECT_EQ(add.OnOk(), DrillTargetEditModel::endedOk);

    // The file the column already drilled to is replaced: one path per file.
    ASSERT_EQ(targets.GetCount(), 1);
    auto* pPath = static_cast<DrillDownPath*>(targets.GetHead());
    EXPECT_EQ(pPath->GetTargetPath(), orders);
    EXPECT_TRUE(pPath->GetDrillColumn()->NameEquals("Customer"));
    std::vector<CString> linked;
    // Filled in step with the names, so the two vectors can be compared by position: Year carries
    // 0, and Customer, the drill column, carries 1.
    std::vector<int> flags;
    for (POSITION pos = pPath->GetLinkedColumns().GetHeadPosition(); pos != nullptr;) {
        auto* pLink = static_cast<ReportColumn*>(pPath->GetLinkedColumns().GetNext(pos));
        linked.push_back(pLink->GetName());
        flags.push_back(pLink->GetDrillColumnFlag());
    }
    EXPECT_EQ(linked, (std::vector<CString>{"Year", "Customer"}));  // stored in reverse
    EXPECT_EQ(flags, (std::vector<int>{0, 1}));
    // Gives back the references of the paths now in the list, including the one the editor put
    // there.
    ReleaseDrillPaths(targets);
}

TEST(DrillDialogModelTest, ChangingATargetStartsFromItsLinks) {
    FakeEnvironment env;
    const CString orders = env.AddReport("orders.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Customer", 3}}});
    const CString other = env.AddReport("other.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Customer", 3}, {"Region", 3}}});
    const std::vector<DrillColumnChoice> columns = Columns();
    CObList targets;
    // Region is linked although orders.zmr lacks it, so the editor has a mark to show as soon as
    // it opens.
    targets.AddTail(Path(orders, columns[0], {columns[0], columns[3]}));
    targets.AddTail(Path(other, columns[0], {columns[0]}));
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);

    // The last argument tells which of the column's two targets is being edited, since both start
    // from Customer.
    DrillTargetEditModel edit(DrillTargetEditModel::editTarget, env, "Sales", columns, targets, "Customer", orders);
    edit.Initialize();
    EXPECT_EQ(edit.GetTargetText(), orders);
    EXPECT_TRUE(edit.IsChecked(0));
    EXPECT_TRUE(edit.IsChecked(3));
    // The ticks come from the links of the edited path, which holds Customer and Region but not
    // Year.
    EXPECT_FALSE(edit.IsChecked(1));
    EXPECT_TRUE(edit.IsMarked(3));  // orders has no Region
    edit.SetTargetText(other);
    boxes.Answer(IDOK);
    EXPECT_EQ(edit.OnOk(), DrillTargetEditModel::endedOk);
    // The marks follow the new target: other.zmr has a Region column, so the earlier mark goes.
    // For the same reason no question is asked, and the prepared IDOK is not needed.
    EXPECT_FALSE(edit.IsMarked(3));
    // The edited target became "other", which replaced the old "other".
    EXPECT_EQ(Targets(targets), (std::vector<CString>{"other.zmr"}));
    EXPECT_TRUE(boxes.Boxes().empty());
    ReleaseDrillPaths(targets);
}

namespace {

// Runs each editor the customizing model opens with a script.
class ScriptedDialogs : public IDrillCustomizeDialogs {
public:
    void RunBrowse(DrillBrowseModel& browse) override { browse.Accept(browsePath); }
    void RunTargetEditor(DrillTargetEditModel& editor) override {
        // An empty target leaves the text the editor opened with, so a script can press OK without
        // changing the path.
        if (!target.IsEmpty()) editor.SetTargetText(target);
        if (pressOk) last = editor.OnOk();
    }
    CString target;
    CString browsePath;
    bool pressOk = true;
    DrillTargetEditModel::OkResult last = DrillTargetEditModel::stays;
};

}  // namespace

TEST(DrillDialogModelTest, CustomizingWorksOnCopiesUntilOk) {
    FakeEnvironment env;
    env.m_reportFolder = env.FolderPath();
    const CString a = env.AddReport("a.zmr", {});
    const CString b = env.AddReport("b.zmr", {});
    const CString c = env.AddReport("c.zmr", {});
    const CString q = env.AddReport("web.zqd", {4});
    const std::vector<DrillColumnChoice> columns = Columns();
    // Not among the columns offered, so its target cannot appear in the tree, yet it must survive
    // OK.
    const DrillColumnChoice gone{"Gone", 3, CatListID(), 0, true};

    CObList frame;
    frame.AddTail(Path(b, columns[3], {columns[3]}));  // Region
    frame.AddTail(Path(a, columns[0], {columns[0]}));  // Customer
    frame.AddTail(Path(c, gone, {gone}));              // a column not drillable now
    frame.AddTail(Path(q, columns[0], {columns[0]}));  // Customer

    ScriptedDialogs dialogs;
    ZelRecordingPresenter boxes;  // the targets lack the columns: asked, and the default goes on
    ZelScopedMessagePresenter scope(&boxes);
    {
        // Cancel (no OK) undoes every change.
        DrillCustomizeModel model(env, "Sales", frame, columns, "");
        model.Initialize();
        // An empty column name matches nothing, so the root is selected, and a target cannot be
        // added there because it needs a column.
        EXPECT_TRUE(model.GetSelection().root);
        EXPECT_FALSE(model.CanAdd());
        model.Select({0, 0, false});
        model.Remove();
        // Customer had a.zmr and web.zqd; removing the target at index 0 leaves one in the model's
        // copy.
        EXPECT_TRUE(model.GetColumnEntries()[0].targets.size() == 1);
    }
    // The model went out of scope without OnOk, so the frame's list still has its four paths in
    // their first order.
    EXPECT_EQ(Targets(frame), (std::vector<CString>{"b.zmr", "a.zmr", "c.zmr", "web.zqd"}));

    DrillCustomizeModel model(env, "Sales", frame, columns, "region");
    model.Initialize();
    EXPECT_EQ(model.GetSelection().column, 3);
    const auto& tree = model.GetColumnEntries();
    ASSERT_EQ(tree.size(), 4u);
    // The images follow the fields of Columns: 1 gives grouped, 2 associated, and for 0 the last
    // flag separates calculated (false) from plain (true).
    EXPECT_EQ(tree[0].image, DrillCustomizeModel::groupedColumn);
    EXPECT_EQ(tree[1].image, DrillCustomizeModel::associatedColumn);
    EXPECT_EQ(tree[2].image, DrillCustomizeModel::calculatedColumn);
    EXPECT_EQ(tree[3].image, DrillCustomizeModel::plainColumn);
    ASSERT_EQ(tree[0].targets.size(), 2u);
    EXPECT_EQ(tree[0].targets[1].image, DrillCustomizeModel::queryDefinitionTarget);
    EXPECT_EQ(tree[3].targets[0].text, CString("b.zmr"));
    EXPECT_TRUE(model.IsRootExpanded());

    // Add a target to Year, reorder Customer's, change Region's to c.
    model.Select({1, -1, false});
    // The selection before this has target index -1, which stands for the column itself rather
    // than one of its targets.
    ASSERT_TRUE(model.CanAdd());
    dialogs.target = c;
    model.Add(dialogs);
    // c.zmr has no Year column, so the question comes up and its default answer lets the add go
    // on.
    EXPECT_EQ(dialogs.last, DrillTargetEditModel::endedOk);
    EXPECT_EQ(model.GetColumnEntries()[1].targets.size(), 1u);
    // Arguments are the column, the old index and the new one: web.zqd moves from 1 to 0, ahead of
    // a.zmr. The next move is refused because index 5 lies beyond Customer's two targets.
    EXPECT_TRUE(model.MoveTarget(0, 1, 0));
    EXPECT_FALSE(model.MoveTarget(0, 0, 5));
    model.Select({3, 0, false});
    ASSERT_TRUE(model.CanEdit());
    // The script still holds c.zmr as its target, so editing turns Region's b.zmr into c.zmr.
    model.Edit(dialogs);
    EXPECT_EQ(model.GetColumnEntries()[3].targets[0].text, CString("c.zmr"));
    model.OnOk();

    // By column in column order, within a column in tree order; the target
    // of the column that is not drillable now stays, behind them.
    EXPECT_EQ(Targets(frame), (std::vector<CString>{"web.zqd", "a.zmr", "c.zmr", "c.zmr", "c.zmr"}));
    auto* pLast = static_cast<DrillDownPath*>(frame.GetTail());
    // The last three targets are all c.zmr, so only the drill column's name proves that the path
    // kept at the end is the one for Gone.
    EXPECT_TRUE(pLast->GetDrillColumn()->NameEquals("Gone"));
    ReleaseDrillPaths(frame);
}
