/*
 * Counts the references to shared column descriptions and carries the dialog's column changes into
 * the lists marked as the edited query.
 */
#include "NQColumnSource.h"

#include <algorithm>

void NQColumnInfoImpl::Release() {
    if (--m_nRefs <= 0) delete this;
}

NQColumnInfo& NQColumnInfo::operator=(const NQColumnInfo& other) {
    // The other body is counted up first, so assigning a handle to itself cannot delete the body
    // in between.
    if (other.m_pBody != nullptr) other.m_pBody->AddRef();
    if (m_pBody != nullptr) m_pBody->Release();
    m_pBody = other.m_pBody;
    return *this;
}

void NQColumnInfoList::ApplyColumnChanges(const NQColumnChanges& changes) {
    for (const NQColumnChange& change : changes.added) Add(NQColumnInfo::ForMetaColumn(change.name, change.nId));
    auto find = [&](LONG nId) {
        // Equality compares ids only, so the probe needs no name.
        const NQColumnInfo probe = NQColumnInfo::ForMetaColumn(CString(), nId);
        return std::find(m_items.begin(), m_items.end(), probe);
    };
    for (const NQColumnChange& change : changes.removed) {
        auto it = find(change.nId);
        if (it != m_items.end()) m_items.erase(it);
    }
    for (const NQColumnChange& change : changes.changed) {
        auto it = find(change.nId);
        // The entry gets a new body; handles copied earlier keep the old name.
        if (it != m_items.end()) *it = NQColumnInfo::ForMetaColumn(change.name, change.nId);
    }
}

void NQColumnSourceList::ApplyColumnChanges(const NQColumnChanges& changes) {
    for (NQColumnSource& entry : m_entries)
        if (entry.columns.IsEditedQuery()) entry.columns.ApplyColumnChanges(changes);
}
