/*
 * Decides whether a condition holds for a row by reading its column's value and testing it against
 * zero. IsTrue fetches the value through a temporary mediator and leaves the test to
 * ConditionValueHolds, which callers without a holder can use directly.
 */
#include "layout/model/AtCond.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"
#include "data/memory/TableBuffer.h"

#include <cstdint>
#include <cstring>

IMPLEMENT_SERIAL(AtCond, ZelObject, 0)

namespace {

template <class T>
bool AboveZero(const BYTE* pValue) {
    // Copying the bytes avoids any demand on the alignment of the row buffer. A floating value of
    // 0.4 holds; 0, -1 and NaN do not.
    T value{};
    std::memcpy(&value, pValue, sizeof value);
    return value > 0;
}

}  // namespace

CString AtCond::GetColumnName() const {
    const AtExpr* pExpr = m_pColumn != nullptr ? m_pColumn->GetExpression() : nullptr;
    return pExpr != nullptr ? CString(pExpr->GetName()) : CString();
}

BOOL AtCond::IsTrue(DWORD dwRow) const {
    if (m_pColumn == nullptr) return FALSE;
    const ReportQColMediator column(m_pColumn);
    // Starts as null, so a value counts only once the call has cleared the flag.
    BOOL bNull = TRUE;
    const BYTE* pValue = column.GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
    return ConditionValueHolds(column.GetSqlType(), pValue, bNull);
}

void AtCond::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    const bool bRaw = GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS;
    if (ar.IsStoring()) {
        if (bRaw)
            ar.WriteRawPointer(m_pColumn);
        else
            ar.WriteObject(m_pColumn);
        return;
    }
    if (bRaw)
        ar.ReadRawPointer(m_pColumn);
    else
        m_pColumn = ReadQColObject(ar);
}

BOOL ConditionValueHolds(int nSqlType, const BYTE* pValue, BOOL bNull) {
    if (pValue == nullptr || bNull) return FALSE;
    // The type code also sets how many bytes are read, so it must describe the value pointed to.
    switch (nSqlType) {
    case COND_SQL_TYPE_INT16: return AboveZero<SHORT>(pValue);
    case COND_SQL_TYPE_INT32: return AboveZero<LONG>(pValue);
    case COND_SQL_TYPE_FLOAT: return AboveZero<float>(pValue);
    case COND_SQL_TYPE_DOUBLE: return AboveZero<double>(pValue);
    case COND_SQL_TYPE_INT64: return AboveZero<int64_t>(pValue);
    default: return FALSE;
    }
}
