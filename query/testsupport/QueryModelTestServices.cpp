// A test program that links this runs its queries over the bare query model:
// the query model's own forms of the services the layers above replace (no
// prompts unless the tests install the prompt layer over them, catalog
// values without report documents, errors in message boxes), without the
// catalog's services or the governor.
#include "QueryServices.h"

#include <gtest/gtest.h>

namespace {

class QueryModelServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new QueryModelServicesEnvironment);

}  // namespace
