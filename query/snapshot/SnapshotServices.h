// The snapshot tables' side of the services the query model calls: the
// factory of snapshot tables, and the query operations the tables need
// when they replace or drop a query copy. A program calls
// InstallSnapshotServices once at start, after InstallQueryServices.
#pragma once

class AtQuery;
class CObject;

// Also loads the settings of the local-data source index.
void InstallSnapshotServices();
// At the program's end: prunes the local-data source index.
void EndSnapshotServices();

// The kind the old class name of every stored snapshot table stands for: a
// crosstab snapshot while a crosstab query reads its table, else a local
// snapshot.
CObject* CreateSnapshotTableOfReadKind();

// The new query copy takes over the fetched results of the old one.
void HandOverQueryResults(AtQuery& from, AtQuery& to);
// The query's results go (a crosstab query's inner query's too).
void ReleaseQueryResults(AtQuery& query);
