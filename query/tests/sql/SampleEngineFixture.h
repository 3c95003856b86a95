// Sample queries that run: the sample catalog's test (SampleQueryFixture.h)
// with the query road attached to a copy of the sample database on the
// engine the test is given (SQLite or PostgreSQL), and a plain connection to
// the same data for the expected rows. PostgreSQL tests are skipped when no
// test server is configured.
#pragma once

#include <string>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "SampleQueryFixture.h"
#include "data/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"

namespace sqlq {

class SampleEngineQueryTest : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    BrnTestDb m_db;
    SampleEngine m_oracle;
    SqlEnvironmentHandle m_env;
    QueryRunResourceFactory m_previousFactory = nullptr;
    std::string m_cache;
};

}  // namespace sqlq
