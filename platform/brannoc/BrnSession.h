// What one attached connection keeps for the translation of its statements:
// it answers the declared columns of the tables a statement reads, makes
// the snapshot files it names readable, and creates the PostgreSQL session
// functions it calls (once per session; again after a rollback, which may
// have undone them).
#pragma once

#include "BrnBackend.h"
#include "BrnDialect.h"
#include "BrnSqlResolver.h"
#include "BrnTranslate.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

class BrnSession final : public BrnSqlSchema {
public:
    BrnSession(BrnBackendConnection& conn, BrnEngine engine) : conn_(conn), engine_(engine) {}

    bool TableColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) override;
    bool SnapshotTable(const std::string& path, std::vector<BrnSqlColumnInfo>& columns, std::string& table,
                       std::string& error) override;

    // Runs what the translated statement needs before it is prepared.
    int PrepareFor(const BrnTranslation& t, BrnBackendError& err);
    // The transaction was rolled back: session functions and snapshot
    // tables made in it may be gone; they are made again when next needed.
    void RolledBack() {
        createdFunctions_.clear();
        snapshots_.clear();
    }

    // Statements the last translation ran to load snapshot tables.
    std::vector<std::string> TakeSetupStatements();

private:
    void MarkIntervalColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns);
    // Runs one statement without a result; BRN_OK or the engine's status.
    int Run(const std::string& sql, BrnBackendError& err);

    BrnBackendConnection& conn_;
    BrnEngine engine_;
    std::set<BrnSqlFn> createdFunctions_;
    std::vector<std::string> setup_;
    // Snapshot tables by stored path, with the file's time and size when
    // they were loaded.
    struct Snapshot {
        std::string table;
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::vector<BrnSqlColumnInfo> columns;
    };
    std::map<std::string, Snapshot> snapshots_;
    int snapshotCounter_ = 0;
};
