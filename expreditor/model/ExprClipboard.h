// The expression clipboard format ("Zelvorant Expression"): copied tokens
// travel as an expression in the transfer bytes of expr/ExprTransferBytes.h
// beside their text.
#pragma once

#include "ExprTransferBytes.h"
#include "wintypes.h"

// The format's number, registered on first use.
UINT ExpressionClipboardFormat();
