// The expression clipboard format ("Zelvorant Expression"): copied tokens
// travel as an expression written in the transfer mode of the archive
// layer, so that a paste gets the tokens themselves (catalog items, columns,
// prompts, functions) and not a text to be parsed again.
#pragma once

#include <memory>

#include "ClipboardData.h"
#include "wintypes.h"

class AtExpr;

// The format's number, registered on first use.
UINT ExpressionClipboardFormat();
// The expression's bytes in the format.
ClipboardData::Bytes StoreExpressionBytes(AtExpr& expression);
// The expression the bytes hold; null when they are damaged or hold no
// expression (the clipboard is outside input: any other program may have
// put them there).
std::unique_ptr<AtExpr> LoadExpressionBytes(const ClipboardData::Bytes& bytes);
