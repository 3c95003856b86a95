/*
 * Gives the caller's environment, or the global one for null.
 */
#include "expreditor/model/EditorEnvironment.h"

#include "ExprEnvironment.h"

IExprEnvironment& ResolveEditorEnvironment(IExprEnvironment* given) {
    return given ? *given : GetExprEnvironment();
}
