// AtColumnMetadataAddress: where a database column lives, so that a catalog
// column item, an expression's metadata token or a lost-column error can
// find the column again after the catalog was saved, reopened, edited or
// replaced. It holds two keys at once: the column's MetaListID (exact inside
// one catalog) and the names of database, catalog level, schema level,
// table and column (which survive a rebuilt tree). An address may instead be
// bound to a query column, standing for that column's snapshot column.
#pragma once

#include "CString.h"
#include "MetaListID.h"
#include "ObjectID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtColumn;
class AtRoot;
class MFCArchive;

// What an address needs of the query column it is bound to. The query
// column class implements it.
class IAtBoundQueryColumn {
public:
    virtual ~IAtBoundQueryColumn() = default;
    // The query column's unique object identifier.
    virtual const ObjectID& GetBoundObjectID() const = 0;
    // The column of the owning query's snapshot table that stands for the
    // query column; null when there is no query or no such column.
    virtual AtColumn* FindSnapshotColumn() const = 0;
};

class AtColumnMetadataAddress : public ZelObject {
    DECLARE_SERIAL(AtColumnMetadataAddress)
public:
    AtColumnMetadataAddress() = default;
    // Null identifier, then SetColumn.
    explicit AtColumnMetadataAddress(const AtColumn* pColumn);
    // Bound to the query column (a CObject that implements
    // IAtBoundQueryColumn; not owned).
    explicit AtColumnMetadataAddress(CObject* pQueryColumn);
    AtColumnMetadataAddress(const AtColumnMetadataAddress& other);
    AtColumnMetadataAddress& operator=(const AtColumnMetadataAddress& other);

    // Empties the texts and the value type; for a column fills everything
    // from it (for null the identifier stays).
    void SetColumn(const AtColumn* pColumn);
    void ResetID() { m_id = MetaListID(); }
    // The column, found by identifier, else by names and value type; the
    // address is refreshed from a column found. pRoot null: the root of the
    // open catalog in use.
    AtColumn* Resolve(AtRoot* pRoot);

    bool operator==(const AtColumnMetadataAddress& other) const;
    bool operator!=(const AtColumnMetadataAddress& other) const { return !(*this == other); }

    // "[database.catalog.schema.table.column]" with "\" and "." escaped in
    // every name; empty for a bound address.
    void GetDisplayText(CString& text) const;
    // The quoted names between the definition texts' brackets; empty for a
    // bound address.
    void GetDefinitionText(CString& text) const;

    // The names (not in catalog files, which rebuild them), identifier,
    // value type and bound query column: a raw pointer in archive mode 2,
    // else an object reference. A copy made by Clone that does not hold the
    // bound column itself keeps the pointer instead (a form word tells the
    // two apart in such copies).
    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    const MetaListID& GetID() const { return m_id; }
    const CString& GetDatabaseName() const { return m_database; }
    const CString& GetCatalogName() const { return m_catalog; }
    const CString& GetSchemaName() const { return m_schema; }
    const CString& GetTableName() const { return m_table; }
    const CString& GetColumnName() const { return m_column; }
    int GetValueType() const { return m_nValueType; }
    CObject* GetBoundQueryColumn() const { return m_pBound; }
    BOOL IsBound() const { return m_pBound != nullptr; }

private:
    IAtBoundQueryColumn* Bound() const;

    MetaListID m_id;
    CString m_database;
    CString m_catalog;
    CString m_schema;
    CString m_table;
    CString m_column;
    int m_nValueType = 0;
    CObject* m_pBound = nullptr;  // not owned
};
