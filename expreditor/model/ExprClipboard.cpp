/*
 * Registers the expression format by name and returns its number.
 */
#include "ExprClipboard.h"

#include "ClipboardFormats.h"

UINT ExpressionClipboardFormat() { return ZelRegisterClipboardFormat(kExpressionClipboardFormat); }
