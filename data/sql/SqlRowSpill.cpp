/*
 * Keeps blocks of rows as a first-in, first-out queue in paged memory. Append writes a 32-bit
 * length and the bytes at m_end, and TakeFront reads them back from m_begin. The space of taken
 * blocks is used again only once the queue is empty, when both offsets return to 0.
 */
#include "data/sql/SqlRowSpill.h"

#include "Exceptions.h"

#include <cstdint>

SqlRowSpill::SqlRowSpill(const ResultMemorySettings& settings) {
    m_memory.SetPageSize(kPageSize);
    if (settings.maxPageFileBytes > 0) m_memory.SetMaxFileSize(settings.maxPageFileBytes);
    m_memory.SetMinFreeDisk(settings.minFreeDiskBytes);
    m_memory.SetMemoryBudget(settings.memoryBudgetBytes);
}

bool SqlRowSpill::Append(std::string_view block, std::string& error) {
    const auto length = static_cast<std::uint32_t>(block.size());
    // The first test keeps the 64-bit sum in the second from wrapping.
    if (block.size() > UINT32_MAX - sizeof length || std::uint64_t{m_end} + sizeof length + block.size() > UINT32_MAX) {
        error = "the rows read ahead pass the largest size of paged memory";
        return false;
    }
    try {
        m_memory.Write(m_end, &length, sizeof length);
        m_memory.Write(m_end + static_cast<DWORD>(sizeof length), block.data(), length);
    } catch (CException& e) {
        // Memory and page file are full, or the page file failed: the blocks
        // before this one stay.
        error = static_cast<const char*>(e.GetErrorMessageText());
        if (error.empty()) error = "no memory or page file is left for the rows read ahead";
        return false;
    }
    // Moved only after both writes, so a half-written block lies past the end and the next Append
    // overwrites it.
    m_end += static_cast<DWORD>(sizeof length) + length;
    return true;
}

bool SqlRowSpill::TakeFront(std::string& block, std::string& error) {
    block.clear();
    // An empty queue answers false and leaves error untouched; a failed read answers false with a
    // text.
    if (m_begin >= m_end) return false;
    std::uint32_t length = 0;
    UINT got = 0;
    try {
        m_memory.Read(m_begin, &length, sizeof length, &got);
        // One 10-byte block gives m_end 14, so a length up to 14 - 0 - 4 = 10 passes.
        if (got == sizeof length && length <= m_end - m_begin - sizeof length) {
            block.resize(length);
            m_memory.Read(m_begin + static_cast<DWORD>(sizeof length), block.data(), length, &got);
        } else {
            got = 0;
        }
    } catch (CException& e) {
        error = static_cast<const char*>(e.GetErrorMessageText());
        got = 0;
    }
    if (got != length || length == 0) {
        if (error.empty()) error = "the rows read ahead could not be read back from the page file";
        block.clear();
        return false;
    }
    m_begin += static_cast<DWORD>(sizeof length) + length;
    // Everything taken: the pages and their file slots are given back.
    if (m_begin == m_end) {
        m_memory.Reset();
        m_begin = m_end = 0;
    }
    return true;
}
