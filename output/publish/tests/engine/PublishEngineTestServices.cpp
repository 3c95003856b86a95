// The program runs with the catalog's, the query model's and the snapshot
// tables' services installed, as the program does from its start.
#include <gtest/gtest.h>

#include "platform/gdi/tests/GdiTestSupport.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "query/snapshot/SnapshotServices.h"

namespace {

class InstanceEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The drawing tests' own faces, before the first font is looked up.
        gditest::PinFonts();
        InstallCatalogServices();
        InstallQueryServices();
        InstallSnapshotServices();
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new InstanceEngineEnvironment);

}  // namespace
