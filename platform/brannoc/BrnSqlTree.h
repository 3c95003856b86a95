// The syntax tree of a statement in the system's SQL notation: queries and
// their selects with scopes, expressions, program aggregates with their
// lists and orderings, verbatim "{...}" leaves and snapshot-table references.
// The parser builds it, the resolver fills in names and types, the lowering
// rewrites program aggregates into window levels and the printers write it
// for one engine.
#pragma once

#include "BrnRowLayout.h"

#include <memory>
#include <string>
#include <vector>

// The kinds of value the translation tells apart. Integer and Real are both
// numbers; Bool is a number too (1/0) but PostgreSQL keeps it apart.
enum class BrnSqlClass : unsigned char { Unknown, Bool, Integer, Real, String, Date, Time, Timestamp, Interval, Blob };

struct BrnSqlType {
    BrnSqlClass cls = BrnSqlClass::Unknown;
    // The declared shape of a column (length, precision, scale); type NONE
    // for computed values.
    BrnTypeShape shape;
    // Set for a value read straight from a column of the database, whose
    // stored form (an interval text in SQLite) may need converting before
    // arithmetic.
    bool stored = false;
};

bool BrnSqlIsNumber(BrnSqlClass c);
bool BrnSqlIsDateLike(BrnSqlClass c);   // Date or Timestamp
BrnSqlType BrnSqlTypeOfShape(const BrnTypeShape& shape);
// The shape a described column of this type takes; type NONE when unknown.
BrnTypeShape BrnSqlShapeOfType(const BrnSqlType& type);

// A name as written: quoted names keep their case.
struct BrnSqlName {
    std::string text;
    bool quoted = false;
};

struct BrnSqlQuery;
struct BrnSqlSelect;
struct BrnSqlTableRef;
struct BrnSqlExpr;
using BrnSqlExprPtr = std::unique_ptr<BrnSqlExpr>;
using BrnSqlQueryPtr = std::unique_ptr<BrnSqlQuery>;

enum class BrnSqlDir : unsigned char { None, Asc, Desc };

struct BrnSqlOrderKey {
    BrnSqlExprPtr expr;
    BrnSqlDir dir = BrnSqlDir::None;
    std::string nulls;   // "FIRST", "LAST" or empty as written
};

struct BrnSqlWindow {
    std::vector<BrnSqlExprPtr> partition;
    std::vector<BrnSqlOrderKey> order;
    std::string frame;   // frame clause text ("ROWS BETWEEN ..."), empty for none
};

enum class BrnSqlKind : unsigned char {
    Number,       // text
    String,       // text (the value, quotes removed)
    Null,
    DateLit,      // DATE 'text'
    TimeLit,      // TIME 'text'
    StampLit,     // TIMESTAMP 'text'
    IntervalLit,  // INTERVAL [-]'text'; negative
    Marker,       // :name or ?, marker = parameter number from 1
    Column,       // qualifier.name
    Star,         // [qualifier.]*
    Verbatim,     // {text}
    Paren,        // ( args[0] )
    Unary,        // op args[0]: "-", "+", "NOT"
    Binary,       // args[0] op args[1]
    IsNull,       // args[0] IS [NOT] NULL; negated
    Between,      // args[0] [NOT] BETWEEN args[1] AND args[2]
    InList,       // args[0] [NOT] IN (args[1..])
    InQuery,      // args[0] [NOT] IN (query)
    Like,         // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
    Exists,       // EXISTS (query)
    Quantified,   // args[0] op ANY|ALL|SOME (query); quantifier
    Subquery,     // (query)
    Case,         // CASE [args[0]] WHEN args[1] THEN args[2] ... [ELSE elseExpr] END
    Cast,         // CAST(args[0] AS typeName)
    Call,         // name(args) [OVER window]
    ProgAggr,     // X/R name (args[0] [, interval] [at atList] [for forList]) [ordering]
};

// Special call forms that keep their own syntax.
enum class BrnSqlCallForm : unsigned char { Plain, CountStar, SubstringFrom, PositionIn, ExtractFrom, TrimFrom };

struct BrnSqlSource;   // resolver: the FROM entry a column belongs to

struct BrnSqlExpr {
    BrnSqlKind kind = BrnSqlKind::Null;
    size_t pos = 0;                      // offset in the statement text
    std::string text;                    // literal, operator, function or aggregate name
    std::vector<BrnSqlName> qualifier;   // Column, Star
    BrnSqlName name;                     // Column
    bool negated = false;                // NOT forms, negative interval
    bool distinct = false;               // Call: DISTINCT argument
    bool running = false;                // ProgAggr: R prefix
    int marker = 0;                      // Marker: parameter number
    BrnSqlCallForm form = BrnSqlCallForm::Plain;
    std::string word;                    // Quantified: ANY/ALL/SOME; Cast: type; Extract: field; Trim: spec
    std::vector<BrnSqlExprPtr> args;
    BrnSqlExprPtr elseExpr;              // Case
    BrnSqlQueryPtr query;                // InQuery, Exists, Quantified, Subquery
    std::unique_ptr<BrnSqlWindow> over;  // Call: window
    // ProgAggr parts.
    BrnSqlExprPtr interval;
    std::vector<BrnSqlExprPtr> atList, forList;
    std::vector<BrnSqlOrderKey> ordering;

    // Filled by the resolver.
    BrnSqlType type;
    const BrnSqlExpr* aliasTarget = nullptr;   // Column naming a select-list item

    BrnSqlExpr() = default;
    BrnSqlExpr(BrnSqlKind k, size_t p) : kind(k), pos(p) {}
};

BrnSqlExprPtr BrnSqlClone(const BrnSqlExpr& e);
BrnSqlQueryPtr BrnSqlClone(const BrnSqlQuery& q);
BrnSqlOrderKey BrnSqlClone(const BrnSqlOrderKey& k);
std::unique_ptr<BrnSqlTableRef> BrnSqlClone(const BrnSqlTableRef& t);
// Structural equality, names compared as the engines would fold them.
bool BrnSqlSame(const BrnSqlExpr& a, const BrnSqlExpr& b);
// True when the expression holds a program aggregate outside subqueries.
bool BrnSqlHasProgAggr(const BrnSqlExpr& e);
// True when the expression holds an aggregate of the database (SUM, COUNT,
// ...) outside subqueries and windows.
bool BrnSqlHasDbAggregate(const BrnSqlExpr& e);

BrnSqlExprPtr BrnSqlMake(BrnSqlKind kind, std::string text = {});
BrnSqlExprPtr BrnSqlMakeColumn(const std::string& name, const std::string& qualifier = {});
BrnSqlExprPtr BrnSqlMakeBinary(const std::string& op, BrnSqlExprPtr a, BrnSqlExprPtr b);
BrnSqlExprPtr BrnSqlMakeCall(const std::string& name, std::vector<BrnSqlExprPtr> args);

struct BrnSqlColumnInfo {
    BrnSqlName name;
    BrnSqlType type;
};

enum class BrnSqlTableKind : unsigned char { Base, Derived, Join, Qss, Function };

struct BrnSqlTableRef {
    BrnSqlTableKind kind = BrnSqlTableKind::Base;
    size_t pos = 0;
    std::vector<BrnSqlName> nameParts;   // Base
    std::string qssPath;                 // Qss: the path as stored
    BrnSqlQueryPtr query;                // Derived
    BrnSqlExprPtr call;                  // Function: a table-valued function
    bool lateral = false;                // Derived, Function
    bool withOrdinality = false;         // Function
    BrnSqlName alias;
    bool hasAlias = false;
    std::vector<BrnSqlName> aliasColumns;   // alias(a, b)
    // Join: (left joinType JOIN right ON on)
    std::string joinType;   // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    std::unique_ptr<BrnSqlTableRef> left, right;
    BrnSqlExprPtr on;
    std::vector<BrnSqlName> usingColumns;
    bool parenthesized = false;

    // Filled by the resolver: the columns the entry offers (Base, Derived,
    // Qss); the engine's name of a snapshot table (Qss).
    std::vector<BrnSqlColumnInfo> columns;
    bool columnsKnown = false;
    std::string qssTable;
};

struct BrnSqlSelectItem {
    BrnSqlExprPtr expr;
    BrnSqlName alias;
    bool hasAlias = false;
};

struct BrnSqlSelect {
    size_t pos = 0;
    bool distinct = false;
    std::vector<BrnSqlSelectItem> items;
    std::vector<std::unique_ptr<BrnSqlTableRef>> from;
    BrnSqlExprPtr where;
    std::vector<BrnSqlExprPtr> groupBy;
    BrnSqlExprPtr having;
};

struct BrnSqlWith {
    BrnSqlName name;
    std::vector<BrnSqlName> columns;
    BrnSqlQueryPtr query;
};

// A query: one select, or selects joined by UNION / INTERSECT / EXCEPT,
// with the ORDER BY and LIMIT that apply to the whole.
struct BrnSqlQuery {
    size_t pos = 0;
    bool recursive = false;
    std::vector<BrnSqlWith> with;
    std::vector<std::unique_ptr<BrnSqlSelect>> selects;
    std::vector<std::string> setOps;   // between selects: "UNION", "UNION ALL", ...
    std::vector<BrnSqlOrderKey> orderBy;
    BrnSqlExprPtr limit, offset;

    BrnSqlSelect& First() { return *selects.front(); }
    const BrnSqlSelect& First() const { return *selects.front(); }
    bool IsSimple() const { return selects.size() == 1; }
};

// The output name of a select-list item: its alias, the column name of a
// plain column, else empty.
BrnSqlName BrnSqlItemName(const BrnSqlSelectItem& item);
