// The marks the parser leaves on each token (ParseAnnotation): the first
// word holds the errors and what the editor may insert at the token, the
// second the context of the position, the third the types an operand may
// have there (ExprMask). Each name is one bit; the composites below are the
// groups the grammar sets together.
#pragma once

#include "wintypes.h"

// First word: errors.
namespace ParseBit {
constexpr DWORD TypeMismatch = 0x80000;
constexpr DWORD StructureError = 0x100000;
constexpr DWORD AnyError = TypeMismatch | StructureError;
}  // namespace ParseBit

// First word: what may be inserted before the token.
namespace ParseHint {
constexpr DWORD If = 0x1;
constexpr DWORD Plus = 0x2;
constexpr DWORD Minus = 0x4;
constexpr DWORD Multiply = 0x8;
constexpr DWORD Comparison = 0x10;     // a comparison or IS [NOT] MISSING
constexpr DWORD StringBefore = 0x20;   // the operand before is a string: string predicates apply
constexpr DWORD OpenParen = 0x40;
constexpr DWORD CloseParen = 0x80;
constexpr DWORD Comma = 0x100;
constexpr DWORD Map = 0x200;
constexpr DWORD And = 0x400;
constexpr DWORD Or = 0x800;
constexpr DWORD Not = 0x1000;
constexpr DWORD StringPlus = 0x2000;   // + between strings
constexpr DWORD Predicate = 0x4000;    // set with Comparison and Not: a predicate may follow
constexpr DWORD Value = 0x8000;        // a catalog or query item
constexpr DWORD Constant = 0x10000;
constexpr DWORD OperandBefore = 0x40000;  // a complete operand stands before the token
constexpr DWORD Then = 0x200000;
constexpr DWORD Else = 0x400000;
constexpr DWORD Aggregate = 0x800000;
constexpr DWORD Default = 0x1000000;
constexpr DWORD Rows = 0x2000000;
constexpr DWORD Divide = 0x4000000;
constexpr DWORD For = 0x8000000;
constexpr DWORD Distinct = 0x10000000;
constexpr DWORD Null = 0x20000000;
constexpr DWORD BreakValue = 0x40000000;  // a value in the break-item position of a FOR list
constexpr DWORD Exists = 0x80000000;

// An operand may start here: a value, a constant, an aggregate or IF.
constexpr DWORD OperandPosition = Value | Constant | Aggregate | If;
constexpr DWORD OperandPositionOrParen = OperandPosition | OpenParen;
constexpr DWORD BreakOperandPosition = OperandPosition | BreakValue;
constexpr DWORD PredicateMayFollow = Comparison | Not | Predicate;
// What may follow a complete operand of each type.
constexpr DWORD AfterBoolean = OperandBefore | And | Or;
constexpr DWORD AfterString = OperandBefore | StringPlus;
constexpr DWORD AfterNumber = OperandBefore | Plus | Minus | Multiply | Divide;
constexpr DWORD AfterInterval = OperandBefore | Plus | Minus | Multiply;
constexpr DWORD AfterTemporal = OperandBefore | Plus | Minus;
}  // namespace ParseHint

// Second word: the context of the position.
namespace ParseContext {
constexpr DWORD AnyAll = 0x1;          // ANY or ALL may be inserted
constexpr DWORD DataSet = 0x2;         // a data set may be inserted
constexpr DWORD Report = 0x40;         // REPORT may be inserted
constexpr DWORD DatabaseOnly = 0x80;   // functions only the program can evaluate are not offered
constexpr DWORD In = 0x100;
constexpr DWORD Between = 0x200;
constexpr DWORD Like = 0x400;
constexpr DWORD Contains = 0x800;
constexpr DWORD StartsWith = 0x1000;
constexpr DWORD Prefilter = 0x2000;    // PREFILTER may be inserted
constexpr DWORD Compared = 0x4000;     // an operand here is compared with the annotated object or is a list element
constexpr DWORD QueryItems = 0x8000;   // query items may be inserted
constexpr DWORD LocalFunction = 0x10000;  // a user function that ended up evaluated locally

// The five predicates that NOT may precede.
constexpr DWORD NotPredicates = In | Between | Like | Contains | StartsWith;
}  // namespace ParseContext
