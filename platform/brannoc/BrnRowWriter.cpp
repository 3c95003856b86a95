/*
 * Puts each engine value into the bytes at its column's offset along one path: the column's
 * transform if it has one, then Place, then the blob store or an encoder, then Done. Begin must
 * have set the row before the first value arrives. After a failure Place answers null for the rest
 * of the row, so later values write nothing and the first error text stays as it is.
 */
#include "BrnRowWriter.h"

#include <charconv>
#include <cstring>

void BrnRowWriter::Fail(size_t col) {
    m_failed = true;
    const BrnColumnSlot& c = m_columns[col];
    // The encoder has just left its reason in m_error, which is wrapped here. Columns count from 1
    // in the message, so index 0 reads "column 1 (name): reason".
    m_error = "column " + std::to_string(col + 1) + " (" + (c.name ? *c.name : std::string()) + "): " + m_error;
}

void BrnRowWriter::Large(BYTE* at, std::string bytes) {
    const ULONGLONG locator = m_store(m_context, std::move(bytes));
    // Copied bytewise because a row offset need not be aligned for an integer of this size.
    std::memcpy(at, &locator, sizeof locator);
}

void BrnRowWriter::Transformed(size_t col, BrnValue value) {
    const BrnColumnSlot& c = m_columns[col];
    // Runs before Place because a transform may turn a NULL into a value or a value into NULL, and
    // the indicator must follow the result.
    BrnValue v = (*c.transform)(value);
    BYTE* at = Place(col, v.kind == BrnValue::Null);
    if (at == nullptr) return;
    if (IsLarge(col)) {
        if (v.kind == BrnValue::Null) std::memset(at, 0, c.shape.length);
        else Large(at, v.kind == BrnValue::Int ? std::to_string(v.i) : v.kind == BrnValue::Real ? std::to_string(v.d) : v.s);
        return;
    }
    bool truncated = false;
    const bool ok = BrnEncodeValue(c.shape, v, at, m_error, truncated);
    Done(col, ok, truncated);
}

void BrnRowWriter::Null(size_t col) {
    if (col < m_columns.size() && m_columns[col].transform) return Transformed(col, BrnValue::MakeNull());
    BYTE* at = Place(col, true);
    // The indicator lies just past shape.length, so clearing the value leaves it set.
    if (at != nullptr) std::memset(at, 0, m_columns[col].shape.length);
}

void BrnRowWriter::Int(size_t col, std::int64_t value) {
    if (col < m_columns.size() && m_columns[col].transform) return Transformed(col, BrnValue::MakeInt(value));
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    if (IsLarge(col)) return Large(at, std::to_string(value));
    bool truncated = false;
    const bool ok = BrnEncodeInt(m_columns[col].shape, value, at, m_error, truncated);
    Done(col, ok, truncated);
}

void BrnRowWriter::Real(size_t col, double value) {
    if (col < m_columns.size() && m_columns[col].transform) return Transformed(col, BrnValue::MakeReal(value));
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    if (IsLarge(col)) {
        // to_chars gives the shortest digits that read back as the same double (0.1 gives "0.1"),
        // which fit easily in 64 bytes.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        return Large(at, std::string(buf, r.ptr));
    }
    bool truncated = false;
    const bool ok = BrnEncodeReal(m_columns[col].shape, value, at, m_error, truncated);
    Done(col, ok, truncated);
}

void BrnRowWriter::Text(size_t col, std::string_view text) {
    if (col < m_columns.size() && m_columns[col].transform) return Transformed(col, BrnValue::MakeText(std::string(text)));
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    if (IsLarge(col)) return Large(at, std::string(text));
    bool truncated = false;
    const bool ok = BrnEncodeText(m_columns[col].shape, text, at, m_error, truncated);
    Done(col, ok, truncated);
}

void BrnRowWriter::Bytes(size_t col, std::string_view bytes) {
    if (col < m_columns.size() && m_columns[col].transform) return Transformed(col, BrnValue::MakeBytes(std::string(bytes)));
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    if (IsLarge(col)) return Large(at, std::string(bytes));
    bool truncated = false;
    const bool ok = BrnEncodeText(m_columns[col].shape, bytes, at, m_error, truncated, true);
    Done(col, ok, truncated);
}

void BrnRowWriter::DateTime(size_t col, LONG date, LONG time) {
    // A transform and the blob store take no date and time pair, so such a column goes on as text;
    // Text checks both conditions again and picks between them.
    if (col < m_columns.size() && (m_columns[col].transform || IsLarge(col))) {
        const std::string text = date == 0 ? BrnTimeText(time) : BrnDateText(date) + " " + BrnTimeText(time);
        return Text(col, text);
    }
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    bool truncated = false;
    const bool ok = BrnEncodeDateTime(m_columns[col].shape, date, time, at, m_error, truncated);
    Done(col, ok, truncated);
}

void BrnRowWriter::Interval(size_t col, LONG days, LONG time) {
    // Days are floored, so an interval of minus one hour comes as -1 days and a time of 23 hours,
    // and its text begins "-1 days ".
    if (col < m_columns.size() && (m_columns[col].transform || IsLarge(col)))
        return Text(col, std::to_string(days) + " days " + BrnTimeText(time));
    BYTE* at = Place(col, false);
    if (at == nullptr) return;
    bool truncated = false;
    const bool ok = BrnEncodeInterval(m_columns[col].shape, days, time, at, m_error, truncated);
    Done(col, ok, truncated);
}
