// The program runs with the catalog's, the query model's and the snapshot
// tables' services installed, as the program does from its start, and with
// the drawing tests' own faces pinned before the first font is looked up.
#include <gtest/gtest.h>

#include "platform/gdi/tests/GdiTestSupport.h"
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "query/snapshot/SnapshotServices.h"

namespace {

class HtmlEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        gditest::PinFonts();
        InstallCatalogServices();
        InstallQueryServices();
        InstallSnapshotServices();
    }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new HtmlEngineEnvironment);

}  // namespace
