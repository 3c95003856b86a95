// The value-fetch test program runs the fetcher over the bare query model:
// the query model's own forms of the services the layers above replace,
// without the catalog's services or the governor (no catalog is open).
#include <gtest/gtest.h>

#include "QueryServices.h"

namespace {

class ValueFetchServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new ValueFetchServicesEnvironment);

}  // namespace
