// A client administers the catalog's user classes: the tree of classes, a
// class's name and password, its switches, limits and permissions within its
// parent's, and who may change a class at all.
#include "AutoClientFixture.h"

#include "AutoErrors.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogEditPermissions.h"

namespace {

using zeltest::AutoErrorOf;

// 0 when the put succeeds, else its error number.
WORD PutError(IDispatch* pClass, const char* lpszName, const VARIANT& value) {
    return AutoErrorOf(pClass, lpszName, DISPATCH_PROPERTYPUT, {value});
}

// Each test starts logged on as the creator class and holds that class and its collection of
// children; the model is consulted through GetOpenCatalogAdmin where the client's view is not
// enough.
class AutoUserClassTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this test
        // the lines below would go on with a catalog that may not be there.
        if (HasFatalFailure()) return;
        m_creator = DispatchGet(m_catalog.GetDispatch(), "ActiveUserClass");
        ASSERT_NE(m_creator.GetDispatch(), nullptr);
        m_classes = DispatchGet(m_creator.GetDispatch(), "UserClasses");
    }
    void TearDown() override {
        // The objects are let go before the base class takes down what they came from; as plain
        // members they would otherwise live on until the fixture is destroyed, after TearDown.
        m_classes = VARIANT();
        m_creator = VARIANT();
        AutoClientTest::TearDown();
    }
    // Does not check the result: a refused Add shows up only when the caller uses the object it
    // expected.
    VARIANT AddClass(IDispatch* pParent, const char* lpszName) {
        VARIANT classes = DispatchGet(pParent, "UserClasses");
        return DispatchCallMethod(classes.GetDispatch(), "Add", {VARIANT::Bstr(lpszName)});
    }

    VARIANT m_creator;
    VARIANT m_classes;
};

// The order of the password steps matters: "pw9" replaces "secret", and the refused forms must
// then leave "pw9" in place.
TEST_F(AutoUserClassTest, TheCreatorClassHeadsTheTreeAndCannotBeRenamedOrDeleted) {
    IDispatch* pCreator = m_creator.GetDispatch();
    EXPECT_EQ(DispatchGet(m_catalog.GetDispatch(), "CreatorUserClass").GetDispatch(), pCreator);
    EXPECT_EQ(DispatchGet(pCreator, "Name").GetBstr(), AtCatalogAdmin::CreatorName());
    // The head of the tree has the catalog as its parent, whereas any class added below has a
    // class.
    EXPECT_EQ(DispatchGet(pCreator, "Parent").GetDispatch(), m_catalog.GetDispatch());
    EXPECT_EQ(PutError(pCreator, "Name", VARIANT::Bstr("Boss")), IDS_AUTO_UC_RENAME_CREATOR);
    EXPECT_EQ(AutoErrorOf(pCreator, "Delete", DISPATCH_METHOD, {}), IDS_AUTO_UC_DELETE_CREATOR);
    // The password can be set but never read back, in either form.
    EXPECT_EQ(PutError(pCreator, "PlainTextPassword", VARIANT::Bstr("secret")), 0);
    EXPECT_TRUE(GetOpenCatalogAdmin()->GetCreatorProfile()->VerifyPassword("secret"));
    // The two members refuse reading differently: this one with the standard result for a property
    // that cannot be read, EncryptedPassword with an error number of its own.
    EXPECT_EQ(DispatchTry(pCreator, "PlainTextPassword", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), CTL_E_GETNOTSUPPORTED);
    EXPECT_EQ(AutoErrorOf(pCreator, "EncryptedPassword", DISPATCH_PROPERTYGET, {}), IDS_AUTO_UC_PASSWORD_NOT_READABLE);
    // The transport form is decoded on put: four characters a byte.
    CString form;
    EncodeTranslatedText("pw9", form, &TranslateTransportText);
    // Three characters at four each make twelve.
    EXPECT_EQ(form.GetLength(), 12);
    ASSERT_EQ(PutError(pCreator, "EncryptedPassword", VARIANT::Bstr(form)), 0);
    EXPECT_TRUE(GetOpenCatalogAdmin()->GetCreatorProfile()->VerifyPassword("pw9"));
    // A text that is not the form (or no text) is a bad argument and keeps
    // the password.
    for (const VARIANT& bad : {VARIANT::Bstr("006"), VARIANT::Bstr("00x5"), VARIANT::I4(65)})
        EXPECT_EQ(PutError(pCreator, "EncryptedPassword", bad), IDS_AUTO_BAD_ARGUMENT);
    // The three refused values fail in different ways: "006" is not a multiple of four characters
    // long, "00x5" has the right length but an x among its digits, and 65 is no text at all.
    EXPECT_TRUE(GetOpenCatalogAdmin()->GetCreatorProfile()->VerifyPassword("pw9"));
}

// Follows one class through its life; counts are relative to nBefore, so classes already in the
// sample do not matter.
TEST_F(AutoUserClassTest, ChildClassesAreAddedFoundRenamedAndDeleted) {
    IDispatch* pClasses = m_classes.GetDispatch();
    const LONG nBefore = DispatchGet(pClasses, "Count").GetI4();
    VARIANT sales = DispatchCallMethod(pClasses, "Add", {VARIANT::Bstr("  Sales ")});
    ASSERT_NE(sales.GetDispatch(), nullptr);
    // Blanks at both ends are cut before the name is stored.
    EXPECT_EQ(DispatchGet(sales.GetDispatch(), "Name").GetBstr(), "Sales");
    EXPECT_EQ(DispatchGet(sales.GetDispatch(), "Parent").GetDispatch(), m_creator.GetDispatch());
    EXPECT_EQ(DispatchGet(pClasses, "Count").GetI4(), nBefore + 1);
    // Names are found without regard to case, which is also why "sales" counts as used below.
    EXPECT_EQ(DispatchCallMethod(pClasses, "Item", {VARIANT::Bstr("SALES")}).GetDispatch(), sales.GetDispatch());
    EXPECT_EQ(DispatchCallMethod(pClasses, "Item", {VARIANT::Bstr("nobody")}).GetDispatch(), nullptr);
    // The collection now holds nBefore + 1 classes, so this index is the first beyond its end.
    EXPECT_EQ(AutoErrorOf(pClasses, "Item", DISPATCH_METHOD, {VARIANT::I4(nBefore + 2)}), IDS_AUTO_BAD_INDEX);

    // The creator's name is refused although the creator is not in this collection: a name must be
    // unique in the whole tree, not just among brothers.
    const struct {
        VARIANT name;
        WORD error;
    } refusedAdds[] = {
        {VARIANT::I4(5), IDS_AUTO_UC_ADD_NOT_TEXT},
        {VARIANT::Bstr("   "), IDS_AUTO_UC_ADD_EMPTY},
        {VARIANT::Bstr("sales"), IDS_AUTO_UC_ADD_NAME_USED},
        {VARIANT::Bstr(AtCatalogAdmin::CreatorName()), IDS_AUTO_UC_ADD_NAME_USED},
    };
    for (const auto& add : refusedAdds) EXPECT_EQ(AutoErrorOf(pClasses, "Add", DISPATCH_METHOD, {add.name}), add.error);
    EXPECT_EQ(DispatchGet(pClasses, "Count").GetI4(), nBefore + 1);

    // A name any class holds, its own included, is refused; blanks go.
    EXPECT_EQ(PutError(sales.GetDispatch(), "Name", VARIANT::Bstr("Sales")), IDS_AUTO_UC_NAME_USED);
    // A blank name gets the same error here as a used one, whereas Add has a separate error for
    // it.
    EXPECT_EQ(PutError(sales.GetDispatch(), "Name", VARIANT::Bstr(" ")), IDS_AUTO_UC_NAME_USED);
    EXPECT_EQ(PutError(sales.GetDispatch(), "Name", VARIANT::Bstr(" Sales East ")), 0);
    // Only the outer blanks are cut; the one between the words stays.
    EXPECT_EQ(DispatchGet(sales.GetDispatch(), "Name").GetBstr(), "Sales East");

    // A class that may not add classes gets no children.
    EXPECT_EQ(PutError(sales.GetDispatch(), "CanAddOrModifyUserClasses", VARIANT::Bool(FALSE)), 0);
    // The creator is logged on and may add classes, so the right that counts is that of the class
    // which would receive the child.
    EXPECT_EQ(AutoErrorOf(DispatchGet(sales.GetDispatch(), "UserClasses").GetDispatch(), "Add", DISPATCH_METHOD,
                          {VARIANT::Bstr("Clerks")}),
              IDS_AUTO_UC_ADD_DENIED);
    // Given back so that Clerks can be added, which the deletion below needs as a second level.
    EXPECT_EQ(PutError(sales.GetDispatch(), "CanAddOrModifyUserClasses", VARIANT::Bool(TRUE)), 0);
    VARIANT clerks = AddClass(sales.GetDispatch(), "Clerks");
    ASSERT_NE(clerks.GetDispatch(), nullptr);

    // Deleted, the class takes its children with it and its wrappers go dead.
    ASSERT_EQ(DispatchTry(sales.GetDispatch(), "Delete", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pClasses, "Count").GetI4(), nBefore);
    // Clerks was not deleted by any call of its own; it went with its parent.
    EXPECT_EQ(GetOpenCatalogAdmin()->FindUserProfile("Clerks"), nullptr);
    // Both objects are still held by the test, so each must notice that its class is gone and
    // answer with an error instead of reading it.
    for (const VARIANT* pHeld : {&sales, &clerks})
        EXPECT_EQ(DispatchTry(pHeld->GetDispatch(), "Name", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), RPC_E_DISCONNECTED);
}

// The parent's switch is changed back and forth while the child stays the same object, which shows
// what is passed down and what is not.
TEST_F(AutoUserClassTest, ASwitchTheParentLacksCannotBeTouched) {
    VARIANT sales = AddClass(m_creator.GetDispatch(), "Sales");
    IDispatch* pSales = sales.GetDispatch();
    IDispatch* pCreator = m_creator.GetDispatch();
    ASSERT_EQ(PutError(pCreator, "CanCreateNewReports", VARIANT::Bool(FALSE)), 0);
    // Refused even where the value would tighten the class.
    EXPECT_EQ(PutError(pSales, "CanCreateNewReports", VARIANT::Bool(FALSE)), IDS_AUTO_PARENT_SWITCH_OFF);
    // Both values get the same error, so the parent's switch is checked before the value is looked
    // at.
    EXPECT_EQ(PutError(pSales, "CanCreateNewReports", VARIANT::Bool(TRUE)), IDS_AUTO_PARENT_SWITCH_OFF);
    // The parent passed its switch on.
    EXPECT_FALSE(DispatchGet(pSales, "CanCreateNewReports").GetBool());

    // Folders follow report creation.
    ASSERT_EQ(PutError(pCreator, "CanCreateNewReports", VARIANT::Bool(TRUE)), 0);
    ASSERT_EQ(PutError(pCreator, "CanAddOrModifyFolders", VARIANT::Bool(TRUE)), 0);
    EXPECT_TRUE(DispatchGet(pCreator, "CanAddOrModifyFolders").GetBool());
    // The creator has both switches on again, but turning a parent's switch on does not pass down:
    // report creation is still off for Sales from the step before, so folders are refused until
    // Sales gets it back itself.
    EXPECT_EQ(PutError(pSales, "CanAddOrModifyFolders", VARIANT::Bool(TRUE)), IDS_AUTO_UC_FOLDERS_WITHOUT_REPORTS);
    ASSERT_EQ(PutError(pSales, "CanCreateNewReports", VARIANT::Bool(TRUE)), 0);
    ASSERT_EQ(PutError(pSales, "CanAddOrModifyFolders", VARIANT::Bool(TRUE)), 0);
    ASSERT_EQ(PutError(pSales, "CanCreateNewReports", VARIANT::Bool(FALSE)), 0);
    // Turning report creation off took the folder switch with it, without a put of its own.
    EXPECT_FALSE(DispatchGet(pSales, "CanAddOrModifyFolders").GetBool());
}

// Uses three levels: the creator without limits, Sales with the limits set below, and Clerks,
// which is tested against them.
TEST_F(AutoUserClassTest, LimitsAndPermissionsStayWithinTheParents) {
    VARIANT sales = AddClass(m_creator.GetDispatch(), "Sales");
    VARIANT clerks = AddClass(sales.GetDispatch(), "Clerks");
    IDispatch* pSales = sales.GetDispatch();
    IDispatch* pClerks = clerks.GetDispatch();
    // Under a parent without limit, no limit is accepted.
    EXPECT_EQ(PutError(pSales, "MaxRowsRetrieved", VARIANT::I4(0)), 0);
    ASSERT_EQ(PutError(pSales, "MaxRowsRetrieved", VARIANT::I4(100000)), 0);
    ASSERT_EQ(PutError(pSales, "MaxTablesPerReport", VARIANT::I2(8)), 0);
    ASSERT_EQ(PutError(pSales, "QueryExecutionTimeWarnAfter", VARIANT::I4(30)), 0);
    ASSERT_EQ(PutError(pSales, "OuterJoinPermission", VARIANT::I2(2)), 0);

    // The rows run in order and build on each other: the limit of 500 is accepted first, and it is
    // what makes a warning at 501 too high and one at 400 acceptable. A value equal to the
    // parent's is always accepted, as 100000 and 8 show. In MaxRowsRetrieved 0 means no limit, so
    // under a limited parent it is refused like 100001.
    const struct {
        const char* member;
        VARIANT value;
        WORD error;
    } puts[] = {
        {"MaxRowsRetrieved", VARIANT::I4(100001), IDS_AUTO_UNLIMITED_UNDER_LIMIT},
        {"MaxRowsRetrieved", VARIANT::I4(0), IDS_AUTO_UNLIMITED_UNDER_LIMIT},
        {"MaxRowsRetrieved", VARIANT::I4(100000), 0},
        {"MaxRowsRetrieved", VARIANT::I4(500), 0},
        // A warning above the class's own limit.
        {"RowsRetrievedWarnAfter", VARIANT::I4(501), IDS_AUTO_LIMIT_ABOVE_PARENT},
        {"RowsRetrievedWarnAfter", VARIANT::I4(400), 0},
        {"QueryExecutionTimeWarnAfter", VARIANT::I4(31), IDS_AUTO_LIMIT_ABOVE_PARENT},
        {"MaxTablesPerReport", VARIANT::I2(9), IDS_AUTO_UC_TABLES_ABOVE_PARENT},
        {"MaxTablesPerReport", VARIANT::I2(8), 0},
        {"TablesPerReportWarnAfter", VARIANT::I2(9), IDS_AUTO_LIMIT_ABOVE_PARENT},
        // Looser than the parent's 2, or no code at all.
        {"OuterJoinPermission", VARIANT::I2(1), IDS_AUTO_RIGHTS_ABOVE_PARENT},
        {"OuterJoinPermission", VARIANT::I2(3), IDS_AUTO_RIGHTS_ABOVE_PARENT},
        {"OuterJoinPermission", VARIANT::I2(2), 0},
        {"QueryProcessing", VARIANT::I2(0), IDS_AUTO_UC_QUERY_PROCESSING},
        {"QueryProcessing", VARIANT::I2(3), 0},
        {"MaxRowsRetrieved", VARIANT::Bstr("many"), AUTO_ERROR_ARGUMENT},
    };
    for (const auto& put : puts) EXPECT_EQ(PutError(pClerks, put.member, put.value), put.error) << put.member;
    // 500 is the last accepted value; the text "many" in the final row has not touched it.
    EXPECT_EQ(DispatchGet(pClerks, "MaxRowsRetrieved").GetI4(), 500);
    EXPECT_EQ(DispatchGet(pClerks, "RowsRetrievedWarnAfter").GetI4(), 400);
    EXPECT_EQ(DispatchGet(pClerks, "QueryProcessing").GetI2(), 3);
    // Permission 2 is accepted under a parent that allows everything.
    EXPECT_EQ(PutError(pSales, "SelectDistinctPermission", VARIANT::I2(0)), 0);
    // Sales was just put at 0 for this permission, so the 2 is tighter than the parent's and
    // passes.
    EXPECT_EQ(PutError(pClerks, "SelectDistinctPermission", VARIANT::I2(2)), 0);

    // A tighter parent passes its limit down at once.
    ASSERT_EQ(PutError(pSales, "MaxRowsRetrieved", VARIANT::I4(300)), 0);
    // Clerks had 500 and was not put again, so the change came from its parent alone.
    EXPECT_EQ(DispatchGet(pClerks, "MaxRowsRetrieved").GetI4(), 300);

    // TRUE names no text-blob limit: the class stays without one.
    EXPECT_FALSE(DispatchGet(pClerks, "HasTextBlobLimit").GetBool());
    // The put succeeds but changes nothing, because TRUE carries no number to limit to.
    EXPECT_EQ(PutError(pClerks, "HasTextBlobLimit", VARIANT::Bool(TRUE)), 0);
    EXPECT_FALSE(DispatchGet(pClerks, "HasTextBlobLimit").GetBool());
    // -1 is what the client reads while there is no limit.
    EXPECT_EQ(DispatchGet(pClerks, "MaxTextBlobCharacters").GetI2(), -1);
    EXPECT_EQ(PutError(pClerks, "MaxTextBlobCharacters", VARIANT::I2(2000)), 0);
    // Setting the number is what brings the limit into being; FALSE in the next step removes it
    // and its number together.
    EXPECT_TRUE(DispatchGet(pClerks, "HasTextBlobLimit").GetBool());
    EXPECT_EQ(PutError(pClerks, "HasTextBlobLimit", VARIANT::Bool(FALSE)), 0);
    EXPECT_EQ(DispatchGet(pClerks, "MaxTextBlobCharacters").GetI2(), -1);
}

// Sales sits in the middle of the tree, so one log-on covers a class above, the class itself and a
// class below.
TEST_F(AutoUserClassTest, AClassLoggedOnChangesOnlyTheClassesBelowIt) {
    VARIANT sales = AddClass(m_creator.GetDispatch(), "Sales");
    VARIANT clerks = AddClass(sales.GetDispatch(), "Clerks");
    // The classes are built before this change of class: once Sales is active, adding below the
    // creator is refused, as the Rivals step shows.
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Sales", ""));
    ASSERT_FALSE(GetOpenCatalogAdmin()->IsCreatorLoggedOn());
    // The creator class is only handed out while the creator is logged on, yet the object obtained
    // earlier can still be called, so the refusals below rest on the check at each call.
    EXPECT_EQ(DispatchGet(m_catalog.GetDispatch(), "CreatorUserClass").GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(m_catalog.GetDispatch(), "ActiveUserClass").GetDispatch(), sales.GetDispatch());

    // Its own class and the classes above it are out of reach.
    for (IDispatch* pClass : {sales.GetDispatch(), m_creator.GetDispatch()}) {
        EXPECT_EQ(PutError(pClass, "MaxRowsRetrieved", VARIANT::I4(10)), IDS_AUTO_CLASS_NOT_EDITABLE);
        EXPECT_EQ(PutError(pClass, "PlainTextPassword", VARIANT::Bstr("x")), IDS_AUTO_CLASS_NOT_EDITABLE);
    }
    EXPECT_EQ(AutoErrorOf(sales.GetDispatch(), "Delete", DISPATCH_METHOD, {}), IDS_AUTO_CLASS_NOT_EDITABLE);
    // The collection belongs to the creator class, so adding to it would change a class above
    // Sales.
    EXPECT_EQ(AutoErrorOf(m_classes.GetDispatch(), "Add", DISPATCH_METHOD, {VARIANT::Bstr("Rivals")}),
              IDS_AUTO_CLASS_NOT_EDITABLE);
    // Below it, limits are bounded by nothing but its own rules.
    EXPECT_EQ(PutError(clerks.GetDispatch(), "MaxRowsRetrieved", VARIANT::I4(10)), 0);
    EXPECT_EQ(AutoErrorOf(clerks.GetDispatch(), "Delete", DISPATCH_METHOD, {}), 0);
}

}  // namespace
