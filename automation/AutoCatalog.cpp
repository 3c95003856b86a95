/*
 * Answers automation clients' calls on an open catalog, its identifier map, its list of databases
 * and a single database. Dispatch tables lead each call to a handler, which reads the arguments
 * from the DispatchCall, works on the model object and leaves an answer in call.result or throws
 * an automation error. Wrapper objects are looked up by model object and name through
 * GetCatalogAutoObject and GetDatabaseAutoObject, and the two register functions decide which
 * names exist for which object. InstallAutomationServices puts in the link object through which
 * the end of a model object drops its wrappers and pending state; EndAutomationServices takes it
 * out again.
 */
#include "AutoCatalog.h"

#include <cstring>
#include <memory>

#include "AppAuto.h"
#include "AutoConnections.h"
#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoFolders.h"
#include "AutoLevels.h"
#include "AutoLocalTables.h"
#include "AutoPointers.h"
#include "AutoTableLinks.h"
#include "AutoTables.h"
#include "AutoUserClasses.h"
#include "AutoUserFilters.h"
#include "ZelAutomationLinks.h"
#include "ZelTextIds.h"
#include "catalog/joins/JoinHooks.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "app/CatalogSession.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/model/AtMeta.h"

// ---- the catalog ------------------------------------------------------------------

const DispatchMap& AutoCatalog::ClassDispatchMap() {
    using C = AutoCatalog;
    // The number in a row is the member's dispatch identifier. Clients may have bound to it, so a
    // new member takes a new number and an existing one is not renumbered; 14 is not in use here.
    // The last column is the put handler, null for read-only members and for methods.
    static const DispatchMember kMembers[] = {
        {"Description", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetDescription>,
         &DispatchThunk<C, &C::PutDescription>},
        {"Filename", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetFilename>, nullptr},
        {"IsDistributed", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetIsDistributed>,
         &DispatchThunk<C, &C::PutIsDistributed>},
        {"MasterCatalogFilename", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetMasterCatalogFilename>, nullptr},
        {"Databases", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetDatabases>, nullptr},
        {"Folders", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetFolders>, nullptr},
        {"TableLinks", 7, DispatchKind::Get, &DispatchThunk<C, &C::GetTableLinks>, nullptr},
        {"ActiveUserClass", 8, DispatchKind::Get, &DispatchThunk<C, &C::GetActiveUserClass>, nullptr},
        {"CreatorUserClass", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetCreatorUserClass>, nullptr},
        {"Close", 10, DispatchKind::Method, &DispatchThunk<C, &C::Close>, nullptr},
        {"DistributedUpdate", 11, DispatchKind::Method, &DispatchThunk<C, &C::DistributedUpdate>, nullptr},
        {"Save", 12, DispatchKind::Method, &DispatchThunk<C, &C::Save>, nullptr},
        {"IsLocked", 13, DispatchKind::GetPut, &DispatchThunk<C, &C::GetIsLocked>, &DispatchThunk<C, &C::PutIsLocked>},
        {"UniqueId", 15, DispatchKind::GetPut, &DispatchThunk<C, &C::GetUniqueId>, &DispatchThunk<C, &C::PutUniqueId>},
        {"NameSpace", 16, DispatchKind::GetPut, &DispatchThunk<C, &C::GetNameSpace>, &DispatchThunk<C, &C::PutNameSpace>},
        {"IdsMap", 17, DispatchKind::Get, &DispatchThunk<C, &C::GetIdsMap>, nullptr},
        {"ConnectionString", 18, DispatchKind::Get, &DispatchThunk<C, &C::GetConnectionString>, nullptr},
    };
    // The map links to the base class's map and takes its row count from the array, so a new row
    // needs no second change here.
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoCatalog::GetDescription(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetDescription(1)); }

void AutoCatalog::GetFilename(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetPathName()); }

// The text must match a name registered in RegisterCatalogAutoPointers letter for letter; the same
// holds for the other collection getters of the catalog.
void AutoCatalog::GetTableLinks(DispatchCall& call) {
    call.result = AutoObjectResult(GetCatalogAutoObject(m_pModel, "TableLinks"));
}

void AutoCatalog::GetDatabases(DispatchCall& call) {
    call.result = AutoObjectResult(GetCatalogAutoObject(m_pModel, "Databases"));
}

void AutoCatalog::GetFolders(DispatchCall& call) {
    call.result = AutoObjectResult(GetCatalogAutoObject(m_pModel, "Folders"));
}

void AutoCatalog::GetMasterCatalogFilename(DispatchCall& call) {
    // A catalog without an administration object answers an empty text, not an error.
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    call.result = VARIANT::Bstr(pAdmin != nullptr ? pAdmin->GetMasterCatalogPath() : CString());
}

void AutoCatalog::GetIsDistributed(DispatchCall& call) {
    // Without an administration object the answer is FALSE, while PutIsDistributed raises an error
    // in that same state: reading is tolerant, changing is not.
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    call.result = VARIANT::Bool(pAdmin != nullptr && pAdmin->IsDistributed() ? TRUE : FALSE);
}

// The logged-on class, else the built-in class that denies everything.
void AutoCatalog::GetActiveUserClass(DispatchCall& call) {
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    // Without an administration object there is no class to show at all, and the client gets no
    // object.
    call.result = AutoObjectResult(pAdmin != nullptr ? GetUserClassAutoObject(pAdmin->GetActiveProfile()) : nullptr);
}

// Nothing, without an error, unless the creator class is logged on.
void AutoCatalog::GetCreatorUserClass(DispatchCall& call) {
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    // bCreator can be TRUE only when pAdmin is not null, which is what lets the next line use
    // pAdmin without another test. The active profile is then the creator's own.
    const BOOL bCreator = pAdmin != nullptr && pAdmin->IsCreatorLoggedOn();
    call.result = AutoObjectResult(bCreator ? GetUserClassAutoObject(pAdmin->GetActiveProfile()) : nullptr);
}

void AutoCatalog::Save(DispatchCall&) {
    // An explicit save of a read-only catalog is an error the client hears of, unlike Close, which
    // leaves the save out without a word.
    if (m_pModel->IsOpenedReadOnly()) ThrowAutomationError(IDS_AUTO_CATALOG_READ_ONLY);
    m_pModel->Save();
}

// Saved when it may be written, its reports closed (a modified one offered
// for saving), then closed: every wrapper of the catalog, this one too, is
// disconnected from its clients.
void AutoCatalog::Close(DispatchCall&) {
    // Tested first, so that a second Close through a wrapper still held ends in an error before
    // anything is saved.
    if (!m_pModel->IsOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    // The save has to come before either way of closing below, because after it there is no open
    // catalog left to write.
    if (!m_pModel->IsOpenedReadOnly()) m_pModel->Save();
    CAppAuto* pApp = GetAppAuto();
    // The catalogs are compared by address. The session's own catalog must be closed by the
    // session, which also looks after the reports over it; any other catalog is closed directly at
    // the end.
    if (pApp != nullptr && &pApp->Host().Session().Catalog() == m_pModel) {
        pApp->Host().Session().CloseCatalog(FALSE);
        // Leaving here keeps the same catalog from being closed a second time by the last line.
        return;
    }
    m_pModel->Close();
}

void AutoCatalog::DistributedUpdate(DispatchCall&) {
    CAppAuto* pApp = GetAppAuto();
    // The update works on the session, not on a catalog passed to it. Without this comparison, a
    // call on some other catalog's wrapper would update the session's catalog instead.
    if (pApp == nullptr || &pApp->Host().Session().Catalog() != m_pModel) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    UpdateOpenCatalogFromMaster(pApp->Host().Session());
}

// The header's description, written and committed at once.
void AutoCatalog::PutDescription(DispatchCall& call) {
    CString text;
    GetStringArgument(&call.PutValue(), &text, 1, TRUE);
    m_pModel->SetDescription(text);
}

// Not saved until the catalog is; a catalog of one user class first gets
// the default second class.
void AutoCatalog::PutIsDistributed(DispatchCall& call) {
    BOOL bDistributed = FALSE;
    // The value is converted before the administration object is fetched, so a value that is no
    // truth value is reported as a bad argument and changes nothing.
    if (!VariantToBool(call.PutValue(), bDistributed)) ThrowAutomationArgumentError(1);
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    if (pAdmin == nullptr) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    if (bDistributed)
        pAdmin->MakeDistributed();
    else
        pAdmin->ClearDistributed();
}

void AutoCatalog::GetIsLocked(DispatchCall& call) { call.result = VARIANT::Bool(m_pModel->IsLocked()); }

// In memory only: the mark reaches the file with the next save.
void AutoCatalog::PutIsLocked(DispatchCall& call) {
    BOOL bLocked = FALSE;
    // A value that cannot be converted raises the argument error before the mark is touched;
    // bLocked's starting FALSE is never stored in that case.
    if (!VariantToBool(call.PutValue(), bLocked)) ThrowAutomationArgumentError(1);
    m_pModel->SetLocked(bLocked);
}

// The creation time is the catalog's identity.
void AutoCatalog::GetUniqueId(DispatchCall& call) {
    // The identity goes out as seconds since the start of 1970 (UTC) in a 32-bit integer: a
    // catalog created at midnight UTC on 1 January 2000 answers 946684800.
    call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetCreateTime().GetTime()));
}

void AutoCatalog::PutUniqueId(DispatchCall& call) {
    long nTime = 0;
    // The type is tested before the conversion, so a value that could merely be converted to a
    // number is refused too. Both failures give the same error.
    if (!VariantIsInteger(call.PutValue()) || !VariantToLong(call.PutValue(), nTime))
        ThrowAutomationError(IDS_AUTO_CATALOG_ID_NOT_INTEGER);
    // The inverse of GetUniqueId: the seconds become the creation time again, so an identity read
    // from one catalog can be put into another. The creation time itself is replaced by this.
    m_pModel->SetCreateTime(CTime(static_cast<time_t>(nTime)));
}

void AutoCatalog::GetNameSpace(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetNameSpace()); }

// Only the creator class chooses where the catalog's classes log on; the
// text must be one the security service lists (or empty: none). Saved with
// the catalog.
void AutoCatalog::PutNameSpace(DispatchCall& call) {
    CString text;
    GetStringArgument(&call.PutValue(), &text, 1, TRUE);
    AtCatalogAdmin* pAdmin = m_pModel->GetCatalogAdmin<AtCatalogAdmin>();
    const AtUserProfile* pActive = pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr;
    const AtUserProfile* pCreator = pAdmin != nullptr ? pAdmin->GetCreatorProfile() : nullptr;
    // A missing administration object, active class or creator class ends in the same refusal as a
    // wrong class. The two classes are matched by name, not by address.
    if (pActive == nullptr || pCreator == nullptr || pActive->GetName() != pCreator->GetName())
        ThrowAutomationError(IDS_AUTO_NAMESPACE_NOT_CREATOR);
    CAppAuto* pApp = GetAppAuto();
    // The empty text is accepted before the application is asked for, so the namespace can be
    // cleared even when there is no application object. Any other text then counts as unknown.
    const bool bKnown = text.IsEmpty() || (pApp != nullptr && pApp->Host().Session().Security().IsKnownNamespace(text));
    if (!bKnown) ThrowAutomationError(IDS_AUTO_NAMESPACE_UNKNOWN);
    m_pModel->SetNameSpace(text);
}

void AutoCatalog::GetIdsMap(DispatchCall& call) { call.result = AutoObjectResult(GetCatalogAutoObject(m_pModel, "IdsMap")); }

void AutoCatalog::GetConnectionString(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetConnectionString()); }

// ---- the identifier map ----------------------------------------------------------------------

namespace {

// The 1-based position of KeyAt and ValueAt, checked against the map.
DWORD IdsMapPosition(const VARIANT& argument, const CatalogIdsMap& map) {
    const VARIANT& position = CopyArgumentShallow(argument);
    long n = 0;
    if (VariantIsMissing(position) || !VariantToLong(position, n)) ThrowAutomationError(IDS_AUTO_IDS_POSITION_NOT_NUMBER);
    // The range is tested on the signed number, because a negative one would turn into a huge
    // position in the DWORD. In a map of 3 entries, 1 to 3 pass, while 0, 4 and -1 raise the range
    // error. An empty map has no valid position.
    if (n < 1 || n > map.GetSize()) ThrowAutomationError(IDS_AUTO_IDS_POSITION_RANGE);
    return static_cast<DWORD>(n);
}

}  // namespace

const DispatchMap& AutoIdsMap::ClassDispatchMap() {
    using C = AutoIdsMap;
    static const DispatchMember kMembers[] = {
        {"Size", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetSize>, nullptr},
        {"Parent", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"KeyAt", 3, DispatchKind::Method, &DispatchThunk<C, &C::KeyAt>, nullptr},
        {"ValueAt", 4, DispatchKind::Method, &DispatchThunk<C, &C::ValueAt>, nullptr},
        {"Insert", 5, DispatchKind::Method, &DispatchThunk<C, &C::Insert>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// The way the handlers reach the entries: the map is asked for with the flag that loads it when it
// is not in memory yet, so even reading Size can cause a load. It never returns without a map;
// failing to get one is an error.
CatalogIdsMap& AutoIdsMap::Map() {
    CatalogIdsMap* pMap = m_pModel->GetIdsMap(CATFILE_LOAD_IF_MISSING);
    if (pMap == nullptr) ThrowAutomationError(IDS_AUTO_IDS_NOT_READ);
    return *pMap;
}

void AutoIdsMap::GetSize(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(Map().GetSize())); }

void AutoIdsMap::GetParent(DispatchCall& call) { call.result = AutoObjectResult(GetCatalogAutoObject(m_pModel)); }

void AutoIdsMap::KeyAt(DispatchCall& call) {
    const CatalogIdsMap& map = Map();
    CString key;
    // The position has already passed the range check here, so this error means that the map has
    // no key at a position within its size.
    if (!map.KeyAt(IdsMapPosition(call.Arg(0), map), key)) ThrowAutomationError(IDS_AUTO_IDS_NO_ENTRY);
    call.result = VARIANT::Bstr(key);
}

void AutoIdsMap::ValueAt(DispatchCall& call) {
    const CatalogIdsMap& map = Map();
    const DWORD nPosition = IdsMapPosition(call.Arg(0), map);
    CString key;
    // The value is reached in two steps, from position to key and from key to value. Each step has
    // its own error, which tells a position without an entry from a key without a value.
    if (!map.KeyAt(nPosition, key)) ThrowAutomationError(IDS_AUTO_IDS_NO_ENTRY);
    CString value;
    if (!map.Lookup(key, value)) ThrowAutomationError(IDS_AUTO_IDS_KEY_WITHOUT_VALUE);
    call.result = VARIANT::Bstr(value);
}

// Reaches the file with the next save of the catalog.
void AutoIdsMap::Insert(DispatchCall& call) {
    const VARIANT& keyArgument = CopyArgumentShallow(call.Arg(0));
    const VARIANT& valueArgument = CopyArgumentShallow(call.Arg(1));
    // Left-out arguments are sorted out before the type tests, so that they get their own errors
    // and are not reported as being something other than text.
    if (VariantIsMissing(keyArgument)) ThrowAutomationError(IDS_AUTO_KEY_EMPTY);
    if (VariantIsMissing(valueArgument)) ThrowAutomationError(IDS_AUTO_VALUE_EMPTY);
    CString key;
    if (!VariantIsString(keyArgument) || !VariantToString(keyArgument, key)) ThrowAutomationError(IDS_AUTO_IDS_KEY_NOT_TEXT);
    CString value;
    if (!VariantIsString(valueArgument) || !VariantToString(valueArgument, value))
        ThrowAutomationError(IDS_AUTO_IDS_VALUE_NOT_TEXT);
    // The results of these two checks are not used, so a text they refuse has to be reported by a
    // throw. They stand before Map(), so a refused text does not cause the map to be loaded.
    CheckIdsMapKeyText(key);
    CheckIdsMapValueText(value);
    // A false answer is reported as a key already present, so inserting the same key twice is an
    // error for the client, not a way to change its value.
    if (!Map().Insert(key, value)) ThrowAutomationError(IDS_AUTO_IDS_KEY_PRESENT);
}

// ---- the databases -------------------------------------------------------------------

namespace {

// Gives the root's own list of children, not a copy, so databases added to the root later show up
// in it. Null when there is no catalog or no root.
CObList* DatabaseListOf(CatFile* pCatalog) {
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot<AtRoot>() : nullptr;
    return pRoot != nullptr ? &pRoot->GetChildList() : nullptr;
}

}  // namespace

// The list is taken once, at construction, and serves the lookups. The catalog is kept beside it
// because the two adding methods fetch the root from it anew.
CDatabasesOwnerMech::CDatabasesOwnerMech(CatFile* pCatalog)
    : CObListOwnerCollMech(DatabaseListOf(pCatalog)), m_pCatalog(pCatalog) {}

CBaseAutoObject* CDatabasesOwnerMech::Item(const VARIANT& index) {
    // Only texts are looked up by name here; numbers and other kinds of index are left to the base
    // collection.
    if (!VariantIsString(index)) return CObListOwnerCollMech::Item(index);
    CString name;
    if (!VariantToString(index, name) || m_pList == nullptr) return nullptr;
    AtMetaQualification* pFound = nullptr;
    // The walk does not stop at a match, so of several databases with one name the last in the
    // list is returned: with A, B, A it is the third. The comparison is case-sensitive, unlike the
    // one in PutName.
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* pDatabase = static_cast<AtMetaQualification*>(m_pList->GetNext(pos));
        if (pDatabase != nullptr && pDatabase->GetName() == name) pFound = pDatabase;
    }
    // An unknown name gives null and no error from here.
    return pFound != nullptr ? WrapperOf(pFound) : nullptr;
}

namespace {

// The name a new database is given: a text, else 36351; the catalog must
// be editable first.
CString NewDatabaseName(const VARIANT& name) {
    if (!CanEditCatalog()) ThrowAutomationError(IDS_AUTO_CATALOG_NOT_CHANGEABLE);
    CString text;
    // Only the type is tested. An empty text passes, because AddExternalHotfile allows it; Add
    // refuses it on its own.
    if (!VariantIsString(name) || !VariantToString(name, text)) ThrowAutomationError(IDS_AUTO_DB_NAME_NOT_TEXT);
    return text;
}

}  // namespace

// A database comes in by the definition of its name: a local-data
// definition (code "QS") makes a local-data database, any other the
// catalog's one database.
CBaseAutoObject* CDatabasesOwnerMech::Add(const VARIANT& name) {
    const CString text = NewDatabaseName(name);
    if (text.IsEmpty()) ThrowAutomationError(IDS_AUTO_DB_NAME_EMPTY);
    // The definition is owned by this function and freed on every way out, including the throws
    // below.
    const std::unique_ptr<ConnectInfo> pInfo(CreateConnectInfoFromDefinition(text));
    if (!pInfo) ThrowAutomationError(IDS_AUTO_DB_ADD_NO_DEFINITION);
    AtRoot* pRoot = m_pCatalog != nullptr ? m_pCatalog->GetRoot<AtRoot>() : nullptr;
    if (pRoot == nullptr) ThrowAutomationError(IDS_AUTO_META_NOT_CHANGED);
    AtMetaQualification* pDatabase = nullptr;
    // The code decides the kind of database, and the match must be exact, case included. A
    // local-data definition is added even when the catalog already has its one database, since
    // that limit is tested only in the other branch.
    if (std::strcmp(pInfo->GetCode(), AtTblParent::GetLocalDataCode()) == 0) {
        pDatabase = new AtTblParent(pInfo->GetLogical(), pRoot, pInfo->GetPhysical(), pInfo->GetHost(),
                                    pInfo->GetSecurity());
    } else {
        // This must be tested before the object is made: the constructor already puts the new
        // database among the root's children, so a later refusal would leave it there.
        if (pRoot->GetDatabase() != nullptr) ThrowAutomationError(IDS_AUTO_DB_ONE_ONLY);
        pDatabase = new AtDBase(pInfo->GetLogical(), pInfo->GetPhysical(), pInfo->GetHost(), pInfo->GetCode(),
                                pInfo->GetSecurity(), pRoot);
    }
    // The new database is in the root's children (its constructor put it
    // there): the collection shows it at the end.
    return GetDatabaseAutoObject(pDatabase);
}

// A folder of local result files outside the catalog's databases; any
// name, the empty one too.
CBaseAutoObject* CDatabasesOwnerMech::AddExternalHotfile(const VARIANT& name) {
    const CString text = NewDatabaseName(name);
    AtRoot* pRoot = m_pCatalog != nullptr ? m_pCatalog->GetRoot<AtRoot>() : nullptr;
    // The root is needed before construction, since the new folder is attached to it by its
    // constructor and nothing here holds it otherwise.
    if (pRoot == nullptr) ThrowAutomationError(IDS_AUTO_META_NOT_CHANGED);
    // No definition is looked up for the name. The level kind given here is what GetDefinition
    // later recognises such a folder by.
    return GetDatabaseAutoObject(new AtTblParent(text, pRoot, AT_LEVEL_LOCAL_FOLDER));
}

CBaseAutoObject* CDatabasesOwnerMech::WrapperOf(AtMetaQualification* pDatabase) {
    return GetDatabaseAutoObject(pDatabase);
}

// ---- the database ----------------------------------------------------------------------

const DispatchMap& AutoDatabase::ClassDispatchMap() {
    using C = AutoDatabase;
    // The three collections are listed for every database, although their getters answer no object
    // when the database's kind or shape does not have them.
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Tables", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetTables>, nullptr},
        {"CatalogLevels", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetCatalogLevels>, nullptr},
        {"SchemaLevels", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetSchemaLevels>, nullptr},
        {"Parent", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 6, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
        {"InsertQualificationLevel", 7, DispatchKind::Method, &DispatchThunk<C, &C::InsertQualificationLevel>, nullptr},
        {"RemoveQualificationLevel", 8, DispatchKind::Method, &DispatchThunk<C, &C::RemoveQualificationLevel>, nullptr},
        {"Definition", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetDefinition>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoDatabase::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }

void AutoDatabase::PutName(DispatchCall& call) {
    CString name;
    GetStringArgument(&call.PutValue(), &name, 1, TRUE);
    // A name that differs only in case counts as the same: putting SALES on a database named Sales
    // changes nothing, and raises no error even when the catalog cannot be edited.
    if (name.CompareNoCase(m_pModel->GetName()) == 0) return;
    CheckCatalogEditable();
    // The connected database would no longer be the one the catalog names.
    const ILogonSqlEnvironment* pEnvironment = GetLogonSqlEnvironment();
    if (pEnvironment != nullptr && pEnvironment->IsDatabaseAttached()) ThrowAutomationError(IDS_AUTO_DB_RENAME_ATTACHED);
    // A database can only take a name that has a connection definition. It is looked up before any
    // change, so a failed rename leaves the database as it was.
    const std::unique_ptr<ConnectInfo> pInfo(CreateConnectInfoFromDefinition(name));
    if (!pInfo) ThrowAutomationError(IDS_AUTO_DB_RENAME_NO_DEFINITION);
    if (auto* pDatabase = dynamic_cast<AtDBase*>(m_pModel)) {
        // The strings come from the definition, so the database is given its logical name and not
        // the client's own spelling. All five are replaced together, which keeps the name and the
        // connection in step.
        pDatabase->SetDefinitionStrings(pInfo->GetLogical(), pInfo->GetPhysical(), pInfo->GetHost(), pInfo->GetCode(),
                                        pInfo->GetSecurity());
    } else if (auto* pLocal = dynamic_cast<AtTblParent*>(m_pModel)) {
        // A local-data database keeps its name; it reads its files where
        // the definition says.
        pLocal->SetDefinitionStrings(pInfo->GetPhysical(), pInfo->GetHost(), pInfo->GetSecurity());
    }
}

void AutoDatabase::GetDefinition(DispatchCall& call) {
    if (AutoDatabaseDefinition* pDefinition = NewDatabaseDefinitionObject(m_pModel->GetName())) {
        call.result = VARIANT::Dispatch(pDefinition);
        // Gives up this function's own reference. It has to follow the line that puts the object
        // into the result, since releasing first could destroy the object before it is handed out.
        pDefinition->Release();
        return;
    }
    // A folder of local result files has no definition of its own: one is
    // made up of its name, marked external.
    const auto* pLevel = dynamic_cast<AtTblParent*>(m_pModel);
    // Only a local folder gets a made-up definition. For any other database, a name without a
    // definition is an error.
    if (pLevel == nullptr || pLevel->GetLevelKind() != AT_LEVEL_LOCAL_FOLDER)
        ThrowAutomationError(IDS_AUTO_DB_NO_DEFINITION);
    auto* pMadeUp = new AutoDatabaseDefinition(
        new ConnectInfo(m_pModel->GetName(), "", "", AtTblParent::GetLocalDataCode(), ""), TRUE);
    call.result = VARIANT::Dispatch(pMadeUp);
    pMadeUp->Release();
}

// Each collection exists only in the shapes that have its items: a
// database whose tables lie under levels lists its levels, not its tables.
// A local-data database always has its tables.
void AutoDatabase::GetTables(DispatchCall& call) {
    if (dynamic_cast<AtDBase*>(m_pModel) == nullptr) {
        call.result = AutoObjectResult(GetDatabaseAutoObject(m_pModel, "Tables"));
        return;
    }
    // The shape is checked before it is read, so the tests below deal only with shapes that
    // passed.
    RequireRecognisableShape(*m_pModel);
    const int nShape = m_pModel->GetShape();
    // Taken together, the three getters work like this: shape 1 has all three collections, shape 2
    // only Tables, shape 3 only SchemaLevels, and shape 4 and above only CatalogLevels. A change
    // to one test has to be weighed against the other two.
    call.result = nShape == 1 || nShape == 2 ? AutoObjectResult(GetDatabaseAutoObject(m_pModel, "Tables"))
                                             : VARIANT::Dispatch(nullptr);
}

void AutoDatabase::GetCatalogLevels(DispatchCall& call) {
    // The answer starts as no object, so a local-data database and a shape without catalog levels
    // both end here without an error.
    call.result = VARIANT::Dispatch(nullptr);
    if (dynamic_cast<AtDBase*>(m_pModel) == nullptr) return;
    RequireRecognisableShape(*m_pModel);
    const int nShape = m_pModel->GetShape();
    if (nShape == 1 || nShape >= 4) call.result = AutoObjectResult(GetDatabaseAutoObject(m_pModel, "CatalogLevels"));
}

void AutoDatabase::GetSchemaLevels(DispatchCall& call) {
    call.result = VARIANT::Dispatch(nullptr);
    if (dynamic_cast<AtDBase*>(m_pModel) == nullptr) return;
    RequireRecognisableShape(*m_pModel);
    const int nShape = m_pModel->GetShape();
    // The names asked for here are registered only for an AtDBase, which is why other databases
    // have already left above.
    if (nShape == 1 || nShape == 3) call.result = AutoObjectResult(GetDatabaseAutoObject(m_pModel, "SchemaLevels"));
}

void AutoDatabase::GetParent(DispatchCall& call) {
    // The database is not asked for its catalog; the facade supplies it, and without one the
    // client gets no object.
    CEditTablesFacade facade;
    call.result = AutoObjectResult(facade.GetCatalog() != nullptr ? GetCatalogAutoObject(facade.GetCatalog()) : nullptr);
}

void AutoDatabase::Delete(DispatchCall&) { DeleteMetadataObject(*m_pModel); }

// The leading :: in the body picks the free function. Without it the name would find this method,
// which takes a single DispatchCall, and the call would not compile.
void AutoDatabase::InsertQualificationLevel(DispatchCall& call) {
    ::InsertQualificationLevel(*m_pModel, call.Arg(0), call.Arg(1));
}

void AutoDatabase::RemoveQualificationLevel(DispatchCall&) { ::RemoveQualificationLevel(*m_pModel); }

// ---- getters and registrations -------------------------------------------------------------

void RegisterCatalogAutoPointers(CatFile* pCatalog, CAutoObjAssoc& record) {
    // The first entry is the catalog's own wrapper, the others are its named parts. A new part
    // needs an entry here and a getter asking for the same text.
    RegisterLazyPointer<AutoCatalog>(record, "", pCatalog);
    RegisterLazyPointer<AutoDatabases>(record, "Databases", pCatalog);
    RegisterLazyPointer<AutoCatListFolderCollection>(record, "Folders", pCatalog);
    RegisterLazyPointer<AutoTableLinks>(record, "TableLinks", pCatalog);
    RegisterLazyPointer<AutoIdsMap>(record, "IdsMap", pCatalog);
}

void RegisterDatabaseAutoPointers(AtMetaQualification* pDatabase, CAutoObjAssoc& record) {
    // A database, or a local-data database (levels of kind 2 and 3); other
    // levels have no wrappers of their own.
    const auto* pLevel = dynamic_cast<AtTblParent*>(pDatabase);
    // Both kinds share the AutoDatabase wrapper but get different classes under the name Tables,
    // so GetTables can ask for one name whatever the kind. The level names are left out for local
    // data, in line with the level getters.
    if (dynamic_cast<AtDBase*>(pDatabase) != nullptr) {
        RegisterLazyPointer<AutoDatabase>(record, "", pDatabase);
        RegisterLazyPointer<AutoDatabaseTables>(record, "Tables", pDatabase);
        RegisterLazyPointer<AutoDatabaseCatalogLevels>(record, "CatalogLevels", pDatabase);
        RegisterLazyPointer<AutoDatabaseSchemaLevels>(record, "SchemaLevels", pDatabase);
    } else if (pLevel != nullptr && (pLevel->GetLevelKind() == 2 || pLevel->GetLevelKind() == 3)) {
        RegisterLazyPointer<AutoDatabase>(record, "", pDatabase);
        RegisterLazyPointer<AutoLocalDatabaseTables>(record, "Tables", pDatabase);
    }
}

// The catalog pointer and the name together pick the wrapper; the register function passed along
// supplies the names a catalog has.
CBaseAutoObject* GetCatalogAutoObject(CatFile* pCatalog, const CString& name) {
    return GetModelAutoObject<CatFile>(pCatalog, name, &RegisterCatalogAutoPointers);
}

// Both kinds of database are looked up through their common base type, and the register function
// tells them apart by dynamic_cast.
CBaseAutoObject* GetDatabaseAutoObject(AtMetaQualification* pDatabase, const CString& name) {
    return GetModelAutoObject<AtMetaQualification>(pDatabase, name, &RegisterDatabaseAutoPointers);
}

namespace {

// Connects the end of a model object to the automation side, which keeps wrappers, working copies,
// pending items and filters by the object's address. Anything left under that address could later
// be taken for the state of a new object made at the same place.
class RegistryLinks : public IAutomationObjectLinks {
public:
    // Called with a bare address that serves as a lookup key. The object is going away, so the
    // pointer should not be cast back and read here. New state kept by model object has to be
    // dropped in this method as well.
    void ModelObjectGone(const void* pModel) override {
        RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), pModel);
        ForgetExpressionWorkingCopy(pModel);
        DiscardPendingFolderItemsOf(pModel);
        DiscardUserClassFiltersOf(pModel);
        // A closing catalog leaves the clients' reports over it without
        // what they read.
        if (CAppAuto* pApp = GetAppAuto()) pApp->OnCatalogClosed(pModel);
    }
};

// A static object, because the service is given its address and needs it to stay valid until
// EndAutomationServices takes it out.
RegistryLinks g_links;

}  // namespace

// Until this has run, the end of a model object does not reach RegistryLinks, so it belongs before
// any wrapper is handed out.
void InstallAutomationServices() {
    ZelService<IAutomationObjectLinks>::Install(&g_links);
    InstallTableLinkHooks();
}

// Editing state and filters go first, then the registry of wrappers. The link object stays
// installed until the last step, so a model object that ends during the earlier steps is still
// reported.
void EndAutomationServices() {
    DiscardExpressionEditingState();
    DiscardUserClassFilters();
    // Cleared before the registry is deleted, so that a join destroyed from then on no longer
    // calls into the automation code.
    SetJoinDestroyedHook(nullptr);
    DeleteAutoObjAssocRegistry(GetAutoObjAssocRegistry());
    ZelService<IAutomationObjectLinks>::Install(nullptr);
}
