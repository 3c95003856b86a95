// The SQL texts of list and grouped queries over the sample catalog.
#include "SampleQueryFixture.h"

using namespace sqlq;

namespace {

class ListQuerySql : public SampleQueryTest {};

TEST_F(ListQuerySql, OneTableList) {
    AtPowerQuery query;
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Customers", "City");
    EXPECT_EQ(Sql(query), "");
}

}  // namespace
