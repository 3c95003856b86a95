// The folders facade's own column item (no test maker installed): an
// expression over one catalog column value that lives in the folder tree,
// is saved with the catalog and comes back when the catalog is opened again.
#include "FacadesTestSupport.h"

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "catalog/facades/EditFoldersFacade.h"

namespace {

// The maker of column items is static and shared by all facades, so a test that changes it has to
// put the previous one back, or the tests after it would run with the wrong maker.
class EditFoldersColumnItemTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // Null puts the program's own maker back.
        m_previousMaker = CEditFoldersFacade::SetColumnItemMaker(nullptr);
    }
    void TearDown() override {
        CEditFoldersFacade::SetColumnItemMaker(m_previousMaker);
        FacadeTest::TearDown();
    }

    // The column value the item's single token refers to, or null.
    static AtDbCol* ValueOf(AtNode* pItem) {
        auto* pExpr = dynamic_cast<AtExpr*>(pItem);
        // Exactly one token is required. An item that is no expression and a token that refers to
        // something other than a column value give null as well.
        if (pExpr == nullptr || pExpr->GetTokenCount() != 1) return nullptr;
        return dynamic_cast<AtDbCol*>(pExpr->GetFirstToken()->GetReferencedValue());
    }

    CEditFoldersFacade::ColumnItemMaker m_previousMaker = nullptr;
};

TEST_F(EditFoldersColumnItemTest, DefaultItemIsAnExpressionThatSurvivesSaveAndReopen) {
    const std::string path = PathOf("items.cat");
    // Declared outside the block because the item and its catalog are gone when the ID and type
    // are compared with the reopened ones.
    CatListID id;
    int type = 0;
    {
        CatFile file;
        MakeCatalog(file, path, {"Sales"});
        CEditFoldersFacade facade;
        auto* pSales = dynamic_cast<AtFolder*>(facade.GetCatList()->FindByName("Sales"));
        ASSERT_NE(pSales, nullptr);
        AtColumn* pName = ColumnOf(FindSample(file.GetRoot()).customers, "NAME");
        ASSERT_NE(pName, nullptr);

        AtNode* pItem = nullptr;
        // The empty name asks for one made from the column: NAME becomes Name.
        ASSERT_EQ(facade.AddColumnItem(pName, pSales, pItem, "", FALSE), EDIT_FOLDERS_DONE);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->GetParent(), pSales);
        EXPECT_EQ(pItem->GetName(), "Name");
        EXPECT_TRUE(pItem->GetID().IsValid());
        EXPECT_EQ(pItem->GetPermissionState(), 1);
        auto* pExpr = dynamic_cast<AtExpr*>(pItem);
        ASSERT_NE(pExpr, nullptr);
        EXPECT_EQ(pExpr->GetKind(), AtExpr::KindSingleValue);
        AtDbCol* pValue = ValueOf(pItem);
        ASSERT_NE(pValue, nullptr);
        EXPECT_EQ(pValue->GetMetaColumn(), pName);
        EXPECT_NE(pValue->GetDataType(), 0);
        EXPECT_TRUE(pExpr->IsParsed());
        EXPECT_EQ(pExpr->GetDataType(), pValue->GetDataType());
        id = pItem->GetID();
        type = pValue->GetDataType();

        // On failure the text of the first message box is printed, as the result alone does not
        // tell the reason.
        ASSERT_TRUE(facade.Commit()) << (m_presenter.Boxes().empty() ? "" : m_presenter.Boxes()[0].text);
        UseCatalog(nullptr);
        file.Close();
    }

    CatFile reopened;
    ASSERT_EQ(reopened.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    UseCatalog(&reopened);
    LogOnCreator(reopened);
    CEditFoldersFacade facade;
    ASSERT_NE(facade.GetCatList(), nullptr);
    auto* pSales = dynamic_cast<AtFolder*>(facade.GetCatList()->FindByName("Sales"));
    ASSERT_NE(pSales, nullptr);
    ASSERT_EQ(pSales->GetChildren().GetCount(), 1);
    auto* pItem = static_cast<AtNode*>(pSales->GetChildren().GetHead());
    EXPECT_EQ(pItem->GetName(), "Name");
    EXPECT_EQ(pItem->GetID(), id);
    AtDbCol* pValue = ValueOf(pItem);
    ASSERT_NE(pValue, nullptr);
    // The column is looked up again in the reopened catalog. The saved item must refer to that
    // newly loaded object, as the column of the first session no longer serves.
    EXPECT_EQ(pValue->GetMetaColumn(), ColumnOf(FindSample(reopened.GetRoot()).customers, "NAME"));
    EXPECT_EQ(pValue->GetDataType(), type);
    // The cast needs no test of its own: ValueOf has answered a value, which it does for an AtExpr
    // alone.
    EXPECT_EQ(static_cast<AtExpr*>(pItem)->GetKind(), AtExpr::KindSingleValue);
    UseCatalog(nullptr);
    reopened.Close();
}

}  // namespace
