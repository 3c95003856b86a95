// Writes the values of one fetched row straight into the fixed row layout.
// The engines hand each value over as what they hold (an integer, a double,
// the bytes of a text in the engine's own buffer, a date and time), and the
// writer encodes it into its column's place: no value object and no copy of
// the text on the way. Large values (types 17, 18) go to the blob store,
// whose locator takes their place in the row.
//
// The first value that does not fit its column marks the row as failed; the
// caller then counts nothing of that row.
#pragma once

#include "BrnRowLayout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A column of the row as the writer fills it.
struct BrnColumnSlot {
    BrnTypeShape shape;
    DWORD offset = 0;
    bool nullable = true;
    const std::string* name = nullptr;
    // A rewrite of the engine's value before it is encoded (catalogue
    // requests use them); null for none.
    const std::function<BrnValue(const BrnValue&)>* transform = nullptr;
};

class BrnRowWriter {
public:
    // Keeps a large value and answers its locator.
    using BlobStore = ULONGLONG (*)(void* context, std::string bytes);

    BrnRowWriter(const std::vector<BrnColumnSlot>& columns, BlobStore store, void* context)
        : m_columns(columns), m_store(store), m_context(context) {}

    // Starts a row at its first byte.
    void Begin(BYTE* row) {
        m_row = row;
        m_failed = false;
        m_truncated = 0;
    }
    size_t Count() const { return m_columns.size(); }
    SHORT TypeOf(size_t col) const { return m_columns[col].shape.sqlType; }

    void Null(size_t col);
    void Int(size_t col, std::int64_t value);
    void Real(size_t col, double value);
    void Text(size_t col, std::string_view text);
    void Bytes(size_t col, std::string_view bytes);
    // A date (yyyymmdd, 0 for a time alone) and a time of day.
    void DateTime(size_t col, LONG date, LONG time);
    // An interval as whole days (floor) and the time of the remainder.
    void Interval(size_t col, LONG days, LONG time);

    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }
    // Texts of this row cut to their column's length.
    long Truncated() const { return m_truncated; }

private:
    // The value's place, with its indicator set; null when the column is
    // out of range or the row already failed. Inline, as Done is: they run
    // for every value of every row.
    BYTE* Place(size_t col, bool isNull) {
        if (m_failed || col >= m_columns.size()) return nullptr;
        const BrnColumnSlot& c = m_columns[col];
        BYTE* at = m_row + c.offset;
        if (c.nullable) at[c.shape.length] = isNull ? 1 : 0;
        return at;
    }
    bool IsLarge(size_t col) const {
        const SHORT t = m_columns[col].shape.sqlType;
        return t == BRN_TYPE_BLOB || t == BRN_TYPE_LONGTEXT;
    }
    void Large(BYTE* at, std::string bytes);
    // The road of a transformed column: a value object after all.
    void Transformed(size_t col, BrnValue value);
    void Done(size_t col, bool ok, bool truncated) {
        if (truncated) ++m_truncated;
        if (!ok) Fail(col);
    }
    // Marks the row failed, the encoder's reason named with its column.
    void Fail(size_t col);

    const std::vector<BrnColumnSlot>& m_columns;
    BlobStore m_store;
    void* m_context;
    BYTE* m_row = nullptr;
    bool m_failed = false;
    long m_truncated = 0;
    std::string m_error;
};
