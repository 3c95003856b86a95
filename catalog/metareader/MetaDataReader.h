// The metadata reader of the catalog's Tables dialog: the structure of a
// database read from the database itself (catalogs, schemas, tables and
// views with their columns and key columns) through catalogue requests, or
// for a local-data database the local result files of a folder, into a
// tree of plain records. Which tables are listed is narrowed by the
// database's retrieval conditions, which the dialog copies into the reader.
//
// Records stay valid until the next FreeRecords (every ReadTree,
// ReadDatabase and ReadLocalFiles starts with it); the Tables dialog's node
// tree copies what it takes from them.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "MetaSqlAccess.h"
#include "catalog/model/RetrConditions.h"
#include "wintypes.h"

#include <memory>
#include <vector>

// Kinds of metadata nodes, shared by the reader's records and the Tables
// dialog's nodes.
enum MetaNodeKind : int {
    META_KIND_ROOT = 1,
    META_KIND_DATABASE = 2,
    META_KIND_LOCAL_DATABASE = 3,
    META_KIND_LOCAL_FOLDER = 4,
    META_KIND_CATALOG = 5,
    META_KIND_SCHEMA = 6,
    META_KIND_TABLE = 7,
    META_KIND_COLUMN = 8,
    META_KIND_LEVEL = 9,  // a qualification level whose role is not settled
};

struct MetaRecord;
using MetaRecordList = std::vector<std::unique_ptr<MetaRecord>>;

struct MetaRecord {
    MetaRecord(const char* lpszName, int nKind, MetaRecord* pParentRecord)
        : name(lpszName != nullptr ? lpszName : ""), kind(nKind), pParent(pParentRecord) {}

    CString name;                              // for local files the full path
    int kind;
    std::unique_ptr<MetaRecordList> children;  // none while not read
    MetaRecord* pParent;                       // not owned; none at the top
    WORD wDataType = 0;                        // columns
    DWORD dwKey = 0;                           // 1: the column belongs to a key
    DWORD dwSynonym = 0;                       // 1: the table is a synonym
    std::unique_ptr<CString> fileDisplayName;  // local files: the file-name part
    DWORD dwSkip = 0;                          // 1: a catalog left out
};

// Status of the readings that answer one.
enum MetaReadStatus : int {
    META_READ_FOUND = 0,
    META_READ_FAILED = 1,        // the layer reported -18 (catalog skipped)
    META_READ_NOT_ATTACHED = 2,
    META_READ_NOTHING = 3,
};

// Column batches hold at most this many table names.
constexpr size_t META_COLUMN_BATCH = 254;

// What the reader needs of the local result files. Process-wide because the
// local-data subsystem that answers it sits above the catalog, which cannot
// name it. This base answers that no file is a local table and none has
// columns; InstallCatalogServices installs it until the local-data
// subsystem installs the real answers. GetMetaLocalData raises the
// not-built error when nothing is installed.
class IMetaLocalData {
public:
    virtual ~IMetaLocalData() = default;
    struct Column {
        WORD wType = 0;
        CString name;
    };
    virtual BOOL IsLocalTableFile(const char* lpszPath) { (void)lpszPath; return FALSE; }
    // A report file of the open catalog that carries a local table.
    virtual BOOL IsAcceptedReportFile(const char* lpszPath) { (void)lpszPath; return FALSE; }
    virtual std::vector<Column> ReadLocalTableColumns(const char* lpszPath) { (void)lpszPath; return {}; }
    // The file-name part of the path (recorded in the local-data cache).
    virtual CString CacheNameOf(const char* lpszPath);
};
// ZelService<IMetaLocalData>: the installed answers, and installing them
// (not owned; null uninstalls) answering the ones before.
IMetaLocalData& GetMetaLocalData();
IMetaLocalData* SetMetaLocalData(IMetaLocalData* pLocalData);

class MetaDataReader {
public:
    MetaDataReader() = default;
    ~MetaDataReader() = default;
    MetaDataReader(const MetaDataReader&) = delete;
    MetaDataReader& operator=(const MetaDataReader&) = delete;

    void FreeRecords() { m_pTop.reset(); }

    // QueryFeatures, then the conditions adjusted to them.
    void ReadFeatures();
    static void QueryFeatures(MetaDataFeatures& features) { QueryMetaDataFeatures(features); }

    // Everything the Tables dialog shows first for one definition.
    void ReadDatabase(const char* lpszDefinitionName);
    // Catalogs, schemas and tables from the top, single-child levels opened.
    MetaRecordList* ReadTree(BOOL bShowErrors);
    MetaRecordList* ReadCatalogs();
    int ReadSchemas(BOOL bShowErrors, MetaRecord* pCatalog);
    MetaRecordList* ReadTables(MetaRecord* pParent);
    int ReadCatalogContents(MetaRecord* pCatalog);
    // Columns and key marks of the tables (which share the first table's
    // qualifiers).
    void ReadColumns(const std::vector<MetaRecord*>& tables);
    MetaRecordList* GetTables(MetaRecord* pSchema);
    MetaRecordList* Expand(MetaRecord* pRecord);
    void ExpandAll(const MetaRecordList& records);
    MetaRecordList* ReadLocalFiles(const char* lpszFolder, BOOL bWithColumns);
    MetaRecordList* ReadLocalColumns(MetaRecord* pRecord);
    MetaRecordList* GetChildren(MetaRecord* pRecord);

    // ---- what the node tree asks ----
    static int KindOf(const MetaRecord* pRecord) { return pRecord->kind; }
    static CString DisplayNameOf(const MetaRecord* pRecord);
    // None: the top list; else the record's children, read when missing
    // (columns have none).
    MetaRecordList* ChildrenOf(MetaRecord* pRecord);
    static MetaRecord* ParentOf(const MetaRecord* pRecord) { return pRecord->pParent; }

    BOOL HasCatalogLevel(BOOL bAfterReading);
    BOOL HasSchemaLevel(BOOL bAfterReading);

    MetaRecordList* GetTopRecords() { return m_pTop.get(); }
    const MetaDataFeatures& GetFeatures() const { return m_features; }
    void SetFeatures(const MetaDataFeatures& features) { m_features = features; }
    RetrConditions& GetConditions() { return m_conditions; }

private:
    void ReadBatch(const std::vector<MetaRecord*>& tables, const std::vector<MetaRecord*>& batch,
                   const CString& catalog, const CString& schema, IMetaSqlEnvironment& env, MetaWaitMessage& wait);
    void ReadSynonymColumns(MetaRecord* pSynonym, const CString& catalog, const CString& schema,
                            IMetaSqlEnvironment& env, MetaWaitMessage& wait);

    std::unique_ptr<MetaRecordList> m_pTop;
    MetaDataFeatures m_features;
    RetrConditions m_conditions;
};

// The record of that exact name in the list, or null.
MetaRecord* FindMetaRecord(const MetaRecordList& list, const char* lpszName);
