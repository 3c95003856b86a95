/*
 * Turns failed checks and nonzero result codes into automation errors. Most paths pick a message
 * number and end in ThrowAutomationError, which tells the installed recorder first and then
 * throws. Result codes are mapped through a CodeMessages table, and identifier texts are
 * classified once and then mapped to the caller's three messages. The recorder is the one piece of
 * shared state; it is a single global pointer for the whole process, so whoever installs one
 * should put back the previous one that the setter returns.
 */
#include "CatalogArgumentChecks.h"

#include "CatalogEditPermissions.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CatalogAutomationError, CException)

namespace {

// Null until a recorder is installed; errors are thrown all the same, just not recorded.
AutomationErrorRecorder g_pfnRecorder = nullptr;

// Message numbers of a facade code: codes 1 to 4, then any other code.
struct CodeMessages {
    UINT n1, n2, n3, n4, nOther;
    // Codes outside 1 to 4, negative ones included, get nOther. Zero would get it too, so callers
    // sort out success beforehand.
    UINT For(int nCode) const {
        switch (nCode) {
            case 1: return n1;
            case 2: return n2;
            case 3: return n3;
            case 4: return n4;
            default: return nOther;
        }
    }
};

void RaiseForCode(int nCode, const CodeMessages& messages) {
    if (nCode == 0) return;
    ThrowAutomationError(messages.For(nCode));
}

BOOL IsIdentifierCharacter(unsigned char c) {
    static const char kAllowed[] = ",0123456789aAbBcCdDeEfF";
    // strchr also finds the terminating zero of kAllowed, so a zero byte has to be excluded
    // separately.
    return c != '\0' && std::strchr(kAllowed, c) != nullptr;
}

// 0 good, 1 empty, 2 wrong length, 3 other characters. Every byte of a
// multi-byte character lies above 0x7F and so fails the character test.
int ClassifyIdentifier(const char* lpszText, std::initializer_list<size_t> lengths) {
    if (lpszText == nullptr || *lpszText == '\0') return 1;
    const size_t n = std::strlen(lpszText);
    BOOL bLengthOk = FALSE;
    for (size_t len : lengths) bLengthOk = bLengthOk || n == len;
    if (!bLengthOk) return 2;
    for (size_t i = 0; i < n; ++i)
        if (!IsIdentifierCharacter(static_cast<unsigned char>(lpszText[i]))) return 3;
    return 0;
}

void CheckIdentifier(const char* lpszText, std::initializer_list<size_t> lengths, UINT nEmpty, UINT nLength,
                     UINT nCharacters) {
    // The cases need no break, because ThrowAutomationError does not return.
    switch (ClassifyIdentifier(lpszText, lengths)) {
        case 1: ThrowAutomationError(nEmpty);
        case 2: ThrowAutomationError(nLength);
        case 3: ThrowAutomationError(nCharacters);
        default: return;
    }
}

}  // namespace

// Copies at most nMaxError - 1 bytes and always ends the text: a description of 10 bytes in a
// buffer of 5 gives 4 bytes and the zero. A shortened text still answers TRUE; FALSE means no
// buffer or an empty description.
BOOL CatalogAutomationError::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    const size_t n = std::min<size_t>(static_cast<size_t>(m_description.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, m_description.GetString(), n);
    lpszError[n] = '\0';
    return !m_description.IsEmpty();
}

AutomationErrorRecorder SetAutomationErrorRecorder(AutomationErrorRecorder pfnRecorder) {
    AutomationErrorRecorder pOld = g_pfnRecorder;
    g_pfnRecorder = pfnRecorder;
    return pOld;
}

// The recorder runs before the throw, so the number is already stored when a handler catches the
// error. The description is a copy, so lpszText may belong to a local of the caller that goes away
// as the stack unwinds.
void ThrowAutomationError(UINT nNumber, const char* lpszText) {
    if (g_pfnRecorder != nullptr) g_pfnRecorder(nNumber);
    const CString description = lpszText != nullptr ? CString(lpszText) : CString(ZelGetString(nNumber));
    throw CatalogAutomationError(nNumber, description);
}

void CheckCatalogEditable() {
    if (!CanEditCatalog()) ThrowAutomationError(IDS_AUTO_CATALOG_NOT_EDITABLE);
}

void CheckFolderItemEditable(const AtNode* pNode) {
    if (!CanEditFolderItem(pNode)) ThrowAutomationError(IDS_AUTO_ITEM_NOT_EDITABLE);
}

void CheckUserClassEditable(const AtUserProfile* pClass) {
    if (!CanEditUserClass(pClass)) ThrowAutomationError(IDS_AUTO_CLASS_NOT_EDITABLE);
}

// The braces fill CodeMessages in order, codes 1 to 4 and then the rest: code 2 raises
// IDS_AUTO_META_NAME_IN_USE, code 7 IDS_AUTO_META_NOT_CHANGED.
void RaiseMetadataEditError(int nCode) {
    RaiseForCode(nCode, {IDS_AUTO_META_NAME_INVALID, IDS_AUTO_META_NAME_IN_USE, IDS_AUTO_META_NOT_CHANGEABLE,
                         IDS_AUTO_META_NOT_FOUND, IDS_AUTO_META_NOT_CHANGED});
}

// Doesn't use RaiseForCode, since that would report the message number as the error number. The
// text is loaded here and handed over, because number 0 is not the number of the text to show.
void RaiseFolderAddError(int nCode) {
    if (nCode == 0) return;
    const UINT nText = CodeMessages{IDS_AUTO_ADD_ALREADY_IN_FOLDER, IDS_AUTO_ADD_NAME_IN_USE,
                                    IDS_AUTO_ADD_NOT_ALLOWED, IDS_AUTO_ADD_NOT_IN_FOLDER, IDS_AUTO_ADD_FAILED}
                           .For(nCode);
    const CString text(ZelGetString(nText));
    ThrowAutomationError(0, text);
}

// Only code 1 has a message of its own; every other nonzero code reports the general failure.
void RaiseFolderDeleteError(int nCode) {
    RaiseForCode(nCode, {IDS_AUTO_DELETE_IN_USE, IDS_AUTO_DELETE_FAILED, IDS_AUTO_DELETE_FAILED,
                         IDS_AUTO_DELETE_FAILED, IDS_AUTO_DELETE_FAILED});
}
void RaiseFolderMoveError(int nCode) {
    RaiseForCode(nCode, {IDS_AUTO_MOVE_INTO_ITSELF, IDS_AUTO_MOVE_NAME_IN_USE, IDS_AUTO_MOVE_NOT_ALLOWED,
                         IDS_AUTO_MOVE_NOT_THERE, IDS_AUTO_MOVE_FAILED});
}
void RaiseFolderCopyError(int nCode) {
    RaiseForCode(nCode, {IDS_AUTO_COPY_NAME_IN_USE, IDS_AUTO_COPY_FAILED, IDS_AUTO_COPY_FAILED,
                         IDS_AUTO_COPY_FAILED, IDS_AUTO_COPY_FAILED});
}
void RaiseFolderRenameError(int nCode) {
    RaiseForCode(nCode, {IDS_AUTO_RENAME_EMPTY, IDS_AUTO_RENAME_NAME_IN_USE, IDS_AUTO_RENAME_INVALID,
                         IDS_AUTO_RENAME_FAILED, IDS_AUTO_RENAME_FAILED});
}

BOOL CheckParentSwitch(BOOL bParentSwitch) {
    if (!bParentSwitch) ThrowAutomationError(IDS_AUTO_PARENT_SWITCH_OFF);
    return TRUE;
}

// The order of the tests matters. With a parent limit of 100, a new limit of 150 answers FALSE,
// 100 answers TRUE, and 0 passes the comparison as the smallest number although it means
// unlimited, so it is caught separately.
BOOL CheckLimitAgainstParent(DWORD dwParentLimit, DWORD dwNewLimit) {
    if (dwParentLimit == 0) return TRUE;
    if (dwNewLimit > dwParentLimit) return FALSE;
    if (dwNewLimit == 0) ThrowAutomationError(IDS_AUTO_UNLIMITED_UNDER_LIMIT);
    return TRUE;
}

// A higher code is stricter: under parent code 1 the new codes 1 and 2 pass and 0 fails. A new
// code above 2 is refused too, although it would pass the comparison.
BOOL CheckPermissionCode(WORD wParentCode, WORD wNewCode) {
    if (wParentCode > 2 || wNewCode > 2) return FALSE;
    return wNewCode >= wParentCode ? TRUE : FALSE;
}

void CheckCatListIDText(const char* lpszText) {
    CheckIdentifier(lpszText, {17}, IDS_AUTO_ID_EMPTY, IDS_AUTO_ID_LENGTH, IDS_AUTO_ID_DIGITS);
}
void CheckIdsMapKeyText(const char* lpszText) {
    CheckIdentifier(lpszText, {17, 26}, IDS_AUTO_KEY_EMPTY, IDS_AUTO_KEY_LENGTH, IDS_AUTO_KEY_DIGITS);
}
void CheckIdsMapValueText(const char* lpszText) {
    CheckIdentifier(lpszText, {17}, IDS_AUTO_VALUE_EMPTY, IDS_AUTO_VALUE_LENGTH, IDS_AUTO_VALUE_DIGITS);
}
// For callers that want to choose their own reaction: nothing is recorded or thrown, and the
// reason for a failure is not told.
BOOL IsCatListIDText(const char* lpszText) { return ClassifyIdentifier(lpszText, {17}) == 0 ? TRUE : FALSE; }
