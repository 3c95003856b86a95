/*
 * Gives clients the registry's database definitions and the database connection of a user class.
 * The definitions' strategy takes the names once and makes a new object, wrapping one ConnectInfo,
 * for each element asked for. A connection reads and writes values of its model object; each put
 * that is allowed first passes CheckEditable, and a new user or password then sets the logon flag
 * anew. Parent, database and the right to edit come from the catalog that is current at the time
 * of the call.
 */
#include "AutoConnections.h"

#include "AutoSecrets.h"

#include "AppAuto.h"
#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoPointers.h"
#include "AutoUserClasses.h"
#include "AutoVariant.h"
#include "DefnEntryManager.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"

// ---- a definition -------------------------------------------------------------------------------

AutoDatabaseDefinition::AutoDatabaseDefinition(ConnectInfo* pInfo, BOOL bExternal) : m_pInfo(pInfo), m_bExternal(bExternal) {}

AutoDatabaseDefinition::~AutoDatabaseDefinition() = default;

const DispatchMap& AutoDatabaseDefinition::ClassDispatchMap() {
    using C = AutoDatabaseDefinition;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"Definition", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetDefinition>, nullptr},
        {"Parent", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Type", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetType>, nullptr},
        {"IsExternal", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetIsExternal>, nullptr},
        {"ConnectionString", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetConnectionString>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoDatabaseDefinition::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pInfo->GetLogical()); }
void AutoDatabaseDefinition::GetDefinition(DispatchCall& call) { call.result = VARIANT::Bstr(m_pInfo->GetPhysical()); }
void AutoDatabaseDefinition::GetType(DispatchCall& call) { call.result = VARIANT::Bstr(m_pInfo->GetCode()); }
void AutoDatabaseDefinition::GetIsExternal(DispatchCall& call) { call.result = VARIANT::Bool(m_bExternal); }
void AutoDatabaseDefinition::GetConnectionString(DispatchCall& call) {
    call.result = VARIANT::Bstr(m_pInfo->GetConnectionText());
}

void AutoDatabaseDefinition::GetParent(DispatchCall& call) {
    // Looked up at each read, so the answer follows the current catalog and is null when there is
    // none.
    CatFile* pCatalog = GetCurrentCatFile();
    call.result = AutoObjectResult(pCatalog != nullptr ? GetCatalogAutoObject(pCatalog) : nullptr);
}

AutoDatabaseDefinition* NewDatabaseDefinitionObject(const char* lpszName) {
    // Null means that no ConnectInfo could be made for the name. Otherwise the object's creation
    // reference is the caller's to pass on or release.
    ConnectInfo* pInfo = CreateConnectInfoFromDefinition(lpszName);
    return pInfo != nullptr ? new AutoDatabaseDefinition(pInfo, FALSE) : nullptr;
}

// ---- the definitions ---------------------------------------------------------------------------

// The registry's definitions in the order of its file.
CDatabaseDefinitionMech::CDatabaseDefinitionMech(CAppAuto* pApp) : m_pApp(pApp) {
    // Only the names are copied. Positions stay fixed for this strategy while the registry
    // changes, but each element is built from the definition as it stands when asked for.
    for (const CDefnEntry& entry : CDefnEntryManager::Get().GetEntryList()) m_names.emplace_back(entry.GetLogicalString());
}

void CDatabaseDefinitionMech::DropCurrent() {
    if (m_pCurrent != nullptr) m_pCurrent->Release();
    // Cleared so that GetCurrent makes the element at the new cursor instead of returning the old
    // one.
    m_pCurrent = nullptr;
}

CBaseAutoObject* CDatabaseDefinitionMech::Item(const VARIANT& index) {
    if (VariantIsString(index)) {
        CString name;
        if (!VariantToString(index, name)) return nullptr;
        // A name the snapshot lacks is still looked up in the registry.
        return NewDatabaseDefinitionObject(name);
    }
    if (VariantIsInteger(index)) {
        long n = 0;
        // The test for n < 1 stands before the cast, which would turn a negative number into a
        // huge one. With two names, 1 gives m_names[0] and 3 gives null, not an error.
        if (!VariantToLong(index, n) || n < 1 || static_cast<size_t>(n) > m_names.size()) return nullptr;
        return NewDatabaseDefinitionObject(m_names[n - 1].c_str());
    }
    ThrowAutomationError(IDS_AUTO_DEFS_INDEX_KIND);
}

BOOL CDatabaseDefinitionMech::MoveNext() {
    DropCurrent();
    // The cursor stops one past the last name. With two names it goes 0, 1, 2: the first move
    // answers TRUE, the second and all later ones FALSE.
    if (m_nCursor < m_names.size()) ++m_nCursor;
    return m_nCursor < m_names.size() ? TRUE : FALSE;
}

// An empty list yields nothing, as any other collection does.
CBaseAutoObject* CDatabaseDefinitionMech::GetCurrent() {
    // The element is made on the first request and kept until the cursor moves, so repeated calls
    // at one position return the same object.
    if (m_pCurrent == nullptr && m_nCursor < m_names.size()) m_pCurrent = NewDatabaseDefinitionObject(m_names[m_nCursor].c_str());
    return m_pCurrent;
}

void CDatabaseDefinitionMech::Reset() {
    DropCurrent();
    m_nCursor = 0;
}

CCollectionMech* CDatabaseDefinitionMech::Clone() {
    // The clone reads the registry again, so its list can differ from this one while the cursor is
    // the same number; past the end of a shorter list it yields nothing. The current element is
    // not handed over, as each strategy releases its own.
    auto* pClone = new CDatabaseDefinitionMech(m_pApp);
    pClone->m_nCursor = m_nCursor;
    return pClone;
}

const DispatchMap& CDatabaseDefinitionCollection::ClassDispatchMap() {
    using C = CDatabaseDefinitionCollection;
    // Item stands here again under the base's id because this class always passes on the creation
    // reference; Count, Parent and _NewEnum still come from the base's map.
    static const DispatchMember kMembers[] = {
        {"Item", DISPID_VALUE, DispatchKind::Method, &DispatchThunk<C, &C::Item>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void CDatabaseDefinitionCollection::Item(DispatchCall& call) {
    const AutoVariant index = CopyArgument(call.Arg(0));
    if (VariantIsInteger(index)) CollectionIndexPosition(index, -1);
    CBaseAutoObject* pDefinition = GetMech()->Item(index);
    // Nothing else keeps the new object: the client gets its creation reference.
    call.result = VARIANT::Dispatch(pDefinition != nullptr ? pDefinition->GiveCreationReference() : nullptr, FALSE);
}

// ---- a user class's connection ---------------------------------------------------------------------

const DispatchMap& AutoDatabaseConnection::ClassDispatchMap() {
    using C = AutoDatabaseConnection;
    static const DispatchMember kMembers[] = {
        {"DBObject", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetDBObject>, nullptr},
        {"EncryptedPassword", 2, DispatchKind::GetPut, &DispatchThunk<C, &C::GetEncryptedPassword>,
         &DispatchThunk<C, &C::PutEncryptedPassword>},
        {"UserName", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetUserName>, &DispatchThunk<C, &C::PutUserName>},
        {"PlainTextPassword", 4, DispatchKind::Put, nullptr, &DispatchThunk<C, &C::PutPlainTextPassword>},
        {"ReadIsolationLevel", 5, DispatchKind::GetPut, &DispatchThunk<C, &C::GetReadIsolationLevel>,
         &DispatchThunk<C, &C::PutReadIsolationLevel>},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoDatabaseConnection::GetDBObject(DispatchCall& call) {
    CatFile* pCatalog = GetCurrentCatFile();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot<AtRoot>() : nullptr;
    AtDBase* pDatabase = pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
    if (pDatabase == nullptr) ThrowAutomationError(IDS_AUTO_CONN_NO_DATABASE);
    call.result = AutoObjectResult(GetDatabaseAutoObject(pDatabase));
}

// Throws unless the active class may change this connection; nError is the refusal of the member
// being put. The catalog's creator passes at once. Others need the right to add or modify user
// classes, and then reach only classes below their own: with A over B over C and B active, C
// passes, while A and B itself are refused.
void AutoDatabaseConnection::CheckEditable(UINT nError) const {
    CatFile* pCatalog = GetCurrentCatFile();
    if (pCatalog == nullptr || !pCatalog->IsOpen()) ThrowAutomationError(IDS_AUTO_CONN_NO_CATALOG);
    AtCatalogAdmin* pAdmin = pCatalog->GetCatalogAdmin<AtCatalogAdmin>();
    if (pAdmin == nullptr) ThrowAutomationError(IDS_AUTO_CONN_NO_ADMIN);
    if (pAdmin->IsCreatorLoggedOn()) return;
    const auto* pClass = dynamic_cast<const AtUserProfile*>(m_pModel->GetOwner());
    const AtUserProfile* pActive = pAdmin->GetActiveProfile();
    // The test against pActive is needed because IsSameOrDescendantOf also accepts the class
    // itself.
    if (pClass != nullptr && pClass != pActive && pActive->GetGovernor().CanAddOrModifyUserClasses() &&
        pClass->IsSameOrDescendantOf(pActive))
        return;
    ThrowAutomationError(nError);
}

void AutoDatabaseConnection::StoreValue(UINT nKey, const CString& value) {
    if (!m_pModel->SetValue(nKey, value)) ThrowAutomationError(IDS_AUTO_CONN_NOT_STORED);
}

// Must follow every store of user or password, as it reads both back from the model. A user with
// an empty password sets the flag to TRUE; only when both are filled does it become FALSE.
void AutoDatabaseConnection::UpdatePromptFlag() {
    CString user, password;
    m_pModel->GetValue(IDS_LOGON_KEY_USER, user);
    m_pModel->GetValue(IDS_LOGON_KEY_PASSWORD, password);
    m_pModel->SetUseOwnLogon(user.IsEmpty() || password.IsEmpty() ? TRUE : FALSE);
}

// The database password is kept so that the class can sign on; no client
// reads it back, whatever its class.
void AutoDatabaseConnection::GetEncryptedPassword(DispatchCall&) {
    ThrowAutomationError(IDS_AUTO_CONN_PASSWORD_NOT_READABLE);
}

// The password in the transport form (four characters a byte, through the
// program's scrambler). The form only keeps the password from a glance at
// a client's script: every copy of the program reads it. The get stays
// refused, since a catalog's logon is not handed out.
void AutoDatabaseConnection::PutEncryptedPassword(DispatchCall& call) {
    CheckEditable(IDS_AUTO_CONN_PASSWORD_DENIED);
    WipedText form;
    WipedText password;
    // The decoding runs only if the argument could be read. Either failure reports argument 1 and
    // leaves the stored password as it was.
    if (!GetStringArgument(&call.PutValue(), &form.text, 1, TRUE) ||
        !DecodeTranslatedText(form.text, password.text, &TranslateTransportText))
        ThrowAutomationArgumentError(1);
    StoreValue(IDS_LOGON_KEY_PASSWORD, password.text);
    UpdatePromptFlag();
}

void AutoDatabaseConnection::GetUserName(DispatchCall& call) {
    CString user;
    m_pModel->GetValue(IDS_LOGON_KEY_USER, user);
    call.result = VARIANT::Bstr(user);
}

void AutoDatabaseConnection::PutUserName(DispatchCall& call) {
    CheckEditable(IDS_AUTO_CONN_USER_DENIED);
    CString user;
    GetStringArgument(&call.PutValue(), &user, 1, TRUE);
    // Blanks at the ends are cut, so a name of blanks only is stored as empty and makes
    // UpdatePromptFlag set its flag. Passwords are stored untrimmed.
    user.TrimLeft();
    user.TrimRight();
    StoreValue(IDS_LOGON_KEY_USER, user);
    UpdatePromptFlag();
}

void AutoDatabaseConnection::PutPlainTextPassword(DispatchCall& call) {
    CheckEditable(IDS_AUTO_CONN_PLAIN_PASSWORD_DENIED);
    CString password;
    GetStringArgument(&call.PutValue(), &password, 1, TRUE);
    StoreValue(IDS_LOGON_KEY_PASSWORD, password);
    UpdatePromptFlag();
}

void AutoDatabaseConnection::GetReadIsolationLevel(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetReadIsolationLevel()));
}

void AutoDatabaseConnection::PutReadIsolationLevel(DispatchCall& call) {
    CheckEditable(IDS_AUTO_CONN_LEVEL_DENIED);
    short n = 0;
    GetShortArgument(&call.PutValue(), &n, 1, TRUE);
    // The range includes both ends: 6 is taken, 7 refused. The logon flag is left alone, as it
    // depends only on user and password.
    if (n < AT_ISOLATION_DATABASE_DEFAULT || n > 6) ThrowAutomationError(IDS_AUTO_CONN_LEVEL_RANGE);
    m_pModel->SetReadIsolationLevel(n);
}

// ---- the connections of a class ----------------------------------------------------------------------

CBaseAutoObject* CDatabaseConnectionMech::Item(const VARIANT& index) {
    long n = 0;
    if (!VariantIsInteger(index) || !VariantToLong(index, n)) ThrowAutomationError(IDS_AUTO_CONN_INDEX_KIND);
    // A class has one connection here, so 1 is the only position; 0 and 2 are both out of range.
    if (n != 1) ThrowAutomationError(IDS_AUTO_CONN_INDEX_RANGE);
    return WrapperOf(m_pElement);
}

CCollectionMech* CDatabaseConnectionMech::Clone() {
    auto* pClone = new CDatabaseConnectionMech(m_pElement);
    // Carried over so that a clone of a finished enumeration is finished too.
    pClone->m_bDone = m_bDone;
    return pClone;
}

CBaseAutoObject* CDatabaseConnectionMech::WrapperOf(AtUserProfile* pClass) { return GetConnectionAutoObject(pClass); }

CBaseAutoObject* GetConnectionAutoObject(AtUserProfile* pClass) { return GetUserClassAutoObject(pClass, "DatabaseConnection"); }

namespace {

void RegisterApplicationAutoPointers(CAppAuto* pApp, CAutoObjAssoc& record) {
    // The key must be the string GetDatabaseDefinitionsAutoObject asks for, or the collection
    // would not be found.
    record.RegisterPointer("DatabaseDefinitions", new CLazyAutoObjPtr<AutoDatabaseDefinitions, CAppAuto>(pApp));
}

}  // namespace

CBaseAutoObject* GetDatabaseDefinitionsAutoObject(CAppAuto* pApp) {
    return GetModelAutoObject<CAppAuto>(pApp, "DatabaseDefinitions", &RegisterApplicationAutoPointers);
}
