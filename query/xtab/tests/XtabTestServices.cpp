// The crosstab test program runs with the catalog's and the query
// model's services installed, as the program does from its start.
#include <gtest/gtest.h>

#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"

namespace {

class XtabServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new XtabServicesEnvironment);

}  // namespace
