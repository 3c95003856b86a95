// The expression editor's test program runs over the bare query model: the
// query model's own forms of the services the layers above replace (the
// value pick list's query among them), without the catalog's services or
// the governor.
#include <gtest/gtest.h>

#include "QueryServices.h"

namespace {

class ExprEditorServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new ExprEditorServicesEnvironment);

}  // namespace
