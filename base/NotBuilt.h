// A path of the program that is not built yet fails loudly: it raises a
// not-built error that names the function, never answers a fixed value that
// a caller could take for a real one.
//
//     int ZelvorantIsFirstInstance() { ZEL_NOT_BUILT(); }
//
// The error is a framework exception (thrown by value, caught by reference
// like every other); its message is text IDS_NOT_BUILT with the function's
// signature inserted.
#pragma once

#include "CString.h"
#include "Exceptions.h"
#include "wintypes.h"

class ZelNotBuiltException : public CException {
    DECLARE_DYNAMIC(ZelNotBuiltException)
public:
    explicit ZelNotBuiltException(const char* lpszFunction) : m_function(lpszFunction) {}

    // The signature of the function that is not built.
    const CString& GetFunction() const { return m_function; }

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

private:
    CString m_function;
};

// Throws ZelNotBuiltException naming lpszFunction. Does not return.
[[noreturn]] void ZelThrowNotBuilt(const char* lpszFunction);

// Raises the not-built error of the enclosing function.
#define ZEL_NOT_BUILT() ZelThrowNotBuilt(__PRETTY_FUNCTION__)
