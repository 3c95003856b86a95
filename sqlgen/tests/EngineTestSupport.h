// The sample database attached through the database layer, for tests that
// run generated statements: SQLite always, PostgreSQL when the loopback
// test server is up (ZEL_PG_* set; ZEL_PG_START_FAILED=1 makes its absence
// a failure). Rows come back as texts ("NULL" for a null), so that tests
// compare them with rows written out by hand.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BrnRequest.h"
#include "BrnRowLayout.h"
#include "BrnSqlServer.h"
#include "platform/brannoc/tests/BrnTestDb.h"

using EngineRows = std::vector<std::vector<std::string>>;

class SampleEngine {
public:
    ~SampleEngine() {
        if (m_bAttached) m_server.Terminate();
        m_db.Destroy();
    }

    // FALSE with the test failed, or skipped (bSkipped) when PostgreSQL is
    // not configured.
    bool Attach(const std::string& engine, bool& bSkipped) {
        bSkipped = false;
        if (engine == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr) {
            ADD_FAILURE() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
            return false;
        }
        std::string why;
        if (!m_db.Create(engine, why)) {
            if (engine == "PostgreSQL" && !BrnTestDb::PgAvailable()) {
                bSkipped = true;
                return false;
            }
            ADD_FAILURE() << why;
            return false;
        }
        long mustReport = 1;
        if (m_server.Initialize(&mustReport, "") != BRN_INIT_READY) {
            ADD_FAILURE() << "the database layer is not ready";
            return false;
        }
        m_bAttached = true;
        if (m_server.AttachDirect("Sample", m_db.connect.c_str(), m_db.user.c_str(), m_db.password.c_str(),
                                  m_db.code.c_str(), 0, 0, nullptr, nullptr) != BRN_OK) {
            ADD_FAILURE() << BrnTestExplain(m_server);
            return false;
        }
        return true;
    }

    // Every row of the statement, each value as text; the parameters are
    // bound as texts in the order the statement first names them.
    EngineRows Rows(const std::string& sql, const std::vector<std::string>& parameters = {}) {
        EngineRows rows;
        BrnRequest request(&m_server);
        request.Initialize(0);
        request.SetSqlText(sql.c_str());
        if (request.PrepareRequest() != 1) {
            ADD_FAILURE() << "prepare failed: " << BrnTestExplain(m_server) << "\n" << sql;
            return rows;
        }
        if (request.GetParmVarCount() != static_cast<int>(parameters.size())) {
            ADD_FAILURE() << "the statement has " << request.GetParmVarCount() << " parameters\n" << sql;
            return rows;
        }
        for (size_t i = 0; i < parameters.size(); ++i) request.InitializeParmVar(static_cast<int>(i), parameters[i].c_str());
        if (BrnTestOpen(m_server, request) != BRN_OK) {
            ADD_FAILURE() << "open failed: " << BrnTestExplain(m_server) << "\n" << sql;
            return rows;
        }
        for (const std::vector<BYTE>& row : BrnTestFetchAll(m_server, request)) {
            std::vector<std::string> values;
            for (int i = 0; i < request.GetVarCount(); ++i) values.push_back(Value(request, row, i));
            rows.push_back(values);
        }
        m_server.CursorClose(request);
        return rows;
    }

    bool IsPg() const { return m_db.code == "PG"; }

private:
    static std::string Value(BrnRequest& request, const std::vector<BYTE>& row, int nColumn) {
        BrnVarInfo info;
        if (request.GetVarInfo(nColumn, &info) != 1) return "?";
        if (info.indicatorOffset != 0 && row[info.offset + info.indicatorOffset] != 0) return "NULL";
        const BrnTypeShape shape{info.sqlType, info.length, info.scale, info.precision};
        const BrnValue value = BrnDecodeValue(shape, row.data() + info.offset);
        switch (value.kind) {
            case BrnValue::Null: return "NULL";
            case BrnValue::Int: return std::to_string(value.i);
            case BrnValue::Real: return std::to_string(value.d);
            default: return value.s;
        }
    }

    BrnTestDb m_db;
    BrnSqlServer m_server;
    bool m_bAttached = false;
};

#define ATTACH_ENGINE_OR_RETURN(engine, name)                                              \
    do {                                                                                   \
        bool bSkipped_ = false;                                                            \
        if (!(engine).Attach(name, bSkipped_)) {                                           \
            if (bSkipped_) GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)"; \
            return;                                                                        \
        }                                                                                  \
    } while (0)
