// The prompt layer's test program runs the layer over the bare query model:
// the query model's own forms of the services the prompt layer builds on,
// without the catalog's services or the governor (no catalog is open); the
// prompt layer itself is installed over them by the tests' fixture.
#include <gtest/gtest.h>

#include "QueryServices.h"

namespace {

class PromptServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new PromptServicesEnvironment);

}  // namespace
