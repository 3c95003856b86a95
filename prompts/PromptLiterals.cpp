/*
 * Builds the literal node for a value text by choosing a node class from the data type and passing
 * the text to that class's setter. The caller owns the node returned.
 */
#include "PromptLiterals.h"

#include "AtPrompt.h"
#include "CExprLiteral.h"
#include "SqlGenerationErrors.h"
#include "SqlValueGrammar.h"

namespace {

template <class Literal>
CExpr* Make(const CString& text, void (Literal::*set)(const CString&)) {
    // The holder owns the node while the setter runs, so a setter that throws on a bad text does
    // not leak it; Release then gives it to the caller.
    auto* literal = new Literal;
    CExprHolder keep(literal);
    (literal->*set)(text);
    return keep.Release();
}

}  // namespace

CExpr* MakeValueLiteral(int dataType, const CString& valueText) {
    switch (dataType) {
        case PromptType::Number:
            // Numbers are checked before a node is made; the other types go straight to their
            // setters.
            if (!IsSqlNumberText(valueText)) ThrowCExprGenerationException(0);
            return Make<CExprNumLiteral>(valueText, &CExprNumLiteral::SetNumValue);
        case PromptType::String: return Make<CExprCharLiteral>(valueText, &CExprCharLiteral::SetCharValue);
        case PromptType::Date: return Make<CExprDateLiteral>(valueText, &CExprDateLiteral::SetDateValue);
        case PromptType::Time: return Make<CExprTimeLiteral>(valueText, &CExprTimeLiteral::SetTimeValue);
        case PromptType::DateTime:
            return Make<CExprTimeStampLiteral>(valueText, &CExprTimeStampLiteral::SetTimeStampValue);
        case PromptType::Interval:
            return Make<CExprIntervalLiteral>(valueText, &CExprIntervalLiteral::SetIntervalValue);
        // Callers must be ready for null, which here means an unknown type and not a bad text.
        default: return nullptr;
    }
}
