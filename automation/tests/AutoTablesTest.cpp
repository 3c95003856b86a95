// A client reads and changes the sample's tables and columns: names,
// identity, weight, synonym mark and qualification level of a table, its
// aliases and their master, its parent; name, type and key mark of a
// column; new columns with and without an identifier of their own; and
// deletions. Every refused value has its error and changes nothing.
#include "AutoClientFixture.h"

#include "AutoErrors.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

using zeltest::AutoErrorOf;

// Puts the value through the dispatch interface, as a client would, so the member's own checks
// run; an accepted put gives 0 and a refused one gives its error number.
WORD PutError(IDispatch* pObject, const char* lpszName, const VARIANT& value) {
    return AutoErrorOf(pObject, lpszName, DISPATCH_PROPERTYPUT, {value});
}

// The tests act through dispatch objects and then look at the catalog model itself, so a put that
// only changed the client's object would be noticed.
class AutoTablesTest : public zeltest::AutoClientTest {
protected:
    // Asks the session again on each call instead of keeping a root pointer between steps.
    AtRoot* Root() { return m_session->Catalog().GetRoot<AtRoot>(); }
    // Looks the table up by the name it has at this moment: after a rename only the new name finds
    // it, and a deleted table gives null.
    AtTable* Model(const char* lpszName) { return Root()->FindTable(nullptr, nullptr, nullptr, lpszName); }
};

// The steps build on one another: the accepted puts leave weight 30000 and level 1 behind, the
// refused puts are measured against these, and the rename comes last because the model is looked
// up as "regions" before it.
TEST_F(AutoTablesTest, ATableGivesAndTakesItsSettings) {
    VARIANT regions = Table("regions");
    IDispatch* pRegions = regions.GetDispatch();
    ASSERT_NE(pRegions, nullptr);
    AtTable* pModel = Model("regions");
    ASSERT_NE(pModel, nullptr);
    // The client's ID is only the table number of the model's identifier, while UniqueID is the
    // whole identifier in its text form.
    EXPECT_EQ(DispatchGet(pRegions, "ID").GetI4(), static_cast<LONG>(pModel->GetID().GetTableNumber()));
    CString unique;
    pModel->GetID().Format(unique);
    EXPECT_EQ(DispatchGet(pRegions, "UniqueID").GetBstr(), unique);
    // Objects are compared by dispatch pointer here and below, so asking for the same database by
    // two routes has to hand out the same object, not an equal copy.
    VARIANT database = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Databases").GetDispatch(), "Item",
                                          {VARIANT::I4(1)});
    EXPECT_EQ(DispatchGet(pRegions, "Parent").GetDispatch(), database.GetDispatch());
    // A table that is no alias has no master; it does not name itself.
    EXPECT_EQ(DispatchGet(pRegions, "MasterTable").GetDispatch(), nullptr);

    DispatchPut(pRegions, "IsSynonym", VARIANT::Bool(TRUE));
    EXPECT_TRUE(pModel->IsSynonym());
    // Both ends of the accepted range, so 0 and 30001 further down are the nearest values outside
    // it. The loop ends on 30000, which the check after the refusals expects to find.
    for (SHORT n : {1, 30000}) {
        DispatchPut(pRegions, "Weight", VARIANT::I2(n));
        EXPECT_EQ(DispatchGet(pRegions, "Weight").GetI2(), n);
    }
    // Directly under the database a table has one qualifying name at most.
    DispatchPut(pRegions, "QualificationLevel", VARIANT::I2(1));
    EXPECT_EQ(DispatchGet(pRegions, "QualificationLevel").GetI2(), 1);
    // Level 2 and level 4 fail for different reasons: 2 is too high for a table directly under the
    // database, while 4 and -1 lie outside the range wherever the table is. A weight that is no
    // number gets the same range error as a number out of range.
    const struct {
        const char* member;
        VARIANT value;
        WORD error;
    } refused[] = {
        {"Weight", VARIANT::I2(0), IDS_AUTO_TABLE_WEIGHT_RANGE},
        {"Weight", VARIANT::I4(30001), IDS_AUTO_TABLE_WEIGHT_RANGE},
        {"Weight", VARIANT::Bstr("heavy"), IDS_AUTO_TABLE_WEIGHT_RANGE},
        {"QualificationLevel", VARIANT::I2(2), IDS_AUTO_TABLE_LEVEL_TOO_HIGH},
        {"QualificationLevel", VARIANT::I2(4), IDS_AUTO_TABLE_LEVEL_RANGE},
        {"QualificationLevel", VARIANT::I2(-1), IDS_AUTO_TABLE_LEVEL_RANGE},
        {"Name", VARIANT::Bstr("customers"), IDS_AUTO_META_NAME_IN_USE},
    };
    for (const auto& r : refused) EXPECT_EQ(PutError(pRegions, r.member, r.value), r.error) << r.member;
    // Read from the model, not the client: the last accepted weight, level and name must have
    // survived all seven refused puts.
    EXPECT_EQ(pModel->GetWeight(), 30000);
    EXPECT_EQ(pModel->GetQualificationLevel(), 1);
    EXPECT_EQ(pModel->GetName(), "regions");

    // A stored level no client could set is told, not passed on.
    pModel->SetQualificationLevel(7);
    VARIANT result;
    EXCEPINFO info{};
    // The 7 can only be planted through the model, since a client's put is already refused at 4.
    // The get has to fail as a whole rather than return 7.
    EXPECT_TRUE(FAILED(DispatchTry(pRegions, "QualificationLevel", DISPATCH_PROPERTYGET, {}, &result, &info)));
    // Puts a valid level back, so the rename below works on a table in order.
    pModel->SetQualificationLevel(1);

    DispatchPut(pRegions, "Name", VARIANT::Bstr("areas"));
    // MasterName of a table without a master is its own name, so it follows the rename even though
    // MasterTable is null.
    EXPECT_EQ(DispatchGet(pRegions, "MasterName").GetBstr(), "areas");
    // The object held since the start is found under the new name; a rename does not replace it.
    EXPECT_EQ(Table("areas").GetDispatch(), pRegions);
}

// Runs on one alias from creation to deletion; the master is renamed in between, so the last
// checks look for it as "areas".
TEST_F(AutoTablesTest, AnAliasSharesItsTablesNameAndFindsItsMaster) {
    VARIANT regions = Table("regions");
    IDispatch* pRegions = regions.GetDispatch();
    ASSERT_NE(pRegions, nullptr);
    VARIANT home = DispatchCallMethod(pRegions, "CreateAlias", {VARIANT::Bstr("home_regions")});
    IDispatch* pHome = home.GetDispatch();
    ASSERT_NE(pHome, nullptr);
    EXPECT_EQ(DispatchGet(pHome, "Name").GetBstr(), "home_regions");
    EXPECT_EQ(DispatchGet(pHome, "MasterName").GetBstr(), "regions");
    EXPECT_EQ(DispatchGet(pHome, "MasterTable").GetDispatch(), pRegions);
    // The alias shows as many columns as its master; comparing the two counts keeps the test
    // independent of how many the sample table has.
    EXPECT_EQ(DispatchGet(DispatchGet(pHome, "Columns").GetDispatch(), "Count").GetI4(),
              DispatchGet(DispatchGet(pRegions, "Columns").GetDispatch(), "Count").GetI4());
    // An alias can only be made of a master table, so asking an alias for another one fails
    // whatever name is given.
    EXPECT_EQ(AutoErrorOf(pHome, "CreateAlias", DISPATCH_METHOD, {VARIANT::Bstr("again")}),
              IDS_AUTO_TABLE_ALIAS_OF_ALIAS);
    // Aliases and tables draw on the same names: the first alias already holds this one.
    EXPECT_EQ(AutoErrorOf(pRegions, "CreateAlias", DISPATCH_METHOD, {VARIANT::Bstr("home_regions")}),
              IDS_AUTO_META_NAME_IN_USE);

    // Renaming the master renames its aliases' table name; deleting the
    // alias leaves the master.
    DispatchPut(pRegions, "Name", VARIANT::Bstr("areas"));
    EXPECT_EQ(DispatchGet(pHome, "MasterName").GetBstr(), "areas");
    DispatchCallMethod(pHome, "Delete");
    // The model is asked, because the client's object could still be held after the table has left
    // the catalog.
    EXPECT_EQ(Model("home_regions"), nullptr);
    EXPECT_NE(Model("areas"), nullptr);
}

// Counts are taken relative to nBefore, so the order matters: the refusals add nothing, two
// columns come in, one goes, and the last refusals leave nBefore + 1.
TEST_F(AutoTablesTest, ColumnsComeInAndChangeThroughTheTable) {
    VARIANT regions = Table("regions");
    VARIANT columns = DispatchGet(regions.GetDispatch(), "Columns");
    IDispatch* pColumns = columns.GetDispatch();
    ASSERT_NE(pColumns, nullptr);
    const LONG nBefore = DispatchGet(pColumns, "Count").GetI4();
    EXPECT_EQ(DispatchCallMethod(pColumns, "Item", {VARIANT::Bstr("")}).GetDispatch(), nullptr);
    // An unknown name gives a null object without an error, whereas a number past the end, as in
    // the next check, is an error.
    EXPECT_EQ(DispatchCallMethod(pColumns, "Item", {VARIANT::Bstr("no_such_column")}).GetDispatch(), nullptr);
    EXPECT_EQ(AutoErrorOf(pColumns, "Item", DISPATCH_METHOD, {VARIANT::I4(nBefore + 1)}), IDS_AUTO_BAD_INDEX);
    VARIANT code = DispatchCallMethod(pColumns, "Item", {VARIANT::Bstr("region_code")});
    ASSERT_NE(code.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(code.GetDispatch(), "Parent").GetDispatch(), regions.GetDispatch());

    AtTable* pTable = Model("regions");
    CString taken;
    // The identifier of the table itself serves as the one already in use.
    pTable->GetID().Format(taken);
    CString fresh;
    // Same table number, but a serial 20 beyond the next free one, so no column can hold it yet.
    // If the next serial were 5, this would be 25, and the column added later without an
    // identifier must land above 25.
    MetaListID(pTable->GetID().GetTableNumber(), pTable->GetNextColumnSerial() + 20).Format(fresh);
    // The argument lists live as long as this array because the braces initialize its members
    // directly; building a row elsewhere and copying it in would leave its list pointing at a dead
    // array. Types 0 and 20 are the neighbours of the accepted 1 to 19, and an identifier must be
    // a text even if a number is at hand.
    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::Bstr("zone"), VARIANT::I2(1), VARIANT::I4(3)}, IDS_AUTO_COLUMN_ID_NOT_TEXT},
        {{VARIANT::Bstr("zone"), VARIANT::I2(1), VARIANT::Bstr("12,34")}, IDS_AUTO_ID_LENGTH},
        {{VARIANT::Bstr("zone"), VARIANT::I2(1), VARIANT::Bstr(taken)}, IDS_AUTO_COLUMN_ID_IN_USE},
        {{VARIANT::I4(5), VARIANT::I2(1)}, IDS_AUTO_COLUMN_ADD_NAME},
        {{VARIANT::Bstr("zone"), VARIANT::I2(0)}, IDS_AUTO_COLUMN_ADD_TYPE},
        {{VARIANT::Bstr("zone"), VARIANT::I2(20)}, IDS_AUTO_COLUMN_ADD_TYPE},
        {{VARIANT::Bstr("zone"), VARIANT::Bstr("text")}, IDS_AUTO_COLUMN_ADD_TYPE},
        {{VARIANT::Bstr("region_name"), VARIANT::I2(1)}, IDS_AUTO_META_NAME_IN_USE},
    };
    for (const auto& r : refused) EXPECT_EQ(AutoErrorOf(pColumns, "Add", DISPATCH_METHOD, r.args), r.error) << r.error;
    EXPECT_EQ(DispatchGet(pColumns, "Count").GetI4(), nBefore);

    // An identifier past every serial: the next column without one comes
    // after it.
    VARIANT zone = DispatchCallMethod(pColumns, "Add", {VARIANT::Bstr("zone"), VARIANT::I2(1), VARIANT::Bstr(fresh)});
    ASSERT_NE(zone.GetDispatch(), nullptr);
    // The column keeps exactly the identifier text it was given.
    EXPECT_EQ(DispatchGet(zone.GetDispatch(), "UniqueID").GetBstr(), fresh);
    // 19 is the highest type Add accepts; 20 was refused above.
    VARIANT area = DispatchCallMethod(pColumns, "Add", {VARIANT::Bstr("area"), VARIANT::I2(19)});
    ASSERT_NE(area.GetDispatch(), nullptr);
    EXPECT_GT(DispatchGet(area.GetDispatch(), "ID").GetI4(), DispatchGet(zone.GetDispatch(), "ID").GetI4());
    EXPECT_EQ(DispatchGet(pColumns, "Count").GetI4(), nBefore + 2);

    IDispatch* pArea = area.GetDispatch();
    // The put has the same bounds as Add but an error number of its own.
    for (SHORT nBad : {0, 20}) EXPECT_EQ(PutError(pArea, "Type", VARIANT::I2(nBad)), IDS_AUTO_COLUMN_TYPE_RANGE);
    DispatchPut(pArea, "Type", VARIANT::I2(1));
    EXPECT_EQ(DispatchGet(pArea, "Type").GetI2(), 1);
    DispatchPut(pArea, "IsKey", VARIANT::Bool(TRUE));
    EXPECT_TRUE(DispatchGet(pArea, "IsKey").GetBool());
    // Names are unique among the columns of the table, and "zone" is still there because its
    // deletion comes later.
    EXPECT_EQ(PutError(pArea, "Name", VARIANT::Bstr("zone")), IDS_AUTO_META_NAME_IN_USE);
    DispatchPut(pArea, "Name", VARIANT::Bstr("district"));
    EXPECT_EQ(DispatchCallMethod(pColumns, "Item", {VARIANT::Bstr("district")}).GetDispatch(), pArea);
    DispatchCallMethod(zone.GetDispatch(), "Delete");
    EXPECT_EQ(DispatchGet(pColumns, "Count").GetI4(), nBefore + 1);

    // Not while the catalog cannot be edited.
    AddCreatorChildClass("Viewer");
    // pColumns and pArea were obtained before this change of class and are used again after it, so
    // the right to edit is checked at each call and not when an object is handed out.
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Viewer", ""));
    EXPECT_EQ(AutoErrorOf(pColumns, "Add", DISPATCH_METHOD, {VARIANT::Bstr("more"), VARIANT::I2(1)}),
              IDS_AUTO_CATALOG_NOT_EDITABLE);
    // Type 2 lies within the range, so only the state of the catalog can be the reason for this
    // refusal.
    EXPECT_EQ(PutError(pArea, "Type", VARIANT::I2(2)), IDS_AUTO_CATALOG_NOT_EDITABLE);
    EXPECT_EQ(DispatchGet(pColumns, "Count").GetI4(), nBefore + 1);
}

}  // namespace

namespace {

// Two tables named by their identifier texts are linked as their objects
// would be.
TEST_F(AutoTablesTest, ATableLinkComesByTheTablesIdentifiers) {
    VARIANT database = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Databases").GetDispatch(), "Item",
                                          {VARIANT::I4(1)});
    // A new table is used for the other side of the link.
    VARIANT returns =
        DispatchCallMethod(DispatchGet(database.GetDispatch(), "Tables").GetDispatch(), "Add", {VARIANT::Bstr("returns")});
    ASSERT_NE(returns.GetDispatch(), nullptr);
    const CString returnsId = DispatchGet(returns.GetDispatch(), "UniqueID").GetBstr();
    const CString regionsId = DispatchGet(Table("regions").GetDispatch(), "UniqueID").GetBstr();
    // A genuine identifier of the right form, but of a column, so it must not pass as a table.
    const CString columnId = DispatchGet(FirstColumn(Table("regions")).GetDispatch(), "UniqueID").GetBstr();
    VARIANT links = DispatchGet(m_catalog.GetDispatch(), "TableLinks");
    IDispatch* pLinks = links.GetDispatch();
    // The errors tell the stages of reading an identifier apart: wrong length, a character that is
    // no hexadecimal digit (the G), a well-formed text that names no table, and at last the same
    // table on both sides. The final row has its fault on the left, so both arguments are checked.
    const struct {
        CString left, right;
        WORD error;
    } refused[] = {
        {regionsId, regionsId, IDS_AUTO_LINK_SAME_TABLE_ID},
        {regionsId, "00000FFF,00000000", AUTO_ERROR_ARGUMENT},
        {regionsId, columnId, AUTO_ERROR_ARGUMENT},
        {regionsId, "12,34", IDS_AUTO_ID_LENGTH},
        {"0000000G,00000000", returnsId, IDS_AUTO_ID_DIGITS},
    };
    for (const auto& r : refused)
        EXPECT_EQ(AutoErrorOf(pLinks, "Add", DISPATCH_METHOD, {VARIANT::Bstr(r.left), VARIANT::Bstr(r.right)}), r.error)
            << r.left.GetString() << " " << r.right.GetString();
    VARIANT link = DispatchCallMethod(pLinks, "Add", {VARIANT::Bstr(regionsId), VARIANT::Bstr(returnsId)});
    ASSERT_NE(link.GetDispatch(), nullptr);
    // The first argument becomes the left table and the second the right one, and both are the
    // very objects the client gets elsewhere.
    EXPECT_EQ(DispatchGet(link.GetDispatch(), "LeftTable").GetDispatch(), Table("regions").GetDispatch());
    EXPECT_EQ(DispatchGet(link.GetDispatch(), "RightTable").GetDispatch(), returns.GetDispatch());
}

}  // namespace
