// The one place where the expression editor reaches the environment of the
// expressions when its host hands none over.
#pragma once

class IExprEnvironment;

IExprEnvironment& ResolveEditorEnvironment(IExprEnvironment* given);
