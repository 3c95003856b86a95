/*
 * Packs rows into byte blocks and gives them back first in, first out. AddField collects a row in
 * m_row, EndRow moves it whole into m_filling, and SealBlock passes a full block on to the spill
 * or to m_held. NextRow reads from m_reading and, when that is used up, has LoadBlock fetch the
 * oldest block, or the unfinished one when no full block is left.
 */
#include "BrnReadAhead.h"

#include <cstring>

namespace {

// A row: its field count, then per field a length (-1 for NULL) and the
// bytes, all in the host's byte order (the blocks never leave the process).
void PutWord(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

bool GetWord(const std::string& in, size_t& at, std::uint32_t& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

void BrnReadAhead::Start(std::unique_ptr<BrnRowSpill> spill) {
    Clear();
    m_spill = std::move(spill);
}

void BrnReadAhead::Clear() {
    m_spill.reset();
    m_row.clear();
    m_rowFields = 0;
    m_filling.clear();
    m_held.clear();
    m_spilled = 0;
    m_reading.clear();
    m_readAt = 0;
    m_fields.clear();
}

void BrnReadAhead::AddField(const char* data, int length) {
    PutWord(m_row, static_cast<std::uint32_t>(length));
    if (length > 0) m_row.append(data, static_cast<size_t>(length));
    ++m_rowFields;
}

// The row leaves m_row before anything can fail, so a refused row is dropped whole and the next
// AddField starts clean. With 65,000 bytes in m_filling, a row of 1,000 would pass 65,536, so the
// block is sealed first.
bool BrnReadAhead::EndRow(std::string& error) {
    std::string row;
    row.reserve(sizeof m_rowFields + m_row.size());
    PutWord(row, m_rowFields);
    row += m_row;
    m_row.clear();
    m_rowFields = 0;
    if (!m_filling.empty() && m_filling.size() + row.size() > kBlockBytes && !SealBlock(error)) return false;
    if (m_filling.empty()) m_filling.reserve(row.size() > kBlockBytes ? row.size() : kBlockBytes);
    m_filling += row;
    return true;
}

bool BrnReadAhead::SealBlock(std::string& error) {
    if (m_spill) {
        if (!m_spill->Append(m_filling, error)) return false;
        ++m_spilled;
    } else {
        // With 64 blocks held the next seal fails, and m_filling keeps its rows for reading.
        if (m_held.size() >= kHeldBlocksWithoutSpill) {
            error = "there is no room for the rows read ahead of the fetch";
            return false;
        }
        m_held.push_back(std::move(m_filling));
    }
    m_filling = std::string();
    return true;
}

// False with an empty error means that no rows are left. Clearing m_reading ends the data pointers
// of earlier Fields.
bool BrnReadAhead::LoadBlock(std::string& error) {
    m_reading.clear();
    m_readAt = 0;
    // Full blocks are older than the one being filled.
    if (m_spilled > 0) {
        if (!m_spill->TakeFront(m_reading, error)) {
            if (error.empty()) error = "the rows read ahead of the fetch are lost";
            return false;
        }
        --m_spilled;
    } else if (!m_held.empty()) {
        m_reading = std::move(m_held.front());
        m_held.pop_front();
    } else {
        m_reading.swap(m_filling);
    }
    return !m_reading.empty();
}

bool BrnReadAhead::NextRow(std::string& error) {
    error.clear();
    m_fields.clear();
    if (m_readAt >= m_reading.size() && !LoadBlock(error)) return false;
    std::uint32_t count = 0;
    bool ok = GetWord(m_reading, m_readAt, count);
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        std::uint32_t length = 0;
        ok = GetWord(m_reading, m_readAt, length);
        Field f;
        f.length = static_cast<int>(length);
        // A NULL was stored as 0xFFFFFFFF and is -1 again after the cast; like an empty value it
        // has no bytes and leaves data null.
        if (ok && f.length > 0) {
            ok = m_reading.size() - m_readAt >= length;
            f.data = m_reading.data() + m_readAt;
            m_readAt += ok ? length : 0;
        }
        m_fields.push_back(f);
    }
    if (!ok) {
        error = "the rows read ahead of the fetch are damaged";
        m_fields.clear();
        return false;
    }
    return true;
}

size_t BrnReadAhead::HeldBytes() const {
    size_t bytes = m_row.size() + m_filling.size() + m_reading.size();
    for (const auto& b : m_held) bytes += b.size();
    return bytes;
}
