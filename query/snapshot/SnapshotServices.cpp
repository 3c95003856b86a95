/*
 * Connects the query model to the snapshot tables: it installs the factory that creates them, the
 * default answers about local data files and the source index, and it moves or drops the fetched
 * results of query copies. InstallSnapshotServices has to run before CreateSnapshotTableOfReadKind
 * meets a crosstab, because that branch goes through the installed factory.
 */
#include "query/snapshot/SnapshotServices.h"

#include "query/snapshot/AtLocalSnapShotTable.h"
#include "query/snapshot/AtRemoteSnapShotTable.h"
#include "query/snapshot/AtXtabSnapshotTable.h"
#include "query/snapshot/HotFileFolders.h"
#include "data/snapfile/SourceNameIndex.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ZelService.h"

namespace {

class SnapshotFactory : public IQuerySnapshotFactory {
public:
    CObject* CreateLocalSnapshot() override { return new AtLocalSnapShotTable("", nullptr, ""); }

    // The remote table is described wholly by what the query says of its result: the report
    // columns' names in list order, the connection texts, the table name and the overflow tables.
    CObject* CreateRemoteSnapshot(AtQuery& query) override {
        CObList columns;
        query.GetReportColumns(columns);
        CStringList names;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            names.AddTail(static_cast<AtQCol*>(columns.GetNext(pos))->GetName());
        RemoteConnectionTexts connection;
        connection.database = query.GetResultDatabaseName();
        connection.location = query.GetResultLocation();
        connection.type = query.GetResultType();
        connection.user = query.GetResultUser();
        connection.password = query.GetResultPassword();
        return new AtRemoteSnapShotTable("", nullptr, "", query.GetResultTableName(), query.GetOverflowMap(),
                                         query.GetOverflowTableCount(), names, connection);
    }

    CObject* CreateXtabSnapshot() override { return new AtXtabSnapshotTable; }

    CObject* CreateHotFileTable(const char* lpszPath, AtParent* pParent) override {
        auto* pTable = new AtLocalSnapShotTable(lpszPath, pParent, "");
        // Called before the table is handed out, so that no caller holds a table over a named file
        // without it.
        pTable->KeepFile();
        return pTable;
    }
};

}  // namespace

void InstallSnapshotServices() {
    // Static because only its address is registered: the factory must outlive this call.
    static SnapshotFactory factory;
    SetQuerySnapshotFactory(&factory);
    // The catalog's metadata reader lists local data files as tables. A
    // program that installed its own answers (the application's also take
    // report files) keeps them.
    static HotFileLocalData s_localData;
    // The cast succeeds for HotFileLocalData and the classes derived from it, and gives null when
    // nothing is installed yet.
    if (dynamic_cast<HotFileLocalData*>(ZelService<IMetaLocalData>::Find()) == nullptr) SetMetaLocalData(&s_localData);
    InitSourceIndex();
}

void EndSnapshotServices() { TrimSourceIndex(); }

CObject* CreateSnapshotTableOfReadKind() {
    if (IsReadingCrosstabSnapshot()) return GetQuerySnapshotFactory().CreateXtabSnapshot();
    return new AtLocalSnapShotTable();
}

void HandOverQueryResults(AtQuery& from, AtQuery& to) { to.TakeRunResourceFrom(from); }

void ReleaseQueryResults(AtQuery& query) {
    query.ReleaseRunResource();
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(&query)) {
        // The inner query may be absent or the query itself; the second test keeps the same
        // results from being released twice.
        if (AtQuery* pInner = pPower->GetInnerQuery(); pInner != nullptr && pInner != &query) pInner->ReleaseRunResource();
    }
}
