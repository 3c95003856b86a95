// The prompt dialogs' test program runs over the bare query model: the query
// model's own forms of the services the layers above replace, without the
// catalog's services or the governor; the prompt layer that the tests
// install builds on them.
#include <gtest/gtest.h>

#include "QueryServices.h"

namespace {

class PromptDialogServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallQueryModelForms(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new PromptDialogServicesEnvironment);

}  // namespace
