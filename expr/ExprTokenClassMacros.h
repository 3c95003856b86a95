// Declares and implements a token class whose whole state is its row.
#pragma once

#include "ExprTokenTable.h"

#define ZEL_EXPR_ROW_TOKEN(cls, base, id)                   \
    class cls : public base {                               \
        DECLARE_SERIAL(cls)                                 \
    public:                                                 \
        cls() : base(ExprTokenRowOf(id)) {}                 \
    };

// A row token that builds its own SQL node (BuildRequestNode is defined
// with the token family's nodes).
#define ZEL_EXPR_NODE_TOKEN(cls, base, id)                                  \
    class cls : public base {                                               \
        DECLARE_SERIAL(cls)                                                 \
    public:                                                                 \
        cls() : base(ExprTokenRowOf(id)) {}                                 \
        CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;   \
    };

#define ZEL_EXPR_IMPLEMENT_ROW_TOKEN(cls, base, id) IMPLEMENT_SERIAL(cls, base, 0)
