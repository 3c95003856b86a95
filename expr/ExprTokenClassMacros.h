// Declares and implements a token class whose whole state is its row.
#pragma once

#include "ExprTokenTable.h"

#define ZEL_EXPR_ROW_TOKEN(cls, base, id)                   \
    class cls : public base {                               \
        DECLARE_SERIAL(cls)                                 \
    public:                                                 \
        cls() : base(ExprTokenRowOf(id)) {}                 \
    };

#define ZEL_EXPR_IMPLEMENT_ROW_TOKEN(cls, base, id) IMPLEMENT_SERIAL(cls, base, 0)
