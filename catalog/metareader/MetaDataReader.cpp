/*
 * Reads the catalogs, schemas, tables and columns of a data source into a tree of records, either
 * through the attached SQL environment or from the files of a local folder. ReadFeatures comes
 * first, because the reads test the features and take their request flags from the conditions it
 * adjusts. ReadTree then goes down only as long as a level holds a single entry; the rest is
 * filled in when Expand, ChildrenOf or ExpandAll asks for it. A record owns the list below it and
 * m_pTop owns the top level, so replacing a list frees its records.
 */
#include "MetaDataReader.h"

#include "catalog/model/AtMeta.h"
#include "ConnectInfo.h"
#include "EnvHelpers.h"
#include "Mbcs.h"
#include "NativePath.h"
#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "ZelService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The record of that name in the list, appended when missing; null when the
// name is there already and bNewOnly is set.
MetaRecord* AddOnce(MetaRecordList& list, const CString& name, int nKind, MetaRecord* pParent, BOOL bNewOnly) {
    if (MetaRecord* pFound = FindMetaRecord(list, name)) return bNewOnly ? nullptr : pFound;
    // The list holds pointers to the records, so the address returned here stays valid while the
    // list grows.
    list.push_back(std::make_unique<MetaRecord>(name, nKind, pParent));
    return list.back().get();
}

// The qualifiers of the tables below a record.
void QualifiersOf(const MetaRecord* pParent, CString& catalog, CString& schema) {
    // Both are emptied first, so a null parent or one of another kind leaves no qualifier behind
    // from an earlier use.
    catalog.Empty();
    schema.Empty();
    if (pParent == nullptr) return;
    if (pParent->kind == META_KIND_CATALOG) {
        catalog = pParent->name;
    } else if (pParent->kind == META_KIND_SCHEMA) {
        schema = pParent->name;
        // A schema below a catalog yields both qualifiers; a schema at the top level has no parent
        // and yields only its own name.
        if (pParent->pParent != nullptr) catalog = pParent->pParent->name;
    }
}

const char* NoneIfEmpty(const CString& text) { return text.IsEmpty() ? nullptr : text.GetString(); }

// The first non-synonym table of that exact name.
MetaRecord* FirstTableNamed(const std::vector<MetaRecord*>& tables, const CString& name) {
    // Synonyms are passed over because their columns come from ReadSynonymColumns; a synonym
    // sharing a table's name must not receive the table's rows.
    for (MetaRecord* p : tables)
        if (p->dwSynonym == 0 && p->name == name) return p;
    return nullptr;
}

MetaRecord* FirstChildNamed(MetaRecord* pTable, const CString& name) {
    // A table whose columns have not arrived has no list, and then nothing can be found in it.
    return pTable->children ? FindMetaRecord(*pTable->children, name) : nullptr;
}

void AppendColumn(MetaRecord* pTable, const CString& name, WORD wType) {
    // The list is made with the first column, so a table for which no column came keeps a null
    // list and ChildrenOf will ask for it again.
    if (!pTable->children) pTable->children = std::make_unique<MetaRecordList>();
    pTable->children->push_back(std::make_unique<MetaRecord>(name, META_KIND_COLUMN, pTable));
    pTable->children->back()->wDataType = wType;
}

}  // namespace

CString IMetaLocalData::CacheNameOf(const char* lpszPath) { return GetFileNamePart(lpszPath); }

IMetaLocalData& GetMetaLocalData() { return ZelService<IMetaLocalData>::Get(); }

IMetaLocalData* SetMetaLocalData(IMetaLocalData* pLocalData) { return ZelService<IMetaLocalData>::Install(pLocalData); }

MetaRecord* FindMetaRecord(const MetaRecordList& list, const char* lpszName) {
    // A linear search by exact name that gives the first match; the list stays the owner of the
    // record.
    for (const auto& p : list)
        if (p->name == lpszName) return p.get();
    return nullptr;
}

void MetaDataReader::ReadFeatures() {
    QueryFeatures(m_features);
    // Flags 1 and 2 are switched together: without bCode4 the first is cleared and the second set.
    if (!m_features.bCode4) {
        m_conditions.m_nFlag1 = 0;
        m_conditions.m_nFlag2 = 1;
    }
    if (!m_features.bCode3) m_conditions.m_nFlag16 = 0;
    if (!m_features.bSynonyms) {
        m_conditions.m_nFlag32 = 0;
        // Flag 8 is forced on only when both bSynonyms and bCode3 are missing; a source lacking
        // just one of them keeps its setting.
        if (!m_features.bCode3) m_conditions.m_nFlag8 = 1;
    }
}

void MetaDataReader::ReadDatabase(const char* lpszDefinitionName) {
    FreeRecords();
    std::unique_ptr<ConnectInfo> pInfo(CreateConnectInfoFromDefinition(lpszDefinitionName));
    ReadFeatures();
    // The CString makes this a comparison of text rather than of pointers. For local data the
    // physical string is the folder to list; an unknown definition has no record and takes the
    // tree branch.
    if (pInfo && CString(pInfo->GetCode()) == AtTblParent::GetLocalDataCode())
        ReadLocalFiles(pInfo->GetPhysical(), FALSE);
    else
        ReadTree(FALSE);
}

MetaRecordList* MetaDataReader::ReadCatalogs() {
    if (!m_features.bCatalogs) return nullptr;
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return nullptr;
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    m_pTop = std::make_unique<MetaRecordList>();
    MetaSqlRequest request(*pEnv);
    if (request.Open(META_REQUEST_TABLES, nullptr, nullptr, nullptr, m_conditions.GetRequestFlags(5), nullptr, TRUE)) {
        const int nCatalog = pEnv->GetServer()->GetCatalogColumn(1);
        while (request.Fetch()) {
            // Rows without a catalog name are ignored, and a name that comes again is dropped by
            // AddOnce.
            if (!request.IsNull(nCatalog)) AddOnce(*m_pTop, request.GetText(nCatalog), META_KIND_CATALOG, nullptr, TRUE);
            wait.Step();
        }
    }
    request.Close(TRUE);
    // No catalogs must leave m_pTop null, not an empty list, because ReadTree tests the pointer to
    // decide whether to go on with schemas.
    if (m_pTop->empty()) m_pTop.reset();
    return m_pTop.get();
}

int MetaDataReader::ReadSchemas(BOOL bShowErrors, MetaRecord* pCatalog) {
    if (!m_features.bSchemas) return META_READ_NOTHING;
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return META_READ_NOT_ATTACHED;
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    int nResult = META_READ_NOTHING;
    // The new list is built aside, so the records already in the tree stay in place when no schema
    // is found.
    auto pList = std::make_unique<MetaRecordList>();
    MetaSqlRequest request(*pEnv);
    int nStatus = BRN_OK;
    if (request.Open(META_REQUEST_TABLES, pCatalog != nullptr ? pCatalog->name.GetString() : nullptr, nullptr, nullptr,
                     m_conditions.GetRequestFlags(6), &nStatus, bShowErrors)) {
        const int nSchema = pEnv->GetServer()->GetCatalogColumn(2);
        while (request.Fetch()) {
            if (!request.IsNull(nSchema)) AddOnce(*pList, request.GetText(nSchema), META_KIND_SCHEMA, pCatalog, TRUE);
            wait.Step();
        }
    } else if (nStatus == BRN_ERR_DATABASE_NOT_FOUND) {
        nResult = META_READ_FAILED;
        if (bShowErrors) {
            if (pCatalog != nullptr)
                ZelMessageBoxById(IDS_CATALOG_UNREADABLE, MB_OK | MB_ICONSTOP, pCatalog->name);
            else
                ZelMessageBoxById(IDS_DATABASE_NOT_FOUND, MB_OK | MB_ICONSTOP);
        }
    }
    request.Close(TRUE);
    // Each read sets or clears the mark again, so a catalog that failed once loses it when a later
    // read does not fail.
    if (pCatalog != nullptr) pCatalog->dwSkip = nResult == META_READ_FAILED ? 1 : 0;
    if (!pList->empty()) {
        nResult = META_READ_FOUND;
        // Moving the list in frees the schemas held before, with their tables; pointers to them
        // must not be kept across this call.
        if (pCatalog != nullptr) pCatalog->children = std::move(pList);
        else m_pTop = std::move(pList);
    }
    return nResult;
}

MetaRecordList* MetaDataReader::ReadTables(MetaRecord* pParent) {
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return nullptr;
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    CString catalog, schema;
    QualifiersOf(pParent, catalog, schema);
    auto pList = std::make_unique<MetaRecordList>();
    MetaSqlRequest request(*pEnv);
    if (request.Open(META_REQUEST_TABLES, NoneIfEmpty(catalog), NoneIfEmpty(schema), nullptr,
                     m_conditions.GetRequestFlags(7), nullptr, TRUE)) {
        const int nTable = pEnv->GetServer()->GetCatalogColumn(3);
        const int nType = pEnv->GetServer()->GetCatalogColumn(4);
        while (request.Fetch()) {
            wait.Step();
            if (request.IsNull(nTable)) continue;
            const CString name = request.GetText(nTable);
            // The name is looked up before AddOnce, which would return null for a repeated one and
            // leave nothing to mark as a synonym below.
            if (FindMetaRecord(*pList, name) != nullptr || !m_conditions.Accepts(name)) continue;
            MetaRecord* pTable = AddOnce(*pList, name, META_KIND_TABLE, pParent, TRUE);
            if (!request.IsNull(nType) && request.GetWord(nType) == BRN_TABLE_TYPE_SYNONYM) pTable->dwSynonym = 1;
        }
    }
    request.Close(TRUE);
    // Unlike ReadSchemas, an empty result still replaces the old list, with null, so records from
    // an earlier read are dropped.
    if (pList->empty()) pList.reset();
    std::unique_ptr<MetaRecordList>& target = pParent != nullptr ? pParent->children : m_pTop;
    target = std::move(pList);
    return target.get();
}

int MetaDataReader::ReadCatalogContents(MetaRecord* pCatalog) {
    if (pCatalog == nullptr) return META_READ_NOTHING;
    if (pCatalog->children && !pCatalog->children->empty()) {
        // The first child's kind speaks for the whole list. Schemas already there get their tables
        // one by one, but only those without a list; if tables are there, nothing is left to read.
        if (pCatalog->children->front()->kind == META_KIND_SCHEMA)
            for (auto& pSchema : *pCatalog->children)
                if (!pSchema->children) GetTables(pSchema.get());
        return META_READ_FOUND;
    }
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return META_READ_NOT_ATTACHED;
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    pCatalog->dwSkip = 0;
    int nResult = META_READ_FOUND;
    pCatalog->children = std::make_unique<MetaRecordList>();
    MetaSqlRequest request(*pEnv);
    int nStatus = BRN_OK;
    // One request for the whole catalog brings schemas and tables together, instead of one request
    // per schema.
    if (request.Open(META_REQUEST_TABLES, pCatalog->name, nullptr, nullptr, m_conditions.GetRequestFlags(7), &nStatus,
                     TRUE)) {
        BrnSqlServer& server = *pEnv->GetServer();
        const int nSchema = server.GetCatalogColumn(2), nTable = server.GetCatalogColumn(3),
                  nType = server.GetCatalogColumn(4);
        while (request.Fetch()) {
            wait.Step();
            MetaRecord* pContainer = pCatalog;
            if (!request.IsNull(nSchema)) {
                // The schema comes back in many rows, so the existing record is wanted here: rows
                // S1/A and S1/B give one schema S1 with two tables. A row without a schema puts
                // its table directly below the catalog.
                pContainer = AddOnce(*pCatalog->children, request.GetText(nSchema), META_KIND_SCHEMA, pCatalog, FALSE);
                // Even a schema that ends up without tables gets a list, so GetTables takes it as
                // read and sends no further request.
                if (!pContainer->children) pContainer->children = std::make_unique<MetaRecordList>();
            }
            if (request.IsNull(nTable)) continue;
            const CString name = request.GetText(nTable);
            if (FindMetaRecord(*pContainer->children, name) != nullptr || !m_conditions.Accepts(name)) continue;
            MetaRecord* pTable = AddOnce(*pContainer->children, name, META_KIND_TABLE, pContainer, TRUE);
            if (!request.IsNull(nType) && request.GetWord(nType) == BRN_TABLE_TYPE_SYNONYM) pTable->dwSynonym = 1;
        }
    } else if (nStatus == BRN_ERR_DATABASE_NOT_FOUND) {
        pCatalog->dwSkip = 1;
        ZelMessageBoxById(IDS_CATALOG_UNREADABLE, MB_OK | MB_ICONSTOP, pCatalog->name);
        nResult = META_READ_FAILED;
    }
    request.Close(TRUE);
    // An empty list is turned back into null so that the catalog counts as unread; a failure keeps
    // its own result instead of becoming META_READ_NOTHING.
    if (pCatalog->children->empty()) {
        pCatalog->children.reset();
        if (nResult != META_READ_FAILED) nResult = META_READ_NOTHING;
    }
    return nResult;
}

void MetaDataReader::ReadColumns(const std::vector<MetaRecord*>& tables) {
    if (tables.empty()) return;
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return;
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    CString catalog, schema;
    // The first table's parent supplies the qualifiers for the whole call, so the tables passed in
    // must share one parent.
    QualifiersOf(tables.front()->pParent, catalog, schema);

    std::vector<MetaRecord*> synonyms, plain;
    for (MetaRecord* p : tables) {
        if (p->dwSynonym != 0) synonyms.push_back(p);
        else if (std::none_of(plain.begin(), plain.end(), [&](MetaRecord* q) { return q->name == p->name; }))
            plain.push_back(p);
    }
    // The last batch may be shorter: with a batch size of 10, 25 tables would go out as 10, 10 and
    // 5.
    for (size_t i = 0; i < plain.size(); i += META_COLUMN_BATCH) {
        const size_t nEnd = std::min(plain.size(), i + META_COLUMN_BATCH);
        std::vector<MetaRecord*> batch(plain.begin() + static_cast<long>(i), plain.begin() + static_cast<long>(nEnd));
        ReadBatch(tables, batch, catalog, schema, *pEnv, wait);
    }
    for (MetaRecord* p : synonyms) ReadSynonymColumns(p, catalog, schema, *pEnv, wait);
}

void MetaDataReader::ReadBatch(const std::vector<MetaRecord*>& tables, const std::vector<MetaRecord*>& batch,
                               const CString& catalog, const CString& schema, IMetaSqlEnvironment& env,
                               MetaWaitMessage& wait) {
    std::vector<CString> names;
    for (MetaRecord* p : batch) names.push_back(p->name);
    const CString list = MakeMetaNameList(names);
    const DWORD dwMode = GetNameListMode(names.size());
    {
        // The block closes and destroys this request before the key requests start, so the two are
        // not open together.
        MetaSqlRequest request(env);
        if (request.Open(META_REQUEST_COLUMNS, NoneIfEmpty(catalog), NoneIfEmpty(schema), list, dwMode, nullptr, TRUE)) {
            while (request.Fetch()) {
                wait.Step();
                if (request.IsNull(0) || request.IsNull(1)) continue;
                // Field 0 names the table, 1 the column and 2 the data type. Rows of several
                // tables may arrive in one result, so each is assigned by name; rows for an
                // unknown table are dropped.
                if (MetaRecord* pTable = FirstTableNamed(tables, request.GetText(0)))
                    AppendColumn(pTable, request.GetText(1), request.GetWord(2));
            }
        }
        request.Close(FALSE);
    }
    if (m_features.bNoKeys) return;
    // Marks key columns among the columns already appended, so it must run after the column
    // request. With pOnly set, the rows belong to that table and field 0 is not looked at.
    auto markKeys = [&](const CString& names, DWORD dwKeyMode, MetaRecord* pOnly) {
        MetaSqlRequest request(env);
        if (request.Open(META_REQUEST_INDEXES, NoneIfEmpty(catalog), NoneIfEmpty(schema), names, dwKeyMode, nullptr,
                         FALSE)) {
            while (request.Fetch()) {
                wait.Step();
                if (request.IsNull(5)) continue;
                MetaRecord* pTable = pOnly;
                if (pTable == nullptr && !request.IsNull(0)) pTable = FirstTableNamed(tables, request.GetText(0));
                if (pTable == nullptr) continue;
                // Field 5 holds the column name; a name not among the table's columns marks
                // nothing.
                if (MetaRecord* pColumn = FirstChildNamed(pTable, request.GetText(5))) pColumn->dwKey = 1;
            }
        }
        request.Close(FALSE);
    };
    // One request serves the whole batch only if the source supports it; otherwise, or for a
    // single table, each table is asked for by its own quoted name.
    if (m_features.bKeysTogether && batch.size() > 1) {
        markKeys(list, META_NAMES_SEVERAL, nullptr);
    } else {
        for (MetaRecord* p : batch) markKeys(QuoteMetaName(p->name), META_NAMES_ONE, p);
    }
}

void MetaDataReader::ReadSynonymColumns(MetaRecord* pSynonym, const CString& catalog, const CString& schema,
                                        IMetaSqlEnvironment& env, MetaWaitMessage& wait) {
    // Synonyms are read one at a time, and the rows are put below the synonym whatever table name
    // they carry in field 0.
    const CString name = QuoteMetaName(pSynonym->name);
    {
        MetaSqlRequest request(env);
        if (request.Open(META_REQUEST_COLUMNS, NoneIfEmpty(catalog), NoneIfEmpty(schema), name, META_NAMES_EXACT,
                         nullptr, FALSE)) {
            while (request.Fetch()) {
                wait.Step();
                if (request.IsNull(1)) continue;
                AppendColumn(pSynonym, request.GetText(1), request.GetWord(2));
            }
        }
        request.Close(FALSE);
    }
    // The columns stand without key marks when the source offers no keys.
    if (m_features.bNoKeys) return;
    MetaSqlRequest keys(env);
    if (keys.Open(META_REQUEST_INDEXES, NoneIfEmpty(catalog), NoneIfEmpty(schema), name, META_NAMES_EXACT, nullptr,
                  FALSE)) {
        while (keys.Fetch()) {
            wait.Step();
            if (keys.IsNull(5)) continue;
            if (MetaRecord* pColumn = FirstChildNamed(pSynonym, keys.GetText(5))) pColumn->dwKey = 1;
        }
    }
    keys.Close(FALSE);
}

MetaRecordList* MetaDataReader::ReadTree(BOOL bShowErrors) {
    FreeRecords();
    ReadCatalogs();
    // Without catalogs the schemas form the top level, and without schemas the tables do. Here a
    // failed schema read also leads to an attempt at the tables.
    if (!m_pTop) {
        const int nStatus = ReadSchemas(bShowErrors, nullptr);
        if (nStatus == META_READ_FOUND) {
            // A single schema is opened at once, since there is nothing to choose; with several,
            // only their names are read.
            if (m_pTop && m_pTop->size() == 1) ReadTables(m_pTop->front().get());
        } else {
            ReadTables(nullptr);
        }
    } else if (m_pTop->size() == 1) {
        MetaRecord* pCatalog = m_pTop->front().get();
        const int nStatus = ReadSchemas(bShowErrors, pCatalog);
        if (nStatus == META_READ_FOUND) {
            if (pCatalog->children && pCatalog->children->size() == 1) ReadTables(pCatalog->children->front().get());
        } else {
            ReadTables(pCatalog);
        }
    }
    return m_pTop.get();
}

MetaRecordList* MetaDataReader::GetTables(MetaRecord* pSchema) {
    // Tables already read are given back without a new request; a null schema goes straight to
    // ReadTables, which fills the top level.
    if (pSchema != nullptr && pSchema->children) return pSchema->children.get();
    return ReadTables(pSchema);
}

MetaRecordList* MetaDataReader::Expand(MetaRecord* pRecord) {
    if (pRecord == nullptr) return nullptr;
    switch (pRecord->kind) {
        case META_KIND_CATALOG:
            // Only a catalog without schemas is read for tables; a failed read or a missing
            // environment leaves it as it was.
            if (ReadSchemas(FALSE, pRecord) == META_READ_NOTHING) ReadTables(pRecord);
            break;
        case META_KIND_SCHEMA: ReadTables(pRecord); break;
        // Columns are appended to any list the table has, so expanding a table twice would double
        // them; ChildrenOf asks only when there is no list.
        case META_KIND_TABLE: ReadColumns({pRecord}); break;
        default: break;
    }
    return pRecord->children.get();
}

void MetaDataReader::ExpandAll(const MetaRecordList& records) {
    for (const auto& p : records) {
        if (p->kind == META_KIND_CATALOG) {
            // The question comes only for a catalog that gave nothing. After a failure
            // ReadCatalogContents has already shown its message and set dwSkip. No is the default
            // button, and it sets the mark here.
            if (ReadCatalogContents(p.get()) == META_READ_NOTHING &&
                ZelMessageBoxById(IDS_ASK_READ_CATALOG, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, p->name) == IDNO)
                p->dwSkip = 1;
        } else if (p->kind == META_KIND_SCHEMA) {
            GetTables(p.get());
        }
    }
}

MetaRecordList* MetaDataReader::ReadLocalFiles(const char* lpszFolder, BOOL bWithColumns) {
    ZelWaitCursorScope wait;
    FreeRecords();
    m_pTop = std::make_unique<MetaRecordList>();
    IMetaLocalData& local = GetMetaLocalData();
    const CString folder(lpszFolder != nullptr ? lpszFolder : "");
    auto listFiles = [&](UINT nExtensionId, BOOL bReports) {
        const CString pattern =
            "*." + ZelLoadTextOr(nExtensionId, nExtensionId == IDS_LOCAL_TABLE_EXTENSION ? "zmb" : "zmr");
        std::error_code ec;
        // The error code keeps the iterator from throwing: a missing or unreadable folder ends the
        // loop and simply adds no records.
        for (std::filesystem::directory_iterator it(ZelNativePath(folder.GetString()), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory(ec)) continue;
            const std::string fileName = it->path().filename().string();
            if (!ZelWildcardMatch(pattern, fileName.c_str())) continue;
            CString path;
            CombinePath(folder, fileName.c_str(), path);
            const BOOL bTake = bReports ? local.IsAcceptedReportFile(path) : local.IsLocalTableFile(path);
            // The full path is the record's name, so equal file names in different folders stay
            // distinct and a file fitting both patterns is listed once.
            if (!bTake || FindMetaRecord(*m_pTop, path) != nullptr) continue;
            m_pTop->push_back(std::make_unique<MetaRecord>(path, META_KIND_TABLE, nullptr));
            MetaRecord* pRecord = m_pTop->back().get();
            // The display name also marks the record as a local file: GetChildren tests it to read
            // columns from the file rather than by SQL.
            pRecord->fileDisplayName = std::make_unique<CString>(local.CacheNameOf(path));
            if (bWithColumns) ReadLocalColumns(pRecord);
        }
    };
    // Tables go first, so they precede the reports in the list, and a file accepted by both passes
    // is kept from this one.
    listFiles(IDS_LOCAL_TABLE_EXTENSION, FALSE);
    listFiles(IDS_REPORT_EXTENSION, TRUE);
    return m_pTop.get();
}

MetaRecordList* MetaDataReader::ReadLocalColumns(MetaRecord* pRecord) {
    if (pRecord == nullptr) return nullptr;
    auto pList = std::make_unique<MetaRecordList>();
    for (const auto& column : GetMetaLocalData().ReadLocalTableColumns(pRecord->name)) {
        pList->push_back(std::make_unique<MetaRecord>(column.name, META_KIND_COLUMN, pRecord));
        pList->back()->wDataType = column.wType;
    }
    // The list is replaced, not extended, and stored even when empty, so ChildrenOf does not read
    // a file without columns again.
    pRecord->children = std::move(pList);
    return pRecord->children.get();
}

MetaRecordList* MetaDataReader::GetChildren(MetaRecord* pRecord) {
    if (pRecord != nullptr && pRecord->fileDisplayName) return ReadLocalColumns(pRecord);
    return Expand(pRecord);
}

CString MetaDataReader::DisplayNameOf(const MetaRecord* pRecord) {
    if (pRecord->fileDisplayName && !pRecord->fileDisplayName->IsEmpty()) return *pRecord->fileDisplayName;
    return pRecord->name;
}

MetaRecordList* MetaDataReader::ChildrenOf(MetaRecord* pRecord) {
    if (pRecord == nullptr) return m_pTop.get();
    // A null list means not read yet or nothing found, so such a record is asked again on each
    // call. Columns have nothing below them and are left out.
    if (!pRecord->children && pRecord->kind != META_KIND_COLUMN) GetChildren(pRecord);
    return pRecord->children.get();
}

BOOL MetaDataReader::HasCatalogLevel(BOOL bAfterReading) {
    // Before reading, the source's features answer; afterwards the first record does, as a source
    // that supports catalogs may still have returned none.
    if (!bAfterReading) return m_features.bCatalogs;
    return m_pTop && !m_pTop->empty() && m_pTop->front()->kind == META_KIND_CATALOG;
}

BOOL MetaDataReader::HasSchemaLevel(BOOL bAfterReading) {
    if (!bAfterReading) return m_features.bSchemas;
    if (!HasCatalogLevel(TRUE)) return m_pTop && !m_pTop->empty() && m_pTop->front()->kind == META_KIND_SCHEMA;
    // The first catalog with children decides for all of them, without a request.
    for (const auto& p : *m_pTop)
        if (p->children && !p->children->empty()) return p->children->front()->kind == META_KIND_SCHEMA;
    for (const auto& p : *m_pTop) {
        if (p->children) continue;
        // If no catalog has children yet, those without a list are expanded in turn until one
        // yields something, so this query can send requests and change the tree.
        MetaRecordList* pChildren = Expand(p.get());
        if (pChildren != nullptr && !pChildren->empty()) return pChildren->front()->kind == META_KIND_SCHEMA;
    }
    return FALSE;
}
