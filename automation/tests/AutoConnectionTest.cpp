// A client reads the database definitions of this computer and sets the
// database logon a user class signs on with.
#include "AutoClientFixture.h"

#include "AutoErrors.h"
#include "DefnEntryManager.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"

namespace {

using zeltest::AutoErrorOf;

// Checks database definitions, class logons and catalog databases as an automation client sees
// them, comparing several results with the model underneath. The fixture gives each test a
// definition registry backed by a file in its own folder; tests add entries, commit them and then
// read them through the application or catalog objects. Property writes go through PutError, where
// 0 means accepted and anything else is the number of the refusal. The permission tests switch the
// active profile last, because the switch takes away rights the earlier steps need.
WORD PutError(IDispatch* pObject, const char* lpszName, const VARIANT& value) {
    return AutoErrorOf(pObject, lpszName, DISPATCH_PROPERTYPUT, {value});
}

std::vector<CString> EnumeratedNames(IDispatch* pCollection) {
    std::vector<CString> names;
    VARIANT unknown = DispatchGet(pCollection, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    // A collection without the enumerator interface gives the same empty result as one without
    // elements, so callers that expect none cannot tell the two apart.
    if (unknown.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)) != S_OK) return names;
    // Asking for one element at a time allows a null count pointer; the loop ends at the first
    // answer other than S_OK.
    for (VARIANT element; pEnum->Next(1, &element, nullptr) == S_OK;)
        names.push_back(DispatchGet(element.GetDispatch(), "Name").GetBstr());
    pEnum->Release();
    return names;
}

class AutoConnectionTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be checked before the folder is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (m_folder.Path() + "/defs.ini").c_str()));
    }
    void TearDown() override {
        // The manager is one object shared by all tests, so it is pointed at a different file,
        // while the folder still exists, to keep this test's entries out of the next.
        CDefnEntryManager::Get().Initialize(TRUE, (m_folder.Path() + "/none.ini").c_str());
        AutoClientTest::TearDown();
    }
    // Fetches the class's connection by index 1, the only valid one. The collection is held in a
    // local variant during the call.
    VARIANT Connection(IDispatch* pClass) {
        VARIANT connections = DispatchGet(pClass, "DatabaseConnections");
        return DispatchCallMethod(connections.GetDispatch(), "Item", {VARIANT::I4(1)});
    }
};

TEST_F(AutoConnectionTest, TheDefinitionsAreSnapshotsOfTheRegistry) {
    CDefnEntryManager& registry = CDefnEntryManager::Get();
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Sales", "/data/sales.db", "", "SQ", "")));
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Stock", "stock", "db-host", "PG", "")));
    ASSERT_TRUE(registry.Commit(1));
    // Read after the commit, so the snapshot holds exactly Sales and Stock, in the order they were
    // added.
    VARIANT definitions = DispatchGet(m_pApp, "DatabaseDefinitions");
    IDispatch* pDefinitions = definitions.GetDispatch();
    EXPECT_EQ(DispatchGet(pDefinitions, "Count").GetI4(), 2);
    EXPECT_EQ(EnumeratedNames(pDefinitions), (std::vector<CString>{"Sales", "Stock"}));

    VARIANT stock = DispatchCallMethod(pDefinitions, "Item", {VARIANT::I4(2)});
    ASSERT_NE(stock.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(stock.GetDispatch(), "Name").GetBstr(), "Stock");
    EXPECT_EQ(DispatchGet(stock.GetDispatch(), "Definition").GetBstr(), "stock");
    EXPECT_EQ(DispatchGet(stock.GetDispatch(), "Type").GetBstr(), "PG");
    EXPECT_FALSE(DispatchGet(stock.GetDispatch(), "IsExternal").GetBool());
    // The parts are joined by semicolons with an empty first one, then host, type and physical
    // name: db-host, PG, stock.
    EXPECT_EQ(DispatchGet(stock.GetDispatch(), "ConnectionString").GetBstr(), ";db-host;PG;stock");
    EXPECT_EQ(DispatchGet(stock.GetDispatch(), "Parent").GetDispatch(), m_catalog.GetDispatch());

    // A name the snapshot lacks is still found in the registry.
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Late", "late", "", "SQ", "")));
    EXPECT_NE(DispatchCallMethod(pDefinitions, "Item", {VARIANT::Bstr("Late")}).GetDispatch(), nullptr);
    EXPECT_EQ(DispatchCallMethod(pDefinitions, "Item", {VARIANT::Bstr("None")}).GetDispatch(), nullptr);
    // A number looks only in the snapshot: it has two entries, so 3 gives a null object although
    // the registry now has a third.
    EXPECT_EQ(DispatchCallMethod(pDefinitions, "Item", {VARIANT::I4(3)}).GetDispatch(), nullptr);
    // A value that is neither number nor text is an error, unlike a name or number that merely
    // finds nothing.
    EXPECT_EQ(AutoErrorOf(pDefinitions, "Item", DISPATCH_METHOD, {VARIANT::Bool(TRUE)}), IDS_AUTO_DEFS_INDEX_KIND);
}

TEST_F(AutoConnectionTest, AComputerWithoutDefinitionsListsNone) {
    VARIANT empty = DispatchGet(m_pApp, "DatabaseDefinitions");
    // The first result is still held in empty, so the second read has to return the same object.
    EXPECT_EQ(DispatchGet(m_pApp, "DatabaseDefinitions").GetDispatch(), empty.GetDispatch());
    EXPECT_EQ(DispatchGet(empty.GetDispatch(), "Count").GetI4(), 0);
    // An index past the end gives a null object here, where the connections collection raises an
    // error.
    EXPECT_EQ(DispatchCallMethod(empty.GetDispatch(), "Item", {VARIANT::I4(1)}).GetDispatch(), nullptr);
    // An empty list enumerates as nothing, without an error.
    EXPECT_TRUE(EnumeratedNames(empty.GetDispatch()).empty());

}

TEST_F(AutoConnectionTest, AClassLogonKeepsItsValuesOnlyWhenBothAreSet) {
    VARIANT sales = AddCreatorChildClass("Sales");
    VARIANT connections = DispatchGet(sales.GetDispatch(), "DatabaseConnections");
    IDispatch* pConnections = connections.GetDispatch();
    EXPECT_EQ(DispatchGet(pConnections, "Count").GetI4(), 1);
    // There is one connection, so 2 is out of range, while the text "1" is refused for its kind
    // and is not converted to a number.
    EXPECT_EQ(AutoErrorOf(pConnections, "Item", DISPATCH_METHOD, {VARIANT::I4(2)}), IDS_AUTO_CONN_INDEX_RANGE);
    EXPECT_EQ(AutoErrorOf(pConnections, "Item", DISPATCH_METHOD, {VARIANT::Bstr("1")}), IDS_AUTO_CONN_INDEX_KIND);
    VARIANT connection = Connection(sales.GetDispatch());
    IDispatch* pConnection = connection.GetDispatch();
    ASSERT_NE(pConnection, nullptr);
    VARIANT unknown = DispatchGet(pConnections, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    ASSERT_EQ(unknown.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)), S_OK);
    VARIANT first, second;
    EXPECT_EQ(pEnum->Next(1, &first, nullptr), S_OK);
    // Enumerating hands out the same wrapper that Item returned.
    EXPECT_EQ(first.GetDispatch(), pConnection);
    EXPECT_EQ(pEnum->Next(1, &second, nullptr), S_FALSE);
    pEnum->Release();

    // A reference into the profile itself, so each later check sees what the preceding write did
    // to the model.
    const AtDbLogIn& logon = GetOpenCatalogAdmin()->FindUserProfile("Sales")->GetDbLogIn();
    // Surrounding spaces are trimmed before the name is stored, so "  scott " reads back as
    // "scott".
    ASSERT_EQ(PutError(pConnection, "UserName", VARIANT::Bstr("  scott ")), 0);
    EXPECT_EQ(DispatchGet(pConnection, "UserName").GetBstr(), "scott");
    // A user name alone is not enough: the flag stays on until a password is set as well, and
    // turns off after the next write.
    EXPECT_TRUE(logon.GetUseOwnLogon());
    ASSERT_EQ(PutError(pConnection, "PlainTextPassword", VARIANT::Bstr("tiger")), 0);
    EXPECT_FALSE(logon.GetUseOwnLogon());
    CString password;
    // The password is read from the model because the automation object does not give it out.
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_PASSWORD, password));
    EXPECT_EQ(password, "tiger");
    // Neither password form can be read.
    EXPECT_EQ(DispatchTry(pConnection, "PlainTextPassword", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), CTL_E_GETNOTSUPPORTED);
    EXPECT_EQ(AutoErrorOf(pConnection, "EncryptedPassword", DISPATCH_PROPERTYGET, {}), IDS_AUTO_CONN_PASSWORD_NOT_READABLE);
    // The transport form is taken: a three-character password is twelve
    // characters, and setting them stores the password.
    CString form;
    EncodeTranslatedText("cat", form, &TranslateTransportText);
    // Three characters give twelve, so each takes four; the five characters of "0065x" further
    // down cannot be split that way.
    EXPECT_EQ(form.GetLength(), 12);
    ASSERT_EQ(PutError(pConnection, "EncryptedPassword", VARIANT::Bstr(form)), 0);
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_PASSWORD, password));
    EXPECT_EQ(password, "cat");
    EXPECT_FALSE(logon.GetUseOwnLogon());
    // A text that is not the form is a bad argument; the stored one stays.
    EXPECT_EQ(PutError(pConnection, "EncryptedPassword", VARIANT::Bstr("0065x")), IDS_AUTO_BAD_ARGUMENT);
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_PASSWORD, password));
    EXPECT_EQ(password, "cat");
    // Emptying the user name empties the password too.
    ASSERT_EQ(PutError(pConnection, "UserName", VARIANT::Bstr("")), 0);
    ASSERT_TRUE(logon.GetValue(IDS_LOGON_KEY_PASSWORD, password));
    EXPECT_TRUE(password.IsEmpty());

    // The accepted range is -2 to 6, tried at both edges and one step beyond each.
    const struct {
        SHORT level;
        WORD error;
    } levels[] = {{-3, IDS_AUTO_CONN_LEVEL_RANGE}, {-2, 0}, {6, 0}, {7, IDS_AUTO_CONN_LEVEL_RANGE}};
    for (const auto& level : levels)
        EXPECT_EQ(PutError(pConnection, "ReadIsolationLevel", VARIANT::I2(level.level)), level.error) << level.level;
    // The last row tried was 7, which was refused, so the 6 before it is still in force.
    EXPECT_EQ(DispatchGet(pConnection, "ReadIsolationLevel").GetI2(), 6);
    EXPECT_NE(DispatchGet(pConnection, "DBObject").GetDispatch(), nullptr);

    // Logged on as the class itself, its own logon is out of reach.
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Sales", ""));
    // Each member has its own refusal number. Level 1 lies within the accepted range, so its
    // refusal comes from the active class and not from the value.
    const struct {
        const char* member;
        VARIANT value;
        WORD error;
    } refused[] = {
        {"UserName", VARIANT::Bstr("me"), IDS_AUTO_CONN_USER_DENIED},
        {"PlainTextPassword", VARIANT::Bstr("pw"), IDS_AUTO_CONN_PLAIN_PASSWORD_DENIED},
        {"EncryptedPassword", VARIANT::Bstr("0065"), IDS_AUTO_CONN_PASSWORD_DENIED},
        {"ReadIsolationLevel", VARIANT::I2(1), IDS_AUTO_CONN_LEVEL_DENIED},
    };
    for (const auto& put : refused) EXPECT_EQ(PutError(pConnection, put.member, put.value), put.error) << put.member;
}

}  // namespace

namespace {

// An SQL environment that says whether a database is attached.
struct ToldEnvironment : ILogonSqlEnvironment {
    // Only the attached answer varies; attaching reports failure and detaching does nothing, so no
    // real database is reached.
    explicit ToldEnvironment(BOOL b) : bAttached(b) {}
    BOOL IsDatabaseAttached() const override { return bAttached; }
    BOOL AttachDatabase(HWND, AtDBase*, const char*, const char*, int*) override { return FALSE; }
    BOOL AttachHotFile(BOOL) override { return FALSE; }
    void Detach() override {}
    BOOL bAttached;
};

// A database reads its definition by its name, and a new name takes over
// the definition of that name; refused names change nothing.
TEST_F(AutoConnectionTest, ADatabaseReadsItsDefinitionAndIsRenamedByAnother) {
    VARIANT databases = DispatchGet(m_catalog.GetDispatch(), "Databases");
    VARIANT database = DispatchCallMethod(databases.GetDispatch(), "Item", {VARIANT::I4(1)});
    IDispatch* pDatabase = database.GetDispatch();
    ASSERT_NE(pDatabase, nullptr);
    const CString name = DispatchGet(pDatabase, "Name").GetBstr();
    // No entry bears the database's name yet, so reading its definition is an error and not a null
    // object.
    EXPECT_EQ(AutoErrorOf(pDatabase, "Definition", DISPATCH_PROPERTYGET, {}), IDS_AUTO_DB_NO_DEFINITION);

    CDefnEntryManager& registry = CDefnEntryManager::Get();
    // Registering an entry under the database's current name is enough to make its definition
    // readable; the database itself is not touched.
    ASSERT_TRUE(registry.AddEntry(CDefnEntry(name.GetString(), "/data/sample.db", "", "SQ", "")));
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Stock", "stock", "db-host", "PG", "")));
    ASSERT_TRUE(registry.Commit(1));
    VARIANT own = DispatchGet(pDatabase, "Definition");
    ASSERT_NE(own.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(own.GetDispatch(), "Name").GetBstr(), name);
    EXPECT_EQ(DispatchGet(own.GetDispatch(), "Type").GetBstr(), "SQ");
    EXPECT_FALSE(DispatchGet(own.GetDispatch(), "IsExternal").GetBool());

    ToldEnvironment detached(FALSE);
    // Declared after the environment it points to, so it is destroyed first and does not outlast
    // it.
    LogonSqlEnvironmentScope noDatabase(&detached);
    // Nothing is attached at this point, so the missing definition alone causes the refusal.
    EXPECT_EQ(PutError(pDatabase, "Name", VARIANT::Bstr("Nowhere")), IDS_AUTO_DB_RENAME_NO_DEFINITION);
    {
        ToldEnvironment attached(TRUE);
        LogonSqlEnvironmentScope scope(&attached);
        // Stock does have a definition, so here the attached database is the reason for the
        // refusal.
        EXPECT_EQ(PutError(pDatabase, "Name", VARIANT::Bstr("Stock")), IDS_AUTO_DB_RENAME_ATTACHED);
        // The same name in other letters is no change, connected or not.
        CString upper = name;
        upper.MakeUpper();
        EXPECT_EQ(PutError(pDatabase, "Name", VARIANT::Bstr(upper)), 0);
    }
    // The accepted write in capitals did not change the stored spelling either.
    EXPECT_EQ(DispatchGet(pDatabase, "Name").GetBstr(), name);

    // The inner scope has ended and the detached environment applies again, so the rename refused
    // above now succeeds.
    ASSERT_EQ(PutError(pDatabase, "Name", VARIANT::Bstr("Stock")), 0);
    EXPECT_EQ(DispatchGet(pDatabase, "Name").GetBstr(), "Stock");
    VARIANT taken = DispatchGet(pDatabase, "Definition");
    ASSERT_NE(taken.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(taken.GetDispatch(), "ConnectionString").GetBstr(), ";db-host;PG;stock");
    // The snapshot read before keeps what it was.
    EXPECT_EQ(DispatchGet(own.GetDispatch(), "Type").GetBstr(), "SQ");
    // Looks past the wrappers: the rename also copied type, physical name and host from the Stock
    // definition into the model's database.
    const AtDBase* pModel = m_session->Catalog().GetRoot<AtRoot>()->GetDatabase();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->GetCode(), "PG");
    EXPECT_EQ(pModel->GetPhysical(), "stock");
    EXPECT_EQ(pModel->GetHost(), "db-host");
}

}  // namespace

namespace {

// Databases come in by their definitions: beside the catalog's database
// only a local-data one; an outside folder of result files by any name,
// with a definition made up for it.
TEST_F(AutoConnectionTest, DatabasesComeInByTheirDefinitions) {
    CDefnEntryManager& registry = CDefnEntryManager::Get();
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Results", "/data/results", "", "QS", "")));
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Stock", "stock", "db-host", "PG", "")));
    ASSERT_TRUE(registry.Commit(1));
    VARIANT databases = DispatchGet(m_catalog.GetDispatch(), "Databases");
    IDispatch* pDatabases = databases.GetDispatch();
    // Later counts are relative to this, since the catalog already has a database of its own.
    const long nBefore = DispatchGet(pDatabases, "Count").GetI4();
    // Each row fails for a different cause or member: a number as name, an empty name, a name
    // without a definition, and Stock, whose PG type is not local data. Results, of type QS, is
    // accepted further down.
    const struct {
        const char* member;
        VARIANT name;
        WORD error;
    } refused[] = {
        {"Add", VARIANT::I4(1), IDS_AUTO_DB_NAME_NOT_TEXT},
        {"Add", VARIANT::Bstr(""), IDS_AUTO_DB_NAME_EMPTY},
        {"Add", VARIANT::Bstr("Nowhere"), IDS_AUTO_DB_ADD_NO_DEFINITION},
        {"Add", VARIANT::Bstr("Stock"), IDS_AUTO_DB_ONE_ONLY},
        {"AddExternalHotfile", VARIANT::Bool(TRUE), IDS_AUTO_DB_NAME_NOT_TEXT},
    };
    for (const auto& r : refused)
        EXPECT_EQ(AutoErrorOf(pDatabases, r.member, DISPATCH_METHOD, {r.name}), r.error) << r.member;
    // None of the refused calls left a database behind.
    EXPECT_EQ(DispatchGet(pDatabases, "Count").GetI4(), nBefore);

    VARIANT results = DispatchCallMethod(pDatabases, "Add", {VARIANT::Bstr("Results")});
    ASSERT_NE(results.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(results.GetDispatch(), "Name").GetBstr(), "Results");
    // Unlike Add, this call needs no registered definition.
    VARIANT outside = DispatchCallMethod(pDatabases, "AddExternalHotfile", {VARIANT::Bstr("")});
    ASSERT_NE(outside.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(pDatabases, "Count").GetI4(), nBefore + 2);
    // New databases go to the end in the order they were added: Results takes the position after
    // the existing ones, and the outside folder the one after that.
    EXPECT_EQ(DispatchCallMethod(pDatabases, "Item", {VARIANT::I4(nBefore + 1)}).GetDispatch(), results.GetDispatch());

    VARIANT own = DispatchGet(results.GetDispatch(), "Definition");
    EXPECT_EQ(DispatchGet(own.GetDispatch(), "Type").GetBstr(), "QS");
    EXPECT_FALSE(DispatchGet(own.GetDispatch(), "IsExternal").GetBool());
    VARIANT madeUp = DispatchGet(outside.GetDispatch(), "Definition");
    EXPECT_EQ(DispatchGet(madeUp.GetDispatch(), "Type").GetBstr(), "QS");
    // Both definitions have type QS, so this flag is what tells the made-up one from the
    // registered one.
    EXPECT_TRUE(DispatchGet(madeUp.GetDispatch(), "IsExternal").GetBool());

    // Not while the catalog cannot be edited.
    AddCreatorChildClass("Viewer");
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Viewer", ""));
    // The collection obtained earlier refuses now, so the right to edit is checked at the call.
    EXPECT_EQ(AutoErrorOf(pDatabases, "AddExternalHotfile", DISPATCH_METHOD, {VARIANT::Bstr("more")}),
              IDS_AUTO_CATALOG_NOT_CHANGEABLE);
    EXPECT_EQ(DispatchGet(pDatabases, "Count").GetI4(), nBefore + 2);
}

}  // namespace
