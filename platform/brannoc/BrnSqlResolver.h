// Name resolution and type inference over a parsed query: every column is
// looked up in the FROM entries of its select (innermost first, then the
// enclosing selects), through derived tables by their select-list names,
// and every expression gets a type from the declared column types, its
// literals and the function signatures.
#pragma once

#include "BrnDialect.h"
#include "BrnSqlLexer.h"
#include "BrnSqlTree.h"

#include <map>
#include <string>
#include <vector>

// What the engine knows about the tables a statement reads.
class BrnSqlSchema {
public:
    virtual ~BrnSqlSchema() = default;
    // The columns of a database table, by its name parts as written; false
    // when the engine does not know the table (its columns stay unknown).
    virtual bool TableColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) = 0;
    // The columns of the snapshot file at a stored path and the table the
    // engine reads it through; false with a reason when it cannot be read.
    virtual bool SnapshotTable(const std::string& path, std::vector<BrnSqlColumnInfo>& columns, std::string& table,
                               std::string& error) = 0;
};

struct BrnSqlResolution {
    // The type each parameter is compared with, by parameter number.
    std::map<int, BrnSqlType> markerTypes;
};

// False when a snapshot table cannot be read (err tells why).
bool BrnSqlResolve(BrnSqlQuery& query, BrnEngine engine, BrnSqlSchema* schema, BrnSqlResolution& out,
                   BrnSqlError& err);

// True when a column name as written refers to a column of that name on the
// engine (SQLite ignores case; PostgreSQL folds unquoted names).
bool BrnSqlNameMatches(const BrnSqlName& ref, const BrnSqlName& column, BrnEngine engine);
