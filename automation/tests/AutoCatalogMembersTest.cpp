// A client reads and sets the catalog's header and identity, extends its
// identifier map, asks for an update from a master it does not have, and
// closes the catalog, which disconnects every object of it.
#include "AutoClientFixture.h"

#include <string>
#include <vector>

#include "AutoErrors.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/model/AtMeta.h"

namespace {

using zeltest::AutoErrorOf;

// Returns the number of the error that setting the property raises, for the cases where a value
// must be refused.
WORD PutError(IDispatch* pObject, const char* lpszName, const VARIANT& value) {
    return AutoErrorOf(pObject, lpszName, DISPATCH_PROPERTYPUT, {value});
}

class AutoCatalogMembersTest : public zeltest::AutoClientTest {
protected:
    IDispatch* Catalog() { return m_catalog.GetDispatch(); }
};

TEST_F(AutoCatalogMembersTest, TheHeaderAndTheIdentityAreTheClientsToSet) {
    DispatchPut(Catalog(), "Description", VARIANT::Bstr("Sales figures"));
    EXPECT_EQ(DispatchGet(Catalog(), "Description").GetBstr(), "Sales figures");
    DispatchPut(Catalog(), "IsLocked", VARIANT::Bool(TRUE));
    EXPECT_TRUE(DispatchGet(Catalog(), "IsLocked").GetBool());
    DispatchPut(Catalog(), "IsDistributed", VARIANT::Bool(TRUE));
    EXPECT_TRUE(DispatchGet(Catalog(), "IsDistributed").GetBool());
    // The catalog was locked a few lines above, and its client can still change the header.
    DispatchPut(Catalog(), "IsDistributed", VARIANT::Bool(FALSE));
    EXPECT_FALSE(DispatchGet(Catalog(), "IsDistributed").GetBool());

    // Until a client sets one, the catalog's creation time in seconds serves as its identity.
    EXPECT_EQ(DispatchGet(Catalog(), "UniqueId").GetI4(),
              static_cast<LONG>(m_session->Catalog().GetCreateTime().GetTime()));
    // A 16-bit integer is accepted and reads back as a 32-bit one.
    DispatchPut(Catalog(), "UniqueId", VARIANT::I2(1234));
    EXPECT_EQ(DispatchGet(Catalog(), "UniqueId").GetI4(), 1234);
    // A text of digits is no integer.
    EXPECT_EQ(PutError(Catalog(), "UniqueId", VARIANT::Bstr("5678")), IDS_AUTO_CATALOG_ID_NOT_INTEGER);
    // The refused text left the earlier number in place.
    EXPECT_EQ(DispatchGet(Catalog(), "UniqueId").GetI4(), 1234);

    // The database's sign-on, host, code and location; a stored password
    // stays inside the program.
    AtDBase* pDatabase = m_session->Catalog().GetRoot<AtRoot>()->GetDatabase();
    ASSERT_NE(pDatabase, nullptr);
    // Kept so that the calls below can change the host and the sign-on and pass the other parts
    // back as they were.
    const CString physical = pDatabase->GetPhysical();
    // The sign-on holds a user id and a password with a space between them. The connection string
    // is built as sign-on, host, code and location, and shows "scott" without "tiger".
    pDatabase->SetDefinitionStrings(pDatabase->GetName(), physical, "db-host", pDatabase->GetCode(), "scott tiger");
    const CString connection = DispatchGet(Catalog(), "ConnectionString").GetBstr();
    EXPECT_EQ(connection, "scott;db-host;" + pDatabase->GetCode() + ";" + physical);
    // A second read must give the same text, so reading does not use up or alter the stored
    // sign-on.
    EXPECT_EQ(DispatchGet(Catalog(), "ConnectionString").GetBstr(), connection);
    // These marks ask the client for the user id and the password. They hold no stored password,
    // so both appear in the connection string.
    pDatabase->SetDefinitionStrings(pDatabase->GetName(), physical, "db-host", pDatabase->GetCode(), "^ ^?");
    EXPECT_EQ(DispatchGet(Catalog(), "ConnectionString").GetBstr(), "^ ^?;db-host;" + pDatabase->GetCode() + ";" + physical);

    EXPECT_EQ(AutoErrorOf(Catalog(), "DistributedUpdate", DISPATCH_METHOD, {}), IDS_AUTO_NO_MASTER_CATALOG);

    // The creator names no namespace without asking the service; a text
    // with white space at an end is refused; no other class may set one.
    DispatchPut(Catalog(), "NameSpace", VARIANT::Bstr(""));
    EXPECT_EQ(DispatchGet(Catalog(), "NameSpace").GetBstr(), "");
    EXPECT_EQ(PutError(Catalog(), "NameSpace", VARIANT::Bstr(" Sales")), IDS_AUTO_NAMESPACE_UNKNOWN);
    // The class is added while the creator is still active; the switch to it comes after.
    AddCreatorChildClass("Viewer");
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Viewer", ""));
    // The empty text was accepted from the creator above, so this error comes from the active
    // class and not from the value.
    EXPECT_EQ(PutError(Catalog(), "NameSpace", VARIANT::Bstr("")), IDS_AUTO_NAMESPACE_NOT_CREATOR);
}

TEST_F(AutoCatalogMembersTest, TheIdentifierMapKeepsItsEntriesInOrder) {
    VARIANT map = DispatchGet(Catalog(), "IdsMap");
    IDispatch* pMap = map.GetDispatch();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(DispatchGet(pMap, "Parent").GetDispatch(), Catalog());
    // The catalog may already have entries, so the positions below are counted from this size.
    const LONG nBefore = DispatchGet(pMap, "Size").GetI4();
    // A key has two or three groups of eight hexadecimal digits, in either letter case, and a
    // value has two.
    const char* const kKeys[] = {"0000000A,00000001", "0000000b,00000002,0000000C", "0000000A,00000003"};
    const char* const kValue = "00000010,00000001";
    for (const char* lpszKey : kKeys) DispatchCallMethod(pMap, "Insert", {VARIANT::Bstr(lpszKey), VARIANT::Bstr(kValue)});
    ASSERT_EQ(DispatchGet(pMap, "Size").GetI4(), nBefore + 3);
    // Positions count from 1 and new entries go to the end, so the third key inserted stands at
    // nBefore + 3.
    EXPECT_EQ(DispatchCallMethod(pMap, "KeyAt", {VARIANT::I4(nBefore + 3)}).GetBstr(), kKeys[2]);
    EXPECT_EQ(DispatchCallMethod(pMap, "ValueAt", {VARIANT::I2(static_cast<SHORT>(nBefore + 2))}).GetBstr(), kValue);

    const struct {
        const char* member;
        // The argument lists live as long as the table because they are written directly in its
        // initializer. A list assigned to a row later would point at values already gone.
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {"Insert", {VARIANT::Bstr(kKeys[0]), VARIANT::Bstr(kValue)}, IDS_AUTO_IDS_KEY_PRESENT},
        {"Insert", {VARIANT::Bstr("0000000A,00000009"), VARIANT::Bstr(kKeys[1])}, IDS_AUTO_VALUE_LENGTH},
        {"Insert", {VARIANT::Bstr("0000000A,0000000G"), VARIANT::Bstr(kValue)}, IDS_AUTO_KEY_DIGITS},
        {"Insert", {VARIANT::I4(10), VARIANT::Bstr(kValue)}, IDS_AUTO_IDS_KEY_NOT_TEXT},
        {"Insert", {VARIANT::Bstr("0000000A,00000009"), VARIANT::I4(16)}, IDS_AUTO_IDS_VALUE_NOT_TEXT},
        {"Insert", {}, IDS_AUTO_KEY_EMPTY},
        {"Insert", {VARIANT::Bstr("0000000A,00000009")}, IDS_AUTO_VALUE_EMPTY},
        {"KeyAt", {}, IDS_AUTO_IDS_POSITION_NOT_NUMBER},
        {"KeyAt", {VARIANT::Bstr("first")}, IDS_AUTO_IDS_POSITION_NOT_NUMBER},
        {"KeyAt", {VARIANT::I4(0)}, IDS_AUTO_IDS_POSITION_RANGE},
        {"ValueAt", {VARIANT::I4(nBefore + 4)}, IDS_AUTO_IDS_POSITION_RANGE},
    };
    // The rows that test a bad or absent value use a key not yet in the map, so a duplicate key
    // cannot be the cause. With no arguments at all, the key is reported first.
    for (const auto& r : refused) EXPECT_EQ(AutoErrorOf(pMap, r.member, DISPATCH_METHOD, r.args), r.error) << r.error;
    // None of the refused calls may have added an entry. This also shows that the unused key
    // stayed unused from row to row.
    EXPECT_EQ(DispatchGet(pMap, "Size").GetI4(), nBefore + 3);
}

TEST_F(AutoCatalogMembersTest, ClosingTheCatalogDisconnectsItsObjects) {
    // Fetched before the close, so that a live table object is there to be disconnected.
    VARIANT regions = Table("regions");
    ASSERT_NE(regions.GetDispatch(), nullptr);
    // The client never calls Save. The new text can reach the file only through Close.
    DispatchPut(Catalog(), "Description", VARIANT::Bstr("Closed by its client"));
    DispatchCallMethod(Catalog(), "Close");
    EXPECT_FALSE(m_session->IsCatalogOpen());
    VARIANT result;
    EXCEPINFO info{};
    // DispatchTry returns the failure as a result code, and any failing code will do. The client
    // still holds references to both objects here.
    EXPECT_TRUE(FAILED(DispatchTry(Catalog(), "Description", DISPATCH_PROPERTYGET, {}, &result, &info)));
    EXPECT_TRUE(FAILED(DispatchTry(regions.GetDispatch(), "Name", DISPATCH_PROPERTYGET, {}, &result, &info)));

    // Saved as it closed.
    CatFile reopened;
    // Opening the file from its path reads what is on disk, independent of the closed session.
    ASSERT_EQ(reopened.Open(m_catalogPath.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_STREQ(reopened.GetDescription(1), "Closed by its client");
    reopened.Close();
}

}  // namespace

namespace {

// Every member of the catalog's objects answers its fixed dispatch id.
TEST_F(AutoCatalogMembersTest, TheCatalogsObjectsAnswerTheirDispatchIds) {
    struct Member {
        const char* name;
        DISPID id;
    };
    // These VARIANTs have to outlive the table below, which keeps bare pointers to their objects.
    VARIANT regions = Table("regions");
    VARIANT column = FirstColumn(regions);
    VARIANT map = DispatchGet(Catalog(), "IdsMap");
    const struct {
        IDispatch* object;
        std::vector<Member> members;
    } objects[] = {
        {Catalog(),
         {{"Description", 1}, {"Filename", 2}, {"IsDistributed", 3}, {"MasterCatalogFilename", 4}, {"Databases", 5},
          {"Folders", 6}, {"TableLinks", 7}, {"ActiveUserClass", 8}, {"CreatorUserClass", 9}, {"Close", 10},
          {"DistributedUpdate", 11}, {"Save", 12}, {"IsLocked", 13}, {"UniqueId", 15}, {"NameSpace", 16},
          {"IdsMap", 17}, {"ConnectionString", 18}}},
        {map.GetDispatch(), {{"Size", 1}, {"Parent", 2}, {"KeyAt", 3}, {"ValueAt", 4}, {"Insert", 5}}},
        {regions.GetDispatch(),
         {{"Name", 1}, {"Columns", 2}, {"MasterTable", 3}, {"Parent", 4}, {"CreateAlias", 5}, {"Delete", 6}, {"ID", 7},
          {"UniqueID", 8}, {"MasterName", 9}, {"IsSynonym", 10}, {"Weight", 11}, {"QualificationLevel", 12}}},
        {column.GetDispatch(),
         {{"Name", 1}, {"Type", 2}, {"IsKey", 3}, {"Parent", 4}, {"Delete", 5}, {"ID", 6}, {"UniqueID", 7}}},
    };
    for (const auto& object : objects) {
        // A missing object stops the test here, before the lookups would call through a null
        // pointer.
        ASSERT_NE(object.object, nullptr);
        for (const Member& member : object.members) {
            // No expected id is 0, so a lookup that leaves this untouched fails the comparison.
            DISPID id = 0;
            EXPECT_EQ(object.object->GetIDsOfNames(member.name, &id), S_OK) << member.name;
            EXPECT_EQ(id, member.id) << member.name;
        }
    }
}

}  // namespace
