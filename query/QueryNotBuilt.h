// Raised where the query model reaches a road whose layer is not built yet
// (a prompt list with prompts before the prompt layer is installed, the SQL
// nodes of a column before SQL generation has them, ...). It never passes
// for success: whoever catches it reports a failure.
#pragma once

#include <stdexcept>
#include <string>

class QueryLayerNotBuilt : public std::logic_error {
public:
    explicit QueryLayerNotBuilt(const char* lpszWhat) : std::logic_error(std::string("not built: ") + lpszWhat) {}
};

[[noreturn]] inline void ThrowQueryLayerNotBuilt(const char* lpszWhat) { throw QueryLayerNotBuilt(lpszWhat); }
