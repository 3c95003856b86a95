// Query column values: a column bound to its result column learns where its
// value and null indicator lie in a fetched row; every reader of the results
// asks the column for the value of a row (fetched on demand through the
// query's table buffer), for the value as text, for the text of a large
// value, for an identifier made from its name, or for the kind of format an
// export writes it with.
#include "AtQCol.h"
#include "AtQuery.h"
#include "QuerySnapshotTable.h"

#include "Mbcs.h"
#include "NlsInfo.h"
#include "StringUtils.h"
#include "UniqueString.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/memory/PageMem.h"
#include "data/memory/TableBuffer.h"
#include "data/sql/SqlQuery.h"
#include "data/values/SqlValueToText.h"
#include "layout/format/DisplayValueFormat.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// GetValueText also falls back on this when the column has no query, so a large value never asks
// for a text buffer longer than this.
constexpr UINT kBlobTextCap = 32766;

// For these two types the row holds a pointer to a CBlobBuffer instead of the value, so code that
// reads row bytes has to branch on this first.
BOOL IsLarge(int nSqlType) { return nSqlType == BRN_TYPE_BLOB || nSqlType == BRN_TYPE_LONGTEXT; }

}  // namespace

// ---- the query's side ------------------------------------------------------------------

BOOL AtQuery::HasFetchBuffer() const {
    const QueryRunResourceRef& r = GetRunResource();
    return r && r->GetFetchBuffer() != nullptr ? TRUE : FALSE;
}

CSubPagedVirtualMemory* AtQuery::GetBlobMemory() const {
    const QueryRunResourceRef& r = GetRunResource();
    return r ? r->GetLargeValueMemory() : nullptr;
}

// Null comes back when there is no run resource or no table buffer; GetValueInRow turns that into
// a NULL value, so readers need no check of their own.
BYTE* AtQuery::GetRowAddress(DWORD dwRow, int nMode) const {
    const QueryRunResourceRef& r = GetRunResource();
    CTableBuffer* pRows = r ? r->GetTableBuffer() : nullptr;
    return pRows != nullptr ? pRows->GetRow(dwRow, nMode) : nullptr;
}

// ---- binding -----------------------------------------------------------------------------

BOOL AtQCol::BindToResultColumn(SqlQuery& statement, int nIndex) {
    SqlColumnDescription d;
    // A failed describe returns before any member is changed, so an earlier binding stays as it
    // was.
    if (!statement.DescribeColumn(nIndex, d)) return FALSE;
    m_qualifiedName = d.qualifiedName;
    if (!GetKeepName()) m_name = d.simpleName;
    m_nSqlType = static_cast<WORD>(d.info.sqlType);
    m_nDescribedLength = static_cast<WORD>(d.info.length);
    // The described length stays as reported, while the buffer length may grow below: with 8-byte
    // pointers, a large column described with length 4 gets a buffer length of 8.
    m_nBufferLength = static_cast<WORD>(d.info.length);
    // A large value's place holds a pointer to its blob buffer.
    if (IsLarge(m_nSqlType) && m_nBufferLength < sizeof(CBlobBuffer*))
        m_nBufferLength = static_cast<WORD>(sizeof(CBlobBuffer*));
    m_nScale = static_cast<WORD>(d.info.scale);
    m_nPrecision = static_cast<WORD>(d.info.precision);
    // The described indicator offset counts from the column's value, not from the row. A value at
    // 24 with an indicator offset of 8 has its indicator at row byte 32; 0 is kept as 0 and means
    // the column has no indicator.
    const WORD indicator = d.info.indicatorOffset != 0 ? static_cast<WORD>(d.info.offset + d.info.indicatorOffset) : 0;
    m_nRowIndicatorOffset = m_nFetchIndicatorOffset = indicator;
    m_nRowValueOffset = m_nFetchValueOffset = static_cast<WORD>(d.info.offset);
    m_bBound = 1;
    return TRUE;
}

// ---- values of rows --------------------------------------------------------------------

const BYTE* AtQCol::GetValuePointer(DWORD dwRow, BOOL& rbNull, int nMode) const {
    return GetValueInRow(m_pQuery != nullptr ? m_pQuery->GetRowAddress(dwRow, nMode) : nullptr, rbNull);
}

// The flag and the pointer are separate answers. A missing row or unbound column gives a null
// pointer and TRUE, but a NULL value in a real row still gives a valid address, so callers must
// test rbNull before using the bytes.
const BYTE* AtQCol::GetValueInRow(const BYTE* pRow, BOOL& rbNull) const {
    if (pRow == nullptr || !IsBound()) {
        rbNull = TRUE;
        return nullptr;
    }
    // Without an indicator the value counts as present, whatever its bytes hold; with one, any
    // nonzero byte there means NULL.
    rbNull = m_nRowIndicatorOffset != 0 && pRow[m_nRowIndicatorOffset] != 0 ? TRUE : FALSE;
    return pRow + m_nRowValueOffset;
}

// A row that cannot be had, or a column not yet bound, also reads as NULL.
BOOL AtQCol::IsNull(DWORD dwRow) const {
    BOOL bNull = TRUE;
    GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
    return bNull;
}

CBlobBuffer* AtQCol::GetBlobBuffer(DWORD dwRow) const {
    if (!IsLarge(m_nSqlType)) return nullptr;
    BOOL bNull = TRUE;
    const BYTE* p = GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
    if (p == nullptr || bNull) return nullptr;
    CBlobBuffer* pBlob = nullptr;
    // The pointer's bytes are copied out because nothing here ensures that the value's place in
    // the row is aligned for a pointer.
    std::memcpy(&pBlob, p, sizeof pBlob);
    return pBlob;
}

// TRUE means that more text lies beyond the requested range, not that the read succeeded. With 250
// bytes written, offset 0 and length 100 give TRUE, offset 200 and length 100 give FALSE. A
// missing blob also gives FALSE, with a count of 0.
BOOL AtQCol::ReadBlobText(DWORD dwRow, DWORD dwOffset, DWORD dwLength, char* pBuffer, DWORD* pdwGot) const {
    DWORD dummy = 0;
    if (pdwGot == nullptr) pdwGot = &dummy;
    *pdwGot = 0;
    CBlobBuffer* pBlob = GetBlobBuffer(dwRow);
    if (pBlob == nullptr) return FALSE;
    UINT got = 0;
    pBlob->Read(dwOffset, pBuffer, dwLength, &got);
    *pdwGot = got;
    // The sum is made in 64 bits, since offset plus length could wrap round in a DWORD and wrongly
    // report more text.
    return static_cast<std::uint64_t>(dwOffset) + dwLength < pBlob->GetWrittenLength() ? TRUE : FALSE;
}

// ---- values as text ----------------------------------------------------------------------

BOOL AtQCol::IsTextOfRowValue() const {
    return !(IsDescribedColumn() && GetDescribedType() == 8) && !IsLarge(m_nSqlType) ? TRUE : FALSE;
}

void AtQCol::GetValueText(DWORD dwRow, CString& text, const ISqlValueFormat& format) const {
    text.Empty();
    // This test comes before any row access: such a column shows a fixed text that is the same for
    // every row.
    if (IsDescribedColumn() && GetDescribedType() == 8) {
        text = CString(ZelGetString(IDS_LONG_VALUE_COLUMN_TEXT_1)) + ZelGetString(IDS_LONG_VALUE_COLUMN_TEXT_2);
        return;
    }
    if (IsLarge(m_nSqlType)) {
        // The query's limit, read as unsigned (no limit counts as large),
        // capped.
        const DWORD limit = m_pQuery != nullptr ? static_cast<DWORD>(m_pQuery->GetBlobTextLimit()) : kBlobTextCap;
        // A limit of 100 stays 100, while -1 becomes 4294967295 as a DWORD and is cut to 32766.
        const DWORD length = std::min<DWORD>(limit, kBlobTextCap);
        std::string buffer(length, '\0');
        DWORD got = 0;
        ReadBlobText(dwRow, 0, length, buffer.data(), &got);
        // Only the bytes really read are kept; otherwise a short or missing value would carry the
        // zero bytes the buffer was filled with.
        buffer.resize(got);
        text = CString(buffer);
        return;
    }
    BOOL bNull = TRUE;
    const BYTE* p = GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
    // A NULL is passed on instead of returning early, so the formatter decides how it is shown.
    FormatRawValue(p, bNull, text, format);
}

int AtQCol::GetRefinedSqlType() const {
    // Snapshots keep dates and times as numbers: the expression's type tells
    // which they were.
    IQuerySnapshotTable* pSnapshot = m_pQuery != nullptr ? QuerySnapshotOf(m_pQuery->GetSnapshotTable()) : nullptr;
    // Outside a named snapshot, or without an expression to ask, the bound type is the only
    // evidence and stands.
    if (pSnapshot == nullptr || pSnapshot->GetSnapshotName().IsEmpty() || m_pExpr == nullptr) return m_nSqlType;
    const int nExprType = GetDataType();
    const int nType = m_nSqlType;
    // An INTEGER column whose expression has data type 4 is thus formatted as a DATE; with an
    // expression type other than 4 or 5 it stays an INTEGER.
    if (nType == BRN_TYPE_INTEGER) {
        if (nExprType == 5) return BRN_TYPE_TIME;
        if (nExprType == 4) return BRN_TYPE_DATE;
    } else if (nType == BRN_TYPE_BIGINT) {
        if (nExprType == 7) return BRN_TYPE_INTERVAL;
        if (nExprType == 6) return BRN_TYPE_TIMESTAMP;
    }
    return nType;
}

void AtQCol::FormatRawValue(const BYTE* pValue, BOOL bNull, CString& text, const ISqlValueFormat& format) const {
    // GetValueInRow never yields this pair, as its null pointer comes with rbNull set; the test
    // serves callers that bring their own pointer.
    if (pValue == nullptr && !bNull) {
        text.Empty();
        return;
    }
    // A described column of data type 0 has no type of its own: its values
    // are shown as strings.
    if (IsDescribedColumn() && GetDescribedType() == 0) {
        // The caller's format is ignored in this case, and so is any pattern chosen in
        // GetFormattedValueText.
        const DisplayValueFormat general(FORMAT_KIND_STRING, GetGeneralFormatName(FALSE));
        SqlValueToText(text, static_cast<SHORT>(GetRefinedSqlType()), m_nBufferLength, static_cast<SHORT>(m_nScale),
                       static_cast<SHORT>(m_nPrecision), bNull ? nullptr : pValue, general);
        return;
    }
    SqlValueToText(text, static_cast<SHORT>(GetRefinedSqlType()), m_nBufferLength, static_cast<SHORT>(m_nScale),
                   static_cast<SHORT>(m_nPrecision), bNull ? nullptr : pValue, format);
}

void AtQCol::FormatValue(DWORD dwRow, CString& text, const CString& patternText) const {
    // The expression's data type picks the kind of format, and the pattern text only refines it.
    const DisplayValueFormat format(DataTypeToFormatType(GetDataType()), patternText);
    GetValueText(dwRow, text, format);
}

void AtQCol::GetFormatPatternName(CString& text, BOOL bSqlFormat) const {
    text = bSqlFormat ? GetSqlFormatName() : GetGeneralFormatName(FALSE);
}

void AtQCol::GetFormattedValueText(DWORD dwRow, CString& text, BOOL bSqlFormat, BOOL bTrim) const {
    CString pattern;
    GetFormatPatternName(pattern, bSqlFormat);
    FormatValue(dwRow, text, pattern);
    if (bTrim) text = TrimWhiteSpace(text);
}

// ---- further column operations ----------------------------------------------------------

CString* AtQCol::MakeIdentifier(CStringList* pList, int nMaxLength, BOOL bReplaceNonAlphanumeric, BOOL bKeepCase) const {
    // The steps run in a fixed order: default name, upper case, replacement, cut, uniqueness.
    // "Unit Price ($)" with both changes asked for becomes "UNIT_PRICE____".
    std::string s = static_cast<const char*>(GetName());
    if (s.empty()) s = ZelGetString(IDS_DEFAULT_COLUMN_IDENTIFIER);
    if (!bKeepCase) {
        CString upper(s.c_str());
        upper.MakeUpper();
        s = static_cast<const char*>(upper);
    }
    if (bReplaceNonAlphanumeric) {
        const bool multiByte = IsMultiByteEnabled() != FALSE;
        LOGFONT font{};
        if (multiByte) GetDefaultLogFont(&font);
        for (size_t i = 0; i < s.size(); ++i) {
            // The cast matters because isalnum is undefined for negative values, which a signed
            // char gives for bytes above 127.
            const auto c = static_cast<unsigned char>(s[i]);
            if (multiByte && _ismbblead(c) && i + 1 < s.size()) {
                ++i;  // a lead byte keeps its trail byte
                continue;
            }
            if (std::isalnum(c)) continue;
            // Single-byte katakana of the Shift-JIS default font stays.
            if (multiByte && font.lfCharSet == 128 && c >= 161 && c <= 223) continue;
            s[i] = '_';
        }
    }
    // Zero means no limit, and a negative length is treated the same way.
    if (nMaxLength < 0) nMaxLength = 0;
    CString id(s.c_str());
    if (nMaxLength > 0 && id.GetLength() > nMaxLength) id = id.Left(nMaxLength);
    if (pList != nullptr) {
        // Uniqueness is settled after the cut, since two long names may become equal only once
        // shortened; the limit is passed along for the same reason.
        MakeNameUniqueInList(id, *pList, nMaxLength, bKeepCase);
        // Adding the result makes the next call with the same list avoid it.
        pList->AddTail(id);
    }
    // The caller owns the returned string and must delete it.
    return new CString(id);
}

void AtQCol::ApplyDescribedType() {
    if (!IsDescribedColumn()) return;
    struct Mapping { WORD type; WORD length; };
    const int t = GetDescribedType();
    // A type outside 0 to 8 keeps its SQL type and buffer length, yet scale, precision and row
    // indicator are still cleared below.
    if (t >= 0 && t <= 8) {
        static const Mapping kMap[9] = {{1, 0}, {4, 2}, {4, 2}, {1, 0}, {12, 4}, {13, 4}, {14, 8}, {15, 8}, {1, 1}};
        Mapping m = kMap[t];
        // These two types have no fixed length in the table; a name of 8 characters gives a buffer
        // length of 13.
        if (t == 0 || t == 3) m.length = static_cast<WORD>(GetName().GetLength() + 5);
        m_nSqlType = m.type;
        m_nBufferLength = m.length;
    }
    m_nScale = 0;
    m_nPrecision = 0;
    // With the offset at 0, GetValueInRow no longer reports NULL for a bound column's existing
    // row; the fetch indicator offset is left alone.
    m_nRowIndicatorOffset = 0;
}

// On FALSE rKind is not written, so the caller must not read it.
BOOL AtQCol::GetExportFormatKind(int& rKind, BOOL bSavingAsText) const {
    const bool scaled = m_nScale > 0;
    switch (m_nSqlType) {
    case 0: case 1: case 2: case 3: case 18: rKind = 0; return TRUE;
    // Precision 9 without scale gives kind 1; precision 10, or any positive scale, moves the value
    // to kind 4.
    case 4: rKind = scaled || m_nPrecision > 9 ? 4 : 1; return TRUE;
    case 5: rKind = scaled || m_nPrecision > 9 ? 4 : 2; return TRUE;
    case 6:
        // The multi-byte text case comes first and overrides scale and precision.
        if (IsMultiByteEnabled() && bSavingAsText) rKind = 0;
        else rKind = scaled || m_nPrecision >= 10 ? 4 : 2;
        return TRUE;
    case 7: rKind = 3; return TRUE;
    case 8: case 11: rKind = 4; return TRUE;
    case 12: rKind = 6; return TRUE;
    case 13: rKind = 7; return TRUE;
    case 14: rKind = 8; return TRUE;
    case 15: rKind = 9; return TRUE;
    default: return FALSE;
    }
}
