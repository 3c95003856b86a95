// The product's services (the text resource among them) for every test.
#include <gtest/gtest.h>

#include "ProductServices.h"

namespace {

class AutomationTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new AutomationTestEnvironment);

}  // namespace
