// The folders and joins facades over a real open catalog: every result code,
// the cached access states after a change, copies of master items, and
// committing and reverting.
#include "FacadesTestSupport.h"

#include "catalog/model/AtDbCol.h"
#include "catalog/joins/AtPath.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/facades/EditJoinsFacade.h"
#include "catalog/facades/EditTablesFacade.h"

namespace {

// Every test works on a saved catalog with two empty top-level folders, Sales and Stock, and the
// creator as the user class whose rights are changed. Column items come from the test maker, not
// from the program's own.
class EditFoldersTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        MakeCatalog(m_file, PathOf("folders.cat"), {"Sales", "Stock"});
        m_pFacade = std::make_unique<CEditFoldersFacade>();
        m_pList = m_pFacade->GetCatList();
        ASSERT_NE(m_pList, nullptr);
        m_pSales = Folder("Sales");
        m_pStock = Folder("Stock");
        m_previousMaker = CEditFoldersFacade::SetColumnItemMaker(MakeTestColumnItem);
    }
    void TearDown() override {
        CEditFoldersFacade::SetColumnItemMaker(m_previousMaker);
        // The facade works on parts of the open file, so it goes before the file is closed.
        m_pFacade.reset();
        m_file.Close();
        FacadeTest::TearDown();
    }
    // Answers null both for a path that is not found and for an item that is no folder.
    AtFolder* Folder(const char* path) { return dynamic_cast<AtFolder*>(m_pList->FindByName(path)); }
    AtUserProfile* Creator() { return m_file.GetCatalogAdmin()->GetCreatorProfile(); }
    SampleMeta Meta() {
        SampleMeta meta = FindSample(m_file.GetRoot());
        // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(meta.orders, nullptr);
        return meta;
    }

    CatFile m_file;
    std::unique_ptr<CEditFoldersFacade> m_pFacade;
    AtCatList* m_pList = nullptr;
    AtFolder* m_pSales = nullptr;
    AtFolder* m_pStock = nullptr;
    CEditFoldersFacade::ColumnItemMaker m_previousMaker = nullptr;
};

TEST_F(EditFoldersTest, NamesAreTestedTrimmedAndStoredAsGiven) {
    struct Case {
        const char* name;
        BOOL allowDuplicate;
        int code;
    };
    // " Sales " is trimmed to a name in use, while "sales" is free because case counts. A
    // backslash is refused even with duplicates allowed: that switch lifts the test for used
    // names, not the one for valid names.
    const Case cases[] = {
        {"Sales", FALSE, EDIT_FOLDERS_NAME_USED},   {" Sales ", FALSE, EDIT_FOLDERS_NAME_USED},
        {"   ", FALSE, EDIT_FOLDERS_INVALID_NAME},   {"", FALSE, EDIT_FOLDERS_INVALID_NAME},
        {"North\\South", TRUE, EDIT_FOLDERS_INVALID_NAME}, {"sales", FALSE, EDIT_FOLDERS_DONE},
    };
    for (const Case& c : cases) {
        AtFolder* pNew = nullptr;
        EXPECT_EQ(m_pFacade->CreateFolder(c.name, m_pList, pNew, nullptr, c.allowDuplicate), c.code) << c.name;
        // The out pointer tells success as well: it stays null for every refused name.
        EXPECT_EQ(pNew != nullptr, c.code == EDIT_FOLDERS_DONE) << c.name;
    }
    AtFolder* pLead = nullptr;
    ASSERT_EQ(m_pFacade->CreateFolder(" Lead", m_pList, pLead, nullptr, FALSE), EDIT_FOLDERS_DONE);
    // The blank is left out for the test of the name but kept in the stored name.
    EXPECT_EQ(pLead->GetName(), " Lead");
    EXPECT_EQ(pLead->GetParent(), m_pList);
}

TEST_F(EditFoldersTest, DuplicateAllowedGetsAUniqueNameAndGoesBeforeTheGivenNode) {
    AtFolder* pNew = nullptr;
    ASSERT_EQ(m_pFacade->CreateFolder("Sales", m_pList, pNew, m_pStock, TRUE), EDIT_FOLDERS_DONE);
    EXPECT_NE(pNew->GetName(), "Sales");
    CObList& top = m_pList->GetChildren();
    ASSERT_EQ(top.GetCount(), 3);
    POSITION pos = top.GetHeadPosition();
    // Steps over Sales, so that the next node read is the one in second place.
    top.GetNext(pos);
    EXPECT_EQ(top.GetNext(pos), pNew);  // between Sales and Stock
    EXPECT_TRUE(pNew->GetID().IsValid());
    // The caches of the changed folder are filled for the active class.
    EXPECT_EQ(pNew->GetPermissionState(), 1);
    EXPECT_EQ(pNew->GetSelectValuesState(), 1);
}

TEST_F(EditFoldersTest, CachesFollowADeniedFolder) {
    Creator()->SetNodePermitted(m_pSales, FALSE);
    AtFolder* pInner = nullptr;
    ASSERT_EQ(m_pFacade->CreateFolder("Inner", m_pSales, pInner, nullptr, FALSE), EDIT_FOLDERS_DONE);
    // In these caches 1 stands for permitted and 2 for denied.
    EXPECT_EQ(m_pSales->GetPermissionState(), 2);
    // Inner has no denial of its own; it takes over that of Sales. The right to select values is
    // separate and stays at 1.
    EXPECT_EQ(pInner->GetPermissionState(), 2);
    EXPECT_EQ(pInner->GetSelectValuesState(), 1);
}

TEST_F(EditFoldersTest, TableFolderRespectsTheUserClass) {
    SampleMeta meta = Meta();
    Creator()->SetMetaPermitted(meta.orders, FALSE);
    AtFolder* pNew = nullptr;
    EXPECT_EQ(m_pFacade->AddTableFolder(meta.orders, m_pSales, pNew, ""), EDIT_FOLDERS_DENIED);
    EXPECT_EQ(pNew, nullptr);
    // The refusal comes before anything is put into the folder.
    EXPECT_TRUE(m_pSales->GetChildren().IsEmpty());
    // Customers is not denied, so this answer is due to the backslash in the name.
    EXPECT_EQ(m_pFacade->AddTableFolder(meta.customers, m_pSales, pNew, "Bad\\Name"), EDIT_FOLDERS_INVALID_NAME);
    ASSERT_EQ(m_pFacade->AddTableFolder(meta.customers, m_pSales, pNew, ""), EDIT_FOLDERS_DONE);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetName(), "Customers");
    EXPECT_EQ(pNew->GetParent(), m_pSales);
}

// A maker owns the value it is given, even when it makes no item, so it has to delete it before
// answering null.
AtNode* MakeNothing(AtDbCol* pValue, const char*) {
    delete pValue;
    return nullptr;
}

TEST_F(EditFoldersTest, ColumnItemCodes) {
    SampleMeta meta = Meta();
    AtColumn* pName = ColumnOf(meta.customers, "NAME");
    // Type 0 means no data type, which is what AddColumnItem refuses below.
    AtColumn* pUntyped = new AtColumn("RAW", meta.customers, 0);
    AtNode* pItem = nullptr;
    ASSERT_EQ(m_pFacade->AddColumnItem(pName, m_pSales, pItem, "", FALSE), EDIT_FOLDERS_DONE);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetName(), "Name");
    EXPECT_EQ(pItem->GetParent(), m_pSales);
    // The first item got the name Name from its column, so giving that name outright now collides
    // with it.
    EXPECT_EQ(m_pFacade->AddColumnItem(pName, m_pSales, pItem, "Name", FALSE), EDIT_FOLDERS_NAME_USED);
    // A blank name is invalid, whereas the empty name above asks for the column's own name.
    EXPECT_EQ(m_pFacade->AddColumnItem(pName, m_pSales, pItem, " ", FALSE), EDIT_FOLDERS_INVALID_NAME);
    EXPECT_EQ(m_pFacade->AddColumnItem(pName, m_pSales, pItem, "A\\B", FALSE), EDIT_FOLDERS_INVALID_NAME);
    EXPECT_EQ(m_pFacade->AddColumnItem(pUntyped, m_pSales, pItem, "", FALSE), EDIT_FOLDERS_NO_DATA_TYPE);
    // pItem pointed to the first item before; a refused call sets it back to null.
    EXPECT_EQ(pItem, nullptr);
    Creator()->SetMetaPermitted(meta.orders, FALSE);
    EXPECT_EQ(m_pFacade->AddColumnItem(ColumnOf(meta.orders, "ID"), m_pSales, pItem, "", FALSE), EDIT_FOLDERS_DENIED);
    CEditFoldersFacade::SetColumnItemMaker(MakeNothing);
    // A column of a third table, because orders is denied by now and would be refused before the
    // maker is asked.
    EXPECT_EQ(m_pFacade->AddColumnItem(ColumnOf(meta.items, "LABEL"), m_pSales, pItem, "", FALSE),
              EDIT_FOLDERS_NOT_MADE);
    EXPECT_EQ(m_pSales->GetChildren().GetCount(), 1);
}

TEST_F(EditFoldersTest, AddItemTestsTheNameOnly) {
    auto* pItem = new AtNode(nullptr, "Total", 0);
    // From here on the folder owns the item. A refused item stays with the caller, as pSecond
    // shows.
    ASSERT_EQ(m_pFacade->AddItem("Total", pItem, m_pSales, FALSE), EDIT_FOLDERS_DONE);
    auto* pSecond = std::make_unique<AtNode>(nullptr, "Total", 0).release();
    EXPECT_EQ(m_pFacade->AddItem("Total", pSecond, m_pSales, FALSE), EDIT_FOLDERS_NAME_USED);
    // A tab is trimmed like a blank, which leaves an empty name.
    EXPECT_EQ(m_pFacade->AddItem("\t", pSecond, m_pSales, FALSE), EDIT_FOLDERS_INVALID_NAME);
    delete pSecond;  // refused: still the caller's
    EXPECT_EQ(pItem->GetParent(), m_pSales);
    EXPECT_EQ(m_pSales->GetPermissionState(), 1);
}

TEST_F(EditFoldersTest, MoveCodes) {
    AtFolder* pInner = nullptr;
    ASSERT_EQ(m_pFacade->CreateFolder("Inner", m_pSales, pInner, nullptr, FALSE), EDIT_FOLDERS_DONE);
    // Named like the top-level folder Stock, so that moving it up to the top level collides.
    auto* pItem = new AtNode(nullptr, "Stock", 0);
    ASSERT_EQ(m_pFacade->AddItem("Stock", pItem, pInner, FALSE), EDIT_FOLDERS_DONE);

    // Inner lies within Sales, so the move would make the folder its own descendant and cut both
    // off from the tree.
    EXPECT_EQ(m_pFacade->MoveItem(m_pSales, pInner, nullptr, FALSE), EDIT_FOLDERS_MOVE_INTO_OWN_FOLDER);
    EXPECT_EQ(m_pFacade->MoveItem(m_pSales, m_pSales, nullptr, FALSE), EDIT_FOLDERS_MOVE_ONTO_ITSELF);
    EXPECT_EQ(m_pFacade->MoveItem(pItem, m_pList, nullptr, FALSE), EDIT_FOLDERS_MOVE_NAME_USED);

    const CatListID id = pItem->GetID();
    // With duplicates allowed the item gets a new, unique name but keeps its ID. What refers to
    // the item by ID, such as access entries, therefore still finds it.
    ASSERT_EQ(m_pFacade->MoveItem(pItem, m_pList, nullptr, TRUE), EDIT_FOLDERS_DONE);
    EXPECT_EQ(pItem->GetParent(), m_pList);
    EXPECT_NE(pItem->GetName(), "Stock");
    EXPECT_EQ(pItem->GetID(), id);
    EXPECT_TRUE(pInner->GetChildren().IsEmpty());

    // A master item is refused before any other test, even onto itself.
    m_pStock->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    EXPECT_EQ(m_pFacade->MoveItem(m_pStock, m_pStock, nullptr, FALSE), EDIT_FOLDERS_FROM_MASTER);
    auto* pInMaster = new AtNode(nullptr, "Deep", 0);
    m_pStock->AddChild(pInMaster);
    // Deep has no master flag of its own. It is refused because the folder it lies in comes from
    // the master.
    EXPECT_EQ(m_pFacade->MoveItem(pInMaster, m_pSales, nullptr, FALSE), EDIT_FOLDERS_FROM_MASTER);
}

TEST_F(EditFoldersTest, CopyOfAMasterItemIsLocalWithNewIdsAndTheSameDenials) {
    m_pStock->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    auto* pChild = new AtNode(nullptr, "Units", AT_NODE_FROM_MASTER);
    m_pStock->AddChild(pChild);
    // The denial is set on the child alone, so the checks below can tell whether it went to the
    // child's copy or to the copied folder.
    Creator()->SetNodePermitted(pChild, FALSE);

    AtNode* pCopy = nullptr;
    // The target is the folder that already holds Stock, so without duplicates allowed the copy
    // fails on its own source's name.
    EXPECT_EQ(m_pFacade->CopyItem(m_pStock, m_pList, pCopy, nullptr, FALSE), EDIT_FOLDERS_COPY_NAME_USED);
    EXPECT_EQ(pCopy, nullptr);
    ASSERT_EQ(m_pFacade->CopyItem(m_pStock, m_pSales, pCopy, nullptr, FALSE), EDIT_FOLDERS_DONE);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetParent(), m_pSales);
    EXPECT_FALSE(CEditFoldersFacade::IsFromMaster(pCopy));
    auto* pCopyFolder = dynamic_cast<AtFolder*>(pCopy);
    ASSERT_NE(pCopyFolder, nullptr);
    ASSERT_EQ(pCopyFolder->GetChildren().GetCount(), 1);
    auto* pChildCopy = static_cast<AtNode*>(pCopyFolder->GetChildren().GetHead());
    EXPECT_FALSE(CEditFoldersFacade::IsFromMaster(pChildCopy));
    EXPECT_TRUE(pCopy->GetID().IsValid());
    EXPECT_NE(pCopy->GetID(), m_pStock->GetID());
    EXPECT_NE(pChildCopy->GetID(), pChild->GetID());
    // Access entries go by ID and the copy has a new one, so the denial has to be entered again
    // for it. Without that a copy would open what was denied.
    EXPECT_FALSE(Creator()->IsNodeOwnPermitted(pChildCopy));
    EXPECT_TRUE(Creator()->IsNodeOwnPermitted(pCopy));
    // The source is left as it was.
    EXPECT_TRUE(CEditFoldersFacade::IsFromMaster(m_pStock));
    EXPECT_EQ(m_pStock->GetChildren().GetCount(), 1);
}

TEST_F(EditFoldersTest, DeleteDropsTheItemAndItsAccessEntries) {
    auto* pItem = new AtNode(nullptr, "Gone", 0);
    ASSERT_EQ(m_pFacade->AddItem("Gone", pItem, m_pSales, FALSE), EDIT_FOLDERS_DONE);
    Creator()->SetNodePermitted(pItem, FALSE);
    const CatListID id = pItem->GetID();
    // Access entries are found by ID, so a node outside the tree with the same ID can ask for the
    // entry after the item itself has been deleted. The assertion below first shows that the probe
    // does see the denial.
    AtNode probe(nullptr, "probe", 0);
    probe.SetID(id);
    ASSERT_FALSE(Creator()->IsNodeOwnPermitted(&probe));

    m_pStock->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    EXPECT_EQ(m_pFacade->DeleteItem(m_pStock), EDIT_FOLDERS_FROM_MASTER);
    EXPECT_EQ(m_pFacade->DeleteItem(pItem), EDIT_FOLDERS_DONE);
    EXPECT_TRUE(m_pSales->GetChildren().IsEmpty());
    EXPECT_TRUE(Creator()->IsNodeOwnPermitted(&probe));
    EXPECT_EQ(Folder("Stock"), m_pStock);
}

TEST_F(EditFoldersTest, RenameCodes) {
    // The item itself is not left out of the test, so its present name counts as used.
    EXPECT_EQ(m_pFacade->RenameItem(m_pSales, "Sales"), EDIT_FOLDERS_RENAME_NAME_USED);
    EXPECT_EQ(m_pFacade->RenameItem(m_pSales, " Stock"), EDIT_FOLDERS_RENAME_NAME_USED);
    EXPECT_EQ(m_pFacade->RenameItem(m_pSales, " "), EDIT_FOLDERS_RENAME_INVALID_NAME);
    EXPECT_EQ(m_pFacade->RenameItem(m_pSales, "A\\B"), EDIT_FOLDERS_RENAME_INVALID_NAME);
    EXPECT_EQ(m_pFacade->RenameItem(m_pSales, " Revenue"), EDIT_FOLDERS_DONE);
    EXPECT_EQ(m_pSales->GetName(), " Revenue");
    m_pStock->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    // The blank name would give another code; the answer shows that the master flag is tested
    // before the name.
    EXPECT_EQ(m_pFacade->RenameItem(m_pStock, " "), EDIT_FOLDERS_FROM_MASTER);
}

// A node that counts the prompt-name updates it is asked for.
class PromptNode : public AtNode {
public:
    PromptNode() : AtNode(nullptr, "\\Region", 0) {}
    // Replaces the base's work with a count, so the test sees whether a rename asks for the update
    // at all.
    void UpdatePromptName() override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

TEST_F(EditFoldersTest, RenameLeavesACatalogPromptsOwnNameAsItWas) {
    auto* pPrompt = new PromptNode;
    m_pSales->AddChild(pPrompt);
    // Set back after AddChild, so that the count covers the rename alone.
    pPrompt->m_nUpdates = 0;
    ASSERT_EQ(m_pFacade->RenameItem(pPrompt, "Area"), EDIT_FOLDERS_DONE);
    EXPECT_EQ(pPrompt->GetName(), "Area");
    EXPECT_EQ(pPrompt->m_nUpdates, 0);
}

// Revert puts back the folder tree only: the tables, joins and
// administration the session holds stay the same objects, unsaved as they
// were; a rename and a deletion go back as well as an addition.
TEST_F(EditFoldersTest, RevertDropsEditsAndCommitKeepsThem) {
    // CATFILE_LOAD_NEVER answers a part just as it is in memory, without loading it. The
    // comparisons after Revert can therefore tell a kept object from one read again.
    AtRoot* pRoot = m_file.GetRoot(CATFILE_LOAD_NEVER);
    CObject* pMap = m_file.GetMap(CATFILE_LOAD_NEVER);
    AtCatalogAdmin* pAdmin = m_file.GetCatalogAdmin(CATFILE_LOAD_NEVER);
    // Kept by value: Revert replaces the whole tree, and m_pSales must not be used after it.
    const CatListID salesId = m_pSales->GetID();
    // The catalog starts unmodified, so the same check after Revert shows that the three edits
    // left no mark.
    ASSERT_FALSE(m_file.IsModified());
    AtFolder* pNew = nullptr;
    ASSERT_EQ(m_pFacade->CreateFolder("Draft", m_pList, pNew, nullptr, FALSE), EDIT_FOLDERS_DONE);
    ASSERT_EQ(m_pFacade->RenameItem(m_pSales, "Revenue"), EDIT_FOLDERS_DONE);
    ASSERT_EQ(m_pFacade->DeleteItem(m_pStock), EDIT_FOLDERS_DONE);
    EXPECT_TRUE(m_pFacade->Revert());
    // The list has to be fetched again, since the old one went with the reverted tree. Folder
    // searches in m_pList and so depends on this step.
    m_pList = m_pFacade->GetCatList();
    ASSERT_NE(m_pList, nullptr);
    EXPECT_EQ(m_file.GetCatList(CATFILE_LOAD_NEVER), m_pList);
    EXPECT_EQ(m_pList->FindByName("Draft"), nullptr);
    EXPECT_EQ(m_pList->FindByName("Revenue"), nullptr);
    ASSERT_NE(Folder("Sales"), nullptr);
    EXPECT_TRUE(Folder("Sales")->GetID() == salesId);
    EXPECT_NE(Folder("Stock"), nullptr);
    EXPECT_EQ(Folder("Sales")->GetPermissionState(), 1);
    EXPECT_EQ(m_file.GetRoot(CATFILE_LOAD_NEVER), pRoot);
    EXPECT_EQ(m_file.GetMap(CATFILE_LOAD_NEVER), pMap);
    EXPECT_EQ(m_file.GetCatalogAdmin(CATFILE_LOAD_NEVER), pAdmin);
    EXPECT_EQ(m_pFacade->GetAdmin(), pAdmin);
    EXPECT_FALSE(m_file.IsModified());

    ASSERT_EQ(m_pFacade->CreateFolder("Kept", m_pList, pNew, nullptr, FALSE), EDIT_FOLDERS_DONE);
    ASSERT_TRUE(m_pFacade->Commit());
    EXPECT_EQ(m_file.GetCatList(CATFILE_LOAD_NEVER), m_pList);  // the same list stays
    // After the commit the saved state includes Kept, so going back to it keeps the folder. The
    // list is asked for anew below, because Revert may have replaced it.
    m_pFacade->Revert();
    EXPECT_NE(m_pFacade->GetCatList()->FindByName("Kept"), nullptr);
}

TEST_F(EditFoldersTest, HoldersMakeTheirKindAndNothingWithoutACatalog) {
    {
        // The inner block ends the holders before the catalog is taken out of use below.
        EditFoldersFacadeRef folders;
        ASSERT_TRUE(folders);
        EXPECT_EQ(folders->GetCatList(), m_file.GetCatList(CATFILE_LOAD_NEVER));
        EditJoinsFacadeRef joins;
        EXPECT_TRUE(joins);
        EditTablesFacadeRef tables;
        ASSERT_TRUE(tables);
        EXPECT_EQ(tables->GetRoot(), m_file.GetRoot(CATFILE_LOAD_NEVER));
        std::unique_ptr<ICatalogFacade> profiles(CreateCurrentCatalogFacade(CATALOG_FACADE_PROFILES));
        EXPECT_NE(dynamic_cast<CEditProfilesFacade*>(profiles.get()), nullptr);
        // A kind that no facade has gives null, not a default facade.
        EXPECT_EQ(CreateCurrentCatalogFacade(7), nullptr);
    }
    UseCatalog(nullptr);
    EditFoldersFacadeRef none;
    // A holder made without a catalog in use is empty, so it has to be tested before use.
    EXPECT_FALSE(none);
}

TEST_F(EditFoldersTest, JoinsFacadeKeepsOneJoinPerPairOfTables) {
    SampleMeta meta = Meta();
    CEditJoinsFacade joins;
    AtMap* pMap = joins.GetMap();
    ASSERT_NE(pMap, nullptr);
    AtPath* pJoin = joins.AddJoin(new AtPath(meta.orders, meta.customers));
    ASSERT_NE(pJoin, nullptr);
    // Found with the tables the other way round: a join belongs to a pair of tables, whichever
    // comes first.
    EXPECT_EQ(joins.FindJoin(meta.customers, meta.orders), pJoin);
    EXPECT_EQ(joins.FindJoin(meta.orders, meta.items), nullptr);

    // The map takes over a join it accepts. This one is refused, as the pair already has a join,
    // and so stays with its unique_ptr.
    std::unique_ptr<AtPath> reversed(new AtPath(meta.customers, meta.orders));
    EXPECT_EQ(joins.AddJoin(reversed.get()), nullptr);
    EXPECT_EQ(pMap->GetJoins().GetCount(), 1);
    // A join the map does not hold is neither removed nor deleted.
    EXPECT_FALSE(joins.DeleteJoin(reversed.get()));
    std::unique_ptr<AtPath> other(new AtPath(meta.orders, meta.items));
    EXPECT_FALSE(joins.DeleteJoin(other.get()));
    // The map's join is deleted here, so pJoin must not be used afterwards.
    EXPECT_TRUE(joins.DeleteJoin(pJoin));
    EXPECT_TRUE(pMap->GetJoins().IsEmpty());
}

}  // namespace
