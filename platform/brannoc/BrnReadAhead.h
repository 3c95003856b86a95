// The rows a streaming statement had to read off its connection before they
// were fetched, so that another statement could use the connection. They are
// packed into blocks: the block being filled and the block being read stay
// in memory, full blocks go to the spill (the data layer's paged memory)
// when one is given. Without a spill a few blocks are held in memory, and a
// stream longer than that fails with a clear reason rather than taking
// memory without limit.
#pragma once

#include "BrnBackend.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class BrnReadAhead {
public:
    // A block takes rows up to this size; a larger row has a block of its own.
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Full blocks held in memory when there is no spill.
    static constexpr size_t kHeldBlocksWithoutSpill = 64;

    struct Field {
        const char* data = nullptr;
        int length = -1;   // -1 for NULL
    };

    // Starts empty, with the spill for full blocks (may be null).
    void Start(std::unique_ptr<BrnRowSpill> spill);
    // Drops every row and the spill.
    void Clear();

    // A row is made of its fields, then ended. EndRow is false with a reason
    // when the row finds no room; the rows before it stay.
    void AddField(const char* data, int length);
    bool EndRow(std::string& error);

    // The next row into Fields(): false at the end, with a reason when a
    // block could not be read back.
    bool NextRow(std::string& error);
    const std::vector<Field>& Fields() const { return m_fields; }

    // Bytes of rows held in memory now (the spill's own memory aside).
    size_t HeldBytes() const;

private:
    bool SealBlock(std::string& error);
    bool LoadBlock(std::string& error);

    std::unique_ptr<BrnRowSpill> m_spill;
    std::string m_row;      // the row being added
    std::uint32_t m_rowFields = 0;
    std::string m_filling;  // rows not yet in a full block
    std::deque<std::string> m_held;   // full blocks in memory (no spill)
    size_t m_spilled = 0;   // blocks in the spill not taken back yet
    std::string m_reading;  // the block rows are read from
    size_t m_readAt = 0;
    std::vector<Field> m_fields;
};
