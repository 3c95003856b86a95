// Distributed catalogs: a client made from an open master, updates that take
// in the master's changes, a second update that changes nothing, and failed
// updates that leave the client as it was.
#include "FacadesTestSupport.h"

#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/catfile/CatFileHeader.h"
#include "catalog/facades/DistributedCatalog.h"
#include "Storage.h"
#include "ZelTextIds.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads the raw bytes in binary mode, so that comparing two results shows whether a single byte of
// the file changed. A path that cannot be opened gives an empty vector, not an error.
std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "name" per top-level item, "*name" for an item from the master.
std::vector<std::string> TopLevel(CatFile& file) {
    // The names come in list order, so the comparisons in the tests check the order of the items
    // as well as the names and marks. A local Mine followed by a master's Sales gives {"Mine",
    // "*Sales"}; a catalog without an item list gives an empty vector.
    std::vector<std::string> names;
    AtCatList* pList = file.GetCatList();
    if (pList == nullptr) return names;
    for (POSITION pos = pList->GetChildren().GetHeadPosition(); pos != nullptr;) {
        // GetNext also moves pos on, which is why the loop header has no step of its own.
        auto* pNode = static_cast<AtNode*>(pList->GetChildren().GetNext(pos));
        names.push_back(std::string(pNode->HasFlag(AT_NODE_FROM_MASTER) ? "*" : "") + pNode->GetName().GetString());
    }
    return names;
}

// A compound file with only a header stream of the given bytes.
void WriteHeaderOnlyFile(const std::string& path, const std::vector<BYTE>& header) {
    // The ASSERT macros leave this helper, not the calling test. The test then goes on and fails
    // at its own check of the file.
    IStorage* pRoot = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pRoot), S_OK);
    IStream* pStream = nullptr;
    ASSERT_EQ(pRoot->CreateStream(ZelGetString(IDS_CATFILE_HEADER_STREAM), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE,
                                  0, 0, &pStream),
              S_OK);
    ULONG n = 0;
    // An empty vector leaves a stream of length zero, which still exists under the header's name.
    if (!header.empty()) pStream->Write(header.data(), static_cast<ULONG>(header.size()), &n);
    // The stream is closed before the commit of its root. The root was opened for exclusive use,
    // so it has to be released before the test opens the path as a catalog.
    pStream->Release();
    pRoot->Commit(STGC_DEFAULT);
    pRoot->Release();
}

// Each test starts from two closed files, a master and a client already made from it, with no
// catalog in use. The tests open them through OpenClient and OpenMaster, which also make the
// opened catalog the one in use. UpdateFromMaster gets the master by path, after m_master has been
// closed.
class DistributedTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        m_masterPath = PathOf("master.cat");
        m_clientPath = PathOf("client.cat");
        // The master: folder Sales with two items, one depending on the
        // other, and a user class Sales.
        MakeCatalog(m_master, m_masterPath, {"Sales"});
        auto* pSales = static_cast<AtFolder*>(m_master.GetCatList()->FindByName("Sales"));
        auto* pBase = new AtNode(nullptr, "Base", 0);
        pSales->AddChild(pBase);
        auto* pDerived = new AtNode(nullptr, "Derived", 0);
        pSales->AddChild(pDerived);
        // The dependent item comes first, the item it depends on second. This single entry is the
        // count of 1 the tests start from on the client's side.
        ASSERT_TRUE(m_master.GetValueDependencies()->AddDependency(pDerived->GetID(), pBase->GetID()));
        AtCatalogAdmin* pAdmin = m_master.GetCatalogAdmin();
        ASSERT_TRUE(pAdmin->AddUserProfile(new AtUserProfile("Sales", "pw"), pAdmin->GetCreatorProfile()));
        // The ID pair and the name space are there to be recognised: the copy test reads both back
        // from the client.
        m_master.GetIdsMap()->Insert("OLD-ID", "NEW-ID");
        m_master.SetNameSpace("master-space");
        ASSERT_TRUE(m_master.Save());

        ASSERT_TRUE(m_client.Create(m_clientPath.c_str()));
        // A client made in the same second still needs a stamp of its own.
        m_client.SetCreateTime(CTime(m_master.GetCreateTime().GetTime() + 100));
        ASSERT_TRUE(CreateDistributedCopy(m_client, m_master, "Client of the sales catalog"));
        m_client.Close();
        m_master.Close();
        // The catalog in use and the remembered profile are held outside the two CatFile objects,
        // so closing the files does not reset them. Both are cleared so that a test starts without
        // traces of the set-up.
        UseCatalog(nullptr);
        AtCatalogAdmin::ForgetRememberedProfile();
    }
    void TearDown() override {
        // Runs after failed assertions too, so a test may stop with either file open. The files
        // are closed before the base class clears up its own part.
        m_client.Close();
        m_master.Close();
        FacadeTest::TearDown();
    }
    void OpenClient() {
        ASSERT_EQ(m_client.Open(m_clientPath.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        UseCatalog(&m_client);
        // The tests use the item list without a further test for null, so its absence has to show
        // here.
        ASSERT_NE(m_client.GetCatList(), nullptr);
    }
    // Opens the master for a change; the caller saves and closes it.
    void OpenMaster() {
        ASSERT_EQ(m_master.Open(m_masterPath.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        UseCatalog(&m_master);
        ASSERT_NE(m_master.GetCatList(), nullptr);
    }
    // Leaves the master saved and closed and no catalog in use, so the caller can open the client
    // next. The client must not be needed as the catalog in use during the call, because
    // OpenMaster replaces it.
    void AddMasterFolder(const char* name) {
        OpenMaster();
        m_master.GetCatList()->AddChild(new AtFolder(nullptr, name, 0));
        ASSERT_TRUE(m_master.Save());
        m_master.Close();
        UseCatalog(nullptr);
    }

    std::string m_masterPath, m_clientPath;
    // Both objects are closed and opened again within a test. What a test needs after a Close is
    // therefore kept by value, as IDs, times and names, not as pointers to nodes.
    CatFile m_master, m_client;
};

// The set-up closes the client without a Save after CreateDistributedCopy, so what is read here
// from the reopened file also shows that making the copy writes the client.
TEST_F(DistributedTest, ClientCopyIsMarkedAndLinkedToItsMaster) {
    OpenClient();
    EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"*Sales"}));
    EXPECT_STREQ(m_client.GetDescription(), "Client of the sales catalog");
    EXPECT_EQ(m_client.GetNameSpace(), "master-space");
    // Zero means that no update has run yet; making the copy does not count as one.
    EXPECT_EQ(m_client.GetUpdateTime().GetTime(), 0);
    AtCatalogAdmin* pAdmin = m_client.GetCatalogAdmin();
    EXPECT_EQ(pAdmin->GetMasterCatalogPath(), CString(m_masterPath.c_str()));
    EXPECT_TRUE(pAdmin->IsAutomaticUpdate());
    EXPECT_FALSE(pAdmin->IsDistributed());
    CatFile master;
    ASSERT_EQ(master.Open(m_masterPath.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    // The link to the master rests on its creation stamp, which the client keeps among its
    // compatible stamps. The client's own creation stamp stays different, which the next check
    // shows.
    EXPECT_TRUE(pAdmin->IsCompatibleCatalogStamp(master.GetCreateTime()));
    EXPECT_NE(m_client.GetCreateTime(), master.GetCreateTime());
    master.Close();
    AtUserProfile* pSales = pAdmin->FindUserProfile("Sales");
    ASSERT_NE(pSales, nullptr);
    EXPECT_NE(pSales->TestFlags(AtUserProfile::OPTION_FROM_MASTER), 0u);
    EXPECT_EQ(m_client.GetValueDependencies()->GetCount(), 1);
    CString value;
    EXPECT_TRUE(m_client.GetIdsMap()->Lookup("OLD-ID", value));
    EXPECT_EQ(value, "NEW-ID");

    // The master itself keeps its items unmarked.
    m_client.Close();
    OpenMaster();
    EXPECT_EQ(TopLevel(m_master), (std::vector<std::string>{"Sales"}));
}

TEST_F(DistributedTest, UpdateTakesInTheMastersChangesAndKeepsLocalItems) {
    OpenClient();
    m_client.GetCatList()->AddChild(new AtFolder(nullptr, "Mine", 0));
    ASSERT_TRUE(m_client.Save());
    m_client.Close();

    OpenMaster();
    auto* pNew = new AtFolder(nullptr, "New", 0);
    m_master.GetCatList()->AddChild(pNew);
    auto* pTotal = new AtNode(nullptr, "Total", 0);
    pNew->AddChild(pTotal);
    auto* pSales = static_cast<AtFolder*>(m_master.GetCatList()->FindByName("Sales"));
    // Base is the head because the set-up added it before Derived. The IDs are copied out because
    // the nodes belong to the master, which is closed before the client is looked at.
    const CatListID baseId = static_cast<AtNode*>(pSales->GetChildren().GetHead())->GetID();
    const CatListID totalId = pTotal->GetID();
    ASSERT_TRUE(m_master.GetValueDependencies()->AddDependency(totalId, baseId));
    ASSERT_TRUE(m_master.Save());
    // Read after the Save, so that it is the time stored in the file. The client takes exactly
    // this value as its update time.
    const CTime masterModified = m_master.GetModificationTime();
    m_master.Close();

    OpenClient();
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_DONE);
    // Before the update the client held *Sales, Mine. The master's items are taken out and put in
    // again behind the local ones, in the master's order, which gives Mine, *Sales, *New.
    EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"Mine", "*Sales", "*New"}));
    EXPECT_EQ(m_client.GetUpdateTime(), masterModified);
    ValueDependencyMap* pDeps = m_client.GetValueDependencies();
    ASSERT_NE(pDeps->Lookup(totalId), nullptr);
    // Looked up with the IDs read in the master: items keep their IDs on the way into the client,
    // so dependencies still point to the right items.
    EXPECT_EQ(pDeps->Lookup(totalId)->count(baseId), 1u);
    // Derived on Base from the first copy and Total on Base from the update make 2, so the old
    // entry is neither lost nor doubled.
    EXPECT_EQ(pDeps->GetCount(), 2);

    // It was committed: the file holds the same.
    m_client.Close();
    OpenClient();
    EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"Mine", "*Sales", "*New"}));
    EXPECT_EQ(m_client.GetUpdateTime(), masterModified);
}

TEST_F(DistributedTest, ItemsTheMasterDroppedLoseTheirDependencies) {
    OpenMaster();
    CObList top;
    // The nodes are passed in a list of their own, because the children list itself shrinks while
    // they are removed.
    top.AddTail(&m_master.GetCatList()->GetChildren());
    m_master.GetCatList()->RemoveAndDeleteNodes(top);
    m_master.GetValueDependencies()->DeleteAll();
    m_master.GetCatList()->AddChild(new AtFolder(nullptr, "Other", 0));
    ASSERT_TRUE(m_master.Save());
    m_master.Close();

    OpenClient();
    // The entry is still there before the update, so the 0 below is the work of the update and not
    // of the earlier copy.
    ASSERT_EQ(m_client.GetValueDependencies()->GetCount(), 1);
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_DONE);
    EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"*Other"}));
    EXPECT_EQ(m_client.GetValueDependencies()->GetCount(), 0);
}

TEST_F(DistributedTest, SecondUpdateFromTheSameMasterChangesNothing) {
    OpenClient();
    // The master has not changed since the copy, but the client's update time is still 0, so this
    // first update does its work and records the master's time.
    ASSERT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_DONE);
    const std::vector<std::string> afterFirst = TopLevel(m_client);
    const CTime updated = m_client.GetUpdateTime();
    EXPECT_NE(updated.GetTime(), 0);
    m_client.Close();
    const std::vector<char> bytes = FileBytes(m_clientPath);

    OpenClient();
    // The answer is the same as for an update that merged something. Only the comparison of the
    // file's bytes tells that this one wrote nothing.
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_DONE);
    m_client.Close();
    EXPECT_EQ(FileBytes(m_clientPath), bytes);  // nothing written

    // Forced, it merges and writes again, to the same contents.
    OpenClient();
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), TRUE), CATALOG_UPDATE_DONE);
    EXPECT_EQ(TopLevel(m_client), afterFirst);
    EXPECT_EQ(m_client.GetUpdateTime(), updated);
    EXPECT_EQ(m_client.GetValueDependencies()->GetCount(), 1);
    EXPECT_NE(m_client.GetCatalogAdmin()->FindUserProfile("Sales"), nullptr);
    // One copy and several updates from the same master leave a single stamp: a stamp already
    // listed is not added again.
    EXPECT_EQ(m_client.GetCatalogAdmin()->GetCompatibleStamps().GetSize(), 1);
}

TEST_F(DistributedTest, FailedUpdateRestoresTheClientAsItWas) {
    // A dependency entry that names no item of the client stops the update
    // of the dependencies, and with it the whole update.
    OpenClient();
    // AddDependency takes IDs without an item behind them, so the stray entry can be planted here
    // and saved with the client.
    ASSERT_TRUE(m_client.GetValueDependencies()->AddDependency(CatListID(CTime(12345), 77), CatListID(CTime(12345), 78)));
    ASSERT_TRUE(m_client.Save());
    m_client.Close();
    // Gives the update a real change to take in. Without the new folder an unchanged item list
    // would not show that the client was put back.
    AddMasterFolder("New");
    const std::vector<char> bytes = FileBytes(m_clientPath);

    OpenClient();
    const std::vector<std::string> before = TopLevel(m_client);
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_FAILED);
    EXPECT_EQ(TopLevel(m_client), before);
    EXPECT_EQ(m_client.GetUpdateTime().GetTime(), 0);
    // The copied entry and the stray one: the failed update has not tidied up either of them.
    EXPECT_EQ(m_client.GetValueDependencies()->GetCount(), 2);
    m_client.Close();
    EXPECT_EQ(FileBytes(m_clientPath), bytes);
}

TEST_F(DistributedTest, AdministrationThatCannotBeMergedAnswers2) {
    OpenMaster();
    AtCatalogAdmin* pAdmin = m_master.GetCatalogAdmin();
    // RemoveUserProfile hands the profile back to the caller, who has to delete it.
    delete pAdmin->RemoveUserProfile("Sales", TRUE);
    m_master.GetCatList()->AddChild(new AtFolder(nullptr, "New", 0));
    ASSERT_TRUE(m_master.Save());
    m_master.Close();

    OpenClient();
    // The active class is now one that the master no longer has, so the merged administration has
    // nothing to make active again. That is what stops this update.
    ASSERT_TRUE(m_client.GetCatalogAdmin()->SetActiveProfile("Sales", "pw"));
    const std::vector<char> bytes = FileBytes(m_clientPath);
    // Drops earlier messages, so that a box found below comes from the update.
    m_presenter.Clear();
    EXPECT_EQ(UpdateFromMaster(m_client, m_masterPath.c_str(), FALSE), CATALOG_UPDATE_ADMIN_NOT_MERGED);
    EXPECT_FALSE(m_presenter.Boxes().empty());  // the class could not be made active again
    // The master's new folder is missing here on purpose: items are not taken over when the
    // administration cannot be merged.
    EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"*Sales"}));
    EXPECT_NE(m_client.GetCatalogAdmin()->FindUserProfile("Sales"), nullptr);
    m_client.Close();
    EXPECT_EQ(FileBytes(m_clientPath), bytes);
}

TEST_F(DistributedTest, MastersThatCannotBeReadLeaveTheClientUntouched) {
    const std::string missing = PathOf("missing.cat");
    const std::string garbage = PathOf("garbage.cat");
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "not a compound file";
    }
    const std::string shortHeader = PathOf("short.cat");
    WriteHeaderOnlyFile(shortHeader, {1, 2, 3});
    const std::string oldVersion = PathOf("old.cat");
    CatFileHeader header;
    header.SetVersionText("4.0");
    header.SetVersion(15000);
    // The header is complete and written in the usual form, so the refusal concerns its version
    // and gets a code other than that of the three-byte header.
    WriteHeaderOnlyFile(oldVersion, header.ToBytes(CatFileHeader::GetNameSpaceSeed()));
    // A readable header, but no contents.
    const std::string empty = PathOf("empty.cat");
    {
        CatFile file;
        ASSERT_TRUE(file.Create(empty.c_str()));
        // Differs from the client's name space, so the loop below would notice if header data were
        // taken over before the update failed.
        file.SetNameSpace("other-space");
        ASSERT_TRUE(file.WriteHeader());
        ASSERT_TRUE(file.Commit());
        file.Close();
    }

    struct Case {
        const std::string* path;
        int code;
    };
    // The cases fail at successive stages: opening the file, reading its header, accepting its
    // version and, for the last one, loading its contents.
    const Case cases[] = {
        {&missing, CATALOG_UPDATE_CANNOT_OPEN_MASTER}, {&garbage, CATALOG_UPDATE_CANNOT_OPEN_MASTER},
        {&shortHeader, CATALOG_UPDATE_BAD_MASTER_HEADER}, {&oldVersion, CATALOG_UPDATE_BAD_MASTER_VERSION},
        {&empty, CATALOG_UPDATE_FAILED},
    };
    const std::vector<char> bytes = FileBytes(m_clientPath);
    OpenClient();
    EXPECT_EQ(UpdateFromMaster(m_client, m_clientPath.c_str(), TRUE), CATALOG_UPDATE_FAILED);  // itself
    for (const Case& c : cases) {
        // Forced, so that no master is passed over because of its time. The client stays open
        // throughout, so each case also runs on the client that the failure before it left behind.
        EXPECT_EQ(UpdateFromMaster(m_client, c.path->c_str(), TRUE), c.code) << *c.path;
        EXPECT_EQ(TopLevel(m_client), (std::vector<std::string>{"*Sales"})) << *c.path;
        EXPECT_EQ(m_client.GetNameSpace(), "master-space") << *c.path;
    }
    m_client.Close();
    EXPECT_EQ(FileBytes(m_clientPath), bytes);

    // Nor can a client be made from such a master.
    CatFile master, client;
    // Opening succeeds because the header is readable. The refusal below therefore comes from
    // CreateDistributedCopy itself.
    ASSERT_EQ(master.Open(empty.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    ASSERT_TRUE(client.Create(PathOf("client2.cat").c_str()));
    EXPECT_FALSE(CreateDistributedCopy(client, master, "none"));
    client.Close();
    master.Close();
}

}  // namespace
