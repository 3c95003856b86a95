// Every meta-query test program runs with the services of the layers below
// installed, as the program does from its start.
#include <gtest/gtest.h>

#include "PromptLayer.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"

namespace {

class MetaQueryServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InstallCatalogServices();
        InstallQueryServices();
        InstallPromptLayer();
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new MetaQueryServicesEnvironment);

}  // namespace
