// The tests run with the product's services installed, as the program does
// from its start (the SQL environment reaches the sample database).
#include <gtest/gtest.h>

#include "ProductServices.h"

namespace {

class WizardReportEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WizardReportEnvironment);

}  // namespace
