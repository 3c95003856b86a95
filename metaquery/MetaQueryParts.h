// The parts of a meta-query that its pages edit besides the columns: the
// filter set of a structured meta-query, the access (governor and profile)
// settings of every meta-query and the data-source settings of a
// structured one. Each keeps a change count that only grows; the
// meta-query adds them up.
#pragma once

#include <map>
#include <set>

#include "wintypes.h"

class AtExpr;
class ColumnChangeSet;

// Filter kinds: 0 the detail filter (conditions on rows), 1 the summary
// filter (conditions on summaries), 2 and 3 the crosstab query's own.
namespace FilterKind {
constexpr int Detail = 0;
constexpr int Summary = 1;
constexpr int CrosstabDetail = 2;
constexpr int CrosstabSummary = 3;
constexpr int Count = 4;
}  // namespace FilterKind

class QueryFilterSet {
public:
    QueryFilterSet();
    ~QueryFilterSet();
    QueryFilterSet(const QueryFilterSet&) = delete;
    QueryFilterSet& operator=(const QueryFilterSet&) = delete;

    // Null for a kind without an expression or outside 0..3.
    AtExpr* GetFilter(int nKind) const;
    // Kinds 0..3 only; the set owns the expression from then on (a
    // different expression it held is released).
    void SetFilter(int nKind, AtExpr* pExpr);
    // Kinds outside 0..3 read 0 and are ignored.
    BOOL IsDisabled(int nKind) const;
    void SetDisabled(int nKind, BOOL bValue);
    int GetOptionFree() const { return m_nOptionFree; }
    void SetOptionFree(int n) { Set(m_nOptionFree, n); }
    int GetOptionLimitIsOne() const { return m_nOptionLimitIsOne; }
    void SetOptionLimitIsOne(int n) { Set(m_nOptionLimitIsOne, n); }
    int GetOptionValue() const { return m_nOptionValue; }
    void SetOptionValue(int n) { Set(m_nOptionValue, n); }
    int GetPageState() const { return m_nPageState; }
    void SetPageState(int n) { Set(m_nPageState, n); }
    LONG GetChangeCount() const { return m_nChangeCount; }

    // The references of the filters to every removed column give way to a
    // copy of that column's expression (in parentheses when it has several
    // tokens), so the filters keep working without the column.
    void ExpandColumnRefs(const ColumnChangeSet& changes);

private:
    void Set(int& rField, int nValue);

    int m_disabled[FilterKind::Count] = {0, 0, 0, 0};
    int m_nOptionFree = 0;
    int m_nOptionLimitIsOne = 0;
    int m_nOptionValue = 0;
    int m_nPageState = 0;
    LONG m_nChangeCount = 0;
    std::map<int, AtExpr*> m_filters;  // owned
};

// The governor and profile options of a query as the access page shows
// them: options 0..7 are the page's on/off options.
class AccessSettings {
public:
    std::set<int>& LockedOptions() { return m_locked; }
    const std::set<int>& LockedOptions() const { return m_locked; }
    std::set<int>& CatalogOptions() { return m_catalog; }
    const std::set<int>& CatalogOptions() const { return m_catalog; }
    std::set<int>& EnabledOptions() { return m_enabled; }
    const std::set<int>& EnabledOptions() const { return m_enabled; }
    BOOL IsLocked(int n) const { return m_locked.count(n) != 0; }
    BOOL IsEnabled(int n) const { return m_enabled.count(n) != 0; }
    BOOL HasCatalogOption(int n) const { return m_catalog.count(n) != 0; }
    // Puts n in or takes it out of a set.
    static void Put(std::set<int>& set, int n, BOOL bIn);

    // 0 for an absent key; an insert leaves an existing entry unchanged.
    LONG GetShortLimit(int n) const;
    void InsertShortLimit(int n, LONG nLimit) { m_shortLimits.emplace(n, nLimit); }
    LONG GetLimit(int n) const;
    void InsertLimit(int n, LONG nLimit) { m_limits.emplace(n, nLimit); }

    BYTE m_bEntry19Flag = 0;
    BYTE m_bEntry21Flag = 0;
    LONG m_nEntry5ValueCopy = 0;
    LONG m_nEntry16Value = 0;
    LONG m_nEntry5Value = 0;
    LONG m_nEntry11Value = 0;
    LONG m_nRemoteSnapshot = 0;
    LONG m_nChangeCount = 0;
    LONG m_nDataSourceMode = 0;

private:
    std::set<int> m_locked;
    std::set<int> m_catalog;
    std::map<int, LONG> m_shortLimits;
    std::map<int, LONG> m_limits;
    std::set<int> m_enabled;
};

// The data-source choice of a structured meta-query: kinds 0, 1 and 2 that
// the governor restricts, the selected kind, whether the choice is governed
// and whether the page offers it. The setters do not count.
class DataSourceSettings {
public:
    LONG GetChangeCount() const { return m_nChangeCount; }
    void IncrementChangeCount() { ++m_nChangeCount; }
    void InsertRestricted(int nKind) { m_restricted.insert(nKind); }
    void EraseRestricted(int nKind) { m_restricted.erase(nKind); }
    BOOL IsRestricted(int nKind) const { return m_restricted.count(nKind) != 0; }
    LONG GetSelectedKind() const { return m_nSelectedKind; }
    void SetSelectedKind(LONG nKind) { m_nSelectedKind = nKind; }
    BOOL IsGoverned() const { return m_bGoverned; }
    void SetGoverned(BOOL b) { m_bGoverned = b ? 1 : 0; }
    BOOL IsChoiceEnabled() const { return m_bChoiceEnabled; }
    void SetChoiceEnabled(BOOL b) { m_bChoiceEnabled = b ? 1 : 0; }

private:
    LONG m_nChangeCount = 0;
    std::set<int> m_restricted;
    LONG m_nSelectedKind = 0;
    BYTE m_bGoverned = 0;
    BYTE m_bChoiceEnabled = 0;
};
