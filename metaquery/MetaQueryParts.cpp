/*
 * Stores the filter expressions and option values of a meta-query and looks up its access limits.
 * The filter map gets one key per kind in the constructor, and the later lookups and replacements
 * rely on those keys being there. Option setters go through Set, so writing the value a field
 * already has leaves the change count alone.
 */
#include "MetaQueryParts.h"

#include <algorithm>

#include "AtExpr.h"
#include "ColumnKinds.h"
#include "ColumnMap.h"
#include "ExprTokenEdits.h"

// ---------------------------------------------------------------- QueryFilterSet

QueryFilterSet::QueryFilterSet() {
    // SetFilter only replaces the value of an existing key, so a kind left out here could never
    // receive a filter.
    for (int nKind = 0; nKind < FilterKind::Count; ++nKind) m_filters[nKind] = nullptr;
}

QueryFilterSet::~QueryFilterSet() {
    for (auto& [kind, pExpr] : m_filters)
        if (pExpr != nullptr) pExpr->Release();
}

AtExpr* QueryFilterSet::GetFilter(int nKind) const {
    const auto it = m_filters.find(nKind);
    return it != m_filters.end() ? it->second : nullptr;
}

void QueryFilterSet::SetFilter(int nKind, AtExpr* pExpr) {
    const auto it = m_filters.find(nKind);
    if (it == m_filters.end()) return;
    // The same pointer may be handed in again: releasing it first would leave the map with an
    // expression it had just given up. The change still counts.
    if (it->second != pExpr && it->second != nullptr) it->second->Release();
    it->second = pExpr;
    ++m_nChangeCount;
}

BOOL QueryFilterSet::IsDisabled(int nKind) const {
    return nKind >= 0 && nKind < FilterKind::Count ? m_disabled[nKind] : 0;
}

void QueryFilterSet::SetDisabled(int nKind, BOOL bValue) {
    if (nKind < 0 || nKind >= FilterKind::Count) return;
    Set(m_disabled[nKind], bValue ? 1 : 0);
}

void QueryFilterSet::Set(int& rField, int nValue) {
    if (rField == nValue) return;
    rField = nValue;
    ++m_nChangeCount;
}

void QueryFilterSet::ExpandColumnRefs(const ColumnChangeSet& changes) {
    for (const Column& removed : changes.removed) {
        for (auto& [kind, pExpr] : m_filters) {
            if (pExpr == nullptr) continue;
            // The test finds a reference to any column, not just to the removed one, so it only
            // spares filters that refer to no column; InlineColumnHandle is given the body to
            // replace.
            const bool bHasReference = std::any_of(pExpr->GetTokens().begin(), pExpr->GetTokens().end(),
                                                   [](const AtExprToken* t) { return ColumnRefOfToken(t) != nullptr; });
            if (bHasReference) pExpr->InlineColumnHandle(removed.GetBody());
        }
    }
}

// ---------------------------------------------------------------- AccessSettings

void AccessSettings::Put(std::set<int>& set, int n, BOOL bIn) {
    if (bIn)
        set.insert(n);
    else
        set.erase(n);
}

LONG AccessSettings::GetShortLimit(int n) const {
    const auto it = m_shortLimits.find(n);
    return it != m_shortLimits.end() ? it->second : 0;
}

LONG AccessSettings::GetLimit(int n) const {
    const auto it = m_limits.find(n);
    return it != m_limits.end() ? it->second : 0;
}
