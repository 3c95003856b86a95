/*
 * Ties a catalog value to its database column and keeps that tie through copies, files and
 * metadata changes. GetMetaColumn is the central path: it tries the owned copy, the cached
 * pointer, the address resolved in the catalog, then the query's local tables. Collecting,
 * validation and SQL naming go through it, while BuildRequestExpr reads the stored pointers
 * directly. m_pCached, m_pCopy, m_bPrivate and m_bOwnsCached together decide which column is used
 * and who frees it, so a change to one must respect the others. Errors, permissions and local
 * tables come from a process-wide service that must be installed before those paths run.
 */
#include "AtDbCol.h"

#include "ArchiveMode.h"
#include "AtMeta.h"
#include "AtTable.h"
#include "BuildGates.h"
#include "CExprStructural.h"
#include "CatalogVersion.h"
#include "MFCArchive.h"
#include "ZelService.h"

#include <memory>

IMPLEMENT_SERIAL(AtDbCol, AtValue, 0)

// ---- services ----------------------------------------------------------------

void IAtColumnItemServices::AddErrorUnlessDuplicate(CObList* pErrors, CObject* pError) {
    // The caller gives up pError here: without a list to hold it, it is deleted at once.
    if (pError == nullptr) return;
    if (pErrors == nullptr) {
        delete pError;
        return;
    }
    pErrors->AddTail(pError);
}

BOOL IAtColumnItemServices::IsCatalogOpen() {
    IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
    return pCatalog != nullptr && pCatalog->IsOpen();
}

// No catalog source counts as permitted here but as not open above, so without a catalog Validate
// reports no denied column.
BOOL IAtColumnItemServices::IsColumnPermitted(AtColumn* pColumn) {
    IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
    return pCatalog == nullptr || pCatalog->IsMetaPermitted(pColumn);
}

namespace {

// Archive modes of in-memory copies that keep the cached column pointer.
BOOL IsMemoryMode() {
    // A raw pointer means something only inside the running process, so other modes leave it out
    // of the stream. Writer and reader must run in the same mode, or every later field shifts.
    switch (GetArchiveMode()) {
        case ZEL_ARCHIVE_COPY_SHARED_REFS:
        case ZEL_ARCHIVE_DEEP_COPY:
        case ZEL_ARCHIVE_CATALOG_VALUE_COPY:
        case ZEL_ARCHIVE_SQL_EXPR_COPY:
        case ZEL_ARCHIVE_PROMPT_COPY: return TRUE;
        default: return FALSE;
    }
}

// Before build 15923 the flags were stored as 16-bit values.
BOOL ReadFlag(MFCArchive& ar) {
    // The width read must match the width stored, or the fields after the flag are read from the
    // wrong place.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS)) return ar.ReadUInt16() != 0;
    return ar.ReadBool();
}

}  // namespace

IAtColumnItemServices& GetColumnItemServices() { return ZelService<IAtColumnItemServices>::Get(); }

IAtColumnItemServices* SetColumnItemServices(IAtColumnItemServices* pServices) {
    return ZelService<IAtColumnItemServices>::Install(pServices);
}

// ---- construction --------------------------------------------------------------

AtDbCol::AtDbCol(AtColumn* pColumn, AtValue* pParent, const char* lpszName, DWORD dwFlags, BOOL bPrivate,
                 BOOL bMakeCopy, BOOL bSnapshot)
    : AtValue(pParent, lpszName, dwFlags),
      m_address(pColumn),
      m_bPrivate(bPrivate ? TRUE : FALSE),
      m_bSnapshot(bSnapshot ? TRUE : FALSE) {
    SetDataType(pColumn != nullptr ? pColumn->GetValueType() : 0);
    // A shared item starts without a cached column and leaves the search to the first
    // GetMetaColumn. With a copy, both pointers name one object, which ReleaseColumnCopy relies on
    // to free it once.
    if (m_bPrivate && pColumn != nullptr) {
        if (bMakeCopy) {
            m_pCopy = pColumn->CreateDetachedCopy();
            m_pCached = m_pCopy;
        } else {
            m_pCached = pColumn;
        }
    }
}

// The resolve-always switch makes each lookup ask the query column again, so a replaced snapshot
// column is not missed through an old cached pointer.
AtDbCol::AtDbCol(CObject* pQueryColumn, const char* lpszName)
    : AtValue(nullptr, lpszName, 0), m_address(pQueryColumn), m_wResolveAlways(1) {}

AtDbCol::AtDbCol(const char* lpszName, WORD wTypeCode)
    : AtValue(nullptr, lpszName, 0), m_hotFileName(lpszName), m_wTypeCode(wTypeCode) {
    SetDataType(ColumnTypeToExprType(wTypeCode));
}

AtDbCol::~AtDbCol() {
    // Must come before the ownership test: for a private item whose copy is also its cached
    // column, this call sets m_bOwnsCached, and the next line then deletes that column.
    ReleaseColumnCopy();
    if (m_bOwnsCached) delete m_pCached;
}

size_t AtDbCol::GetMemorySize() const {
    return m_address.GetMemorySize() + static_cast<size_t>(m_hotFileName.GetLength()) + AtValue::GetMemorySize();
}

// ---- finding the column ------------------------------------------------------------

AtColumn* AtDbCol::GetMetaColumn() const {
    if (m_pCopy != nullptr) return m_pCopy;
    if (m_pCached == nullptr || m_wResolveAlways != 0) {
        IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
        AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot(1) : nullptr;
        // A bound address is resolved even without a root, because it finds its column through the
        // query column. The cast is needed because Resolve refreshes the address from the column
        // it finds.
        if (pRoot != nullptr || m_address.IsBound())
            m_pCached = const_cast<AtColumnMetadataAddress&>(m_address).Resolve(pRoot);
    }
    if (m_pCached != nullptr && m_pCached->GetParent() != nullptr) return m_pCached;
    if (m_address.IsBound()) return nullptr;
    // Not cached: the tables belong to the query, and every copy of the
    // query reads its own.
    return GetColumnItemServices().FindLocalColumn(m_address);
}

void AtDbCol::CollectReferencing(CObList* pObjects, CObList* pResults) {
    if (pObjects == nullptr || pResults == nullptr) return;
    AtColumn* pColumn = GetMetaColumn();
    // The column is compared by pointer, and an item already in the results is not added twice.
    if (pColumn != nullptr && pObjects->Find(pColumn) != nullptr && pResults->Find(this) == nullptr) {
        pResults->AddTail(this);
    }
}

void AtDbCol::CollectTables(CObList& list) {
    AtColumn* pColumn = GetMetaColumn();
    // A column without a parent adds no table; several items on one table give one entry.
    if (pColumn == nullptr || pColumn->GetParent() == nullptr) return;
    if (list.Find(pColumn->GetParent()) == nullptr) list.AddTail(pColumn->GetParent());
}

void AtDbCol::CollectColumns(CObList& list) {
    AtColumn* pColumn = GetMetaColumn();
    if (pColumn != nullptr && list.Find(pColumn) == nullptr) list.AddTail(pColumn);
}

void AtDbCol::GetDisplayText(CString& text) const {
    // The text comes from the stored names without looking up the column, so a lost column can
    // still be named.
    const AtColumnMetadataAddress copy(m_address);
    copy.GetDisplayText(text);
}

void AtDbCol::GetDefinitionText(CString& text) const {
    const AtColumnMetadataAddress copy(m_address);
    copy.GetDefinitionText(text);
}

BOOL AtDbCol::RebindToColumns(CObList* columns, AtQuery* query) {
    (void)columns;
    (void)query;
    return TRUE;
}

BOOL AtDbCol::CanRebindTo(CObList* columns, CStringList* missingNames) {
    (void)columns;
    (void)missingNames;
    return TRUE;
}

BOOL AtDbCol::RefersToColumn(const AtQCol* column) const {
    (void)column;
    return FALSE;
}

BOOL AtDbCol::CanBePushedDown() const {
    // A private item is refused before any lookup; a shared one needs a column that is neither
    // snapshot nor local.
    if (m_bPrivate) return FALSE;
    const AtColumn* pColumn = GetMetaColumn();
    return pColumn != nullptr && !pColumn->IsSnapshotOrLocal();
}

BOOL AtDbCol::HasSameColumnAddress(const AtValue& other) const {
    if (other.GetValueKind() != AtValueKind::CatalogDataItem) return FALSE;
    const auto* pOther = dynamic_cast<const AtDbCol*>(&other);
    // Addresses are compared, not column pointers, so two items can match before either has been
    // resolved.
    return pOther != nullptr && IsSameColumn(*pOther);
}

BOOL AtDbCol::Validate(CObList* pErrors, BOOL bQuiet) {
    // Without a list and without bQuiet there is nowhere to report, so the answer is FALSE before
    // any lookup.
    if (pErrors == nullptr && !bQuiet) return FALSE;
    IAtColumnItemServices& services = GetColumnItemServices();
    AtColumn* pColumn = GetMetaColumn();
    if (pColumn == nullptr) {
        if (!bQuiet) services.AddErrorUnlessDuplicate(pErrors, services.CreateLostColumnError(this));
        return FALSE;
    }
    // Permission matters only for a column used from an open catalog; an item with its own copy
    // passes. A quiet check gives the same answers but creates no error objects.
    if (m_pCopy != nullptr || !services.IsCatalogOpen()) return TRUE;
    if (services.IsColumnPermitted(pColumn)) return TRUE;
    if (!bQuiet) services.AddErrorUnlessDuplicate(pErrors, services.CreateDeniedColumnError(pColumn));
    return FALSE;
}

void AtDbCol::GetSqlName(CString& text) const {
    if (const AtColumn* pColumn = GetMetaColumn()) pColumn->GetFullQualifiedName(text);
}

CExpr* AtDbCol::BuildRequestExpr() {
    // The smart pointer frees the node if building the text throws; release then hands it to the
    // caller.
    auto node = std::make_unique<CExprDbCol>();
    // A private item or one with a copy carries its own SQL text; others
    // leave the column to be resolved when the SQL is written.
    const AtColumn* pTextSource = m_bPrivate ? m_pCached : m_pCopy;
    if (pTextSource != nullptr) {
        CString text;
        pTextSource->GetFullQualifiedName(text);
        node->SetColumnText(text, CopyAddress());
    } else {
        node->SetColumnAddress(CopyAddress());
    }
    return node.release();
}

// ---- cached column and copy ------------------------------------------------------------

void AtDbCol::DetachColumn() {
    // A private item's column is its own and might not be found again, so it is kept. Otherwise
    // clearing the identifier as well makes the next Resolve go by names.
    if (m_bPrivate) return;
    m_pCached = nullptr;
    m_address.ResetID();
}

void AtDbCol::ResetCachedColumn() {
    // The identifier stays, so the next lookup can still use it, unlike after DetachColumn.
    if (!m_bPrivate) m_pCached = nullptr;
}

void AtDbCol::SetColumnCopy(BOOL bMake) {
    if (!bMake) {
        ReleaseColumnCopy();
        return;
    }
    if (m_pCopy != nullptr) return;
    // The column must be found now, else no copy is made. A shared item then drops its weak
    // pointer, since the copy answers from here on.
    AtColumn* pColumn = GetMetaColumn();
    if (pColumn == nullptr) return;
    m_pCopy = pColumn->CreateDetachedCopy();
    if (!m_bPrivate) m_pCached = nullptr;
}

void AtDbCol::ReleaseColumnCopy() {
    if (m_pCopy == nullptr) return;
    if (m_bPrivate) {
        // Example: a private item made with bMakeCopy has both pointers on one column. Releasing
        // clears m_pCopy, keeps m_pCached and marks it owned, so lookups still work and the
        // destructor frees it.
        if (m_pCopy == m_pCached) {
            m_bOwnsCached = TRUE;  // the item's own column from now on
        } else {
            delete m_pCopy;
        }
    } else {
        m_pCached = nullptr;
        delete m_pCopy;
    }
    m_pCopy = nullptr;
}

// ---- stored form -------------------------------------------------------------------

void AtDbCol::Serialize(MFCArchive& ar) {
    AtValue::Serialize(ar);
    m_address.Serialize(ar);
    const BOOL bMemory = IsMemoryMode();
    if (ar.IsStoring()) {
        ar.WriteBool(m_bPrivate);
        ar.WriteBool(m_wResolveAlways != 0);
        if (bMemory) ar.WriteRawPointer(m_pCached);
        ar.WriteObject(m_pCopy);
        ar.WriteBool(m_bSnapshot);
    } else {
        // Loading into a used item frees its old columns first. This call may set m_bOwnsCached,
        // so the test must follow it.
        ReleaseColumnCopy();
        if (m_bOwnsCached) delete m_pCached;
        m_bOwnsCached = FALSE;
        m_pCached = nullptr;
        m_bPrivate = ReadFlag(ar) ? TRUE : FALSE;
        // The flag is read only where the build stored one; older reports get 0 and nothing is
        // taken from the stream.
        m_wResolveAlways = IsReportBuildOlderThan(ar, ZEL_BUILD_RESOLVE_SWITCH) ? 0 : static_cast<WORD>(ReadFlag(ar) ? 1 : 0);
        if (bMemory) ar.ReadRawPointer(m_pCached);
        if (IsReportBuildOlderThan(ar, ZEL_BUILD_FIRST_REPORT) || IsLoadingCatalogOlderThan(ar, ZEL_BUILD_FIRST_CATALOG)) {
            m_pCopy = nullptr;
        } else {
            m_pCopy = ReadTypedOwnedObject<AtColumn>(ar);
        }
        if (IsReportBuildOlderThan(ar, ZEL_BUILD_REPORT_SNAPSHOT_SWITCH) || IsLoadingCatalogOlderThan(ar, ZEL_BUILD_SNAPSHOT_SWITCH)) {
            // Older files lack the mark, so it is derived: private with a copy gives TRUE, private
            // without one FALSE. Both values must be loaded by now.
            m_bSnapshot = m_bPrivate && m_pCopy != nullptr;
        } else {
            m_bSnapshot = ReadFlag(ar) ? TRUE : FALSE;
        }
    }
    if (!m_bPrivate) return;
    // A private item carries its own column.
    if (GetMetaRefMode() == 2) {
        if (ar.IsStoring()) {
            ar.WriteRawPointer(m_pCached);
        } else {
            ar.ReadRawPointer(m_pCached);
        }
    } else if (m_pCopy == nullptr) {
        if (ar.IsStoring()) {
            ar.WriteObject(m_pCached);
        } else {
            m_pCached = ReadTypedObject<AtColumn>(ar);
        }
    } else if (ar.IsLoading()) {
        // Points both pointers at the newly loaded copy, replacing a raw pointer read earlier, so
        // that ReleaseColumnCopy sees one shared object again.
        m_pCached = m_pCopy;
    }
}
