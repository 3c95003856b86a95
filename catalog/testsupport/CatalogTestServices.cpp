// Every catalog test program runs with the catalog's services installed, as
// the program does from its start.
#include "catalog/services/CatalogServices.h"

#include <gtest/gtest.h>

namespace {

class CatalogServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallCatalogServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CatalogServicesEnvironment);

}  // namespace
