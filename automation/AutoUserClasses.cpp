/*
 * Lets automation clients read and change the user classes of a catalog: names, passwords, rights,
 * limits, row filters and child classes. Handlers that change a class first ask
 * CheckUserClassEditable, then convert the value, compare it with what the parent or the active
 * class allows, and only then store it. Switches, permissions and query limits are finally passed
 * down to the child classes by SettingsChanged. New classes enter through the collection at the
 * end, which checks the logon's rights and the name before the catalog takes the class over.
 */
#include "AutoUserClasses.h"

#include "AutoSecrets.h"

#include "AutoAccessLists.h"
#include "AutoCatalog.h"
#include "AutoConnections.h"
#include "AutoErrors.h"
#include "AutoPointers.h"
#include "AutoTables.h"
#include "AutoUserFilters.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogEditPermissions.h"

namespace {

// Works on its own copy, as the text is passed by value; the caller's string keeps its blanks.
CString Trimmed(CString text) {
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// The switches in the order of the dispatch ids 12 to 15.
struct SwitchAccess {
    // A getter and a setter of the same right, held as member pointers so that one template pair
    // can serve all the switches.
    BOOL (AtGovernor::*get)() const;
    void (AtGovernor::*set)(BOOL);
};
// The index is the dispatch id less 12, so CanDirectEnterSQL with id 15 is entry 3. The numbers in
// GetSwitch and PutSwitch in the member table rely on this order; moving a row would make a member
// change another right.
constexpr SwitchAccess kSwitches[] = {
    {&AtGovernor::CanCreateNewReports, &AtGovernor::SetCanCreateNewReports},
    {&AtGovernor::CanAddOrModifyFolders, &AtGovernor::SetCanAddOrModifyFolders},
    {&AtGovernor::CanAddOrModifyUserClasses, &AtGovernor::SetCanAddOrModifyUserClasses},
    {&AtGovernor::CanDirectEnterSQL, &AtGovernor::SetCanDirectEnterSQL},
};
// The index of CanAddOrModifyFolders above, and it must follow that row if it moves. This switch
// has an extra rule: it counts only together with the right to create reports.
constexpr int kFoldersSwitch = 1;

// The permission codes in the order of the dispatch ids 16 to 19.
struct PermissionAccess {
    // Permissions are small codes and not truth values, so they need accessors of another type
    // than the switches.
    int (AtGovernor::*get)() const;
    void (AtGovernor::*set)(int);
};
// The index is the dispatch id less 16: OuterJoinPermission with id 17 is entry 1.
constexpr PermissionAccess kPermissions[] = {
    {&AtGovernor::GetCrossProductPermission, &AtGovernor::SetCrossProductPermission},
    {&AtGovernor::GetOuterJoinPermission, &AtGovernor::SetOuterJoinPermission},
    {&AtGovernor::GetNonIndexSortingPermission, &AtGovernor::SetNonIndexSortingPermission},
    {&AtGovernor::GetSelectDistinctPermission, &AtGovernor::SetSelectDistinctPermission},
};

// A stored code that no member can hand out.
[[noreturn]] void RaiseUnknownStoredCode(long nValue) {
    // The number is put into the message, so whoever reads the error sees which stored value was
    // met. The function never returns, so callers need no branch after it.
    CString value;
    value.Format("%ld", nValue);
    CString text;
    AfxFormatString1(text, IDS_AUTO_UC_UNKNOWN_CODE, value);
    ThrowAutomationError(0, text);
}

// This and the three helpers below read the value a client assigns, each as one type. The local
// variable starts at zero, FALSE or empty, so it is never uninitialised.
short PutShort(DispatchCall& call) {
    short n = 0;
    GetShortArgument(&call.PutValue(), &n, 1, TRUE);
    return n;
}

long PutLong(DispatchCall& call) {
    long n = 0;
    GetLongArgument(&call.PutValue(), &n, 1, TRUE);
    return n;
}

BOOL PutBool(DispatchCall& call) {
    BOOL b = FALSE;
    GetBoolArgument(&call.PutValue(), &b, 1, TRUE);
    return b;
}

CString PutString(DispatchCall& call) {
    CString text;
    GetStringArgument(&call.PutValue(), &text, 1, TRUE);
    return text;
}

// For callers that cannot go on without an open catalog and use the pointer at once.
// BoundingGovernor asks GetOpenCatalogAdmin itself, because there a missing catalog is no error.
AtCatalogAdmin* AdminOrRaise() {
    AtCatalogAdmin* pAdmin = GetOpenCatalogAdmin();
    if (pAdmin == nullptr) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    return pAdmin;
}

}  // namespace

// ---- the member table --------------------------------------------------------------------

const DispatchMap& AutoUserProfile::ClassDispatchMap() {
    using C = AutoUserProfile;
    // The template numbers must agree with kSwitches and kPermissions, and the dispatch ids must
    // stay as they are for early-bound clients. PlainTextPassword has no handler for reading, so
    // it can only be assigned.
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"PlainTextPassword", 2, DispatchKind::Put, nullptr, &DispatchThunk<C, &C::PutPlainTextPassword>},
        {"UserClasses", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetUserClasses>, nullptr},
        {"DatabaseConnections", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetDatabaseConnections>, nullptr},
        {"DeniedTables", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedTables>, nullptr},
        {"DeniedColumns", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedColumns>, nullptr},
        {"DeniedFolderItems", 7, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedFolderItems>, nullptr},
        {"DeniedSchemas", 8, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedSchemas>, nullptr},
        {"DeniedCatalogs", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedCatalogs>, nullptr},
        {"FilteredTables", 10, DispatchKind::Get, &DispatchThunk<C, &C::GetFilteredTables>, nullptr},
        {"FilteredColumns", 11, DispatchKind::Get, &DispatchThunk<C, &C::GetFilteredColumns>, nullptr},
        {"CanCreateNewReports", 12, DispatchKind::GetPut, &DispatchThunk<C, &C::GetSwitch<0>>, &DispatchThunk<C, &C::PutSwitch<0>>},
        {"CanAddOrModifyFolders", 13, DispatchKind::GetPut, &DispatchThunk<C, &C::GetSwitch<1>>, &DispatchThunk<C, &C::PutSwitch<1>>},
        {"CanAddOrModifyUserClasses", 14, DispatchKind::GetPut, &DispatchThunk<C, &C::GetSwitch<2>>,
         &DispatchThunk<C, &C::PutSwitch<2>>},
        {"CanDirectEnterSQL", 15, DispatchKind::GetPut, &DispatchThunk<C, &C::GetSwitch<3>>, &DispatchThunk<C, &C::PutSwitch<3>>},
        {"CrossProductPermission", 16, DispatchKind::GetPut, &DispatchThunk<C, &C::GetPermission<0>>,
         &DispatchThunk<C, &C::PutPermission<0>>},
        {"OuterJoinPermission", 17, DispatchKind::GetPut, &DispatchThunk<C, &C::GetPermission<1>>,
         &DispatchThunk<C, &C::PutPermission<1>>},
        {"NonIndexSortingPermission", 18, DispatchKind::GetPut, &DispatchThunk<C, &C::GetPermission<2>>,
         &DispatchThunk<C, &C::PutPermission<2>>},
        {"SelectDistinctPermission", 19, DispatchKind::GetPut, &DispatchThunk<C, &C::GetPermission<3>>,
         &DispatchThunk<C, &C::PutPermission<3>>},
        {"MaxRowsRetrieved", 20, DispatchKind::GetPut, &DispatchThunk<C, &C::GetMaxRowsRetrieved>,
         &DispatchThunk<C, &C::PutMaxRowsRetrieved>},
        {"RowsRetrievedWarnAfter", 21, DispatchKind::GetPut, &DispatchThunk<C, &C::GetRowsRetrievedWarnAfter>,
         &DispatchThunk<C, &C::PutRowsRetrievedWarnAfter>},
        {"MaxQueryExecutionTime", 22, DispatchKind::GetPut, &DispatchThunk<C, &C::GetMaxQueryExecutionTime>,
         &DispatchThunk<C, &C::PutMaxQueryExecutionTime>},
        {"QueryExecutionTimeWarnAfter", 23, DispatchKind::GetPut, &DispatchThunk<C, &C::GetQueryExecutionTimeWarnAfter>,
         &DispatchThunk<C, &C::PutQueryExecutionTimeWarnAfter>},
        {"MaxTablesPerReport", 24, DispatchKind::GetPut, &DispatchThunk<C, &C::GetMaxTablesPerReport>,
         &DispatchThunk<C, &C::PutMaxTablesPerReport>},
        {"TablesPerReportWarnAfter", 25, DispatchKind::GetPut, &DispatchThunk<C, &C::GetTablesPerReportWarnAfter>,
         &DispatchThunk<C, &C::PutTablesPerReportWarnAfter>},
        {"HasTextBlobLimit", 26, DispatchKind::GetPut, &DispatchThunk<C, &C::GetHasTextBlobLimit>,
         &DispatchThunk<C, &C::PutHasTextBlobLimit>},
        {"MaxTextBlobCharacters", 27, DispatchKind::GetPut, &DispatchThunk<C, &C::GetMaxTextBlobCharacters>,
         &DispatchThunk<C, &C::PutMaxTextBlobCharacters>},
        {"QueryProcessing", 28, DispatchKind::GetPut, &DispatchThunk<C, &C::GetQueryProcessing>,
         &DispatchThunk<C, &C::PutQueryProcessing>},
        {"MinimizeConnectTime", 29, DispatchKind::GetPut, &DispatchThunk<C, &C::GetMinimizeConnectTime>,
         &DispatchThunk<C, &C::PutMinimizeConnectTime>},
        {"Parent", 30, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 31, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
        {"GetFilterFor", 32, DispatchKind::Method, &DispatchThunk<C, &C::GetFilterFor>, nullptr},
        {"CreateFilterFor", 33, DispatchKind::Method, &DispatchThunk<C, &C::CreateFilterFor>, nullptr},
        {"RemoveFilterFor", 34, DispatchKind::Method, &DispatchThunk<C, &C::RemoveFilterFor>, nullptr},
        {"EncryptedPassword", 35, DispatchKind::GetPut, &DispatchThunk<C, &C::GetEncryptedPassword>,
         &DispatchThunk<C, &C::PutEncryptedPassword>},
        {"DeniedSelectValues", 36, DispatchKind::Get, &DispatchThunk<C, &C::GetDeniedSelectValues>, nullptr},
    };
    // Holds a pointer to the rows above, which is why they are static too; names not found there
    // can still be answered by the base class's map.
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// ---- identity and passwords ----------------------------------------------------------------

void AutoUserProfile::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }

void AutoUserProfile::PutName(DispatchCall& call) {
    // A class without a parent is the creator's and keeps its name. This is tested before the
    // editing rights, so the client gets the more exact message.
    if (m_pModel->GetParent() == nullptr) ThrowAutomationError(IDS_AUTO_UC_RENAME_CREATOR);
    CheckUserClassEditable(m_pModel);
    // Blanks at both ends are removed before the search, so " Sales " collides with an existing
    // "Sales" and cannot be stored beside it.
    const CString name = Trimmed(PutString(call));
    // The class's own current name counts as taken too.
    if (name.IsEmpty() || AdminOrRaise()->FindUserProfile(name) != nullptr) ThrowAutomationError(IDS_AUTO_UC_NAME_USED);
    m_pModel->SetName(name);
}

void AutoUserProfile::PutPlainTextPassword(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    // Unlike the name, the password is not trimmed: blanks at its ends are part of it.
    const CString password = PutString(call);
    m_pModel->SetPassword(password);
}

// A class keeps only a salted hash of its password, so there is nothing to
// hand out; and no logon may read another class's password.
void AutoUserProfile::GetEncryptedPassword(DispatchCall&) { ThrowAutomationError(IDS_AUTO_UC_PASSWORD_NOT_READABLE); }

// The password in the transport form (four characters a byte, through the
// program's scrambler), which hides it from a glance at a script and no
// more: every copy of the program reads it.
void AutoUserProfile::PutEncryptedPassword(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    WipedText password;
    // A text that cannot be decoded raises the argument error before SetPassword is reached, so
    // the old password stays in force.
    if (!DecodeTranslatedText(PutString(call), password.text, &TranslateTransportText)) ThrowAutomationArgumentError(1);
    m_pModel->SetPassword(password.text);
}

// ---- sub-objects ----------------------------------------------------------------------------

void AutoUserProfile::GetSubObject(DispatchCall& call, const char* lpszName) {
    // The name selects one of the wrappers kept for this class, so it must be spelled exactly as
    // in the registration at the end.
    call.result = AutoObjectResult(GetUserClassAutoObject(m_pModel, lpszName));
}

void AutoUserProfile::GetDatabaseConnections(DispatchCall& call) { GetSubObject(call, "DatabaseConnections"); }

void AutoUserProfile::GetParent(DispatchCall& call) {
    // The chain of parents ends at the catalog: a child class answers its parent class, and the
    // topmost class answers the current catalog's object.
    if (AtUserProfile* pParent = m_pModel->GetParent()) {
        call.result = AutoObjectResult(GetUserClassAutoObject(pParent));
        return;
    }
    call.result = AutoObjectResult(GetCatalogAutoObject(GetCurrentCatFile()));
}

// ---- switches and permissions -------------------------------------------------------------

void AutoUserProfile::SettingsChanged() { m_pModel->PropagateToChildren(); }

// Reads the stored switch of entry N, with one exception for the folder right.
template <int N>
void AutoUserProfile::GetSwitch(DispatchCall& call) {
    const AtGovernor& governor = m_pModel->GetGovernor();
    BOOL b = (governor.*kSwitches[N].get)();
    // Without the right to create reports the folder right reads as FALSE, whatever is stored. The
    // stored value is not touched, so it shows again once reports are allowed.
    if (N == kFoldersSwitch && !governor.CanCreateNewReports()) b = FALSE;
    call.result = VARIANT::Bool(b);
}

// The order is: may the class be edited, is the value a truth value, does the parent hold the
// right, and does the folder rule allow it. The switch is stored only after all of these.
template <int N>
void AutoUserProfile::PutSwitch(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    const BOOL b = PutBool(call);
    // Refused whatever the value: the class may not touch a right its
    // parent lacks.
    if (AtUserProfile* pParent = m_pModel->GetParent()) CheckParentSwitch((pParent->GetGovernor().*kSwitches[N].get)());
    AtGovernor& governor = m_pModel->GetGovernor();
    // Tests the class's own right to create reports, so a client that wants to grant both must
    // assign CanCreateNewReports first. As with the parent's right, even FALSE is refused.
    if (N == kFoldersSwitch && !governor.CanCreateNewReports()) ThrowAutomationError(IDS_AUTO_UC_FOLDERS_WITHOUT_REPORTS);
    (governor.*kSwitches[N].set)(b);
    // Must come after the setter, since the children are brought into line with what is stored
    // now.
    SettingsChanged();
}

// Hands out only the codes 0, 1 and 2; any other stored number raises an error that names it.
template <int N>
void AutoUserProfile::GetPermission(DispatchCall& call) {
    const int nCode = (m_pModel->GetGovernor().*kPermissions[N].get)();
    if (nCode < 0 || nCode > 2) RaiseUnknownStoredCode(nCode);
    call.result = VARIANT::I2(static_cast<SHORT>(nCode));
}

// The new code is measured against the same permission of the class that bounds this one, and
// stored only if CheckPermissionCode accepts the pair.
template <int N>
void AutoUserProfile::PutPermission(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    const short nCode = PutShort(call);
    const AtGovernor* pBound = BoundingGovernor();
    // Without a bounding class 0 takes the parent's place in the comparison.
    const int nParent = pBound != nullptr ? (pBound->*kPermissions[N].get)() : 0;
    // Negative codes are sorted out before the casts: as a WORD, -1 would turn into 65535 and be
    // compared as a large code.
    if (nCode < 0 || nParent < 0 || !CheckPermissionCode(static_cast<WORD>(nParent), static_cast<WORD>(nCode)))
        ThrowAutomationError(IDS_AUTO_RIGHTS_ABOVE_PARENT);
    (m_pModel->GetGovernor().*kPermissions[N].set)(nCode);
    SettingsChanged();
}

// ---- limits ------------------------------------------------------------------------------------

const AtGovernor* AutoUserProfile::BoundingGovernor() const {
    // Finds the class whose limits an assignment must respect. Null means that there is none, and
    // callers then compare with 0 in its place.
    AtUserProfile* pParent = m_pModel->GetParent();
    if (pParent == nullptr) return nullptr;
    AtCatalogAdmin* pAdmin = GetOpenCatalogAdmin();
    // The class of the current logon is not measured against its parent here. A missing catalog or
    // a missing active profile does not lift the bound: the parent then still counts.
    if (pAdmin != nullptr && pAdmin->HasActiveProfile() && pAdmin->GetActiveProfile() == m_pModel) return nullptr;
    return &pParent->GetGovernor();
}

// Shared by the four limits on rows and time. get reads the same limit from the bounding class,
// set stores the new one, and maxOf names the class's own maximum when the limit is a warning; it
// is null for the maximum itself.
void AutoUserProfile::PutLimit(DispatchCall& call, DWORD (AtGovernor::*get)() const, void (AtGovernor::*set)(DWORD),
                               UINT nError, DWORD (AtGovernor::*maxOf)() const) {
    CheckUserClassEditable(m_pModel);
    const DWORD v = static_cast<DWORD>(PutLong(call));
    const AtGovernor* pBound = BoundingGovernor();
    AtGovernor& governor = m_pModel->GetGovernor();
    // Like is compared with like. For RowsRetrievedWarnAfter the value is held first against the
    // parent's warning limit, then, by the next test, against this class's own MaxRowsRetrieved.
    if (!CheckLimitAgainstParent(pBound != nullptr ? (pBound->*get)() : 0, v)) ThrowAutomationError(nError);
    // A warning never lies above the class's own limit.
    if (maxOf != nullptr && !CheckLimitAgainstParent((governor.*maxOf)(), v)) ThrowAutomationError(nError);
    (governor.*set)(v);
    // Reached only when both comparisons passed; a refused value changes neither this class nor
    // its children.
    SettingsChanged();
}

// The same steps as PutLimit for the limits on tables, which are stored as WORD and assigned as
// short. The accessors have other types, so the two cannot share the member pointers.
void AutoUserProfile::PutTableLimit(DispatchCall& call, WORD (AtGovernor::*get)() const, void (AtGovernor::*set)(WORD),
                                    UINT nError, WORD (AtGovernor::*maxOf)() const) {
    CheckUserClassEditable(m_pModel);
    const WORD v = static_cast<WORD>(PutShort(call));
    const AtGovernor* pBound = BoundingGovernor();
    AtGovernor& governor = m_pModel->GetGovernor();
    if (!CheckLimitAgainstParent(pBound != nullptr ? (pBound->*get)() : 0, v)) ThrowAutomationError(nError);
    // Only a warning limit brings maxOf along. The null test must stay in front, as calling
    // through a null member pointer is undefined.
    if (maxOf != nullptr && !CheckLimitAgainstParent((governor.*maxOf)(), v)) ThrowAutomationError(nError);
    (governor.*set)(v);
    SettingsChanged();
}

void AutoUserProfile::GetMaxRowsRetrieved(DispatchCall& call) {
    call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetGovernor().GetMaxRowsRetrieved()));
}
void AutoUserProfile::PutMaxRowsRetrieved(DispatchCall& call) {
    // No maxOf, as this is the maximum itself. A refusal has its own message, different from that
    // of the warning limits.
    PutLimit(call, &AtGovernor::GetMaxRowsRetrieved, &AtGovernor::SetMaxRowsRetrieved, IDS_AUTO_UNLIMITED_UNDER_LIMIT, nullptr);
}
void AutoUserProfile::GetRowsRetrievedWarnAfter(DispatchCall& call) {
    call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetGovernor().GetRowsRetrievedWarnAfter()));
}
void AutoUserProfile::PutRowsRetrievedWarnAfter(DispatchCall& call) {
    // The warning is checked against the maximum stored at this moment, so a client that raises
    // both must assign MaxRowsRetrieved first.
    PutLimit(call, &AtGovernor::GetRowsRetrievedWarnAfter, &AtGovernor::SetRowsRetrievedWarnAfter, IDS_AUTO_LIMIT_ABOVE_PARENT,
             &AtGovernor::GetMaxRowsRetrieved);
}
void AutoUserProfile::GetMaxQueryExecutionTime(DispatchCall& call) {
    call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetGovernor().GetMaxQueryExecutionTime()));
}
void AutoUserProfile::PutMaxQueryExecutionTime(DispatchCall& call) {
    // Follows the pattern of the row limit: the parent's maximum time is the only bound.
    PutLimit(call, &AtGovernor::GetMaxQueryExecutionTime, &AtGovernor::SetMaxQueryExecutionTime,
             IDS_AUTO_UNLIMITED_UNDER_LIMIT, nullptr);
}
void AutoUserProfile::GetQueryExecutionTimeWarnAfter(DispatchCall& call) {
    call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetGovernor().GetQueryExecutionTimeWarnAfter()));
}
void AutoUserProfile::PutQueryExecutionTimeWarnAfter(DispatchCall& call) {
    // Bounded twice, by the parent's warning time and by this class's MaxQueryExecutionTime, so
    // here too the maximum has to be assigned first.
    PutLimit(call, &AtGovernor::GetQueryExecutionTimeWarnAfter, &AtGovernor::SetQueryExecutionTimeWarnAfter,
             IDS_AUTO_LIMIT_ABOVE_PARENT, &AtGovernor::GetMaxQueryExecutionTime);
}
void AutoUserProfile::GetMaxTablesPerReport(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetGovernor().GetMaxTablesPerReport()));
}
void AutoUserProfile::PutMaxTablesPerReport(DispatchCall& call) {
    // Goes through the WORD version and reports a refusal with a message of its own about tables.
    PutTableLimit(call, &AtGovernor::GetMaxTablesPerReport, &AtGovernor::SetMaxTablesPerReport, IDS_AUTO_UC_TABLES_ABOVE_PARENT,
                  nullptr);
}
void AutoUserProfile::GetTablesPerReportWarnAfter(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetGovernor().GetTablesPerReportWarnAfter()));
}
void AutoUserProfile::PutTablesPerReportWarnAfter(DispatchCall& call) {
    // The class's own MaxTablesPerReport is the second bound, after the parent's warning limit.
    PutTableLimit(call, &AtGovernor::GetTablesPerReportWarnAfter, &AtGovernor::SetTablesPerReportWarnAfter,
                  IDS_AUTO_LIMIT_ABOVE_PARENT, &AtGovernor::GetMaxTablesPerReport);
}

// ---- text-blob limit and client/server options ------------------------------------------------

void AutoUserProfile::GetHasTextBlobLimit(DispatchCall& call) {
    call.result = VARIANT::Bool(m_pModel->GetGovernor().HasTextBlobLimit());
}

void AutoUserProfile::PutHasTextBlobLimit(DispatchCall& call) {
    // FALSE removes the limit. To set one, a client assigns MaxTextBlobCharacters, which carries
    // the number that TRUE cannot give.
    CheckUserClassEditable(m_pModel);
    // TRUE names no limit to set: it changes nothing.
    if (!PutBool(call)) m_pModel->GetGovernor().ClearTextBlobLimit();
}

void AutoUserProfile::GetMaxTextBlobCharacters(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetGovernor().GetMaxTextBlobCharacters()));
}

void AutoUserProfile::PutMaxTextBlobCharacters(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    const WORD v = static_cast<WORD>(PutShort(call));
    // The bound is the class of the current logon, not the parent as with the other limits, so an
    // open catalog is required and its absence raises an error.
    const AtGovernor& active = AdminOrRaise()->GetActiveProfile()->GetGovernor();
    // Counts only if the active class has such a limit. With a limit of 500, 500 is accepted and
    // 501 refused; without one, no comparison is made.
    if (active.HasTextBlobLimit() && v > active.GetMaxTextBlobCharacters()) ThrowAutomationError(IDS_AUTO_RIGHTS_ABOVE_PARENT);
    m_pModel->GetGovernor().SetMaxTextBlobCharacters(v);
}

void AutoUserProfile::GetQueryProcessing(DispatchCall& call) {
    const WORD w = m_pModel->GetClientServer().GetQueryProcessing();
    // Clients see this stored constant as 3, and PutQueryProcessing turns 3 back into it. It is
    // tested before the range check, which is meant for the plain codes.
    if (w == AT_QUERY_PROCESSING_ANY) {
        call.result = VARIANT::I2(3);
        return;
    }
    // The codes 0, 1 and 2 go out unchanged. A client can read 0 but not assign it, since the
    // setter takes only 1 to 3.
    if (w > 2) RaiseUnknownStoredCode(w);
    call.result = VARIANT::I2(static_cast<SHORT>(w));
}

void AutoUserProfile::PutQueryProcessing(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    const short n = PutShort(call);
    WORD w = 0;
    // Translates the client's number into the stored one. Any other number raises the error before
    // SetQueryProcessing, so the old setting stays.
    switch (n) {
        case 1: w = 1; break;
        case 2: w = 2; break;
        case 3: w = AT_QUERY_PROCESSING_ANY; break;
        default: ThrowAutomationError(IDS_AUTO_UC_QUERY_PROCESSING);
    }
    m_pModel->GetClientServer().SetQueryProcessing(w);
}

void AutoUserProfile::GetMinimizeConnectTime(DispatchCall& call) {
    call.result = VARIANT::Bool(m_pModel->GetClientServer().GetMinimizeConnectTime());
}

void AutoUserProfile::PutMinimizeConnectTime(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    // The value is converted before the setter runs; there is no comparison with the parent for
    // this option.
    m_pModel->GetClientServer().SetMinimizeConnectTime(PutBool(call));
}

// ---- deleting --------------------------------------------------------------------------------

void AutoUserProfile::Delete(DispatchCall&) {
    CheckUserClassEditable(m_pModel);
    // The topmost class cannot be deleted. The message contains its name, which is why the text is
    // built first and passed along with the number.
    if (m_pModel->GetParent() == nullptr) {
        CString text;
        AfxFormatString1(text, IDS_AUTO_UC_DELETE_CREATOR, m_pModel->GetName());
        ThrowAutomationError(IDS_AUTO_UC_DELETE_CREATOR, text);
    }
    // The class, its children and its link to the parent go; each dying
    // class cuts its wrappers (this one among them) off from their clients.
    AtUserProfile* pRemoved = AdminOrRaise()->RemoveUserProfile(m_pModel->GetName(), FALSE);
    // RemoveUserProfile hands the detached class over, so it must be deleted here; deleting a null
    // pointer does nothing. Nothing may use m_pModel after this line, since the object it pointed
    // to is gone.
    delete pRemoved;
}

// ---- filters ---------------------------------------------------------------------------------

namespace {

// The table or column a filter member names, else null.
CObject* FilterTarget(const VARIANT& argument, int* pType) {
    // Shared by the three filter members. The casts recognise only this program's own wrappers for
    // tables and columns; an automation object of another kind gives null, like an argument that
    // is no object. pType is written only when a wrapper is recognised, so callers test the
    // pointer before they use the type.
    IDispatch* pDispatch = nullptr;
    if (!VariantGetDispatch(argument, pDispatch)) return nullptr;
    if (auto* pTable = dynamic_cast<AutoTable*>(pDispatch)) {
        *pType = USER_CLASS_FILTER_TABLE;
        return pTable->GetModel();
    }
    if (auto* pColumn = dynamic_cast<AutoDbColumn*>(pDispatch)) {
        *pType = USER_CLASS_FILTER_COLUMN;
        return pColumn->GetModel();
    }
    return nullptr;
}

}  // namespace

// Only reads, so the class need not be editable. A wrong argument raises an error, while a table
// or column without a filter answers Nothing.
void AutoUserProfile::GetFilterFor(DispatchCall& call) {
    int nType = 0;
    CObject* pTarget = FilterTarget(call.Arg(0), &nType);
    if (pTarget == nullptr) ThrowAutomationError(IDS_AUTO_UC_GET_FILTER_ARG);
    AtExpr* pFilter = m_pModel->GetTableFilter(pTarget);
    call.result = AutoObjectResult(pFilter != nullptr ? GetFilterExpressionAutoObject(pFilter, m_pModel) : nullptr);
}

void AutoUserProfile::CreateFilterFor(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    int nType = 0;
    CObject* pTarget = FilterTarget(call.Arg(0), &nType);
    if (pTarget == nullptr) ThrowAutomationError(IDS_AUTO_UC_CREATE_FILTER_ARG);
    // One filter for each table or column: a client must remove the existing one before it can
    // create another.
    if (m_pModel->GetTableFilter(pTarget) != nullptr) ThrowAutomationError(IDS_AUTO_UC_FILTER_EXISTS);
    // The type goes along with the target, because a CObject pointer alone does not say whether it
    // is a table or a column.
    AtExpr* pFilter = NewPendingUserClassFilter(m_pModel, nType, pTarget);
    call.result = AutoObjectResult(GetFilterExpressionAutoObject(pFilter, m_pModel));
}

void AutoUserProfile::RemoveFilterFor(DispatchCall& call) {
    CheckUserClassEditable(m_pModel);
    int nType = 0;
    CObject* pTarget = FilterTarget(call.Arg(0), &nType);
    // Only a wrong argument is an error. Removing a filter that does not exist does nothing, so a
    // client may call this without asking first.
    if (pTarget == nullptr) ThrowAutomationError(IDS_AUTO_UC_REMOVE_FILTER_ARG);
    // The settings delete the removed expression.
    if (m_pModel->GetTableFilter(pTarget) != nullptr) m_pModel->SetTableFilter(pTarget, nullptr);
}

// ---- the child classes --------------------------------------------------------------------------

CBaseAutoObject* CUserProfilesCollectionMech::Item(const VARIANT& index) {
    // Numbers and other index types are handled by the base collection; only text is searched for
    // by class name.
    if (!VariantIsString(index)) return CObListOwnerCollMech::Item(index);
    CString name;
    if (!VariantToString(index, name)) return nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtUserProfile*>(m_pList->GetNext(pos));
        // Upper and lower case are taken as equal, unlike in the search for a column by name. Only
        // the direct children are looked through, not their own children.
        if (pChild != nullptr && pChild->GetName().CompareNoCase(name) == 0) return WrapperOf(pChild);
    }
    return nullptr;
}

CCollectionMech* CUserProfilesCollectionMech::Clone() {
    // The copy starts on the same class and takes over the position, so an enumeration goes on
    // from where the original stands and then moves independently.
    auto* pClone = new CUserProfilesCollectionMech(m_pClass);
    pClone->m_pos = m_pos;
    return pClone;
}

CBaseAutoObject* CUserProfilesCollectionMech::Add(const VARIANT& name) {
    // The future parent itself must hold the right to change classes; this applies even to the
    // creator, as it comes before the test of the logon.
    if (!m_pClass->GetGovernor().CanAddOrModifyUserClasses()) ThrowAutomationError(IDS_AUTO_UC_ADD_DENIED);
    // A logon may add classes only where it may edit them: below its own
    // class (with the right to change classes), or anywhere as the creator.
    AtCatalogAdmin* pAdmin = AdminOrRaise();
    // A class marked OPTION_FROM_MASTER takes no children from anyone, the creator included,
    // because that test is joined by "and" to the rest. For other logons both the place in the
    // tree and the setting must fit.
    const BOOL bCanAdd = m_pClass->TestFlags(AtUserProfile::OPTION_FROM_MASTER) == 0 &&
                         (pAdmin->IsCreatorLoggedOn() ||
                          (m_pClass->IsSameOrDescendantOf(pAdmin->GetActiveProfile()) && IsSettingStateOn(GSE_MODIFY_USER_CLASSES)));
    if (!bCanAdd) ThrowAutomationError(IDS_AUTO_CLASS_NOT_EDITABLE);
    CString text;
    // Only a real text is accepted; a number is refused even if it could be converted.
    if (!VariantIsString(name) || !VariantToString(name, text)) ThrowAutomationError(IDS_AUTO_UC_ADD_NOT_TEXT);
    // Trimmed before the tests, so a name made of blanks counts as empty, and the search sees the
    // name as it will be stored.
    text = Trimmed(text);
    if (text.IsEmpty()) ThrowAutomationError(IDS_AUTO_UC_ADD_EMPTY);
    // The search goes through the catalog's administration and not just through this collection,
    // so a name used elsewhere in the tree is refused too.
    if (pAdmin->FindUserProfile(text) != nullptr) {
        CString message;
        AfxFormatString1(message, IDS_AUTO_UC_ADD_NAME_USED, text);
        ThrowAutomationError(IDS_AUTO_UC_ADD_NAME_USED, message);
    }
    // The pointer owns the new class until the catalog has accepted it. If AddUserProfile refuses,
    // the exception destroys the class and nothing leaks.
    auto pNew = std::make_unique<AtUserProfile>(text, nullptr);
    if (!pAdmin->AddUserProfile(pNew.get(), m_pClass)) ThrowAutomationError(IDS_AUTO_UC_ADD_FAILED);
    // From here on the class belongs to the catalog's tree. Without release it would be deleted on
    // return, leaving the tree and the wrapper with a dead pointer.
    return WrapperOf(pNew.release());
}

CBaseAutoObject* CUserProfilesCollectionMech::WrapperOf(AtUserProfile* pClass) { return GetUserClassAutoObject(pClass); }

// ---- getter and registration -----------------------------------------------------------------------

void RegisterUserClassAutoPointers(AtUserProfile* pClass, CAutoObjAssoc& record) {
    // Lists the wrappers a class can have by the names under which they are asked for; the empty
    // name is the class itself, as in the getter's default use.
    RegisterLazyPointer<AutoUserProfile>(record, "", pClass);
    RegisterLazyPointer<AutoUserClasses>(record, "UserClasses", pClass);
    RegisterLazyPointer<AutoDatabaseConnections>(record, "DatabaseConnections", pClass);
    // Wraps the logon data held inside the class and not the class itself, so this pointer is
    // valid only as long as the class lives.
    RegisterLazyPointer<AutoDatabaseConnection>(record, "DatabaseConnection", &pClass->GetDbLogIn());
    RegisterAccessListAutoPointers(pClass, record);
}

// The way to a class's wrappers used by the code above, for the class itself and for its named
// parts; the registration function goes along for the shared getter to fill the record with.
CBaseAutoObject* GetUserClassAutoObject(AtUserProfile* pClass, const CString& name) {
    return GetModelAutoObject<AtUserProfile>(pClass, name, &RegisterUserClassAutoPointers);
}
