// The column sources of the expression editor: while the query dialog
// edits one query of a report, its editors offer the columns of every query
// of the report, grouped under the query's name. The edited query exists
// only as a meta query then (columns known by column id); the other queries
// are ordinary queries with AtQCol columns. A source list keeps one entry
// per query with a light, shared description of each column, and follows
// the column changes the dialog makes to the edited query.
//
// A description does not own its query column: it stays valid only while
// that query keeps the column. Lists live as long as the dialog or editor
// that built them.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtQCol;

// The counted body of one column description.
class NQColumnInfoImpl {
public:
    explicit NQColumnInfoImpl(const CString& name) : m_name(name) {}
    NQColumnInfoImpl(const NQColumnInfoImpl&) = delete;
    NQColumnInfoImpl& operator=(const NQColumnInfoImpl&) = delete;
    virtual ~NQColumnInfoImpl() = default;

    virtual LONG GetMetaColumnId() const { return -1; }
    virtual AtQCol* GetQueryColumn() const { return nullptr; }

    const CString& GetName() const { return m_name; }
    void AddRef() { ++m_nRefs; }
    // Deletes the body with its last reference.
    void Release();

private:
    LONG m_nRefs = 1;
    CString m_name;
};

// A column of the edited meta query, by its column id.
class NQMetaColumnInfo : public NQColumnInfoImpl {
public:
    NQMetaColumnInfo(const CString& name, LONG nId) : NQColumnInfoImpl(name), m_nId(nId) {}
    LONG GetMetaColumnId() const override { return m_nId; }

private:
    LONG m_nId;
};

// A column of another query of the report.
class NQQColInfo : public NQColumnInfoImpl {
public:
    NQQColInfo(const CString& name, AtQCol* pColumn) : NQColumnInfoImpl(name), m_pColumn(pColumn) {}
    AtQCol* GetQueryColumn() const override { return m_pColumn; }

private:
    AtQCol* m_pColumn;  // not owned
};

// A counted handle of one description body.
class NQColumnInfo {
public:
    // Takes the new body's first reference.
    explicit NQColumnInfo(NQColumnInfoImpl* pBody) : m_pBody(pBody) {}
    static NQColumnInfo ForMetaColumn(const CString& name, LONG nId) { return NQColumnInfo(new NQMetaColumnInfo(name, nId)); }
    static NQColumnInfo ForQueryColumn(const CString& name, AtQCol* pColumn) {
        return NQColumnInfo(new NQQColInfo(name, pColumn));
    }
    NQColumnInfo(const NQColumnInfo& other) : m_pBody(other.m_pBody) {
        if (m_pBody != nullptr) m_pBody->AddRef();
    }
    NQColumnInfo& operator=(const NQColumnInfo& other);
    ~NQColumnInfo() {
        if (m_pBody != nullptr) m_pBody->Release();
    }

    CString GetName() const { return m_pBody != nullptr ? m_pBody->GetName() : CString(); }
    LONG GetMetaColumnId() const { return m_pBody != nullptr ? m_pBody->GetMetaColumnId() : -1; }
    AtQCol* GetQueryColumn() const { return m_pBody != nullptr ? m_pBody->GetQueryColumn() : nullptr; }
    // Handles are equal when their meta-column ids are (so two query-column
    // descriptions count as equal).
    bool operator==(const NQColumnInfo& other) const { return GetMetaColumnId() == other.GetMetaColumnId(); }
    const NQColumnInfoImpl* GetBody() const { return m_pBody; }

private:
    NQColumnInfoImpl* m_pBody;
};

// The column changes the dialog accepted for the edited query: columns
// added, removed and changed (a new name or definition), in order, each by
// its id and current name (the dialog fills it from its change record).
struct NQColumnChange {
    LONG nId = -1;
    CString name;
};
struct NQColumnChanges {
    std::vector<NQColumnChange> added;
    std::vector<NQColumnChange> removed;
    std::vector<NQColumnChange> changed;
};

// The descriptions of one query's columns, in order.
class NQColumnInfoList {
public:
    NQColumnInfoList() = default;
    void Add(const NQColumnInfo& info) { m_items.push_back(info); }
    const std::vector<NQColumnInfo>& GetItems() const { return m_items; }
    BOOL IsEditedQuery() const { return m_bEditedQuery != 0; }
    void SetEditedQuery(BOOL bEdited) { m_bEditedQuery = bEdited ? 1 : 0; }
    // Added columns are appended; then removed ones are taken out, then
    // changed ones take their new names (the first description with the id
    // each time; nothing happens for an id without one).
    void ApplyColumnChanges(const NQColumnChanges& changes);

private:
    std::vector<NQColumnInfo> m_items;
    BYTE m_bEditedQuery = 0;
};

// One query of the report: its name and its column descriptions.
struct NQColumnSource {
    CString name;
    NQColumnInfoList columns;
};

class NQColumnSourceList {
public:
    void Add(const NQColumnSource& entry) { m_entries.push_back(entry); }
    const std::vector<NQColumnSource>& GetEntries() const { return m_entries; }
    // Applies the changes to the entry (entries) of the edited query only.
    void ApplyColumnChanges(const NQColumnChanges& changes);

private:
    std::vector<NQColumnSource> m_entries;
};
