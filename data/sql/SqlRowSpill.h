// The room for rows a streaming statement must read off a shared database
// connection before they are fetched: paged memory whose pages go to a page
// file past the memory setting of query results, as the table buffer's do.
// The environment gives one to each statement that reads rows ahead.
#pragma once

#include "BrnBackend.h"
#include "data/memory/ResultMemorySettings.h"
#include "data/memory/VirtualMemory.h"

class SqlRowSpill final : public BrnRowSpill {
public:
    static constexpr UINT kPageSize = 16384;

    explicit SqlRowSpill(const ResultMemorySettings& settings);

    bool Append(std::string_view block, std::string& error) override;
    bool TakeFront(std::string& block, std::string& error) override;

    // The paged memory behind it (its resident pages and page file).
    CVirtualMemorySpace& GetMemory() { return m_memory; }

private:
    CVirtualMemorySpace m_memory;
    // Blocks lie one after the other, each after its 32-bit length, from
    // m_begin (the oldest not taken) to m_end.
    DWORD m_begin = 0;
    DWORD m_end = 0;
};
