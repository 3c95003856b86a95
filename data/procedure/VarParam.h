// One parameter of a stored-procedure call: the type and length its
// declaration gives (type codes are the database layer's: 0 none, 1 CHAR,
// 2 VARCHAR, 3 LONGVARCHAR, 4 16-bit and 5 32-bit integer, 7 single and
// 8 double float, 12 date), the type and length the argument of the run
// under way sets, and that argument.
#pragma once

#include "CObject.h"
#include "OleVariant.h"
#include "wintypes.h"

#include <optional>

class CVarParam : public CObject {
public:
    CVarParam(WORD wDeclaredType, WORD wDeclaredLength, BOOL bStatus)
        : m_wDeclaredType(wDeclaredType), m_wDeclaredLength(wDeclaredLength), m_bStatus(bStatus) {}

    WORD GetDeclaredType() const { return m_wDeclaredType; }
    WORD GetDeclaredLength() const { return m_wDeclaredLength; }
    // The procedure's status, which the call answers and no argument fills.
    BOOL IsStatus() const { return m_bStatus; }

    // The type and length of the run under way: the argument's, else the
    // declared ones.
    WORD GetType() const { return m_wType; }
    WORD GetLength() const { return m_wLength; }

    // Binds the argument of this run with the type and length it gives.
    void Bind(const VARIANT& argument, WORD wType, WORD wLength);
    // Forgets the argument; the type and length are the declared ones again.
    void Unbind();
    // The argument of the run under way (a copy: a reference still refers
    // to the client's value); none when the run gave this parameter none.
    const VARIANT* GetArgument() const { return m_argument ? &*m_argument : nullptr; }
    VARIANT* GetArgument() { return m_argument ? &*m_argument : nullptr; }

private:
    WORD m_wDeclaredType;
    WORD m_wDeclaredLength;
    BOOL m_bStatus;
    WORD m_wType = m_wDeclaredType;
    WORD m_wLength = m_wDeclaredLength;
    std::optional<VARIANT> m_argument;
};
