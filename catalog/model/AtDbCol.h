// AtDbCol: the value that stands for one database column. In a catalog it
// sits behind every column item of the folder tree (the item is an
// expression whose single value reference owns the AtDbCol); expressions,
// conditions and query columns reach the database column through it. It
// also serves private columns of queries (held by the item itself) and the
// columns of local data files (a name and a type code only).
//
// The column is found through an AtColumnMetadataAddress, so the item
// survives a reload or refresh of the metadata. The cached column is a weak
// pointer into the metadata tree: whoever replaces or deletes metadata tells
// the items to forget it (ResetCachedColumn).
#pragma once

#include "AtColumnMetadataAddress.h"
#include "AtTable.h"
#include "AtValue.h"
#include "CString.h"

class AtColumn;
class AtDbCol;
class CExpr;

// What a column item needs of the layers above the catalog: the query
// errors it reports and the permission test of the active user class. The
// query layer installs an implementation (InstallQueryServices); this base,
// which adds no errors and asks the active user class of the catalog in use,
// is what InstallCatalogServices installs before it. Process-wide: every
// column item of every catalog reports through the one query layer.
class IAtColumnItemServices {
public:
    virtual ~IAtColumnItemServices() = default;
    // A new lost-column error of the current query for the item, or null.
    virtual CObject* CreateLostColumnError(AtDbCol* pItem) { (void)pItem; return nullptr; }
    // A new error of the current query for a column the user class may not
    // use, or null.
    virtual CObject* CreateDeniedColumnError(AtColumn* pColumn) { (void)pColumn; return nullptr; }
    // Appends the error unless an equal one is listed (then deletes it).
    virtual void AddErrorUnlessDuplicate(CObList* pErrors, CObject* pError);
    // TRUE while the application has an open catalog.
    virtual BOOL IsCatalogOpen();
    // TRUE when the active user class and all its ancestors permit the
    // column.
    // (By default: the active class of the catalog in use.)
    virtual BOOL IsColumnPermitted(AtColumn* pColumn);
    // The column the address names among the local tables (hot files,
    // reports read as tables) that the query being worked on keeps under its
    // own root instead of the catalog's; null when there is none (and by
    // default).
    virtual AtColumn* FindLocalColumn(const AtColumnMetadataAddress& address) { (void)address; return nullptr; }
};

// The installed services; raises the not-built error naming the service
// when none is installed. Set answers the one installed before (null when
// none was); installing null uninstalls.
IAtColumnItemServices& GetColumnItemServices();
IAtColumnItemServices* SetColumnItemServices(IAtColumnItemServices* pServices);

class AtDbCol : public AtValue {
    DECLARE_SERIAL(AtDbCol)
public:
    AtDbCol() = default;
    // For a metadata column. Catalog items use (column, null, name, 0,
    // FALSE, FALSE, FALSE). A private item holds the column itself, or with
    // bMakeCopy a detached copy of it.
    AtDbCol(AtColumn* pColumn, AtValue* pParent, const char* lpszName, DWORD dwFlags, BOOL bPrivate, BOOL bMakeCopy,
            BOOL bSnapshot);
    // Bound to a query column (a CObject implementing IAtBoundQueryColumn).
    AtDbCol(CObject* pQueryColumn, const char* lpszName);
    // A column of a local data file: its name and type code.
    AtDbCol(const char* lpszName, WORD wTypeCode);
    AtDbCol(const AtDbCol&) = delete;
    ~AtDbCol() override;

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    // ---- the value protocol ----
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;
    void CollectTables(CObList& list) override;
    void CollectColumns(CObList& list) override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    BOOL ContainsAggregate() const override { return FALSE; }
    BOOL IsSingleOperand() const override { return TRUE; }
    BOOL RebindToColumns(CObList* columns, AtQuery* query) override;
    BOOL CanRebindTo(CObList* columns, CStringList* missingNames) override;
    BOOL UsesDatabaseColumn() const override { return TRUE; }
    BOOL CanBePushedDown() const override;
    // TRUE when (flag is non-zero) equals the snapshot mark.
    BOOL MatchesNullFlag(int nFlag) const override { return (nFlag != 0) == (m_bSnapshot != FALSE); }
    BOOL RefersToColumn(const AtQCol* column) const override;
    // Detaches from the metadata: the next lookup goes by names.
    void RefreshResolution() override { DetachColumn(); }
    void ForgetResolvedValue() override { ResetCachedColumn(); }
    void PinResolvedValue(BOOL bKeep) override { SetColumnCopy(bKeep); }
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL Validate(CObList* pErrors, BOOL bQuiet) override;
    CExpr* BuildRequestExpr() override;
    AtValueKind GetValueKind() const override { return AtValueKind::CatalogDataItem; }
    BOOL HasSameColumnAddress(const AtValue& other) const override;
    // The column: the copy, else the cached column, resolving the address
    // in the catalog in use when needed, else a column of the local tables
    // of the query being worked on (found anew on every call: a copy of the
    // query has tables of its own). Null when it is gone.
    AtColumn* GetMetaColumn() const override;

    // ---- own operations ----
    BOOL IsSameColumn(const AtDbCol& other) const { return m_address == other.m_address; }
    // A new copy of the address (the caller owns it).
    AtColumnMetadataAddress* CopyAddress() const { return new AtColumnMetadataAddress(m_address); }
    const AtColumnMetadataAddress& GetAddress() const { return m_address; }
    WORD GetTypeCode() const { return m_wTypeCode; }
    const CString& GetHotFileColumnName() const { return m_hotFileName; }
    BOOL IsPrivate() const { return m_bPrivate; }
    BOOL GetSnapshotMark() const { return m_bSnapshot; }
    BOOL ResolvesAlways() const { return m_wResolveAlways != 0; }
    AtColumn* GetColumnCopy() const { return m_pCopy; }
    // Appends the column's SQL reference text; unchanged when it is gone.
    void GetSqlName(CString& text) const;

    void DetachColumn();
    void ResetCachedColumn();
    void SetColumnCopy(BOOL bMake);
    void ReleaseColumnCopy();

private:
    AtColumnMetadataAddress m_address;
    mutable AtColumn* m_pCached = nullptr;  // weak, unless m_bOwnsCached
    AtColumn* m_pCopy = nullptr;            // owned
    BOOL m_bPrivate = FALSE;
    BOOL m_bSnapshot = FALSE;
    CString m_hotFileName;
    WORD m_wResolveAlways = 0;
    WORD m_wTypeCode = 0;
    // A private item whose copy was released keeps it as its column.
    BOOL m_bOwnsCached = FALSE;
};
