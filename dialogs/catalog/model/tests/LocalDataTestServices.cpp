// The tables model makes the tables of local data files through the
// snapshot layer and lists them through its answers, as the program does
// once its services are installed.
#include <gtest/gtest.h>

#include "query/snapshot/SnapshotServices.h"

namespace {

class LocalDataServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallSnapshotServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new LocalDataServicesEnvironment);

}  // namespace
