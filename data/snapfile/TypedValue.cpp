/*
 * Holds one column value as raw bytes with a type, a null flag and an ownership flag, and copies,
 * compares and archives it. The ownership flag decides whether Free deletes the bytes, and every
 * path that replaces the data goes through Free or takes over a pointer. Copies and values read
 * from an archive own their storage, while Set leaves the choice to the caller. Write and Read
 * must keep the same field order.
 */
#include "data/snapfile/TypedValue.h"

#include "BrnRowLayout.h"
#include "MFCArchive.h"

#include <cstring>
#include <utility>

namespace {

// The byte count a variable-length text value begins with, bounded by the
// bytes the value holds after it.
size_t VarcharCount(const BYTE* pData, WORD wLength) {
    // Fewer than two bytes cannot hold the count, so the text is taken as empty.
    if (pData == nullptr || wLength < 2) return 0;
    WORD wCount = 0;
    std::memcpy(&wCount, pData, sizeof wCount);
    // With a length of 6 and a stored count of 10 the result is 4, which keeps Equals inside the
    // buffer.
    return wCount <= wLength - 2 ? wCount : static_cast<size_t>(wLength - 2);
}

// The caller releases the array with delete[].
BYTE* NewBlanks(WORD wLength) {
    BYTE* p = new BYTE[wLength];
    std::memset(p, ' ', wLength);
    return p;
}

}  // namespace

TypedValue::TypedValue(const TypedValue& other) { CopyFrom(other); }

TypedValue& TypedValue::operator=(const TypedValue& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

// The source is left a null value without ownership, so its destructor cannot free the bytes now
// held here.
TypedValue::TypedValue(TypedValue&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr)),
      m_bNull(std::exchange(other.m_bNull, TRUE)),
      m_wLength(std::exchange(other.m_wLength, 0)),
      m_nSqlType(std::exchange(other.m_nSqlType, 0)),
      m_bOwnsData(std::exchange(other.m_bOwnsData, FALSE)) {}

TypedValue& TypedValue::operator=(TypedValue&& other) noexcept {
    if (this != &other) {
        Free();
        m_pData = std::exchange(other.m_pData, nullptr);
        m_bNull = std::exchange(other.m_bNull, TRUE);
        m_wLength = std::exchange(other.m_wLength, 0);
        m_nSqlType = std::exchange(other.m_nSqlType, 0);
        m_bOwnsData = std::exchange(other.m_bOwnsData, FALSE);
    }
    return *this;
}

void TypedValue::MakeEmpty() {
    Free();
    m_bNull = TRUE;
    m_wLength = 0;
    m_nSqlType = 0;
}

void TypedValue::Set(BYTE* pData, WORD wLength, BOOL bNull, int nSqlType, BOOL bOwnsData) {
    // Passing the pointer already held keeps the bytes, so length, type or flags can change around
    // them.
    if (pData != m_pData) Free();
    m_pData = pData;
    m_wLength = wLength;
    m_bNull = bNull ? TRUE : FALSE;
    // Keeps the 15 bits that Write can store beside the null flag.
    m_nSqlType = nSqlType & 0x7FFF;
    m_bOwnsData = bOwnsData ? TRUE : FALSE;
}

// The copy is complete before Free runs, so a failed allocation leaves this value unchanged. A
// length of zero gives no storage, only a null pointer.
void TypedValue::CopyFrom(const TypedValue& other) {
    if (this == &other) return;
    BYTE* pCopy = nullptr;
    if (other.m_wLength > 0) {
        pCopy = new BYTE[other.m_wLength];
        if (other.m_pData != nullptr)
            std::memcpy(pCopy, other.m_pData, other.m_wLength);
        else
            std::memset(pCopy, ' ', other.m_wLength);
    }
    Free();
    m_pData = pCopy;
    m_wLength = other.m_wLength;
    m_bNull = other.m_bNull;
    m_nSqlType = other.m_nSqlType;
    m_bOwnsData = TRUE;
}

// Length, type and null flag stay as they are; callers that replace the data set them afterwards.
void TypedValue::Free() {
    if (m_bOwnsData) delete[] m_pData;
    m_pData = nullptr;
    m_bOwnsData = FALSE;
}

BOOL TypedValue::Equals(const TypedValue& other) const {
    if (m_bNull && other.m_bNull) return TRUE;
    if (m_bNull || other.m_bNull) return FALSE;
    if (m_nSqlType != other.m_nSqlType) return FALSE;
    if (m_nSqlType == BRN_TYPE_VARCHAR) {
        if (m_pData == nullptr || other.m_pData == nullptr) return FALSE;
        // Only the counted text matters: bytes after it, and differing total lengths, do not make
        // two values unequal.
        const size_t n = VarcharCount(m_pData, m_wLength);
        if (n != VarcharCount(other.m_pData, other.m_wLength)) return FALSE;
        return std::memcmp(m_pData + 2, other.m_pData + 2, n) == 0;
    }
    if (m_wLength != other.m_wLength) return FALSE;
    // Decided before the pointers are tested, because empty values may have none.
    if (m_wLength == 0) return TRUE;
    return m_pData != nullptr && other.m_pData != nullptr && std::memcmp(m_pData, other.m_pData, m_wLength) == 0;
}

int TypedValue::Compare(const TypedValue& other) const {
    if (m_bNull && other.m_bNull) return 0;
    if (m_bNull) return -1;
    if (other.m_bNull) return 1;
    // The shorter length bounds what the layer may read of either value.
    const WORD wLength = m_wLength < other.m_wLength ? m_wLength : other.m_wLength;
    const int n = BrnCompareValues(static_cast<SHORT>(m_nSqlType), wLength, m_pData, other.m_pData);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

void TypedValue::Write(MFCArchive& ar) const {
    ar.WriteWord(m_wLength);
    // Type 5 with the null flag is stored as 11; Read gets 1 from the lowest bit and 5 from the
    // shift.
    ar.WriteWord(static_cast<WORD>(((m_nSqlType & 0x7FFF) << 1) | (m_bNull ? 1 : 0)));
    ar.WriteUInt16(m_bOwnsData ? 1u : 0u);
    if (m_wLength == 0) return;
    if (m_pData != nullptr) {
        ar.Write(m_pData, m_wLength);
    } else {
        BYTE* pBlanks = NewBlanks(m_wLength);
        // The archive may throw, and the blanks must be freed on that path too.
        try {
            ar.Write(pBlanks, m_wLength);
        } catch (...) {
            delete[] pBlanks;
            throw;
        }
        delete[] pBlanks;
    }
}

TypedValue TypedValue::Read(MFCArchive& ar) {
    TypedValue value;
    const WORD wLength = ar.ReadWord();
    const WORD wTypeAndNull = ar.ReadWord();
    (void)ar.ReadUInt16();  // the writer's ownership says nothing about the copy read
    BYTE* pData = nullptr;
    if (wLength > 0) {
        pData = new BYTE[wLength];
        try {
            // A short read becomes an exception, so no partly filled value is returned; the
            // handler below frees the buffer.
            if (ar.Read(pData, wLength) != wLength) AfxThrowArchiveException(CArchiveException::endOfFile);
        } catch (...) {
            delete[] pData;
            throw;
        }
    }
    value.Set(pData, wLength, (wTypeAndNull & 1) != 0, wTypeAndNull >> 1, TRUE);
    return value;
}
