// The catalog's ids map: redirects catalog-item identifiers. It maps the
// text form of an identifier that queries may still hold to the text form of
// the identifier that replaces it, and remembers the order in which keys
// were inserted (sequence numbers from 1, never reused). A key inserted
// twice keeps its first value. One of the six parts of an open catalog.
#pragma once

#include <map>

#include "CObject.h"
#include "CString.h"
#include "MFCArchive.h"
#include "wintypes.h"

template <class KEY, class VALUE>
class CIdsMap : public CObject {
public:
    CIdsMap() = default;

    // Adds the pair under the next sequence number; FALSE (nothing changes)
    // when the key is present.
    BOOL Insert(const KEY& key, const VALUE& value) {
        if (m_pairs.count(key) != 0) return FALSE;
        const DWORD nNumber = m_index.empty() ? 1 : m_index.rbegin()->first + 1;
        m_index.emplace(nNumber, key);
        m_pairs.emplace(key, value);
        return TRUE;
    }
    BOOL Lookup(const KEY& key, VALUE& value) const {
        auto it = m_pairs.find(key);
        if (it == m_pairs.end()) return FALSE;
        value = it->second;
        return TRUE;
    }
    // The key of a sequence number.
    BOOL KeyAt(DWORD nNumber, KEY& key) const {
        auto it = m_index.find(nNumber);
        if (it == m_index.end()) return FALSE;
        key = it->second;
        return TRUE;
    }
    // The value of the key of a sequence number; FALSE when the number or
    // its key's pair is missing.
    BOOL ValueAt(DWORD nNumber, VALUE& value) const {
        KEY key;
        return KeyAt(nNumber, key) && Lookup(key, value);
    }
    int GetSize() const { return static_cast<int>(m_pairs.size()); }
    const std::map<DWORD, KEY>& GetIndex() const { return m_index; }
    const std::map<KEY, VALUE>& GetPairs() const { return m_pairs; }
    void RemoveAll() {
        m_index.clear();
        m_pairs.clear();
    }

    // The framework's archive form is not this map's: only the archive
    // layer's form below is written and read.
    using CObject::Serialize;
    // Pairs in key order, then the index in number order. Entries read
    // under a key already present are dropped.
    void Serialize(MFCArchive& ar) {
        if (ar.IsStoring()) {
            ar.WriteDWord(static_cast<DWORD>(m_pairs.size()));
            for (const auto& [key, value] : m_pairs) {
                ar.WriteString(key);
                ar.WriteString(value);
            }
            ar.WriteDWord(static_cast<DWORD>(m_index.size()));
            for (const auto& [number, key] : m_index) {
                ar.WriteDWord(number);
                ar.WriteString(key);
            }
            return;
        }
        // Counts are not trusted: entries are read one by one and a count
        // the stream cannot hold ends in the archive's end-of-file error.
        const DWORD nPairs = ar.ReadDWord();
        for (DWORD i = 0; i < nPairs; ++i) {
            KEY key;
            VALUE value;
            ar.ReadString(key);
            ar.ReadString(value);
            m_pairs.emplace(key, value);
        }
        const DWORD nIndex = ar.ReadDWord();
        for (DWORD i = 0; i < nIndex; ++i) {
            const DWORD nNumber = ar.ReadDWord();
            KEY key;
            ar.ReadString(key);
            m_index.emplace(nNumber, key);
        }
    }

private:
    std::map<DWORD, KEY> m_index;
    std::map<KEY, VALUE> m_pairs;
};

using CatalogIdsMap = CIdsMap<CString, CString>;
