/*
 * Builds the sample catalog from a database and proves it by opening it again. AttachedDatabase
 * connects the database and installs it for the metadata reader, AddRecords copies the reader's
 * records into a catalog tree, and BuildSampleCatalog puts that tree into a new file with a
 * creator profile, joins and folders. The file is saved, closed, reopened for reading and
 * described in a contents report. A failing step reports through SampleStepError and returns the
 * result as far as it was filled, so ok is true only when the last step has succeeded.
 */
#include "SampleCatalog.h"

#include "SampleDatabase.h"
#include "SampleSteps.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "Brannoc.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/report/CatalogContentsReport.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The program's SQL environment with the sample database attached,
// installed as the metadata reader's environment for its lifetime.
class AttachedDatabase {
public:
    // Installs the environment for the metadata reader as its last step, so a failed attach leaves
    // the reader's environment as it was.
    bool Attach(const SampleDatabase& database, const std::string& name, std::string& why) {
        if (!m_environment.Initialize()) {
            why = "the database layer did not start";
            return false;
        }
        std::error_code ec;
        // Checked before connecting, so that a wrong path is reported by name. An error while
        // looking at the path counts as a missing file, since the error_code form does not throw.
        if (database.IsFile() && !std::filesystem::is_regular_file(database.physical, ec)) {
            why = "there is no database file at " + database.physical;
            return false;
        }
        int code = 0;
        const ConnectInfo definition(name.c_str(), database.physical.c_str(), "LOCAL", database.code.c_str(),
                                     database.Security().c_str());
        if (!m_environment.Connect(nullptr, definition, nullptr, database.password.c_str(), &code)) {
            why = SampleConnectFailure(database, code);
            return false;
        }
        m_environment.SetDatabaseAttached(TRUE);
        m_pPrevious = SetMetaSqlEnvironment(&m_meta);
        m_bInstalled = true;
        return true;
    }
    // The destructor's body runs before the members are destroyed, so the former environment is
    // back in place before m_meta goes away.
    ~AttachedDatabase() {
        if (m_bInstalled) SetMetaSqlEnvironment(m_pPrevious);
    }

private:
    // Must stay declared before m_meta, which keeps its address: members are built in this order
    // and destroyed in reverse.
    SqlEnvironment m_environment{nullptr, TRUE};
    SqlEnvironmentMeta m_meta{&m_environment};
    IMetaSqlEnvironment* m_pPrevious = nullptr;
    // Tells whether there is anything to put back; a null m_pPrevious alone could also mean that
    // no environment was installed before.
    bool m_bInstalled = false;
};


// Plain levels (META_KIND_LEVEL) have no case of their own and become AT_LEVEL_UNSETTLED.
int LevelKindOf(int nRecordKind) {
    switch (nRecordKind) {
        case META_KIND_CATALOG: return AT_LEVEL_CATALOG;
        case META_KIND_SCHEMA: return AT_LEVEL_SCHEMA;
        default: return AT_LEVEL_UNSETTLED;
    }
}

// Copies the reader's records below pParent into the metadata tree: levels
// and tables (the tables of one parent have their columns read in one go).
// With a schema, only that schema's level is taken: the database may hold
// others that are no part of the sample.
void AddRecords(MetaDataReader& reader, MetaRecordList& records, AtParent* pParent, std::vector<AtTable*>& tables,
                SampleCatalogResult& result, const std::string& schema) {
    // The tables are gathered in a pass of their own because the second pass reads their children,
    // which ReadColumns has to fill first. The pointers are borrowed from records.
    std::vector<MetaRecord*> tableRecords;
    for (const auto& pRecord : records) {
        if (pRecord->kind == META_KIND_TABLE) tableRecords.push_back(pRecord.get());
    }
    if (!tableRecords.empty()) reader.ReadColumns(tableRecords);

    for (const auto& pRecord : records) {
        if (pRecord->kind == META_KIND_TABLE) {
            auto* pTable = new AtDbTable(pRecord->name, pParent, pRecord->dwSynonym != 0);
            // The list runs on through all levels in reading order; the joins and the folders are
            // later made from it.
            tables.push_back(pTable);
            ++result.tables;
            // A table without column records stays in the tree and in the count; it just adds no
            // columns.
            if (!pRecord->children) continue;
            for (const auto& pColumn : *pRecord->children) {
                if (pColumn->kind != META_KIND_COLUMN) continue;
                auto* pNew = new AtColumn(pColumn->name, pTable, pColumn->wDataType);
                pNew->SetKey(pColumn->dwKey != 0);
                ++result.columns;
            }
        } else if (pRecord->kind == META_KIND_CATALOG || pRecord->kind == META_KIND_SCHEMA ||
                   pRecord->kind == META_KIND_LEVEL) {
            if (pRecord->dwSkip != 0) continue;
            // The filter applies to schema records only. With schema "SALES", a catalog record is
            // still entered, its schema SALES is taken and its schema HR is passed over; an empty
            // schema takes them all.
            if (!schema.empty() && pRecord->kind == META_KIND_SCHEMA && pRecord->name != schema.c_str()) continue;
            MetaRecordList* pChildren = reader.ChildrenOf(pRecord.get());
            // Tested before the node is made, so a level with no records below it leaves no empty
            // node. A level whose children are all filtered out still gets one.
            if (pChildren == nullptr || pChildren->empty()) continue;
            auto* pLevel = new AtTblParent(pRecord->name, pParent, LevelKindOf(pRecord->kind));
            // The same tables and result go down with each call, so the counts add up over the
            // whole tree.
            AddRecords(reader, *pChildren, pLevel, tables, result, schema);
        }
    }
}

// Counts the leaves at every depth and not the subfolders themselves: a folder with three items
// and a subfolder of two gives 5.
int CountFolderItems(const AtFolder& folder) {
    int n = 0;
    for (POSITION pos = folder.GetChildren().GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the child at pos and moves pos on, which is what ends the loop.
        const CObject* pChild = folder.GetChildren().GetNext(pos);
        if (const auto* pSub = dynamic_cast<const AtFolder*>(pChild)) {
            n += CountFolderItems(*pSub);
        } else {
            ++n;
        }
    }
    return n;
}


}  // namespace

// Short form for a SQLite file; the work is done in the overload below.
SampleCatalogResult BuildSampleCatalog(const std::string& databasePath, const std::string& outputFolder,
                                       const SampleCatalogOptions& options, std::ostream& log) {
    return BuildSampleCatalog(SqliteSampleDatabase(databasePath), outputFolder, options, log);
}

SampleCatalogResult BuildSampleCatalog(const SampleDatabase& database, const std::string& outputFolder,
                                       const SampleCatalogOptions& options, std::ostream& log) {
    SampleCatalogResult result;
    std::error_code ec;
    // A failure here is not tested; it shows when the catalog file cannot be created in the
    // folder.
    std::filesystem::create_directories(outputFolder, ec);
    const std::string folder = std::filesystem::absolute(outputFolder, ec).lexically_normal().string();
    const std::string catalogPath = (std::filesystem::path(folder) / SAMPLE_CATALOG_FILE).string();
    const std::string reportPath = (std::filesystem::path(folder) / SAMPLE_REPORT_FILE).string();

    // 1. The database's metadata.
    const std::string databaseName = options.databaseName.empty() ? database.DefinitionName() : options.databaseName;
    // Lives until the function returns, on every path, so the database stays attached while the
    // catalog is built, reopened and reported on.
    AttachedDatabase attached;
    std::string why;
    if (!attached.Attach(database, databaseName, why)) {
        SampleStepError("Reading the metadata", "the database could not be attached: " + why);
        return result;
    }
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTop = reader.ReadTree(FALSE);
    if (pTop == nullptr || pTop->empty()) {
        SampleStepError("Reading the metadata", "the database lists no tables");
        return result;
    }
    // Held by the unique_ptr until the catalog takes it over, so that the early return for an
    // empty table list frees the root.
    auto pRoot = std::make_unique<AtRoot>();
    auto* pDb = new AtDBase(databaseName.c_str(), database.physical.c_str(), "", database.code.c_str(),
                            database.Security().c_str(), pRoot.get());
    // Borrowed pointers to nodes of the tree under pRoot, used only until the new catalog is
    // closed.
    std::vector<AtTable*> tables;
    AddRecords(reader, *pTop, pDb, tables, result, database.schema);
    if (tables.empty()) {
        SampleStepError("Reading the metadata", "the database lists none of the sample's tables");
        return result;
    }
    log << "  Read the metadata: " << result.tables << " tables, " << result.columns << " columns\n";

    // 2. A new catalog holding it, with its creator class logged on.
    std::filesystem::remove(catalogPath, ec);
    {
        // The block ends this CatFile and its scope before the same path is opened again in step
        // 6.
        CatFile file;
        if (!file.Create(catalogPath.c_str())) {
            SampleStepError("Creating the catalog", "the file " + catalogPath + " could not be created");
            return result;
        }
        // Has to come before the folder list is stamped, which reads the time back from the file.
        // Zero leaves the creation time as Create set it.
        if (options.createTime != 0) file.SetCreateTime(CTime(options.createTime));
        file.SetDescription("The sample business database");
        OpenCatalogScope inUse(&file);
        // From here the catalog holds the tree and pRoot is null.
        file.SetRoot(pRoot.release());
        auto* pAdmin = new AtCatalogAdmin;
        pAdmin->CreateDefaultProfiles(2);
        file.SetCatalogAdmin(pAdmin);
        pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");

        // 3. The joins proposed from matching key columns.
        auto* pMap = new AtMap;
        CObList tableList;
        for (AtTable* pTable : tables) tableList.AddTail(pTable);
        // The same list is passed on both sides, so the sample's tables are matched among
        // themselves.
        pMap->ProposeJoins(tableList, tableList, AT_MATCH_KEYS_ONLY, FALSE);
        result.joins = static_cast<int>(pMap->GetJoins().GetCount());
        file.SetMap(pMap);
        log << "  Proposed joins from key columns: " << result.joins << "\n";

        // 4. One folder of column items per table.
        auto* pList = new AtCatList;
        // The list carries the catalog's own creation time, so a fixed createTime gives the same
        // stamp on each run.
        pList->SetTimeStamp(file.GetCreateTime());
        file.SetCatList(pList);
        for (AtTable* pTable : tables) {
            // A table for which no folder comes back is passed over and not counted.
            if (AtFolder* pFolder = pList->AddTableFolder(pTable, nullptr, nullptr, "")) {
                ++result.folders;
                result.items += CountFolderItems(*pFolder);
            }
        }
        log << "  Built folders: " << result.folders << " folders, " << result.items << " column items\n";
        if (result.items == 0 && result.columns > 0) {
            log << "  (column items are not tree nodes in this build: the folders are empty)\n";
        }

        // 5. Saved. A catalog that could not be saved whole is no output of
        // this run: the file its creation began goes again.
        if (!file.Save()) {
            // Closed before it is removed, since some platforms do not delete an open file.
            file.Close();
            std::filesystem::remove(catalogPath, ec);
            SampleStepError("Saving the catalog", "the catalog could not be saved to " + catalogPath);
            return result;
        }
        file.Close();
    }
    // Save has reported success by now; this looks at the file itself as well.
    if (!SampleOutputWritten(catalogPath, why)) {
        SampleStepError("Saving the catalog", why);
        return result;
    }
    // Set before the reopening, so after a later failure the caller still learns of the saved
    // catalog although ok is false.
    result.catalogPath = catalogPath;
    log << "  Saved the catalog\n";

    // 6. Opened again, and its contents report written.
    CatFile reopened;
    if (reopened.Open(catalogPath.c_str(), CATFILE_MODE_SHARED_READ, TRUE) != CATFILE_OPEN_OK) {
        SampleStepError("Re-opening the catalog", std::string(reopened.GetOpenFailureText().GetString()));
        return result;
    }
    OpenCatalogScope inUse(&reopened);
    AtCatalogAdmin* pAdmin = reopened.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    // The root is asked for without loading, so this passes only if opening the file has already
    // brought it in.
    if (reopened.GetRoot(CATFILE_LOAD_NEVER) == nullptr || pAdmin == nullptr) {
        SampleStepError("Re-opening the catalog", "its contents could not be read");
        return result;
    }
    // The creator of a new catalog has no password.
    if (!pAdmin->HasActiveProfile()) pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    log << "  Re-opened the catalog\n";

    // Written from the reopened file and not from the tree built above, so the report shows what
    // was really saved.
    CatalogContentsReport report(&reopened);
    if (!report.Write(reportPath.c_str())) {
        SampleStepError("Writing the contents report", "the file " + reportPath + " could not be written");
        return result;
    }
    if (!SampleOutputWritten(reportPath, why)) {
        SampleStepError("Writing the contents report", why);
        return result;
    }
    result.reportPath = reportPath;
    log << "  Wrote the contents report\n";
    result.ok = true;
    return result;
}
