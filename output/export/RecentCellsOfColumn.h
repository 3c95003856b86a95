// The cells a column's recent values gave, for a walk over rows that repeat
// their values: a sorted or grouped query repeats its leading columns'
// values row after row, and a column of few distinct values (a quantity, a
// product's price, a date of a busy day) meets the same values again and
// again. The same bytes through the same format give the same text, so a
// value met again is not formatted again. A fixed number of values is kept
// (each in the slot its bytes choose, the last one found first), so memory
// stays flat however many rows the walk has.
#pragma once

#include "CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class RecentCellsOfColumn {
public:
    // The cell kept for this value (its bytes in the row, or a missing
    // value), null when it is not kept.
    const CString* Find(std::string_view bytes, bool bMissing) const {
        if (bMissing) return m_missing.bHave ? &m_missing.cell : nullptr;
        const Slot& last = m_slots[m_nLast];
        if (last.bHave && last.value == bytes) return &last.cell;
        const size_t n = SlotOf(bytes);
        const Slot& slot = m_slots[n];
        if (!slot.bHave || slot.value != bytes) return nullptr;
        m_nLast = n;
        return &slot.cell;
    }

    // Keeps the cell of this value in its slot, in place of the value that
    // was there; answers it.
    const CString& Keep(std::string_view bytes, bool bMissing, CString cell) {
        Slot& slot = bMissing ? m_missing : m_slots[m_nLast = SlotOf(bytes)];
        slot.value.assign(bMissing ? std::string_view() : bytes);
        slot.bHave = true;
        slot.cell = std::move(cell);
        return slot.cell;
    }

private:
    static constexpr unsigned kSlotBits = 6;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    struct Slot {
        std::string value;
        bool bHave = false;
        CString cell;
    };
    // Every cell of a walk asks here, most of them for a value of a few
    // bytes: a word-at-a-time multiplicative mix, its top bits the slot,
    // costs a fraction of a general-purpose hash of the bytes.
    static size_t SlotOf(std::string_view bytes) {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
        std::uint64_t h = bytes.size() * kMix;
        const char* p = bytes.data();
        size_t n = bytes.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * kMix;
        }
        if (n > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * kMix;
        }
        return static_cast<size_t>(h >> (64 - kSlotBits));
    }

    std::array<Slot, kSlots> m_slots;
    Slot m_missing;
    mutable size_t m_nLast = 0;
};
