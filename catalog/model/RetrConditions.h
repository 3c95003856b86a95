// RetrConditions: what the metadata reader fetches from a database when the
// catalog administrator builds or refreshes the catalog's tables - a name
// condition a table name must pass, and five switches that become the flags
// of the catalogue requests. Every database keeps one, embedded and stored
// with it.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

// How the name condition matches the pattern.
enum RetrConditionMode : int {
    RETR_BEGINS_WITH = 0,
    RETR_CONTAINS = 1,
    RETR_NOT_BEGINS_WITH = 2,
    RETR_NOT_CONTAINS = 3,
    RETR_SORTS_AFTER = 4,
    RETR_SORTS_BEFORE = 5,
};

class RetrConditions : public ZelObject {
    DECLARE_SERIAL(RetrConditions)
public:
    RetrConditions() = default;
    RetrConditions(const RetrConditions& other) : ZelObject(other) { Copy(other); }
    RetrConditions& operator=(const RetrConditions& other) {
        Copy(other);
        return *this;
    }

    void Copy(const RetrConditions& other);
    // TRUE when the name passes the name condition (always when it is off).
    BOOL Accepts(const char* lpszName) const;
    // The flags of one catalogue request: level 5 catalogs, 6 schemas,
    // 7 tables.
    DWORD GetRequestFlags(int nLevel) const;

    // Embedded in its database: the root part of ZelObject is not run.
    void Serialize(MFCArchive& ar) override;

    int m_nConditionOn = 0;
    int m_nMode = 0;
    CString m_pattern;
    int m_nFlag1 = 0;
    int m_nFlag2 = 1;
    int m_nFlag8 = 1;
    int m_nFlag16 = 1;
    int m_nFlag32 = 1;
    int m_nCaseSensitive = 1;
};
