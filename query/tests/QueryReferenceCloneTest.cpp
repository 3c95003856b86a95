// A copy of a reference to a query column (the summary dialog copies the
// values it sums) refers to that same column: the column stays the
// query's. A copy that carried a column of its own would leave that column
// to nobody.
#include "QueryTestSupport.h"

using namespace qtest;

namespace {

TEST(QueryReferenceClone, ACopyRefersToTheSameColumn) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQRef reference(pAmount);
    AtValue* pCopy = reference.Clone();
    auto* pReference = dynamic_cast<AtQRef*>(pCopy);
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->GetColumn(), pAmount);
    EXPECT_EQ(pReference->GetName(), "Amount");
    EXPECT_EQ(pReference->GetDataType(), pAmount->GetDataType());
    // An object read from an archive holds the one reference of its reader.
    pCopy->Release();
}

}  // namespace
