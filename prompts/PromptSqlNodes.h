// The SQL nodes that prompts build for their answers: typed literals, lists
// of literals and the value marker of a drill filter.
//
// SQL generation owns these node classes. Until its literal nodes are part
// of the program, prompts make them through this small factory, which SQL
// generation installs; without one, building a node fails loudly.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class CExpr;

enum class PromptLiteralKind { Number, Character, Date, Time, TimeStamp, Interval };

class IPromptSqlNodes {
public:
    virtual ~IPromptSqlNodes() = default;
    // A new literal node of the kind holding the text; the node checks the
    // text against its kind's grammar.
    virtual CExpr* MakeLiteral(PromptLiteralKind kind, const CString& text) = 0;
    // A new list node over the items (it takes them over).
    virtual CExpr* MakeList(std::vector<CExpr*>& items) = 0;
    // A new value marker with the prompt's name and data type (kind 0).
    virtual CExpr* MakeValueMarker(const CString& name, int dataType) = 0;
    // A new sub-query node writing "(" sqlText ")", compared by secondText.
    virtual CExpr* MakeSubquery(const CString& sqlText, const CString& secondText) = 0;
};

// The installed factory; throws CNotSupportedException when there is none.
IPromptSqlNodes& GetPromptSqlNodes();
// Installs one (not owned; null removes it); answers the previous one.
IPromptSqlNodes* SetPromptSqlNodes(IPromptSqlNodes* nodes);
