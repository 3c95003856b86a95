/*
 * Keeps a snapshot table's link to its queries and turns the owner query's result columns into
 * table columns. SetQuery or Serialize puts the query copy in place, BuildColumns then makes one
 * named column per query column, and SQL generation later finds a column by the id of its query
 * column. Whether the copy is deleted with the table depends on an ownership flag together with a
 * comparison against the owner query. Column loading accepts several stored forms and picks one by
 * the file's build or the catalog's version.
 */
#include "query/snapshot/AtBaseSnapShotTable.h"

#include <memory>

#include "query/snapshot/SnapshotServices.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "CExprStructural.h"
#include "CRqtSpecTable.h"
#include "MFCArchive.h"
#include "TextUtils.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/model/CatalogVersion.h"
#include "catalog/model/MetaDataIter.h"

IMPLEMENT_DYNAMIC(AtBaseSnapShotTable, AtTable)
IMPLEMENT_SERIAL(AtSnapShotColumn, AtColumn, 0)

// Files of older builds name every snapshot table by this class.
CObject* AtSnapShotTable::CreateObject() { return CreateSnapshotTableOfReadKind(); }
// The class leaves the pure virtual methods of its base open and so cannot be instantiated; the
// factory function returns an object of another class instead.
ZEL_IMPLEMENT_RUNTIMECLASS(AtSnapShotTable, AtBaseSnapShotTable, 0, AtSnapShotTable::CreateObject)

namespace {

// FALSE for an archive that is not reading a catalog, so there the file's build alone decides.
BOOL IsLoadingCatalogBelow(const CArchive& ar, WORD wVersion) { return IsReadingCatalog(ar) && GetStoredCatalogVersion(ar) < wVersion; }

// The base name of a snapshot column made from a query column: the name of
// the database column a single reference leads to, else the column's name;
// without the control characters 9 to 13.
CString BaseColumnName(const AtQCol& column) {
    CString name = column.GetName();
    if (const AtExpr* pExpr = column.GetExpression()) {
        // An expression that does not lead to one single database column keeps the query column's
        // own name.
        if (IExprMetaObject* pDbColumn = pExpr->GetSingleDatabaseColumn()) name = pDbColumn->GetMetaName();
    }
    CString cleaned;
    RemoveControlCharacters(name, cleaned);
    // A name made up of control characters alone would leave the column nameless.
    if (cleaned.IsEmpty()) cleaned = ZelGetString(IDS_SNAPSHOT_UNNAMED_COLUMN);
    return cleaned;
}

// The type a remote snapshot keeps for a column: the server stores times,
// dates, date-times and intervals that come back as numbers.
int RemoteColumnType(int nSqlType, int nDataType) {
    if (nSqlType == 5) {
        if (nDataType == 5) return 13;
        if (nDataType == 4) return 12;
    } else if (nSqlType == 11) {
        if (nDataType == 7) return 15;
        if (nDataType == 6) return 14;
    }
    return nSqlType;
}

}  // namespace

// ---- AtBaseSnapShotTable ------------------------------------------------------------------------

AtBaseSnapShotTable::AtBaseSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias)
    : AtTable(lpszName, pParent, FALSE, lpszAlias) {}

AtBaseSnapShotTable::~AtBaseSnapShotTable() {
    // Set before the copy is deleted, so that code reached from the deletion gets FALSE from
    // IsAlive.
    m_bDestroying = TRUE;
    DeleteQueryCopy();
}

void AtBaseSnapShotTable::DeleteQueryCopy() {
    if (OwnsQueryCopy()) {
        AtQuery* pCopy = m_pQueryCopy;
        // The member is cleared first, so code reached while the copy goes no longer finds it
        // through the table.
        m_pQueryCopy = nullptr;
        // Needs a live query, so it comes before the reference is given up.
        ReleaseQueryResults(*pCopy);
        pCopy->Release();
    }
    m_pQueryCopy = nullptr;
}

void AtBaseSnapShotTable::Serialize(MFCArchive& ar) {
    AtTable::Serialize(ar);
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, m_pQueryCopy);
        return;
    }
    BOOL bCreated = FALSE;
    CObject* pObject = ar.ReadSharedObject(RUNTIME_CLASS(AtQuery), bCreated);
    // The old copy goes while the ownership flag still describes it; the flag for the new one is
    // set afterwards.
    DeleteQueryCopy();
    m_pQueryCopy = static_cast<AtQuery*>(pObject);
    // A query read before (the owner storing itself) is not the table's.
    m_bOwnsQueryCopy = bCreated;
    // Only an object this call created is claimed; one met earlier in the archive already has its
    // owner.
    if (bCreated && pObject != nullptr) ar.ClaimOwnership(pObject);
}

void AtBaseSnapShotTable::Accept(MetaDataVisitor& visitor) { visitor.VisitSnapShotTable(this); }

// The results move to the new copy before the old one is deleted, because deletion releases them.
// An old copy that is the former owner, the new owner or the new copy itself is only unlinked, as
// it is still in use elsewhere.
void AtBaseSnapShotTable::SetQuery(AtQuery* pQueryCopy, AtQuery* pOwnerQuery) {
    AtQuery* pOld = m_pQueryCopy;
    if (pOld != nullptr && pOld != m_pOwnerQuery && pOld != pQueryCopy && pOld != pOwnerQuery) {
        if (pQueryCopy != nullptr) HandOverQueryResults(*pOld, *pQueryCopy);
        DeleteQueryCopy();
    }
    m_pQueryCopy = pQueryCopy;
    m_pOwnerQuery = pOwnerQuery;
    // TRUE even if the copy is the owner query; OwnsQueryCopy compares the two, so the owner is
    // not deleted through this table.
    m_bOwnsQueryCopy = TRUE;
}

// Calling it again with the returned query and the same flag variable restores the earlier state.
AtQuery* AtBaseSnapShotTable::ExchangeQueryCopy(AtQuery* pQuery, BOOL& rbOwns) {
    AtQuery* pOld = m_pQueryCopy;
    const BOOL bOldOwns = m_bOwnsQueryCopy;
    m_pQueryCopy = pQuery;
    m_bOwnsQueryCopy = rbOwns;
    rbOwns = bOldOwns;
    return pOld;
}

void AtBaseSnapShotTable::ClearQuery() {
    m_pQueryCopy = nullptr;
    // Back to the initial state of the flag; the owner query stays set.
    m_bOwnsQueryCopy = TRUE;
}

AtSnapShotColumn* AtBaseSnapShotTable::FindColumn(const AtQCol* pColumn) const {
    const CObList& columns = GetChildList();
    if (pColumn == nullptr) return columns.IsEmpty() ? nullptr : dynamic_cast<AtSnapShotColumn*>(columns.GetHead());
    return FindColumnById(pColumn->GetObjectID());
}

AtSnapShotColumn* AtBaseSnapShotTable::FindColumnById(const ObjectID& id) const {
    const CObList& columns = GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = dynamic_cast<AtSnapShotColumn*>(columns.GetNext(pos));
        // Children of another column class carry no column id and are passed over.
        if (pColumn != nullptr && pColumn->GetColumnId() == id) return pColumn;
    }
    return nullptr;
}

AtColumn* AtBaseSnapShotTable::FindColumnFor(const ObjectID& columnId) { return FindColumnById(columnId); }

CRqtSpecTable* AtBaseSnapShotTable::MakeTableEntry() { return BuildRequestTable(); }

CExpr* AtBaseSnapShotTable::MakeColumnReference(const ObjectID* pColumnId) {
    const AtSnapShotColumn* pColumn = nullptr;
    if (pColumnId == nullptr)
        pColumn = FindColumn(nullptr);
    else
        pColumn = FindColumnById(*pColumnId);
    return pColumn != nullptr ? pColumn->MakeColumnExpr() : nullptr;
}

// The query copy must be set before this runs, since it decides whether the remote column types
// apply. The old columns are deleted first, so their names do not count as taken and pointers to
// them are no longer valid.
void AtBaseSnapShotTable::BuildColumns(const CObList& queryColumns) {
    const BOOL bRemote = m_pQueryCopy != nullptr && m_pQueryCopy->HasRemoteSnapshot();
    CObList& children = GetChildList();
    while (!children.IsEmpty()) delete children.RemoveHead();

    CString previousBase;
    BOOL bHasPrevious = FALSE;
    int nCounter = 1;
    for (POSITION pos = queryColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(queryColumns.GetNext(pos));
        const CString base = BaseColumnName(*pColumn);
        CString candidate = base;
        // Three columns in a row with base A become A, A2 and A3. After a B, another A starts at
        // the plain name again, finds A, A2 and A3 taken and becomes A4.
        if (bHasPrevious && base.Compare(previousBase) == 0) {
            candidate.Format("%s%d", base.GetString(), nCounter + 1);
        } else {
            nCounter = 1;
        }
        // Equal names that follow each other count on; a name met before
        // takes the next free number.
        while (FindChild(candidate) != nullptr) {
            // The counter rises before the name is formed, so a name first met elsewhere in the
            // list continues with 2.
            ++nCounter;
            candidate.Format("%s%d", base.GetString(), nCounter);
        }
        previousBase = base;
        bHasPrevious = TRUE;
        const int nSqlType = bRemote ? RemoteColumnType(pColumn->GetSqlType(), pColumn->GetDataType()) : pColumn->GetSqlType();
        // The constructor registers the column with this table, so the object is not lost, and the
        // next FindChild already sees its name.
        new AtSnapShotColumn(candidate, this, pColumn->GetObjectID(), nSqlType,
                             static_cast<WORD>(pColumn->GetBufferLength()), static_cast<WORD>(pColumn->GetPrecision()),
                             static_cast<WORD>(pColumn->GetScale()), pColumn->IsNullable());
    }
}

void AtBaseSnapShotTable::ClampRowIndex(LONG& rnRow) const {
    if (m_pOwnerQuery == nullptr) return;
    const int nKind = m_pOwnerQuery->GetDataSourceKind();
    const WORD wSampleRows = m_pOwnerQuery->GetSampleRowCount();
    // With 10 sample rows the last index is 9: an index of 12 or -1 becomes 9, and 5 stays. A
    // count of 0 sets no limit.
    if ((nKind == 2 || nKind == 4) && wSampleRows != 0) {
        const LONG nLast = static_cast<LONG>(wSampleRows) - 1;
        // -1 (all rows) is the highest index of all.
        if (rnRow < 0 || rnRow > nLast) rnRow = nLast;
    }
}

void AtBaseSnapShotTable::GetQueryReportColumns(CObList& list) const {
    if (m_pQueryCopy != nullptr) m_pQueryCopy->GetReportColumns(list);
}

void AtBaseSnapShotTable::CopyColumnsAndSettingsTo(AtBaseSnapShotTable& copy) const {
    const CObList& columns = GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        static_cast<const AtColumn*>(columns.GetNext(pos))->CopyTo(&copy);
    copy.SetQualificationLevel(GetQualificationLevel());
    copy.SetWeight(GetWeight());
}

// ---- AtSnapShotColumn ------------------------------------------------------------------------

AtSnapShotColumn::AtSnapShotColumn(const char* lpszName, AtTable* pTable, const ObjectID& columnId, int nSqlType,
                                   WORD wBufferSize, WORD wPrecision, WORD wScale, BOOL bNullable)
    : AtColumn(lpszName, pTable, static_cast<WORD>(nSqlType)),
      m_columnId(columnId),
      m_wBufferSize(wBufferSize),
      m_wPrecision(wPrecision),
      m_wScale(wScale),
      m_bNullable(bNullable ? TRUE : FALSE) {}

void AtSnapShotColumn::Accept(MetaDataVisitor& visitor) { visitor.VisitSnapShotColumn(this); }

void AtSnapShotColumn::Serialize(MFCArchive& ar) {
    AtColumn::Serialize(ar);
    if (ar.IsStoring()) {
        // The order and widths are the file format: the reading branch below takes the same fields
        // in the same sequence.
        ar.WriteWord(m_wBufferSize);
        ar.WriteWord(m_wPrecision);
        ar.WriteWord(m_wScale);
        ar.WriteUInt16(m_bNullable ? 1u : 0u);
        m_columnId.Write(ar);
        return;
    }
    // The stored expression has to be read even though it is dropped, or the fields after it would
    // be read from the wrong place.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_COLUMN_WITHOUT_EXPR) || IsLoadingCatalogBelow(ar, ZEL_BUILD_SOURCE_KIND)) {
        // Older columns kept an expression nobody reads any more.
        BOOL bCreated = FALSE;
        CObject* pOld = ar.ReadSharedObject(RUNTIME_CLASS(AtExpr), bCreated);
        // An expression that was not created by this read belongs to an object loaded earlier and
        // must stay.
        if (bCreated && pOld != nullptr) {
            ar.ForgetObject(pOld);
            static_cast<ZelObject*>(pOld)->Release();
        }
    }
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_COLUMN_OBJECT_ID) && !IsLoadingCatalogBelow(ar, ZEL_BUILD_QUERY_USE)) {
        m_wBufferSize = ar.ReadWord();
        m_wPrecision = ar.ReadWord();
        m_wScale = ar.ReadWord();
        m_bNullable = ar.ReadUInt16() != 0 ? TRUE : FALSE;
        // Files from before the full id hold the four values but no id, so nothing more may be
        // read for it.
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_FULL_OBJECT_ID))
            m_columnId = ObjectID();
        else
            m_columnId.Read(ar);
        return;
    }
    // The oldest form names the query column it was made from; its id is
    // derived from that column's name.
    BOOL bCreated = FALSE;
    CObject* pObject = ar.ReadSharedObject(RUNTIME_CLASS(AtQCol), bCreated);
    m_columnId = ObjectID();
    if (auto* pColumn = static_cast<AtQCol*>(pObject)) {
        DWORD dwSum = 0;
        // Adds the name's characters as signed values: "AB" gives 65 + 66 = 131, and a byte of
        // 0xE9 counts as -23. The explicit signed char keeps the sum the same on platforms where
        // plain char is unsigned.
        for (char c : pColumn->GetName().Str()) dwSum += static_cast<DWORD>(static_cast<LONG>(static_cast<signed char>(c)));
        m_columnId = ObjectID(dwSum, CTime(0), 0);
        if (bCreated) {
            // The archive must drop its record of the column before the column is deleted, or a
            // later reference could lead to freed memory.
            ar.ForgetObject(pColumn);
            delete pColumn;
        }
    }
    // This form stores no sizes, so they stay 0 until the columns are built again.
    m_wBufferSize = m_wPrecision = m_wScale = 0;
    m_bNullable = FALSE;
}

CExprDbCol* AtSnapShotColumn::MakeColumnExpr() const {
    CString text;
    GetFullQualifiedName(text);
    // Held by a smart pointer until it is complete, so an exception on the way does not leak the
    // node.
    auto pExpr = std::make_unique<CExprDbCol>();
    pExpr->Init(text, new AtColumnMetadataAddress(this));
    return pExpr.release();
}

CRqtSpecAtomicTable* AtBaseSnapShotTable::MakeRequestTable() const {
    auto pNode = std::make_unique<CRqtSpecAtomicTable>();
    CString text;
    CString correlation;
    // The table text comes from the concrete snapshot class; the correlation name stays a separate
    // argument of the node.
    GetSqlTableText(text);
    AppendCorrelationName(correlation);
    pNode->Init(text, correlation, GetWeight());
    return pNode.release();
}
