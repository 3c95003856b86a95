// User classes and the catalog administration: inheritance, the class tree,
// passwords and activation, distributed catalogs and the stored forms.
#include "AdminTestSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "AtExpr.h"
#include "AtNode.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace {

// The remembered user class is static state that outlives an AtCatalogAdmin, so it is forgotten
// before and after the test body; otherwise a class left active by one test could log on in the
// next. envScope is declared after env and therefore destroyed first, so the installed environment
// pointer does not outlive the object it points to.
class UserClassTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        AtCatalogAdmin::ForgetRememberedProfile();
    }
    void TearDown() override {
        // Runs while env is still installed, because members are destroyed after TearDown.
        AtCatalogAdmin::ForgetRememberedProfile();
        AdminTest::TearDown();
    }
    FakeAdminEnvironment env;
    AtAdminEnvironmentScope envScope{&env};
};

// A creator, "Sales" below it and "Clerks" below "Sales".
void MakeTree(AtCatalogAdmin& admin) {
    // Kind 1 creates the creator class alone, so the tree built here holds three classes. A
    // failing ASSERT returns from this helper but not from the calling test, which then goes on
    // with a partial tree.
    ASSERT_TRUE(admin.CreateDefaultProfiles(1));
    auto* sales = new AtUserProfile("Sales", "s3cret");
    // A class that was added belongs to the tree; the tests delete just the ones that were
    // refused.
    ASSERT_TRUE(admin.AddUserProfile(sales, admin.GetCreatorProfile()));
    // Without a password, "Clerks" can be activated by passing nullptr.
    auto* clerks = new AtUserProfile("Clerks", nullptr);
    ASSERT_TRUE(admin.AddUserProfile(clerks, sales));
}

// The object is taken by non-const reference because Serialize serves both directions and may
// change what it stores: a masked password, for instance, becomes hashed during the save.
template <class T>
Bytes Store(T& object) {
    return StoreBytes([&](MFCArchive& ar) { object.Serialize(ar); });
}

TEST_F(UserClassTest, ChildTakesTheParentsLimitsAndKeepsStricterOnes) {
    AtUserProfile parent("P", nullptr);
    // The child starts without a limit of its own and takes the parent's 100 when it is added.
    parent.GetGovernor().SetMaxRowsRetrieved(100);
    auto* child = new AtUserProfile("C", nullptr);
    ASSERT_TRUE(parent.AddChildProfile(child));
    EXPECT_EQ(child->GetGovernor().GetMaxRowsRetrieved(), 100u);
    // Raising the parent to 200 must not loosen the child: 100 is the stricter of the two values
    // and stays after propagation.
    parent.GetGovernor().SetMaxRowsRetrieved(200);
    parent.PropagateToChildren();
    EXPECT_EQ(child->GetGovernor().GetMaxRowsRetrieved(), 100u);
    // A child that already has this parent is refused, and so is an ancestor offered as a child,
    // so the list still has one entry.
    EXPECT_FALSE(parent.AddChildProfile(child));
    EXPECT_FALSE(child->AddChildProfile(&parent));  // no cycles
    EXPECT_EQ(parent.GetChildList().GetCount(), 1);
}

TEST_F(UserClassTest, DenialAtTheGrandparentReachesTheGrandchild) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    AtNode item;
    item.SetID(CatListID(CTime(9), 4));
    // The denial is recorded at the creator, two levels above "Clerks". IsNodePermitted asks the
    // class's own entry and says yes, while IsPermittedInChain also asks the ancestors and says
    // no.
    admin.GetCreatorProfile()->SetNodePermitted(&item, FALSE);
    AtUserProfile* clerks = admin.FindUserProfile("clerks");
    ASSERT_NE(clerks, nullptr);
    EXPECT_FALSE(clerks->IsPermittedInChain(&item));
    EXPECT_TRUE(clerks->IsNodePermitted(&item));
    // Clearing works on the whole tree, so the creator's entry goes although the question is then
    // put to "Clerks".
    admin.ClearAccessEntries(&item);
    EXPECT_TRUE(clerks->IsPermittedInChain(&item));
}

TEST_F(UserClassTest, TreeRules) {
    AtCatalogAdmin admin;
    auto* notCreator = new AtUserProfile("Sales", nullptr);
    EXPECT_FALSE(admin.AddUserProfile(notCreator, nullptr));  // the first class must be the creator
    // A refused class remains the caller's, here and for the three refused below.
    delete notCreator;
    MakeTree(admin);
    // Names are compared without regard to case, so "SALES" collides with "Sales".
    auto* dup = new AtUserProfile("SALES", nullptr);
    EXPECT_FALSE(admin.AddUserProfile(dup, admin.GetCreatorProfile()));
    auto* secondRoot = new AtUserProfile("Other", nullptr);
    EXPECT_FALSE(admin.AddUserProfile(secondRoot, nullptr));
    auto* creatorAgain = new AtUserProfile(AtCatalogAdmin::CreatorName(), nullptr);
    EXPECT_FALSE(admin.AddUserProfile(creatorAgain, admin.GetCreatorProfile()));
    delete dup;
    delete secondRoot;
    delete creatorAgain;

    CString lower = AtCatalogAdmin::CreatorName();
    lower.MakeLower();
    EXPECT_EQ(admin.FindUserProfile(lower), admin.GetCreatorProfile());
    EXPECT_EQ(admin.FindUserProfile(""), nullptr);
    // The refusals have left no trace: creator, "Sales" and "Clerks" are still the only classes.
    EXPECT_EQ(admin.GetCount(), 3);
}

TEST_F(UserClassTest, RemovingTheActiveClassesAncestor) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    ASSERT_TRUE(admin.SetActiveProfile("Clerks", nullptr));
    // The null result reports that the removed branch holds the active class. The branch is taken
    // out even so, which brings the count from 3 to 1, while "Clerks" stays active and usable.
    EXPECT_EQ(admin.RemoveUserProfile("Sales", FALSE), nullptr);
    EXPECT_EQ(admin.GetActiveProfileName(), CString("Clerks"));
    EXPECT_EQ(admin.GetCount(), 1);
    // Detached all the same; the caller owns it now through the active class's root.
    AtUserProfile* sales = admin.GetActiveProfile()->GetParent();
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->GetParent(), nullptr);
    // The active class lies below sales, so the administration must let go of it before the branch
    // is deleted, or it would keep a pointer to a dead object.
    admin.ClearActiveProfile();
    delete sales;
}

TEST_F(UserClassTest, PasswordsAreHashedAndChecked) {
    AtUserProfile p("Sales", "s3cret");
    EXPECT_TRUE(p.HasPassword());
    // Find answers -1 when the text does not occur, so the stored form must not contain the
    // password in plain letters.
    EXPECT_EQ(p.GetStoredPassword().Find("s3cret"), -1);
    EXPECT_TRUE(p.VerifyPassword("s3cret"));
    EXPECT_FALSE(p.VerifyPassword("S3cret"));
    // A null password does not match a class that has one. Once the password is removed, the empty
    // text is accepted.
    EXPECT_FALSE(p.VerifyPassword(nullptr));
    p.SetPassword(nullptr);
    EXPECT_FALSE(p.HasPassword());
    EXPECT_TRUE(p.VerifyPassword(""));
    const Bytes bytes = Store(p);
    EXPECT_FALSE(Contains(bytes, "s3cret"));
}

TEST_F(UserClassTest, OlderMaskedPasswordsAreReadAndHashedOnSave) {
    // The two versions lie on either side of the change of mask: 15926 takes the old one, 15927
    // the current one.
    for (WORD version : {WORD(15926), WORD(15927)}) {
        const BYTE mask = version < 15927 ? AT_SECRET_MASK_OLD : AT_SECRET_MASK_CURRENT;
        AtUserProfile plain("Sales", nullptr);
        Bytes bytes = Store(plain);
        // Put a masked password where the empty one stands after the name.
        const std::string name = "\x05Sales";
        auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end());
        // A stored string is a length byte followed by its letters, so the name takes 1 + 5 bytes
        // and nPos falls on the length byte of the password, which is 0 for the empty one.
        const size_t nPos = static_cast<size_t>(at - bytes.begin()) + name.size();
        ASSERT_EQ(bytes[nPos], 0);
        // The braces make a vector with the single element 6, the length of "tiger1"; parentheses
        // would make six zero bytes.
        Bytes masked{6};
        for (char c : std::string("tiger1")) masked.push_back(static_cast<BYTE>(static_cast<BYTE>(c) ^ mask));
        // The zero length byte goes out and seven bytes come in, so the record grows by six and
        // whatever follows the password keeps its order.
        bytes.erase(bytes.begin() + static_cast<long>(nPos));
        bytes.insert(bytes.begin() + static_cast<long>(nPos), masked.begin(), masked.end());

        AtUserProfile read;
        {
            // The scope covers the load alone. Saving has to happen after it ends, so that the
            // record is written in the current form.
            CatalogVersionScope scope(version);
            LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
        }
        // Loading keeps the password in its masked form; it is the save below that turns it into
        // the protected one, in the object as well as in the bytes.
        EXPECT_NE(read.GetPasswordForm(), AT_SECRET_PROTECTED);
        EXPECT_TRUE(read.VerifyPassword("tiger1")) << version;
        EXPECT_FALSE(read.VerifyPassword("tiger"));
        const Bytes saved = Store(read);
        EXPECT_EQ(read.GetPasswordForm(), AT_SECRET_PROTECTED);
        // The search skips the length byte and looks for the six masked letters alone.
        EXPECT_FALSE(Contains(saved, std::string(masked.begin() + 1, masked.end())));
        AtUserProfile again;
        LoadBytes(saved, [&](MFCArchive& ar) { again.Serialize(ar); });
        EXPECT_TRUE(again.VerifyPassword("tiger1"));
        EXPECT_EQ(again.GetName(), CString("Sales"));
    }
}

TEST_F(UserClassTest, ActivationNeedsThePassword) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    EXPECT_TRUE(admin.IsCreatorLoggedOn());
    // A failed attempt must leave the class that was active before in place, so the creator is
    // still logged on afterwards.
    EXPECT_FALSE(admin.SetActiveProfile("Sales", "wrong"));
    EXPECT_TRUE(admin.IsCreatorLoggedOn());
    EXPECT_FALSE(admin.SetActiveProfile("Sales", nullptr));
    EXPECT_TRUE(admin.SetActiveProfile("sales", "s3cret"));
    EXPECT_FALSE(admin.IsCreatorLoggedOn());
    EXPECT_EQ(admin.GetActiveProfileName(), CString("Sales"));
    EXPECT_FALSE(admin.SetActiveProfile("Nobody", nullptr));
    // The bound is open at the top, so further notices to the environment do not fail the test.
    EXPECT_GE(env.classChosen, 2);
}

TEST_F(UserClassTest, RememberedClassComesBackOnlyForTheSameCatalog) {
    Bytes bytes;
    {
        // This administration is gone at the end of the block. What lets the next one log the
        // creator on without a call to SetActiveProfile is the remembered class, not anything the
        // object still holds.
        AtCatalogAdmin admin;
        MakeTree(admin);  // the creator is active in /data/sales.cat
        bytes = Store(admin);
    }
    {
        AtCatalogAdmin reread;
        LoadBytes(bytes, [&](MFCArchive& ar) { reread.Serialize(ar); });
        EXPECT_TRUE(reread.IsCreatorLoggedOn());
    }
    // Another catalog with a creator class of its own: nothing is active.
    env.catalogPath = "/data/other.cat";
    // Path and creation time are both changed, so the same bytes now load as a different catalog,
    // even though it has a creator class of the same name.
    env.createTime = CTime(2000000);
    AtCatalogAdmin other;
    LoadBytes(bytes, [&](MFCArchive& ar) { other.Serialize(ar); });
    EXPECT_FALSE(other.HasActiveProfile());
    EXPECT_FALSE(other.IsCreatorLoggedOn());
    // Even without an active class GetActiveProfile hands out an object that can be asked, and its
    // governor denies. Callers can therefore check permissions without a null test and get the
    // strict answer.
    const AtGovernor& g = other.GetActiveProfile()->GetGovernor();
    EXPECT_FALSE(g.CanCreateNewReports());
    EXPECT_FALSE(g.CanAddOrModifyUserClasses());
    EXPECT_EQ(g.GetOuterJoinPermission(), AT_PERMISSION_DENIED);
    EXPECT_TRUE(other.GetActiveProfileName().IsEmpty());
}

TEST_F(UserClassTest, ModelSurvivesARoundTrip) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    AtUserProfile* sales = admin.FindUserProfile("Sales");
    sales->GetGovernor().SetMaxRowsRetrieved(500);
    sales->GetGovernor().SetMaxQueryExecutionTime(5);
    sales->GetGovernor().SetOuterJoinPermission(1);
    // Carries the limit of 500 down to "Clerks", where it is checked again after the reload.
    sales->PropagateToChildren();
    sales->GetDbLogIn().SetUseOwnLogon(FALSE);
    ASSERT_TRUE(sales->GetDbLogIn().SetValue(IDS_LOGON_KEY_USER, "sales_db"));
    ASSERT_TRUE(sales->GetDbLogIn().SetValue(IDS_LOGON_KEY_PASSWORD, "db-pass-42"));
    sales->GetClientServer().SetQueryProcessing(2);
    AtNode item;
    item.SetID(CatListID(CTime(3), 8));
    // A denial in the access entries, so that the comparison of settings below has more than
    // limits to look at.
    sales->SetNodePermitted(&item, FALSE);
    admin.AddCompatibleCatalogStamp(CTime(1000000), CTime(777));
    const std::string master = m_dir + "/master.cat";
    // An empty file is enough here: the path has to exist, but nothing opens it as a catalog.
    FILE* f = fopen(master.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    admin.SetMasterCatalogPath(master.c_str());
    EXPECT_EQ(admin.GetMasterCatalogPath(), CString(master.c_str()));
    admin.SetAutomaticUpdate(TRUE);

    const Bytes bytes = Store(admin);
    // Neither the database password nor the class password may appear in the stored bytes in plain
    // form.
    EXPECT_FALSE(Contains(bytes, "db-pass-42"));
    EXPECT_FALSE(Contains(bytes, "s3cret"));

    AtCatalogAdmin back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), admin.GetCount());
    for (int i = 0; i < admin.GetCount(); ++i) {
        // Names are compared index by index, which also pins the order of the classes. The
        // settings are then compared through a lookup by name in both models.
        CString a, b;
        admin.GetItemName(a, i);
        back.GetItemName(b, i);
        EXPECT_EQ(a, b);
        const AtUserProfile* pa = admin.FindUserProfile(a);
        const AtUserProfile* pb = back.FindUserProfile(b);
        EXPECT_TRUE(pa->HasSameSettings(*pb)) << a;
        EXPECT_EQ(pa->GetChildList().GetCount(), pb->GetChildList().GetCount());
        // The two models have separate objects, so the parents' pointers cannot be compared; what
        // must agree is whether a class has a parent at all.
        EXPECT_EQ(pa->GetParent() == nullptr, pb->GetParent() == nullptr);
    }
    EXPECT_TRUE(back.FindUserProfile("Sales")->VerifyPassword("s3cret"));
    EXPECT_EQ(back.FindUserProfile("Clerks")->GetGovernor().GetMaxRowsRetrieved(), 500u);
    EXPECT_TRUE(back.IsAutomaticUpdate());
    EXPECT_TRUE(back.IsCompatibleCatalogStamp(CTime(777)));
    EXPECT_EQ(back.GetMasterLink().GetTargetPath(), admin.GetMasterLink().GetTargetPath());
    EXPECT_EQ(back.GetMasterCatalogPath(), CString(master.c_str()));
    unlink(master.c_str());
    // The reloaded model belongs to the same path and creation time, so the remembered creator
    // class is active again.
    EXPECT_TRUE(back.IsCreatorLoggedOn());
}

// Catalog-wide settings as a file before build 15360 holds them: the logon
// record with one level, the governor, the 4-byte client/server options and
// three empty maps.
Bytes OldSettingsBytes() {
    // Writes the short string form with a one-byte length, which is enough for the brief texts
    // used here.
    auto str = [](const std::string& t) { return Cat({Bytes{static_cast<BYTE>(t.size())}, Bytes(t.begin(), t.end())}); };
    const Bytes logon = Cat({W(2), str("UserName"), str(""), str("Password"), str(""), W(1), W(0)});
    // The governor's bytes come from its own Serialize and are made outside any version scope, so
    // they follow the form it writes by default.
    const Bytes governor = StoreBytes([](MFCArchive& ar) { AtGovernor().Serialize(ar); });
    return Cat({logon, governor, W(0xFFFF), W(0), W(0), W(0), W(0)});
}

TEST_F(UserClassTest, OlderAdministrationStreams) {
    auto str = [](const std::string& t) { return Cat({Bytes{static_cast<BYTE>(t.size())}, Bytes(t.begin(), t.end())}); };
    // 15105: the master is one string; no stamps and no master path text.
    const Bytes v15105 = Cat({W(0), OldSettingsBytes(), str("/data/master.cat"), W(1), W(0), W(0), W(0)});
    // 15106: the three-string link; still no stamps.
    const Bytes v15106 = Cat({W(0), OldSettingsBytes(), str("/data/sales.cat"), str("/data/m2.cat"), str(""), W(0),
                              W(0), W(1), W(0)});
    // The two cases have opposite values for distributed and automatic, so a reader that swapped
    // the flags would fail both.
    struct Case {
        WORD version;
        const Bytes* bytes;
        const char* master;
        // In the 15105 stream the single string is the target; in the 15106 stream the target is
        // the second of three strings, hence "/data/m2.cat" and not "/data/sales.cat".
        BOOL distributed, automatic;
    } cases[] = {{15105, &v15105, "/data/master.cat", TRUE, FALSE}, {15106, &v15106, "/data/m2.cat", FALSE, TRUE}};
    for (const Case& c : cases) {
        AtCatalogAdmin read;
        {
            CatalogVersionScope version(c.version);
            LoadBytes(*c.bytes, [&](MFCArchive& ar) {
                read.Serialize(ar);
                // The stream must be used up exactly. A field read in the wrong width or skipped
                // would leave bytes behind even if the values checked below happened to agree.
                EXPECT_EQ(ar.BytesLeftHint(), 0u);
            });
        }
        EXPECT_EQ(read.GetMasterLink().GetTargetPath(), CString(c.master));
        EXPECT_EQ(read.GetMasterCatalogPath(), CString(c.master));
        EXPECT_EQ(read.IsDistributed(), c.distributed);
        EXPECT_EQ(read.IsAutomaticUpdate(), c.automatic);
        // Streams this old have no stamps, and these two name no classes, so nothing can become
        // active either.
        EXPECT_EQ(read.GetCompatibleStamps().GetSize(), 0);
        EXPECT_EQ(read.GetCount(), 0);
        EXPECT_FALSE(read.HasActiveProfile());
    }
}

TEST_F(UserClassTest, MasterCatalogChecks) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    // The check answers 0 when no master can be reached, 1 when the master opens but its creation
    // time is not listed as compatible, and 2 when it is listed. The steps below walk through
    // these answers in turn.
    EXPECT_EQ(admin.CheckMasterCatalog(), 0);
    const std::string master = m_dir + "/master.cat";
    FILE* f = fopen(master.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    admin.SetMasterCatalogPath(master.c_str());
    EXPECT_EQ(admin.CheckMasterCatalog(), 0);  // cannot be opened as a catalog
    // From here on the environment can open the path as a catalog created at 5555, a time that is
    // not yet listed, so the answer becomes 1.
    env.masterPath = master.c_str();
    env.masterCreateTime = CTime(5555);
    EXPECT_EQ(admin.CheckMasterCatalog(), 1);
    admin.AddCompatibleCatalogStamp(CTime(1000000), CTime(5555));
    // The same stamp again is not listed twice; with the catalog's own time left out too, the
    // three calls leave one entry.
    admin.AddCompatibleCatalogStamp(CTime(1000000), CTime(5555));
    admin.AddCompatibleCatalogStamp(CTime(1000000), CTime(1000000));  // its own time is not listed
    EXPECT_EQ(admin.GetCompatibleStamps().GetSize(), 1);
    EXPECT_EQ(admin.CheckMasterCatalog(), 2);
    EXPECT_TRUE(admin.IsCompatibleCatalogStamp(CTime(1000000)));  // this catalog's own time
    unlink(master.c_str());
    EXPECT_EQ(admin.CheckMasterCatalog(), 0);  // gone
}

TEST_F(UserClassTest, MergeKeepsLocalClassesBelowTheMasters) {
    // The master has the creator, "Sales" and "Clerks"; the copy has the creator, a "Sales" that
    // came from the master, and the local "Interns".
    AtCatalogAdmin master;
    MakeTree(master);
    master.FindUserProfile("Sales")->GetGovernor().SetMaxRowsRetrieved(50);
    master.AddCompatibleCatalogStamp(CTime(1), CTime(42));

    AtCatalogAdmin copy;
    ASSERT_TRUE(copy.CreateDefaultProfiles(1));
    auto* sales = new AtUserProfile("Sales", nullptr);
    ASSERT_TRUE(copy.AddUserProfile(sales, copy.GetCreatorProfile()));
    // The flag tells the merge which classes came from the master. "Interns" does not carry it and
    // must survive as a local class.
    sales->SetFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);
    auto* local = new AtUserProfile("Interns", nullptr);
    ASSERT_TRUE(copy.AddUserProfile(local, sales));

    ASSERT_TRUE(copy.MergeFromMaster(&master));
    // Creator, "Sales" and "Clerks" from the master plus the local "Interns" make four.
    EXPECT_EQ(copy.GetCount(), 4);
    // The classes are looked up by name again, so the checks do not depend on pointers taken
    // before the merge.
    AtUserProfile* interns = copy.FindUserProfile("Interns");
    ASSERT_NE(interns, nullptr);
    EXPECT_EQ(interns->GetParent(), copy.FindUserProfile("Sales"));
    // The kept class is subject to the limit of its parent in the merged tree: the master's
    // "Sales" has 50, so "Interns" gets 50.
    EXPECT_EQ(interns->GetGovernor().GetMaxRowsRetrieved(), 50u);
    EXPECT_TRUE(copy.FindUserProfile("Clerks")->TestFlags(AtUserProfile::OPTION_FROM_MASTER));
    EXPECT_TRUE(copy.IsCompatibleCatalogStamp(CTime(42)));
    EXPECT_TRUE(copy.IsCreatorLoggedOn());
}

TEST_F(UserClassTest, DefaultProfilesByKind) {
    struct Case {
        int kind;
        int count;
        BOOL distributed, folders, reports;
    } cases[] = {{1, 1, FALSE, TRUE, TRUE}, {2, 2, FALSE, FALSE, TRUE}, {3, 2, TRUE, TRUE, TRUE}, {4, 2, FALSE, FALSE, FALSE}};
    for (const Case& c : cases) {
        AtCatalogAdmin admin;
        ASSERT_TRUE(admin.CreateDefaultProfiles(c.kind));
        EXPECT_EQ(admin.GetCount(), c.count);
        EXPECT_EQ(admin.IsDistributed(), c.distributed);
        // Kind 1 has no class "User", so the expected permissions are checked on the creator
        // there. The other kinds add "User", which makes two classes.
        const AtUserProfile* p = c.kind == 1 ? admin.GetCreatorProfile() : admin.FindUserProfile("User");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetGovernor().CanAddOrModifyFolders(), c.folders) << c.kind;
        EXPECT_EQ(p->GetGovernor().CanCreateNewReports(), c.reports);
        // Whatever the kind takes away from "User", the creator keeps its rights and is logged on.
        EXPECT_TRUE(admin.GetCreatorProfile()->GetGovernor().CanDirectEnterSQL());
        EXPECT_TRUE(admin.IsCreatorLoggedOn());
    }
}

TEST_F(UserClassTest, DamagedTreeIsRefused) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    // A list that names "Sales" twice.
    CObList list;
    // CObList holds plain pointers, so admin still owns the classes listed here.
    list.AddTail(admin.GetCreatorProfile());
    list.AddTail(admin.FindUserProfile("Sales"));
    list.AddTail(admin.FindUserProfile("Sales"));
    AtCatalogSettings settings;
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        SerializeObList(ar, list);
        settings.Serialize(ar);
    });
    AtCatalogAdmin read;
    // The exception is caught inside the callback, so the load helper itself ends normally and the
    // object can be examined afterwards.
    LoadBytes(bytes, [&](MFCArchive& ar) { EXPECT_THROW(read.Serialize(ar), CArchiveException); });
    // A refused load must leave no half-built tree.
    EXPECT_EQ(read.GetCount(), 0);
}

TEST_F(UserClassTest, AccessEntriesFollowCopiesAndDeletions) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    AtUserProfile* sales = admin.FindUserProfile("Sales");
    AtNode folder, child, folderCopy, childCopy;
    folder.SetID(CatListID(CTime(1), 10));
    child.SetID(CatListID(CTime(1), 11));
    folderCopy.SetID(CatListID(CTime(1), 20));
    childCopy.SetID(CatListID(CTime(1), 21));
    // The environment answers which children a folder has. Copying pairs the two subtrees, so
    // child's entry goes to childCopy.
    env.folders[&folder] = {&child};
    env.folders[&folderCopy] = {&childCopy};
    // Two separate rights are denied: selecting values on the folder, and access on the child. The
    // copy must keep them apart, which is why folderCopy itself stays permitted.
    sales->SetCanSelectValues(&folder, FALSE);
    sales->SetNodePermitted(&child, FALSE);

    admin.CopyAccessEntries(&folder, &folderCopy);
    EXPECT_FALSE(sales->CanSelectOwnValues(&folderCopy));
    EXPECT_FALSE(sales->IsNodeOwnPermitted(&childCopy));
    EXPECT_TRUE(sales->IsNodeOwnPermitted(&folderCopy));

    // Purging drops entries only of items the folder tree no longer holds.
    env.heldIds = {folder.GetID()};
    // Only the folder's id is held, so its entry survives, while the child's denial is dropped and
    // the child counts as permitted again.
    admin.PurgeAccessEntries(&folder);
    EXPECT_FALSE(sales->CanSelectOwnValues(&folder));
    EXPECT_TRUE(sales->IsNodeOwnPermitted(&child));
}

TEST_F(UserClassTest, MetaAccessAndFiltersAreClearedEverywhere) {
    AtCatalogAdmin admin;
    MakeTree(admin);
    FakeMeta* root = env.Add(nullptr, MetaListID(0, 0));
    FakeMeta* table = env.Add(root, MetaListID(4, 0));
    AtUserProfile* sales = admin.FindUserProfile("Sales");
    AtUserProfile* clerks = admin.FindUserProfile("Clerks");
    sales->SetMetaPermitted(table, FALSE);
    // The class takes over the expression, so the test does not delete it.
    sales->SetTableFilter(table, new AtExpr());
    auto* own = new AtExpr();
    clerks->SetTableFilter(table, own);
    // Setting the pointer that is already there must not destroy it as the old value, since the
    // class would then hold a dead expression.
    clerks->SetTableFilter(table, own);  // the same expression again is kept
    EXPECT_EQ(clerks->GetTableFilter(table), own);
    admin.GetCatalogSettings().SetTableFilter(table, new AtExpr());
    CObList filters;
    clerks->CollectTableFiltersInChain(table, filters);
    // The chain gives the filters of "Clerks" and "Sales". The catalog-wide filter set above is
    // not counted, or there would be three.
    EXPECT_EQ(filters.GetCount(), 2);
    EXPECT_FALSE(clerks->IsMetaPermittedInChain(table));

    admin.ClearTableFilters(table);
    EXPECT_EQ(sales->GetTableFilter(table), nullptr);
    EXPECT_EQ(admin.GetCatalogSettings().GetTableFilter(table), nullptr);
    // Filters and access are cleared separately: the denial at "Sales" is still there until
    // ClearMetaAccess.
    EXPECT_FALSE(sales->IsMetaPermitted(table));
    admin.ClearMetaAccess(table);
    EXPECT_TRUE(clerks->IsMetaPermittedInChain(table));
}

}  // namespace
