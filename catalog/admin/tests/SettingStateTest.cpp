// The settings-state table: every entry with no catalog open and for a
// governed class, and the edge cases of the limits and the override.
#include "AdminTestSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/SettingStateTable.h"

namespace {

// Asks the settings-state table about its entries and compares value, limit and edit state with
// expected numbers. The table gets its facts from three fakes: a query and a document passed with
// each question, and an application installed once. The application leads to the catalog
// administration, whose active class supplies the limits. Tests change plain fields of the fakes
// or the active class between questions, and the next answer must follow. The last two tests do
// without the fixture and use a table that was not installed and a bare record.
struct FakeQuery : IGovernedQuery {
    BOOL IsPowerQuery() const override { return power; }
    BOOL IsTypeInQuery() const override { return typeIn; }
    BOOL IsXtabQuery() const override { return xtab; }
    BOOL GetGovernorOverride() const override { return override_; }
    BOOL GetLimitRowsOption() const override { return limitRows; }
    DWORD GetRowLimit() const override { return rowLimit; }
    BOOL GetBlobLimitOption() const override { return blobOption; }
    // All bits set means unlimited. With the option off blobLimit is ignored, so only the
    // governor's 200 counts in the full table of entries.
    DWORD GetEffectiveBlobLimit() const override { return blobOption ? blobLimit : 0xFFFFFFFFu; }
    WORD GetShortRowCount() const override { return shortRows; }
    WORD GetProcessingLevel() const override { return processing; }
    BOOL GetProcessingSwitch() const override { return processingSwitch; }
    DWORD GetSqlOption() const override { return sqlOption; }
    BOOL IsSqlMode5() const override { return FALSE; }
    BOOL UsesStoredSql() const override { return FALSE; }
    BOOL HasSqlText() const override { return FALSE; }
    BOOL GetDataSourceFlag() const override { return FALSE; }
    DWORD GetRequestedDataSourceKind() const override { return kind; }
    BOOL GetEntry18Switch() const override { return TRUE; }
    BOOL HasDrillFilter() const override { return FALSE; }
    BOOL IsColumnListFixed() const override { return FALSE; }
    BOOL HasDescribedColumn() const override { return FALSE; }
    BOOL GetDistinctOption() const override { return TRUE; }
    BOOL GetOuterJoinOption() const override { return TRUE; }

    BOOL power = TRUE, typeIn = FALSE, xtab = FALSE, override_ = FALSE, limitRows = FALSE, blobOption = FALSE;
    BOOL processingSwitch = TRUE;
    // The numbers are picked to be recognised in answers: sqlOption 7 comes back unchanged as the
    // value of entry 17.
    DWORD rowLimit = 100, blobLimit = 0, sqlOption = 7, kind = 0;
    WORD shortRows = 1000, processing = 0xFFFF;
};

// A document whose path and creation time equal those FakeApp reports for the open catalog.
// Setting pQuery both gives it a report and binds the query frame to that query; the document does
// not own it.
struct FakeDocument : IGovernedDocument {
    BOOL IsDetachedFromCatalog() const override { return FALSE; }
    CString GetCatalogPath() const override { return "/data/sales.cat"; }
    CTime GetCatalogListIdTime() const override { return CTime(1000000); }
    BOOL IsOpenedShared() const override { return shared; }
    BOOL HasReport() const override { return pQuery != nullptr; }
    BOOL IsQueryFrameBoundTo(const IGovernedQuery* q) const override { return q == pQuery; }
    IGovernedQuery* GetQueryFrameQuery() const override { return pQuery; }
    BOOL shared = FALSE;
    IGovernedQuery* pQuery = nullptr;
};

// Whether a catalog is open depends on pAdmin alone. It is null at first, and OpenGovernedCatalog
// sets it to the fixture's admin object, which the fixture owns.
struct FakeApp : IGovernorApplication {
    AtCatalogAdmin* GetOpenCatalogAdmin() override { return pAdmin; }
    BOOL HasOpenCatalog() const override { return pAdmin != nullptr; }
    CString GetOpenCatalogPath() const override { return "/data/sales.cat"; }
    CTime GetOpenCatalogCreateTime() const override { return CTime(1000000); }
    BOOL OpenCatalogHasOtherDatabaseCode() const override { return otherCode; }
    BOOL IsDatabaseAttached() const override { return TRUE; }
    BOOL GetPreference37030() const override { return FALSE; }
    AtCatalogAdmin* pAdmin = nullptr;
    BOOL otherCode = TRUE;
};

// What one entry answers: tags, the first number of value and limit, edit.
struct Expected {
    int entry;
    // The tags are the case numbers of the two functions below: 1 count, 2 short number, 3 flag, 4
    // permission, 5 choice, 6 kind, and 0 for none. A 0 in a number column can therefore mean a
    // real zero or nothing at all; the tag tells which.
    DWORD valueTag, value, limitTag, limit, edit;
};

// Turns whichever limit the record holds into one number, so that a table row can describe it. The
// tag picks the getter, since a getter of another type refuses.
DWORD LimitNumber(const GovernorSetting& r) {
    DWORD dw = 0;
    WORD w = 0;
    BOOL b = FALSE;
    int n = 0;
    DWORD kinds[5] = {};
    switch (r.GetLimitTag()) {
    case 1: r.GetCountLimit(dw); return dw;
    case 2: r.GetShortLimit(w); return w;
    case 3: r.GetFlagLimit(b); return static_cast<DWORD>(b);
    // A negative code would wrap here: -1 would appear as 0xFFFFFFFF in the expected column.
    case 4: r.GetPermissionLimit(n); return static_cast<DWORD>(n);
    case 5: r.GetChoiceLimit(dw); return dw;
    case 6:
        r.GetKindLimit(kinds);
        // Packs five flags of 0 or 1 into bits, the first one lowest. Entry 15 expects 0x0F: 1 + 2
        // + 4 + 8, so the first four kinds are allowed and the fifth is not.
        return kinds[0] | kinds[1] << 1 | kinds[2] << 2 | kinds[3] << 3 | kinds[4] << 4;
    default: return 0;
    }
}

// Works like LimitNumber, except that tag 6 carries a single kind here and not five flags.
DWORD ValueNumber(const GovernorSetting& r) {
    DWORD dw = 0;
    WORD w = 0;
    BOOL b = FALSE;
    int n = 0;
    switch (r.GetValueTag()) {
    case 1: r.GetCountValue(dw); return dw;
    case 2: r.GetShortValue(w); return w;
    case 3: r.GetFlagValue(b); return static_cast<DWORD>(b);
    case 4: r.GetPermissionValue(n); return static_cast<DWORD>(n);
    case 5: r.GetChoiceValue(dw); return dw;
    case 6: r.GetKindValue(dw); return dw;
    default: return 0;
    }
}

class SettingStateTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // The remembered profile is kept outside the admin object, so it would survive into the
        // next test. It is cleared on both sides of each test.
        AtCatalogAdmin::ForgetRememberedProfile();
        // The table is installed while no catalog is open. It keeps looking at app, so setting
        // app.pAdmin later is enough to open one.
        table.Install(&app);
    }
    void TearDown() override {
        AtCatalogAdmin::ForgetRememberedProfile();
        AdminTest::TearDown();
    }

    // Asks for one entry with a fresh record and context. A missing document or query is passed as
    // null, which the table accepts; the context lives only for this call.
    GovernorSetting Ask(int nEntry, IGovernedDocument* d = nullptr, IGovernedQuery* q = nullptr) {
        GovernorContext ctx;
        ctx.pDocument = d;
        ctx.pQuery = q;
        GovernorSetting r;
        table.GetGovernorSetting(r, nEntry, &ctx);
        return r;
    }

    void Check(const Expected& e, const GovernorSetting& r) {
        EXPECT_EQ(r.GetValueTag(), e.valueTag) << "entry " << e.entry;
        EXPECT_EQ(ValueNumber(r), e.value) << "entry " << e.entry;
        EXPECT_EQ(r.GetLimitTag(), e.limitTag) << "entry " << e.entry;
        EXPECT_EQ(LimitNumber(r), e.limit) << "entry " << e.entry;
        EXPECT_EQ(r.GetEditState(), e.edit) << "entry " << e.entry;
    }

    // A catalog whose active class "Sales" is governed.
    void OpenGovernedCatalog() {
        ASSERT_TRUE(admin.CreateDefaultProfiles(1));
        // The test never deletes this object: adding it hands it to the admin. The pointer stays
        // good after that, and the levels set through it later show up in the table's answers.
        auto* sales = new AtUserProfile("Sales", nullptr);
        AtGovernor& g = sales->GetGovernor();
        g.SetMaxRowsRetrieved(500);
        g.SetRowsRetrievedWarnAfter(100);
        g.SetMaxQueryExecutionTime(5);
        g.SetQueryExecutionTimeWarnAfter(2);
        g.SetMaxTextBlobCharacters(200);
        g.SetTablesPerReportWarnAfter(3);
        g.SetMaxTablesPerReport(6);
        g.SetOuterJoinPermission(1);
        g.SetSelectDistinctPermission(2);
        g.SetNonIndexSortingPermission(2);
        g.SetCrossProductPermission(1);
        g.SetCanAddOrModifyFolders(FALSE);
        g.SetCanAddOrModifyUserClasses(FALSE);
        sales->GetClientServer().SetSwitchA(TRUE);
        sales->GetClientServer().SetQueryProcessing(2);
        // The creator's cross-product code 2 is inherited at adding.
        ASSERT_TRUE(admin.AddUserProfile(sales, admin.GetCreatorProfile()));
        // Set after adding, so the merge with the creator cannot change them. Entry 24 then
        // answers the second level, 4, and entry 25 the read level, 3.
        sales->GetDbLogIn().SetReadIsolationLevel(3);
        sales->GetDbLogIn().SetSecondIsolationLevel(4);
        ASSERT_TRUE(admin.SetActiveProfile("Sales", nullptr));
        // Comes last on purpose. A failed ASSERT leaves only this helper, not the calling test, so
        // after a failure the catalog still counts as closed.
        app.pAdmin = &admin;
    }

    FakeApp app;
    SettingStateTable table;
    AtCatalogAdmin admin;
};

TEST_F(SettingStateTest, EveryEntryWithNoCatalogOpen) {
    // A row is entry, value tag, value, limit tag, limit and edit state. So {12, 3, 1, 3, 1, 0} is
    // a flag that is on, with a flag limit that is on, and edit state 0.
    const Expected cases[] = {
        {0, 0, 0, 3, 0, 3},  {1, 0, 0, 4, 0, 3},      {2, 0, 0, 0, 0, 3},  {3, 0, 0, 0, 0, 3},
        {4, 0, 0, 0, 0, 0},  {5, 0, 0, 0, 0, 0},      {6, 0, 0, 0, 0, 0},  {7, 0, 0, 0, 0, 0},
        {8, 0, 0, 0, 0, 0},  {9, 0, 0, 0, 0, 0},      {10, 3, 0, 0, 0, 3}, {11, 0, 0, 0, 0, 0},
        {12, 3, 1, 3, 1, 0}, {13, 3, 0, 3, 0, 0},     {14, 3, 0, 3, 0, 0}, {15, 0, 0, 0, 0, 0},
        {16, 0, 0, 0, 0, 3}, {17, 0, 0, 0, 0, 0},     {18, 3, 0, 0, 0, 3}, {19, 0, 0, 0, 0, 0},
        {20, 3, 0, 0, 0, 3}, {21, 0, 0, 0, 0, 0},     {22, 0, 0, 0, 0, 0}, {23, 3, 0, 3, 0, 0},
        {24, 2, 0xFFFF, 0, 0, 0}, {25, 2, 0xFFFF, 0, 0, 0}, {26, 3, 0, 3, 0, 0}, {27, 0, 0, 0, 0, 0},
        {28, 0, 0, 0, 0, 0}, {29, 0, 0, 0, 0, 0},
    };
    // An entry added to the table without a row here fails at once instead of going untested.
    ASSERT_EQ(std::size(cases), size_t(GSE_ENTRY_COUNT));
    for (const Expected& e : cases) Check(e, Ask(e.entry));
}

TEST_F(SettingStateTest, EveryEntryForAGovernedClassAndAListQuery) {
    OpenGovernedCatalog();
    FakeQuery q;
    // Numbers from OpenGovernedCatalog come back here, partly converted: entry 7 turns 5 into 300
    // and entry 8 turns 2 into 120, a factor of 60. Entry 16 shows a merge, where the query's 1000
    // rows are cut to the governor's 500. Entry 1 expects 2 although the class was given 1,
    // because of the inherited code.
    const Expected cases[] = {
        {0, 3, 0, 3, 0, 0},        {1, 0, 0, 4, 2, 0},     {2, 3, 1, 4, 1, 3},       {3, 3, 0, 4, 2, 0},
        {4, 0, 0, 4, 2, 0},        {5, 1, 500, 1, 500, 0}, {6, 0, 0, 1, 100, 0},     {7, 0, 0, 1, 300, 0},
        {8, 0, 0, 1, 120, 0},      {9, 2, 2, 2, 2, 1},     {10, 3, 0, 3, 0, 1},      {11, 1, 200, 1, 200, 1},
        {12, 3, 1, 3, 1, 1},       {13, 3, 0, 3, 0, 1},    {14, 3, 0, 3, 0, 1},      {15, 6, 0, 6, 0x0F, 1},
        {16, 2, 500, 2, 500, 1},   {17, 5, 7, 0, 0, 3},    {18, 3, 1, 0, 0, 3},      {19, 3, 0, 3, 0, 3},
        {20, 3, 0, 0, 0, 0},       {21, 3, 0, 3, 0, 3},    {22, 3, 1, 3, 1, 0},      {23, 3, 1, 3, 1, 1},
        {24, 2, 4, 0, 0, 0},       {25, 2, 3, 0, 0, 0},    {26, 3, 0, 3, 0, 1},      {27, 0, 0, 0, 0, 0},
        {28, 0, 0, 2, 3, 0},       {29, 0, 0, 2, 6, 0},
    };
    ASSERT_EQ(std::size(cases), size_t(GSE_ENTRY_COUNT));
    for (const Expected& e : cases) Check(e, Ask(e.entry, nullptr, &q));
}

TEST_F(SettingStateTest, RowLimitsMeetTheGovernor) {
    OpenGovernedCatalog();
    FakeQuery q;
    struct Case {
        BOOL option;
        DWORD rowLimit, expected;
    } cases[] = {{FALSE, 100, 500}, {TRUE, 100, 100}, {TRUE, 800, 500}};
    for (const Case& c : cases) {
        q.limitRows = c.option;
        q.rowLimit = c.rowLimit;
        DWORD v = 0;
        EXPECT_TRUE(Ask(GSE_ROWS_RETRIEVED, nullptr, &q).GetCountValue(v));
        EXPECT_EQ(v, c.expected);
    }
}

TEST_F(SettingStateTest, LimitsAboveSixteenBitsStayLimits) {
    OpenGovernedCatalog();
    // 0x10000 cut to sixteen bits would be 0, which reads as no limit. The answer has to stop at
    // 0xFFFF instead.
    admin.GetActiveProfile()->GetGovernor().SetMaxRowsRetrieved(0x10000);
    WORD w = 0;
    EXPECT_TRUE(Ask(GSE_ROW_COUNT_16).GetShortLimit(w));
    EXPECT_EQ(w, 0xFFFF);
}

TEST_F(SettingStateTest, OverrideLiftsLimitsOnlyForTheCreator) {
    OpenGovernedCatalog();
    FakeQuery q;
    q.override_ = TRUE;
    FakeDocument d;
    d.pQuery = &q;
    // Another class: the report's switch changes nothing, and the layout is locked.
    EXPECT_TRUE(Ask(GSE_ROWS_RETRIEVED, nullptr, &q).HasLimit());
    EXPECT_EQ(Ask(GSE_GOVERNOR_OVERRIDE, nullptr, &q).GetEditState(), 0u);
    EXPECT_TRUE(Ask(GSE_LAYOUT_LOCKED, &d).GetFlag());
    BOOL b = TRUE;
    EXPECT_TRUE(Ask(GSE_MODIFY_FOLDERS, nullptr, &q).GetFlagValue(b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(table.IsLayoutEditAllowed(&d));

    // The creator: every governed entry answers its ungoverned form.
    ASSERT_TRUE(admin.SetActiveProfile(AtCatalogAdmin::CreatorName(), nullptr));
    // Gives the creator a real limit first. Its absence in the next answer is then due to the
    // override and not to an empty governor.
    admin.GetActiveProfile()->GetGovernor().SetMaxRowsRetrieved(500);
    EXPECT_FALSE(Ask(GSE_ROWS_RETRIEVED, nullptr, &q).HasLimit());
    EXPECT_FALSE(Ask(GSE_EXECUTION_TIME, nullptr, &q).HasLimit());
    EXPECT_EQ(Ask(GSE_CREATE_REPORTS, nullptr, &q).GetEditState(), 0u);
    EXPECT_EQ(Ask(GSE_GOVERNOR_OVERRIDE, nullptr, &q).GetEditState(), 3u);
    // The document and query are the same as in the first half; only the active class has changed,
    // and that alone unlocks the layout.
    EXPECT_FALSE(Ask(GSE_LAYOUT_LOCKED, &d).GetFlag());
}

TEST_F(SettingStateTest, QueryProcessingAndForcedRowLimit) {
    OpenGovernedCatalog();
    FakeQuery q;
    app.otherCode = FALSE;  // the database code is DB
    GovernorSetting r = Ask(GSE_QUERY_PROCESSING, nullptr, &q);
    WORD w = 0;
    EXPECT_TRUE(r.GetShortValue(w));
    // The class asks for level 2, yet the answer is 0xFFFF and cannot be edited: with this
    // database code the class's level does not apply.
    EXPECT_EQ(w, 0xFFFF);
    EXPECT_EQ(r.GetEditState(), 0u);

    // The query's own limitRows is still off, so the TRUE below comes from the requested kind.
    // Edit state 0 means the user cannot switch it off.
    q.kind = 2;
    r = Ask(GSE_LIMIT_ROWS, nullptr, &q);
    EXPECT_TRUE(r.GetFlag());
    BOOL b = FALSE;
    EXPECT_TRUE(r.GetFlagLimit(b));
    EXPECT_TRUE(b);
    EXPECT_EQ(r.GetEditState(), 0u);
}

TEST_F(SettingStateTest, SharedDocumentLocksTheLayout) {
    FakeDocument d;
    // No catalog is open and the document has no report, so neither a governor nor an override
    // plays a part in the lock.
    d.shared = TRUE;
    EXPECT_TRUE(Ask(GSE_LAYOUT_LOCKED, &d).GetFlag());
    // Entries with a layout check lose their edit state with it.
    EXPECT_EQ(Ask(GSE_TYPED_IN_SQL, &d).GetEditState(), 0u);
}

TEST_F(SettingStateTest, BlobLimitWithoutGovernorLimit) {
    OpenGovernedCatalog();
    // The query's own option is off as well, so nothing limits the text. The record still holds a
    // count, all bits set, but no limit beside it.
    admin.GetActiveProfile()->GetGovernor().ClearTextBlobLimit();
    FakeQuery q;
    GovernorSetting r = Ask(GSE_TEXT_BLOB_LIMIT, nullptr, &q);
    DWORD v = 0;
    EXPECT_TRUE(r.GetCountValue(v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_FALSE(r.HasLimit());
}

TEST(SettingStateTableInstall, AnswersEmptyRecordsBeforeInstallation) {
    SettingStateTable table;
    GovernorSetting r;
    // Filled beforehand, so the checks prove that the table clears the caller's record even when
    // it has no application to ask.
    r.SetFlagValue(TRUE);
    // The null context is accepted here, as there is nothing yet to look up.
    table.GetGovernorSetting(r, GSE_CREATE_REPORTS, nullptr);
    EXPECT_FALSE(r.HasValue());
    EXPECT_FALSE(r.HasLimit());
    EXPECT_EQ(r.GetEditState(), 0u);
}

TEST(GovernorSettingRecord, TagsClearEachOther) {
    GovernorSetting r;
    r.SetPermissionLimit(2);
    // Table rows rely on this pair: entry 2 for a governed class has a flag value beside a
    // permission limit.
    r.SetFlagValue(TRUE);  // a flag stands beside a permission limit
    EXPECT_TRUE(r.HasLimit());
    r.SetCountValue(5);  // a count does not
    EXPECT_FALSE(r.HasLimit());
    // Clearing works the other way too: the new short limit removes the count value. The limit is
    // then readable only as a short number, so the count getter refuses.
    r.SetShortLimit(3);
    EXPECT_FALSE(r.HasValue());
    DWORD dw = 0;
    EXPECT_FALSE(r.GetCountLimit(dw));
}

}  // namespace
