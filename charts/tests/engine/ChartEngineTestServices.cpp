// The program runs with the catalog's, the query model's and the snapshot
// tables' services installed, as the program does from its start.
#include <gtest/gtest.h>

#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "query/snapshot/SnapshotServices.h"

namespace {

class ChartEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
        InstallSnapshotServices();
    }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ChartEngineEnvironment);

}  // namespace
