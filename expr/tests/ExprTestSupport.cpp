/*
 * Makes TestValue storable in archives and builds its named column node.
 */
#include "ExprTestSupport.h"

#include "CExprStructural.h"

IMPLEMENT_SERIAL(TestValue, AtValue, 0)

CExpr* TestValue::BuildRequestExpr() {
    auto* node = new CExprDbCol;
    node->InitText(GetName());
    return node;
}
