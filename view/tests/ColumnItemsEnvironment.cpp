// The command tests build queries over catalog columns without the catalog
// layer's services: their column items report no errors, as the catalog's
// own services have them, and the queries run over the bare query model's
// forms (no prompts).
#include "QueryServices.h"
#include "ZelService.h"
#include "catalog/model/AtDbCol.h"

#include <gtest/gtest.h>

namespace {

class ColumnItemsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (ZelService<IAtColumnItemServices>::Find() == nullptr) SetColumnItemServices(&m_columnItems);
        InstallQueryModelForms();
    }

private:
    IAtColumnItemServices m_columnItems;
};

const ::testing::Environment* const g_pColumnItems = ::testing::AddGlobalTestEnvironment(new ColumnItemsEnvironment);

}  // namespace
