// The program runs with the product's services installed, as the program
// does from its start.
#include <gtest/gtest.h>

#include "ProductServices.h"

namespace {

class QuerySqlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new QuerySqlEnvironment);

}  // namespace
