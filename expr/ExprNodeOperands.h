// The operand nodes that the conversion hands a token's BuildRequestNode.
#pragma once

#include "CExpr.h"
#include "CollArrays.h"

// Operand nIndex, or null past the end.
inline CExpr* OperandAt(CObArray& operands, INT_PTR nIndex) {
    return nIndex < operands.GetSize() ? static_cast<CExpr*>(operands.GetAt(nIndex)) : nullptr;
}
