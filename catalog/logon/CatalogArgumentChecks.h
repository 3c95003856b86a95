// The small checks that the automation objects run before they change a
// catalog: edit permissions, facade result codes turned into automation
// errors, a user class's governor settings against its parent's, and
// identifier texts.
//
// A check either answers a truth value or raises an automation error
// (ThrowAutomationError): the error number is recorded for the automation
// application object and a CatalogAutomationError is thrown, whose
// description is the resource text of the message number (or a given text).
// The automation layer turns it into the dispatch exception its client sees.
#pragma once

#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"

class AtNode;
class AtUserProfile;

// ---- automation errors -----------------------------------------------------

class CatalogAutomationError : public CException {
    DECLARE_DYNAMIC(CatalogAutomationError)
public:
    CatalogAutomationError(UINT nNumber, const CString& description) : m_nNumber(nNumber), m_description(description) {}
    UINT GetNumber() const { return m_nNumber; }
    const CString& GetDescription() const { return m_description; }
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

private:
    UINT m_nNumber;
    CString m_description;
};

// Where the error number is recorded (the automation application object
// installs one; tests too). Answers the previous recorder; null records
// nothing.
using AutomationErrorRecorder = void (*)(UINT nNumber);
AutomationErrorRecorder SetAutomationErrorRecorder(AutomationErrorRecorder pfnRecorder);

// Records nNumber and throws CatalogAutomationError with lpszText as its
// description, else the resource text of nNumber. Does not return.
[[noreturn]] void ThrowAutomationError(UINT nNumber, const char* lpszText = nullptr);

// ---- edit permissions (raise when missing) -----------------------------------
void CheckCatalogEditable();
void CheckFolderItemEditable(const AtNode* pNode);
void CheckUserClassEditable(const AtUserProfile* pClass);

// ---- facade result codes (0: done, raises nothing) -----------------------------
void RaiseMetadataEditError(int nCode);
// Raises with error number 0 and the loaded text as the description.
void RaiseFolderAddError(int nCode);
void RaiseFolderDeleteError(int nCode);
void RaiseFolderMoveError(int nCode);
void RaiseFolderCopyError(int nCode);
void RaiseFolderRenameError(int nCode);

// ---- a user class's governor settings against its parent's ----------------------
// Raises IDS_AUTO_PARENT_SWITCH_OFF when the parent's switch is off; else TRUE.
BOOL CheckParentSwitch(BOOL bParentSwitch);
// Limits are compared at their full 32-bit width (row counts and times are
// 32-bit values). TRUE when the parent is unlimited (0); FALSE when the new
// limit is above the parent's; a new limit of 0 (unlimited) under a limited
// parent raises IDS_AUTO_UNLIMITED_UNDER_LIMIT; otherwise TRUE.
BOOL CheckLimitAgainstParent(DWORD dwParentLimit, DWORD dwNewLimit);
// Permission codes 0 allowed, 1 with warning, 2 denied: the parent's code
// admits itself and every more restrictive code; an unknown parent code
// admits nothing.
BOOL CheckPermissionCode(WORD wParentCode, WORD wNewCode);

// ---- identifier texts ---------------------------------------------------------------
// Allowed characters: ",0123456789aAbBcCdDeEfF"; tested in the order empty,
// length, characters (a multi-byte character always fails the last test).
void CheckCatListIDText(
    const char* lpszText);  // IDS_AUTO_ID_EMPTY / IDS_AUTO_ID_LENGTH / IDS_AUTO_ID_DIGITS, length 17
void CheckIdsMapKeyText(
    const char* lpszText);  // IDS_AUTO_KEY_EMPTY / IDS_AUTO_KEY_LENGTH / IDS_AUTO_KEY_DIGITS, length 17 or 26
void CheckIdsMapValueText(
    const char* lpszText);  // IDS_AUTO_VALUE_EMPTY / IDS_AUTO_VALUE_LENGTH / IDS_AUTO_VALUE_DIGITS, length 17
BOOL IsCatListIDText(const char* lpszText);        // the same test as a truth value, length 17
