// A sample database attached through the metadata environment, for the
// reader and node tests: SQLite always, PostgreSQL when the loopback test
// server is up (ZEL_PG_* set; ZEL_PG_START_FAILED=1 makes its absence a
// failure), the SQLite file through the SQLite ODBC driver when the test
// odbcinst.ini is set (ODBCSYSINI).
#pragma once

#include "platform/brannoc/tests/BrnTestDb.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Counts closed requests and can hide metadata features.
class CountingEnvironment : public SqlEnvironmentMeta {
public:
    using SqlEnvironmentMeta::SqlEnvironmentMeta;
    int Features(int nCount, const BYTE* pIds, signed char* pAnswers) override {
        const int rc = SqlEnvironmentMeta::Features(nCount, pIds, pAnswers);
        for (int i = 0; rc == 0 && i < nCount; ++i) {
            if (forced.find(static_cast<char>(pIds[i])) != std::string::npos) pAnswers[i] = 1;
            if (hidden.find(static_cast<char>(pIds[i])) != std::string::npos) pAnswers[i] = 0;
        }
        return rc;
    }
    void OnRequestClosed(BOOL bKeepAttached) override { ++(bKeepAttached ? keptOpen : mayDetach); }

    std::string forced, hidden;   // feature characters answered 1 / 0
    int keptOpen = 0, mayDetach = 0;
};

class AttachedSampleDb {
public:
    // FALSE (with the test failed or skipped) when the engine is unavailable.
    bool Attach(const std::string& engine) {
        std::string why;
        if (engine == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr) {
            ADD_FAILURE() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
            return false;
        }
        if (!db.Create(engine, why)) {
            if ((engine == "PostgreSQL" && !BrnTestDb::PgAvailable()) ||
                (engine == "SQLiteOdbc" && !BrnTestDb::SqliteOdbcAvailable())) {
                skipped = why;
                return false;
            }
            ADD_FAILURE() << why;
            return false;
        }
        if (!environment.Initialize()) {
            ADD_FAILURE() << "layer not ready";
            return false;
        }
        int code = 0;
        if (!environment.Connect(nullptr, ConnectInfo("Sample", db.connect.c_str(), "LOCAL", db.code.c_str(), ""),
                                 db.user.c_str(), db.password.c_str(), &code)) {
            ADD_FAILURE() << "the sample database does not attach: " << code;
            return false;
        }
        environment.SetDatabaseAttached(TRUE);
        previous = SetMetaSqlEnvironment(&env);
        installed = true;
        return true;
    }
    ~AttachedSampleDb() {
        if (installed) SetMetaSqlEnvironment(previous);
        environment.Detach();
        db.Destroy();
    }
    bool IsPg() const { return db.code == "PG"; }

    BrnTestDb db;
    SqlEnvironment environment{nullptr, TRUE};
    BrnSqlServer& server = environment.GetServer();
    CountingEnvironment env{&environment};
    IMetaSqlEnvironment* previous = nullptr;
    bool installed = false;
    std::string skipped;   // why the engine is not there to test
};

#define ATTACH_SAMPLE_OR_RETURN(sample, engine)                                                   \
    do {                                                                                          \
        if (!(sample).Attach(engine)) {                                                           \
            if (!(sample).skipped.empty()) GTEST_SKIP() << (sample).skipped;                        \
            return;                                                                               \
        }                                                                                         \
    } while (0)
