// The instance and HTML tests build queries without the query layer's
// services: their column items report no errors and ask the active user
// class of the catalog in use, as the catalog's own services have them, and
// their queries run over the bare query model's own forms (no prompts).
#include "QueryServices.h"
#include "catalog/model/AtDbCol.h"
#include "ZelService.h"

#include <gtest/gtest.h>

namespace {

class ColumnItemServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (ZelService<IAtColumnItemServices>::Find() == nullptr) SetColumnItemServices(&m_columnItems);
        InstallQueryModelForms();
    }

private:
    IAtColumnItemServices m_columnItems;
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new ColumnItemServicesEnvironment);

}  // namespace
