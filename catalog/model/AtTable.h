// Tables and columns: the leaves of the database metadata tree. A table
// stands for one table or view of the database, possibly a second instance
// of it under another name (an alias); a column for one column of it.
//
// SQL generation names every table of a statement by its correlation name
// ("T" and its number in the statement) and every column by that name, a
// dot and the column's quoted SQL name. Quotes inside names are doubled.
#pragma once

#include "AtMeta.h"

class AtColumn;
class CRqtSpecAtomicTable;

// The expression value type of a database column type code: 1-3 text (3),
// 4-8 and 11 number (2), 12 date (4), 13 time (5), 14 date-time (6),
// 15 interval (7), 17 and 18 large values (8), anything else 0.
int ColumnTypeToExprType(int nTypeCode);

// Rewrites a database name into a display name in place: lower case, words
// separated by single spaces, each word starting upper case
// (CUSTOMER_NAME gives "Customer Name").
void MakeFriendlyName(CString& text);

class AtTable : public AtParent {
    DECLARE_DYNAMIC(AtTable)
public:
    AtTable() = default;
    AtTable(const char* lpszName, AtParent* pParent, BOOL bSynonym, const char* lpszAlias);
    ~AtTable() override;

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    using AtMeta::GetName;
    // "alias (name)" with an alias, else the name.
    void GetName(CString& text) const override;
    // Appends the parent's qualified prefix limited by the qualification
    // level, then the quoted table name (never the alias), without a dot.
    void GetFullQualifiedName(CString& text) const override;
    void CollectTables(CObList& list) override;
    MetaListID NewChildID() override;
    // The alias when there is one, else the name, equals lpszName ignoring
    // case.
    BOOL MatchesName(const char* lpszName) const override;
    // A second instance of the table under the alias, registered beside it.
    virtual AtTable* CreateAlias(const char* lpszAlias) = 0;
    // A new FROM-list node naming the table by its full name and
    // correlation name, with its weight (the caller owns it).
    virtual CRqtSpecAtomicTable* CreateRequestSpecNode() = 0;

    // What the snapshot tables of local result data answer differently.
    virtual BOOL IsSnapshotTable() const { return FALSE; }
    virtual BOOL IsRemoteSnapshotTable() const { return FALSE; }
    virtual BOOL IsLocalSnapshotTable() const { return FALSE; }

    BOOL HasAlias() const { return !m_alias.IsEmpty(); }
    const CString& GetAlias() const { return m_alias; }
    void SetAlias(const char* lpszAlias) { m_alias = lpszAlias; }
    // The alias when there is one, else the name (what a query calls it).
    const CString& GetAliasOrName() const { return HasAlias() ? m_alias : GetName(); }
    int GetQualificationLevel() const { return m_nQualificationLevel; }
    void SetQualificationLevel(int nLevel) { m_nQualificationLevel = nLevel; }
    int GetWeight() const { return m_nWeight; }
    void SetWeight(int nWeight) { m_nWeight = nWeight; }
    BOOL IsSynonym() const { return m_bSynonym; }
    void SetSynonym(BOOL bSynonym) { m_bSynonym = bSynonym ? TRUE : FALSE; }
    DWORD GetNextColumnSerial() const { return m_nNextColumnSerial; }

    // Inside an SQL generation run the number is the run's (two threads
    // generating over one catalog each have their own); outside one it is
    // the table's standing number, which a run reads for a table it did not
    // number.
    void SetCorrelationNumber(WORD wNumber);
    WORD GetCorrelationNumber() const;
    // The number of a table that always goes by it (a snapshot table's own
    // T1), whether or not a run is going on.
    void SetStandingCorrelationNumber(WORD wNumber);
    // "T" and the correlation number ("T" alone for 0).
    void AppendCorrelationName(CString& text) const;
    // Raises the next column serial past the identifier's.
    void NoteColumnSerial(const MetaListID& id);

    // The parent is a level of local result files (kind 2 or 3).
    BOOL IsLocalTable() const;
    // Ancestors of the table, the root not counted.
    int GetDepth() const;
    void GetDisplayName(CString& text) const;
    // A name usable as a file name: * / ? \ replaced by _.
    void GetFileSafeName(CString& text) const;

    // The columns, in the database's order.
    int GetColumnCount() const { return static_cast<int>(GetChildList().GetCount()); }

protected:
    // Copies the settings an alias shares with its table.
    void CopySettingsTo(AtTable& other) const;

private:
    DWORD m_nNextColumnSerial = 1;
    CString m_alias;
    WORD m_wCorrelationNumber = 0;  // the standing number; never stored
    int m_nQualificationLevel = -1;
    BOOL m_bSynonym = FALSE;
    int m_nWeight = 5;
};

class AtDbTable : public AtTable {
    DECLARE_SERIAL(AtDbTable)
public:
    AtDbTable() = default;
    AtDbTable(const char* lpszName, AtParent* pParent, BOOL bSynonym = FALSE, const char* lpszAlias = "")
        : AtTable(lpszName, pParent, bSynonym, lpszAlias) {}
    ~AtDbTable() override;

    void Accept(MetaDataVisitor& visitor) override;
    AtTable* CreateAlias(const char* lpszAlias) override;
    CRqtSpecAtomicTable* CreateRequestSpecNode() override;
};

class AtColumn : public AtMeta {
    DECLARE_SERIAL(AtColumn)
public:
    AtColumn() = default;
    // Registers with the table, which gives it {table number, next serial}.
    AtColumn(const char* lpszName, AtTable* pTable, WORD wType);
    ~AtColumn() override;

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    using AtMeta::GetName;
    // Detached: the stored name text; else the table's name, a dot and the
    // quoted column name.
    void GetName(CString& text) const override;
    // Detached: the stored full-name text; else the table's correlation
    // name, a dot and the quoted SQL name.
    void GetFullQualifiedName(CString& text) const override;
    AtMeta* FindChild(const char* lpszName) override;
    void Accept(MetaDataVisitor& visitor) override;
    int GetValueType() const override { return ColumnTypeToExprType(m_wType); }

    // What snapshot columns answer differently.
    virtual BOOL IsSnapShotColumn() const { return FALSE; }

    WORD GetType() const { return m_wType; }
    void SetType(WORD wType) { m_wType = wType; }
    BOOL IsKey() const { return m_bKey; }
    void SetKey(BOOL bKey) { m_bKey = bKey ? TRUE : FALSE; }
    BOOL IsDetached() const { return m_bDetached; }
    AtTable* GetTable() const;
    // The column's name in SQL: "C<position>" in a remote snapshot table,
    // else the name.
    CString GetSqlName() const;

    // A new column of the same name, type and key mark under pTable.
    AtColumn* CopyTo(AtTable* pTable) const;
    void GetDisplayName(CString& text) const;
    BOOL IsInSnapshot() const;
    BOOL IsSnapshotOrLocal() const;
    // A copy outside the tree that keeps its SQL and display names after
    // the tree is gone; the caller owns it. Null when the copy fails.
    AtColumn* CreateDetachedCopy() const;

private:
    WORD m_wType = 0;
    BOOL m_bKey = FALSE;
    BOOL m_bDetached = FALSE;
    CString m_fullNameText;
    CString m_nameText;
};
