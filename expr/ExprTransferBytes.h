// An expression as the bytes of the archive layer's transfer mode, the form
// copied tokens travel in on the clipboard ("Zelvorant Expression"), so
// that a paste gets the tokens themselves (catalog items, columns, prompts,
// functions) and not a text to be parsed again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AtExpr;

using ExprBytes = std::vector<std::uint8_t>;

// The expression's bytes.
ExprBytes StoreExpressionBytes(AtExpr& expression);
// The expression the bytes hold; null when they are damaged or hold no
// expression (the clipboard is outside input: any other program may have
// put them there).
std::unique_ptr<AtExpr> LoadExpressionBytes(const ExprBytes& bytes);
