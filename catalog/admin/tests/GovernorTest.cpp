// Merge rules of the governor, the client/server options and the isolation
// levels, and the stored bytes of the two option records.
#include "AdminTestSupport.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtGovernor.h"

namespace {

// Checks how a child record takes over its parent's restrictions, and how the governor and
// client/server records look as bytes. The merge tests fill a child and a parent, call the child's
// merge method once and read the child back, so the parent serves only as input. Most of them loop
// over rows of child, parent and expected result. The stream tests write a record to memory,
// compare it with a hand-built byte list and load bytes into a second record. One of them loads
// under an older catalog version, which changes how many words are read.
struct LimitCase {
    DWORD child, parent, expected;
};

TEST(GovernorMerge, ThirtyTwoBitLimitsTakeTheStricter) {
    // Zero stands for no limit, so it never wins over a number: 0 under 500 gives 500 and 300
    // under 0 gives 300. With two real limits the lower one stays, so 800 under 500 gives 500.
    const LimitCase cases[] = {{0, 500, 500}, {100, 500, 100}, {800, 500, 500}, {300, 0, 300}, {0, 0, 0}};
    for (const LimitCase& c : cases) {
        AtGovernor child, parent;
        child.SetMaxRowsRetrieved(c.child);
        parent.SetMaxRowsRetrieved(c.parent);
        child.SetMaxQueryExecutionTime(c.child);
        parent.SetMaxQueryExecutionTime(c.parent);
        // The tables limit is a WORD. The largest number in the rows is 800, so the cast loses
        // nothing and one expected value serves all three limits.
        child.SetMaxTablesPerReport(static_cast<WORD>(c.child));
        parent.SetMaxTablesPerReport(static_cast<WORD>(c.parent));
        child.ApplyParentLimits(parent);
        EXPECT_EQ(child.GetMaxRowsRetrieved(), c.expected) << c.child << " under " << c.parent;
        EXPECT_EQ(child.GetMaxQueryExecutionTime(), c.expected);
        EXPECT_EQ(child.GetMaxTablesPerReport(), c.expected);
    }
}

TEST(GovernorMerge, SwitchesPermissionsAndBlobLimit) {
    AtGovernor child, parent;
    parent.SetCanDirectEnterSQL(FALSE);
    // The child's TRUE must not survive the parent's FALSE: a permission needs both sides.
    child.SetCanDirectEnterSQL(TRUE);
    parent.SetCanAddOrModifyUserClasses(FALSE);
    parent.SetOuterJoinPermission(1);      // child 0 -> 1
    child.SetCrossProductPermission(2);    // parent 0 -> stays 2
    parent.SetCrossProductPermission(0);
    parent.SetMaxTextBlobCharacters(200);  // child has none -> 200
    child.ApplyParentLimits(parent);
    EXPECT_FALSE(child.CanDirectEnterSQL());
    EXPECT_FALSE(child.CanAddOrModifyUserClasses());
    // Neither record touched this switch, so it shows that the merge leaves a permission alone
    // when both sides grant it.
    EXPECT_TRUE(child.CanCreateNewReports());
    EXPECT_EQ(child.GetOuterJoinPermission(), 1);
    EXPECT_EQ(child.GetCrossProductPermission(), 2);
    EXPECT_EQ(child.GetMaxTextBlobCharacters(), 200);
}

TEST(GovernorMerge, ReportCreationOffAlsoStopsFolderChanges) {
    AtGovernor g;
    g.SetCanCreateNewReports(TRUE);
    EXPECT_TRUE(g.CanAddOrModifyFolders());
    g.SetCanCreateNewReports(FALSE);
    EXPECT_FALSE(g.CanAddOrModifyFolders());
    // Turning reports off clears the folder switch itself. Turning them on again does not bring it
    // back, so code that wants both must set the folder switch afterwards.
    g.SetCanCreateNewReports(TRUE);
    EXPECT_FALSE(g.CanAddOrModifyFolders());
}

TEST(ClientServerMerge, ProcessingLevelsAndObligations) {
    struct Case {
        WORD child, parent, expected;
    } cases[] = {{2, 0, 2}, {0, 2, 2}, {0xFFFF, 1, 1}, {1, 0xFFFF, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        // The child starts with the connect-time switch off and the parent with it on. An
        // obligation set by the parent reaches the child, while switch A, set on neither, stays
        // off.
        AtClientServer child(c.child, FALSE), parent(c.parent, TRUE);
        parent.SetSwitchB(TRUE);
        child.ApplyParentOptions(parent);
        EXPECT_EQ(child.GetQueryProcessing(), c.expected);
        EXPECT_TRUE(child.GetMinimizeConnectTime());
        EXPECT_TRUE(child.GetSwitchB());
        EXPECT_FALSE(child.GetSwitchA());
    }
}

TEST(IsolationLevelMerge, LowerPositiveLevelWins) {
    struct Case {
        int child, parent, expected;
    } cases[] = {{3, -2, -2}, {4, 2, 2}, {2, 4, 2}, {0, 3, 3}, {-2, 3, 3}, {5, 0, 0}};
    for (const Case& c : cases) {
        AtDbLogIn child, parent;
        child.SetReadIsolationLevel(c.child);
        child.SetSecondIsolationLevel(c.child);
        parent.SetReadIsolationLevel(c.parent);
        parent.SetSecondIsolationLevel(c.parent);
        child.ApplyParentLevels(parent);
        EXPECT_EQ(child.GetReadIsolationLevel(), c.expected) << c.child << " under " << c.parent;
        EXPECT_EQ(child.GetSecondIsolationLevel(), c.expected);
    }
}

TEST(GovernorStream, ThirtyEightBytesInTableOrder) {
    AtGovernor g;
    g.SetCanCreateNewReports(TRUE);
    g.SetCanAddOrModifyFolders(FALSE);
    g.SetCanAddOrModifyUserClasses(TRUE);
    g.SetCanDirectEnterSQL(TRUE);
    g.SetCrossProductPermission(2);
    g.SetOuterJoinPermission(1);
    g.SetNonIndexSortingPermission(0);
    g.SetSelectDistinctPermission(2);
    // Four different bytes, so a wrong byte order or swapped halves would show in the comparison.
    g.SetRowsRetrievedWarnAfter(0x11223344);
    g.SetMaxRowsRetrieved(500);
    g.SetQueryExecutionTimeWarnAfter(3);
    g.SetMaxQueryExecutionTime(5);
    g.SetMaxTextBlobCharacters(200);
    g.SetTablesPerReportWarnAfter(4);
    g.SetMaxTablesPerReport(6);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { g.Serialize(ar); });
    // Eight words, four double words and three words make 16 + 16 + 6 = 38 bytes. The order is the
    // file format, so moving a field in Serialize would break existing catalogs.
    EXPECT_EQ(bytes, Cat({W(1), W(0), W(1), W(1), W(2), W(1), W(0), W(2), D(0x11223344), D(500), D(3), D(5), W(200),
                          W(4), W(6)}));
    AtGovernor back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == g);
}

TEST(GovernorStream, PermissionCodesReadSignExtended) {
    Bytes bytes = StoreBytes([](MFCArchive& ar) { AtGovernor().Serialize(ar); });
    // Four switches of two bytes each come first, so the cross-product code starts at offset 8.
    // The word 0xFFFF must come back as -1 and not as 65535.
    bytes[8] = 0xFF;  // cross-product code -1
    bytes[9] = 0xFF;
    AtGovernor g;
    LoadBytes(bytes, [&](MFCArchive& ar) { g.Serialize(ar); });
    EXPECT_EQ(g.GetCrossProductPermission(), -1);
}

TEST(ClientServerStream, OlderFilesHoldNoSwitches) {
    AtClientServer cs(2, TRUE);
    cs.SetSwitchA(TRUE);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { cs.Serialize(ar); });
    EXPECT_EQ(bytes, Cat({W(2), W(1), W(1), W(0)}));

    const Bytes old = Cat({W(1), W(1)});
    CatalogVersionScope version(15359);
    AtClientServer read(0xFFFF, FALSE);
    // Both switches are set before loading, so the checks below prove that reading the short form
    // clears them instead of leaving old values.
    read.SetSwitchA(TRUE);
    read.SetSwitchB(TRUE);
    LoadBytes(old, [&](MFCArchive& ar) {
        read.Serialize(ar);
        // The older record is just two words. Reading must stop there, or it would eat into
        // whatever follows the record in a real archive.
        EXPECT_EQ(ar.BytesLeftHint(), 0u);
    });
    EXPECT_EQ(read.GetQueryProcessing(), 1);
    EXPECT_TRUE(read.GetMinimizeConnectTime());
    EXPECT_FALSE(read.GetSwitchA());
    EXPECT_FALSE(read.GetSwitchB());
}

}  // namespace
