// The mediator tests run with the catalog's and the query model's services
// installed, as the program does from its start.
#include <gtest/gtest.h>

#include "MediatorTestSupport.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"

IMPLEMENT_SERIAL(AtCond, ZelObject, 0)

namespace {

class MediatorServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new MediatorServicesEnvironment);

}  // namespace
