// The publishing test program runs its fake reports' queries over the bare
// query model: the query model's own forms of the services the layers above
// replace, without the catalog's services or the governor.
#include <gtest/gtest.h>

#include "QueryServices.h"

namespace {

class PublishServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new PublishServicesEnvironment);

}  // namespace
