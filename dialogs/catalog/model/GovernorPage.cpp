/*
 * Works out what the page shows for one user class and writes accepted input straight into that
 * class's AtGovernor. Load comes first: it sets the class and its parent and copies the parent's
 * limits, while the parent's permissions and rights are read again whenever they are needed.
 * SetPermission and SetRight silently drop what the parent does not allow, whereas ValidateField
 * reports through LimitCheck what became of a limit. For the paired warning and maximum fields 0
 * means no limit; the text blob limit has its own flag and its own check.
 */
#include "GovernorPage.h"

#include <charconv>

#include "CString.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"

namespace catdlg {

namespace {

// The warning field of a maximum and the other way round (0 for none).
int PairedField(int nControl) {
    // Warning and maximum point at each other. The 0 tells ValidateField that a control is not one
    // of a pair, and it then stores nothing.
    switch (nControl) {
    case kGovRowsWarn: return kGovRowsMax;
    case kGovRowsMax: return kGovRowsWarn;
    case kGovTimeWarn: return kGovTimeMax;
    case kGovTimeMax: return kGovTimeWarn;
    case kGovTablesWarn: return kGovTablesMax;
    case kGovTablesMax: return kGovTablesWarn;
    default: return 0;
    }
}

bool IsWarningField(int nControl) {
    return nControl == kGovRowsWarn || nControl == kGovTimeWarn || nControl == kGovTablesWarn;
}

// Store narrows these two fields to WORD, so ValidateField caps their text at 0xFFFF instead of
// the full 32 bits.
bool IsSixteenBitField(int nControl) { return nControl == kGovTablesWarn || nControl == kGovTablesMax; }

std::string Trimmed(const std::string& text) {
    CString trimmed(text.c_str());
    trimmed.Trim();
    return trimmed.GetString();
}

// The decimal value of a field's text; false for text that is no number
// or does not fit the field (a value is never cut to its low bits).
bool ParseLimit(const std::string& text, DWORD dwMax, DWORD& rValue) {
    rValue = 0;
    // Empty text counts as 0, so a caller that must tell a typed 0 from an empty field has to look
    // at the text as well.
    if (text.empty()) return true;
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For an unsigned value from_chars takes no sign and no leading space, and it stops at the
    // first character that is no digit, so "12a" fails the end test. 70000 in a 16-bit field is
    // refused here; cast to WORD it would turn into 4464.
    if (ec != std::errc() || end != text.data() + text.size() || value > dwMax) return false;
    rValue = static_cast<DWORD>(value);
    return true;
}

int PermissionOfGovernor(const AtGovernor& governor, int nControl) {
    switch (nControl) {
    case kGovCrossProduct: return governor.GetCrossProductPermission();
    case kGovOuterJoin: return governor.GetOuterJoinPermission();
    case kGovNonIndexSorting: return governor.GetNonIndexSortingPermission();
    case kGovSelectDistinct: return governor.GetSelectDistinctPermission();
    default: return AT_PERMISSION_ALLOWED;
    }
}

bool RightOfGovernor(const AtGovernor& governor, int nControl) {
    switch (nControl) {
    case kGovCreateReports: return governor.CanCreateNewReports() != FALSE;
    case kGovChangeFolders: return governor.CanAddOrModifyFolders() != FALSE;
    case kGovChangeClasses: return governor.CanAddOrModifyUserClasses() != FALSE;
    case kGovDirectSql: return governor.CanDirectEnterSQL() != FALSE;
    default: return false;
    }
}

}  // namespace

void GovernorPageModel::Load(AtUserProfile* pProfile) {
    m_pProfile = pProfile;
    m_pParent = pProfile != nullptr ? pProfile->GetParent() : nullptr;
    // Back to no limits first, so that a class without a parent does not keep the limits of the
    // class loaded before it.
    m_parent = Limits{};
    if (m_pParent == nullptr) return;
    const AtGovernor& parent = m_pParent->GetGovernor();
    m_parent.rowsWarn = parent.GetRowsRetrievedWarnAfter();
    m_parent.rowsMax = parent.GetMaxRowsRetrieved();
    m_parent.timeWarn = parent.GetQueryExecutionTimeWarnAfter();
    m_parent.timeMax = parent.GetMaxQueryExecutionTime();
    m_parent.tablesWarn = parent.GetTablesPerReportWarnAfter();
    m_parent.tablesMax = parent.GetMaxTablesPerReport();
    m_parent.hasTextBlobLimit = parent.HasTextBlobLimit() != FALSE;
    m_parent.textBlobMax = parent.GetMaxTextBlobCharacters();
}

std::vector<int> GovernorPageModel::PermissionChoices(int nControl) const {
    const int nParent = m_pParent != nullptr ? PermissionOfGovernor(m_pParent->GetGovernor(), nControl) : 0;
    std::vector<int> codes;
    // Codes rise with strictness, so starting at the parent's code leaves out the looser ones.
    // Under a parent at AT_PERMISSION_DENIED that code is the single choice; without a parent the
    // list starts at 0.
    for (int n = nParent; n <= AT_PERMISSION_DENIED; ++n) codes.push_back(n);
    return codes;
}

int GovernorPageModel::Permission(int nControl) const {
    return m_pProfile != nullptr ? PermissionOfGovernor(m_pProfile->GetGovernor(), nControl) : 0;
}

void GovernorPageModel::SetPermission(int nControl, int nCode) {
    if (m_pProfile == nullptr) return;
    // Never looser than the parent, whatever the caller offers.
    const int nParent = m_pParent != nullptr ? PermissionOfGovernor(m_pParent->GetGovernor(), nControl) : 0;
    if (nCode < nParent || nCode > AT_PERMISSION_DENIED) return;
    AtGovernor& governor = m_pProfile->GetGovernor();
    switch (nControl) {
    case kGovCrossProduct: governor.SetCrossProductPermission(nCode); break;
    case kGovOuterJoin: governor.SetOuterJoinPermission(nCode); break;
    case kGovNonIndexSorting: governor.SetNonIndexSortingPermission(nCode); break;
    case kGovSelectDistinct: governor.SetSelectDistinctPermission(nCode); break;
    default: break;
    }
}

bool GovernorPageModel::Right(int nControl) const {
    return m_pProfile != nullptr && RightOfGovernor(m_pProfile->GetGovernor(), nControl);
}

bool GovernorPageModel::RightEnabled(int nControl) const {
    if (m_pProfile == nullptr) return false;
    // A class without a parent is not held back by anything above it.
    const bool bParentAllows = m_pParent == nullptr || RightOfGovernor(m_pParent->GetGovernor(), nControl);
    // Folder changes need the right to make reports.
    if (nControl == kGovChangeFolders) return bParentAllows && Right(kGovCreateReports);
    return bParentAllows;
}

void GovernorPageModel::SetRight(int nControl, bool bOn) {
    // This also covers a page without a class, for which RightEnabled is false; the use of
    // m_pProfile below relies on it.
    if (!RightEnabled(nControl)) return;
    AtGovernor& governor = m_pProfile->GetGovernor();
    switch (nControl) {
    case kGovCreateReports: governor.SetCanCreateNewReports(bOn); break;
    case kGovChangeFolders: governor.SetCanAddOrModifyFolders(bOn); break;
    case kGovChangeClasses: governor.SetCanAddOrModifyUserClasses(bOn); break;
    case kGovDirectSql: governor.SetCanDirectEnterSQL(bOn); break;
    default: break;
    }
}

DWORD GovernorPageModel::Stored(int nControl) const {
    if (m_pProfile == nullptr) return 0;
    const AtGovernor& governor = m_pProfile->GetGovernor();
    switch (nControl) {
    case kGovRowsWarn: return governor.GetRowsRetrievedWarnAfter();
    case kGovRowsMax: return governor.GetMaxRowsRetrieved();
    case kGovTimeWarn: return governor.GetQueryExecutionTimeWarnAfter();
    case kGovTimeMax: return governor.GetMaxQueryExecutionTime();
    case kGovTablesWarn: return governor.GetTablesPerReportWarnAfter();
    case kGovTablesMax: return governor.GetMaxTablesPerReport();
    case kGovTextBlobMax: return governor.GetMaxTextBlobCharacters();
    default: return 0;
    }
}

void GovernorPageModel::Store(int nControl, DWORD dwValue) {
    // Needs a loaded class, which ValidateField checks before it calls. The WORD casts below lose
    // nothing, because ParseLimit has already held the tables fields to 0xFFFF. The text blob
    // limit is not written here but in ValidateTextBlob.
    AtGovernor& governor = m_pProfile->GetGovernor();
    switch (nControl) {
    case kGovRowsWarn: governor.SetRowsRetrievedWarnAfter(dwValue); break;
    case kGovRowsMax: governor.SetMaxRowsRetrieved(dwValue); break;
    case kGovTimeWarn: governor.SetQueryExecutionTimeWarnAfter(dwValue); break;
    case kGovTimeMax: governor.SetMaxQueryExecutionTime(dwValue); break;
    case kGovTablesWarn: governor.SetTablesPerReportWarnAfter(static_cast<WORD>(dwValue)); break;
    case kGovTablesMax: governor.SetMaxTablesPerReport(static_cast<WORD>(dwValue)); break;
    default: break;
    }
}

DWORD GovernorPageModel::ParentLimit(int nControl) const {
    switch (nControl) {
    case kGovRowsWarn: return m_parent.rowsWarn;
    case kGovRowsMax: return m_parent.rowsMax;
    case kGovTimeWarn: return m_parent.timeWarn;
    case kGovTimeMax: return m_parent.timeMax;
    case kGovTablesWarn: return m_parent.tablesWarn;
    case kGovTablesMax: return m_parent.tablesMax;
    default: return 0;
    }
}

std::string GovernorPageModel::LimitText(int nControl) const {
    if (m_pProfile == nullptr) return {};
    // A text blob limit of 0 is a real limit and shows as "0", so here the flag decides whether
    // the field is empty, not the value.
    if (nControl == kGovTextBlobMax)
        return m_pProfile->GetGovernor().HasTextBlobLimit() ? std::to_string(Stored(nControl)) : std::string();
    const DWORD dwValue = Stored(nControl);
    return dwValue != 0 ? std::to_string(dwValue) : std::string();
}

LimitCheck GovernorPageModel::ValidateTextBlob(const std::string& text) {
    AtGovernor& governor = m_pProfile->GetGovernor();
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) {
        // Having no limit would be looser than a parent that has one.
        if (m_parent.hasTextBlobLimit) return LimitCheck::Refused;
        governor.ClearTextBlobLimit();
        return LimitCheck::Stored;
    }
    // 65535 is the stored form of "no limit": a typed limit stays below it
    // (an empty field is how no limit is asked for).
    DWORD dwValue = 0;
    if (!ParseLimit(trimmed, AT_NO_TEXT_BLOB_LIMIT - 1, dwValue)) return LimitCheck::Refused;
    // The parent's own value is still allowed: with 1000 there, 1000 is stored and 1001 refused.
    if (m_parent.hasTextBlobLimit && dwValue > m_parent.textBlobMax) return LimitCheck::Refused;
    governor.SetMaxTextBlobCharacters(static_cast<WORD>(dwValue));
    return LimitCheck::Stored;
}

LimitCheck GovernorPageModel::ValidateField(int nControl, const std::string& text, int nFocusTo) {
    if (m_pProfile == nullptr) return LimitCheck::Stored;
    if (nControl == kGovTextBlobMax) return ValidateTextBlob(text);
    const int nPair = PairedField(nControl);
    if (nPair == 0) return LimitCheck::Stored;
    DWORD dwValue = 0;
    if (!ParseLimit(text, IsSixteenBitField(nControl) ? 0xFFFFu : 0xFFFFFFFFu, dwValue)) return LimitCheck::Refused;
    // A typed 0 is refused: an empty field says "no limit".
    if (dwValue == 0 && !text.empty()) return LimitCheck::Refused;
    const DWORD dwParent = ParentLimit(nControl);
    // An empty field arrives as 0, meaning no limit, which is looser than any limit of the parent.
    // With 500 there, 500 passes, while 501 and an empty field are refused.
    if (dwParent != 0 && (dwValue == 0 || dwValue > dwParent)) return LimitCheck::Refused;
    // Example: a pair of 50 and 100 is to become 200 and 300. Leaving the warning for the maximum
    // stores 200 unchecked, and 300 then passes against it. Checked at once, 200 would be refused
    // because of the old 100.
    const DWORD dwPaired = Stored(nPair);
    // The cross-check waits while the user moves straight to the other
    // field of the pair.
    const bool bCrossCheck = nFocusTo != nPair && dwPaired != 0;
    // The two sides end differently. With a maximum of 100, a warning of 150 is refused and not
    // stored; with a warning of 100, a maximum of 50 is stored and the focus goes to the warning.
    if (IsWarningField(nControl)) {
        if (bCrossCheck && dwValue > dwPaired) return LimitCheck::Refused;
        Store(nControl, dwValue);
        return LimitCheck::Stored;
    }
    Store(nControl, dwValue);
    // No limit is never below a warning.
    if (bCrossCheck && dwValue != 0 && dwValue < dwPaired) return LimitCheck::StoredFocusToWarning;
    return LimitCheck::Stored;
}

}  // namespace catdlg
