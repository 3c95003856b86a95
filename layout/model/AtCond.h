// AtCond: a condition holder: binds a condition (a numeric query column,
// found by the name of its expression) to its query column. Query mediators
// keep lists of holders for the conditions of their query; a conditional
// format keeps one of its own for the condition it names.
//
// The condition holds for a row when the column's value there is above 0:
// for the 16-bit, 32-bit and 64-bit integer and the 4- and 8-byte floating
// types (an engine may answer 64-bit integers for the 1 or 0 of a
// condition: SQLite does);
// a null or missing value, or a value of any other type, never holds.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "query/mediators/QueryMediatorHost.h"
#include "wintypes.h"

class AtQCol;
class MFCArchive;

// The SQL type codes of the values a condition can hold for.
enum : int {
    COND_SQL_TYPE_INT16 = 4,
    COND_SQL_TYPE_INT32 = 5,
    COND_SQL_TYPE_FLOAT = 7,
    COND_SQL_TYPE_DOUBLE = 8,
    COND_SQL_TYPE_INT64 = 11,
};

class AtCond : public ZelObject, public IQueryCondition {
    DECLARE_SERIAL(AtCond)
public:
    AtCond() = default;
    explicit AtCond(AtQCol* pColumn) : m_pColumn(pColumn) {}
    AtCond(const AtCond& other) : ZelObject(other), m_pColumn(other.m_pColumn) {}
    AtCond& operator=(const AtCond& other) {
        m_pColumn = other.m_pColumn;
        return *this;
    }
    ~AtCond() override = default;

    // The column is the query's, never the holder's.
    AtQCol* GetColumn() const { return m_pColumn; }
    void SetColumn(AtQCol* pColumn) { m_pColumn = pColumn; }
    AtQCol* GetConditionColumn() const override { return m_pColumn; }
    void SetConditionColumn(AtQCol* pColumn) override { m_pColumn = pColumn; }
    // The name of the column's expression; empty without one.
    CString GetColumnName() const;

    // The column's value in the row holds (see above).
    BOOL IsTrue(DWORD dwRow) const;

    // The column: a raw pointer in archive mode 2, otherwise an object
    // reference of class AtQCol.
    void Serialize(MFCArchive& ar) override;

private:
    AtQCol* m_pColumn = nullptr;
};

// The value test of conditions for a value of the SQL type (null pointer or
// null flag: FALSE).
BOOL ConditionValueHolds(int nSqlType, const BYTE* pValue, BOOL bNull);
