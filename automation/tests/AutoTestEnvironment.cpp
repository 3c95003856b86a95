// The product's services (the text resource among them) for every test.
#include <gtest/gtest.h>

#include "AutoCatalog.h"
#include "ApplicationServices.h"

namespace {

class AutomationTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallApplicationServices();
        InstallAutomationServices();
    }
    void TearDown() override { EndAutomationServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new AutomationTestEnvironment);

}  // namespace
