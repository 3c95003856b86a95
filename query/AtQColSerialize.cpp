// The stored form of a query column: the column's part of a report file and
// of every in-memory copy. Report files of older builds lack items, which
// then take their defaults (the build gates below); in-memory copies carry
// some run state and, in some modes, pointers.
#include <cstring>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "StoredFormItems.h"
#include "ZelArchiveException.h"

using StoredForm::Byte8;
using StoredForm::RawPointer;
using StoredForm::Text;

namespace {

// The store and copy scopes below are per thread: a scope is opened and
// read by the archive work of one thread, and the value-fetch worker's
// archive work never sees this thread's.
thread_local BOOL g_bStoringReportFrame = FALSE;

// The owner part an old report's column identifier is derived from: the sum
// of the name's bytes taken as signed characters.
DWORD OwnerFromName(const CString& name) {
    // The explicit signed cast gives the same sum whether or not plain char is signed: "AB" yields
    // 65 + 66 = 131, while the single byte 0xE9 counts as -23 and becomes 4294967273 as a DWORD.
    // An empty name yields 0.
    LONG nSum = 0;
    for (int i = 0; i < name.GetLength(); ++i) nSum += static_cast<signed char>(name[i]);
    return static_cast<DWORD>(nSum);
}

// A column's placement groups: columns (null: the report level) that the
// column does not own. Each record must be a column before anything is made
// of it: an object of another kind made first and refused afterwards would
// be owned by nobody.
void ReadPlacementGroups(MFCArchive& ar, CObList& groups) {
    // The count comes from the stream, so it is checked against the bytes left before the loop
    // starts to fill the list.
    const DWORD_PTR nCount = ar.ReadCount();
    // Every record takes at least its two-byte tag.
    ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * sizeof(WORD));
    for (DWORD_PTR i = 0; i < nCount; ++i) groups.AddTail(ar.ReadObjectOfKind(RUNTIME_CLASS(AtQCol)));
}

// A crosstab query is storing or loading itself.
thread_local BOOL g_bSerializingXtabQuery = FALSE;

}  // namespace

BOOL IsStoringReportFrame() { return g_bStoringReportFrame; }

// Remembers the earlier value instead of assuming FALSE, so scopes nest: when an inner scope ends,
// the outer one still sees TRUE.
ReportFrameSerializingScope::ReportFrameSerializingScope() : m_bPrevious(g_bStoringReportFrame) {
    g_bStoringReportFrame = TRUE;
}
ReportFrameSerializingScope::~ReportFrameSerializingScope() { g_bStoringReportFrame = m_bPrevious; }

BOOL IsSerializingXtabQuery() { return g_bSerializingXtabQuery; }

XtabQuerySerializingScope::XtabQuerySerializingScope() : m_bPrevious(g_bSerializingXtabQuery) {
    g_bSerializingXtabQuery = TRUE;
}
XtabQuerySerializingScope::~XtabQuerySerializingScope() { g_bSerializingXtabQuery = m_bPrevious; }

AtQCol* ReadQColObject(MFCArchive& ar) { return ReadTypedObject<AtQCol>(ar); }

// The stream does not record which form was chosen, so a load must run under the same archive mode
// and scopes as the store, or SerializeLinks reads the wrong layout.
BOOL AtQCol::LinksAsObjects() const {
    const int nMode = GetArchiveMode();
    if (nMode == ZEL_ARCHIVE_FILE || nMode == ZEL_ARCHIVE_UNDO) return TRUE;
    // Query conversion rules out only the crosstab scope; an open report frame still selects
    // object references below.
    if (nMode != ZEL_ARCHIVE_QUERY_CONVERSION && IsSerializingXtabQuery()) return TRUE;
    return IsStoringReportFrame();
}

// One routine serves both directions, so the order of the calls is the stored format. Later steps
// also use fields loaded earlier: the described flag, the names, the expression and the key
// columns must be in place before the defaults derived from them. An item added here needs a build
// gate that gives older streams a default.
void AtQCol::Serialize(MFCArchive& ar) {
    const int nMode = GetArchiveMode();
    // Refused before the first byte is written. Only a file store needs the owner; the other modes
    // accept a column without a query.
    if (ar.IsStoring() && nMode == ZEL_ARCHIVE_FILE && m_pQuery == nullptr) throw ZelArchiveException();

    StoredForm::Word(ar, m_nGroupingKind);
    Byte8(ar, m_nLevel);
    StoredForm::Word(ar, m_nSortOrder);
    Byte8(ar, m_nSortPosition);
    StoredForm::U16(ar, m_bDescribed);
    StoredForm::Word(ar, m_nDescribedType);
    Text(ar, m_databaseName);
    Text(ar, m_alias);
    Text(ar, m_name);
    StoredForm::U16(ar, m_nSqlType);

    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_ADDITION_MODE)) {
        m_bSqlGroupable = 1;
    } else {
        StoredForm::U16(ar, m_bSqlGroupable);
        // These older files hold one more byte here. It is read and dropped so that the items
        // after it stay aligned.
        if (ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_SOURCE_COLUMN)) ar.ReadByte();
    }

    // For a report older than this gate nothing is read, and the counts, placement groups, row
    // layout and qualified name keep the values the object already has.
    if (ar.IsStoring() || !IsReportBuildOlderThan(ar, ZEL_BUILD_32BIT_TAGS)) {
        StoredForm::U16(ar, m_nPlacements1);
        StoredForm::U16(ar, m_nPlacements2);
        StoredForm::U16(ar, m_nDetailPlacements);
        // ReadPlacementGroups only appends, so groups left from before the load must go first. The
        // list does not own its columns, so nothing is deleted.
        if (ar.IsLoading()) m_placementGroups.RemoveAll();
        if (ar.IsStoring())
            SerializeObList(ar, m_placementGroups);
        else
            ReadPlacementGroups(ar, m_placementGroups);
        // The order of this list is the stored order of the eight words.
        for (WORD* pField : {&m_nRowValueOffset, &m_nFetchValueOffset, &m_nRowIndicatorOffset, &m_nFetchIndicatorOffset,
                             &m_nBufferLength, &m_nDescribedLength, &m_nScale, &m_nPrecision})
            StoredForm::U16(ar, *pField);
        Text(ar, m_qualifiedName);
    }

    // The flag is computed from the column as loaded so far, so this step has to stay behind the
    // items read above.
    if (ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_ONLY_IN_DETAIL))
        m_bOnlyInDetailCache = IsOnlyInDetail() ? 1 : 0;
    else
        StoredForm::U16(ar, m_bOnlyInDetailCache);

    if (nMode != ZEL_ARCHIVE_FILE) StoredForm::U16(ar, m_bRemovalMark);

    SerializeModePart(ar);
    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_RESOLVE_SWITCH) && m_bDescribed != 0) {
        // The oldest reports stored another expression for a described
        // column; it is replaced (and freed).
        delete m_pExpr;
        // The new item is named with the column's current name, which is why the names must be
        // read before this point.
        m_pExpr = MakeDescribedExpression();
    }

    if (ar.IsStoring()) {
        m_id.Write(ar);
    } else if (IsReportBuildOlderThan(ar, ZEL_BUILD_COLUMN_OBJECT_ID)) {
        // No identifier was stored at all. The owner part comes from the name, while the creation
        // time and random part the column already has are kept.
        m_id = ObjectID(OwnerFromName(GetName()), m_id.GetCreationTime(), m_id.GetRandomPart());
    } else if (IsReportBuildOlderThan(ar, ZEL_BUILD_FULL_OBJECT_ID)) {
        // Only the owner part was stored; the time is left at its default and the random part at
        // 0.
        const DWORD dwOwner = ar.ReadDWord();
        m_id = ObjectID(dwOwner, CTime(), 0);
    } else {
        m_id.Read(ar);
    }

    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_QCOL_LINKS))
        m_flags = 0;
    else
        Byte8(ar, m_flags);

    // In a crosstab query copy the links are skipped in both directions, so the loading column
    // keeps its own associated column, key columns and key values.
    if (nMode != ZEL_ARCHIVE_XTAB_QUERY_COPY && !(ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_QCOL_LINKS)))
        SerializeLinks(ar);

    // Older reports have no association mode, so it is derived from the grouping kind. A detail
    // column with an aggregate becomes an associated column at report level, with level 0. The
    // else chain matters: the kind rewritten there must not be taken for an explicit association
    // afterwards. IsAggregate needs the expression loaded by SerializeModePart.
    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_QCOL_ASSOCIATION)) {
        m_bReportLevelSummary = 0;
        if (m_nGroupingKind == QColGrouping::Grouped) {
            m_nAssociation = QColAssociation::None;
        } else if (m_nGroupingKind == QColGrouping::Detail && IsAggregate()) {
            m_nGroupingKind = QColGrouping::Associated;
            m_nAssociation = QColAssociation::ReportLevel;
            m_nLevel = 0;
        } else if (m_nGroupingKind == QColGrouping::Associated) {
            m_nAssociation = QColAssociation::Explicit;
        } else {
            m_nAssociation = QColAssociation::None;
        }
    } else {
        StoredForm::Word(ar, m_nAssociation);
        if (nMode != ZEL_ARCHIVE_FILE)
            StoredForm::U16(ar, m_bReportLevelSummary);
        else if (ar.IsLoading())
            m_bReportLevelSummary = 0;
    }

    // The default is taken from the key columns, so the links must have been loaded before.
    if (ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_DETAIL_FLAG))
        m_bDetailColumn = m_keyColumns.IsEmpty() ? 0 : 1;
    else
        StoredForm::U16(ar, m_bDetailColumn);

    if (ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_TEMPLATE_FLAGS)) {
        m_bIndirect = m_bMultiValued = 0;
    } else {
        StoredForm::U16(ar, m_bIndirect);
        StoredForm::U16(ar, m_bMultiValued);
    }
    if (ar.IsLoading() && IsFileBuildOlderThan(ar, ZEL_BUILD_PLACEHOLDER_OPTION))
        m_bPlaceholderOption = 0;
    else
        StoredForm::U16(ar, m_bPlaceholderOption);
}

void AtQCol::SerializeModePart(MFCArchive& ar) {
    auto expressionObject = [&] {
        if (ar.IsStoring()) {
            ArchiveWriteObject(ar, m_pExpr);
        } else {
            AtExpr* pRead = ReadTypedOwnedObject<AtExpr>(ar);
            // The old expression is freed only after the read has succeeded, and not when the read
            // returned that same object.
            if (pRead != m_pExpr) delete m_pExpr;
            m_pExpr = pRead;
        }
    };
    switch (GetArchiveMode()) {
        case ZEL_ARCHIVE_UNDO:
            expressionObject();
            StoredForm::U16(ar, m_bBound);
            StoredForm::U16(ar, m_bNullableOverride);
            break;
        case ZEL_ARCHIVE_COPY_SHARED_REFS: {
            RawPointer(ar, m_pQuery);
            // The copy names the source's expression; it takes a copy of
            // its own, since both columns delete their expressions.
            AtExpr* pShared = m_pExpr;
            // A separate local receives the source's pointer on loading, so m_pExpr still holds
            // the column's old expression for the delete below. The source expression must still
            // exist when the copy is loaded.
            RawPointer(ar, pShared);
            if (ar.IsLoading()) {
                delete m_pExpr;
                m_pExpr = pShared != nullptr ? new AtExpr(*pShared) : nullptr;
            }
            StoredForm::U16(ar, m_bNullableOverride);
            break;
        }
        case ZEL_ARCHIVE_DEEP_COPY:
        case ZEL_ARCHIVE_PROMPT_COPY:
            expressionObject();
            StoredForm::U16(ar, m_bBound);
            RawPointer(ar, m_pQuery);
            StoredForm::U16(ar, m_bNullableOverride);
            break;
        // The expression is not part of this mode; a loading column keeps the one it has.
        case ZEL_ARCHIVE_QUERY_COPY:
            RawPointer(ar, m_pQuery);
            StoredForm::U16(ar, m_bBound);
            break;
        case ZEL_ARCHIVE_TRANSFER:
            // A column without an owner travels with the null query id.
            if (ar.IsStoring()) {
                // The owner travels as an identifier instead of a pointer. Loading fills m_queryId
                // but leaves m_pQuery as it was.
                m_queryId = m_pQuery != nullptr ? m_pQuery->GetQueryId() : ObjectID::GetNull();
                m_nCopyKind = (m_pQuery != nullptr && m_pQuery->IsPowerQuery()) ? 1 : 0;
            }
            expressionObject();
            if (ar.IsStoring())
                m_queryId.Write(ar);
            else
                m_queryId.Read(ar);
            StoredForm::U16(ar, m_bNullableOverride);
            StoredForm::U16(ar, m_nCopyKind);
            break;
        default:
            expressionObject();
            break;
    }
}

void AtQCol::SerializeLinks(MFCArchive& ar) {
    if (LinksAsObjects()) {
        if (ar.IsStoring()) {
            ArchiveWriteObject(ar, m_pAssociated);
        } else {
            m_pAssociated = ReadQColObject(ar);
            m_keyColumns.RemoveAll();
        }
        SerializeObList(ar, m_keyColumns);
        if (ar.IsLoading()) {
            // The list is read without a class check of its own here, so each key is tested
            // afterwards; a null key or an object of another class fails the load.
            for (POSITION pos = m_keyColumns.GetHeadPosition(); pos != nullptr;) {
                CObject* pKey = m_keyColumns.GetNext(pos);
                if (pKey == nullptr || !pKey->IsKindOf(RUNTIME_CLASS(AtQCol)))
                    AfxThrowArchiveException(CArchiveException::badClass, nullptr);
            }
        }
    } else {
        // A transfer stores the associated column as an object, but its key columns still go as
        // raw pointers below, which mean something only within the process that wrote them.
        if (GetArchiveMode() == ZEL_ARCHIVE_TRANSFER) {
            if (ar.IsStoring())
                ArchiveWriteObject(ar, m_pAssociated);
            else
                m_pAssociated = ReadQColObject(ar);
        } else {
            RawPointer(ar, m_pAssociated);
        }
        if (ar.IsStoring()) {
            ar.WriteUInt16(static_cast<UINT>(m_keyColumns.GetCount()));
            for (POSITION pos = m_keyColumns.GetHeadPosition(); pos != nullptr;)
                ar.WriteRawPointer(m_keyColumns.GetNext(pos));
        } else {
            m_keyColumns.RemoveAll();
            const UINT nCount = ar.ReadUInt16();
            ar.GetArchive().CheckBytesLeft(static_cast<ULONGLONG>(nCount) * sizeof(void*));
            for (UINT i = 0; i < nCount; ++i) m_keyColumns.AddTail(static_cast<CObject*>(ar.ReadRawPointer()));
        }
    }
    SerializeKeyValues(ar);
}

void AtQCol::SerializeKeyValues(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_keyValues.GetCount()));
        for (POSITION pos = m_keyValues.GetHeadPosition(); pos != nullptr;) {
            const auto* pRecord = static_cast<const AtQColKeyValue*>(m_keyValues.GetNext(pos));
            ar.WriteWord(pRecord->nLength);
            // Type and null flag share one word: type 12 gives 24 with a value and 25 for null,
            // and the reader gets 12 back with a shift. The mask keeps the shifted type within 16
            // bits.
            ar.WriteUInt16(static_cast<UINT>(((pRecord->nSqlType & 0x7FFF) << 1) | (pRecord->bNull ? 1 : 0)));
            ar.WriteUInt16(pRecord->bOwnsData ? 1u : 0u);
            // A record with a length but no data is written as blanks, so the reader finds exactly
            // nLength bytes.
            for (WORD i = 0; i < pRecord->nLength; ++i) ar.WriteByte(pRecord->pData != nullptr ? pRecord->pData[i] : BYTE(' '));
        }
        return;
    }
    DeleteKeyValues();
    const UINT nCount = ar.ReadUInt16();
    // Each record takes at least six bytes.
    ar.GetArchive().CheckBytesLeft(static_cast<ULONGLONG>(nCount) * 6);
    for (UINT i = 0; i < nCount; ++i) {
        auto* pRecord = new AtQColKeyValue;
        // The record joins the list before its fields are read, so the column already owns it if a
        // read throws.
        m_keyValues.AddTail(pRecord);
        pRecord->nLength = ar.ReadWord();
        const UINT nTypeAndNull = ar.ReadUInt16();
        pRecord->nSqlType = static_cast<int>(nTypeAndNull >> 1);
        pRecord->bNull = (nTypeAndNull & 1) != 0;
        pRecord->bOwnsData = ar.ReadUInt16() != 0;
        if (pRecord->nLength != 0) {
            ar.GetArchive().CheckBytesLeft(pRecord->nLength);
            // The record frees what it reads, whatever the stored flag says.
            pRecord->pData = new BYTE[pRecord->nLength];
            pRecord->bAllocated = TRUE;
            ar.Read(pRecord->pData, pRecord->nLength);
        }
    }
    // Values and key columns are paired by position, and the type read is replaced by the key
    // column's. The walk ends with the shorter list, so surplus values keep the type they were
    // read with. The key columns must therefore be loaded before the values.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_KEY_SQL_TYPES)) {
        POSITION keyPos = m_keyColumns.GetHeadPosition();
        for (POSITION pos = m_keyValues.GetHeadPosition(); pos != nullptr && keyPos != nullptr;) {
            auto* pRecord = static_cast<AtQColKeyValue*>(m_keyValues.GetNext(pos));
            auto* pKey = static_cast<AtQCol*>(m_keyColumns.GetNext(keyPos));
            if (pKey != nullptr && pKey->IsKindOf(RUNTIME_CLASS(AtQCol))) pRecord->nSqlType = pKey->GetSqlType();
        }
    }
}
