// The texts a column's recent values gave, for the cells of a list column
// on its pages: a sorted query repeats its leading columns' values row after
// row, and a column of few distinct values (a region, a quantity, a
// product's price, a busy day's date) meets them again and again. The same
// bytes through the same format give the same text, so a value met again is
// not formatted again. A fixed number of values is kept (each in the slot
// its bytes choose, the last one found first), so memory stays flat however
// many rows there are.
#pragma once

#include "CString.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class RecentValueTexts {
public:
    // The text kept for this value (its bytes in the row, or a null value),
    // null when it is not kept.
    const CString* Find(std::string_view bytes, bool bNull) const {
        if (bNull) return m_null.bHave ? &m_null.text : nullptr;
        const Slot& last = m_slots[m_nLast];
        if (last.bHave && last.value == bytes) return &last.text;
        const size_t n = SlotOf(bytes);
        const Slot& slot = m_slots[n];
        if (!slot.bHave || slot.value != bytes) return nullptr;
        m_nLast = n;
        return &slot.text;
    }

    // Keeps the text of this value in its slot, in place of the value that
    // was there; answers it.
    const CString& Keep(std::string_view bytes, bool bNull, const CString& text) {
        Slot& slot = bNull ? m_null : m_slots[m_nLast = SlotOf(bytes)];
        slot.value.assign(bNull ? std::string_view() : bytes);
        slot.bHave = true;
        slot.text = text;
        return slot.text;
    }

private:
    static constexpr size_t kSlots = 64;
    struct Slot {
        std::string value;
        bool bHave = false;
        CString text;
    };
    static size_t SlotOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes) % kSlots; }

    std::array<Slot, kSlots> m_slots;
    Slot m_null;
    mutable size_t m_nLast = 0;
};
