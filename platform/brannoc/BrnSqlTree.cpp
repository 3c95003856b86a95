/*
 * Copies, compares, searches and builds the nodes of the statement tree, and converts between
 * column shapes and value classes. The BrnSqlClone overloads call one another, from a query
 * through its selects and table entries to expressions and back into nested queries, so the copy
 * owns its own nodes. BrnSqlSame walks two expressions in step with the list helpers, and the
 * BrnSqlHas functions share one recursive search. The code keeps no state between calls; results
 * depend on the arguments and, where letters are folded, on the C locale.
 */
#include "BrnSqlTree.h"

#include "BrnSqlFunctions.h"

#include <cctype>

namespace {

// Compares byte by byte, so in the plain "C" locale just the ASCII letters fold. The size check
// comes first because the loop indexes b by the length of a.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Two names are one name when both engines would read them so: unquoted
// names fold, quoted names are kept, and a quoted name equals an unquoted
// one only in the folded (lower-case) form.
bool SameName(const BrnSqlName& a, const BrnSqlName& b) {
    if (!a.quoted && !b.quoted) return EqualNoCase(a.text, b.text);
    if (a.quoted && b.quoted) return a.text == b.text;
    const BrnSqlName& q = a.quoted ? a : b;
    const BrnSqlName& u = a.quoted ? b : a;
    // Example: quoted "Foo" against unquoted FOO compares Foo with foo and fails, while quoted
    // "foo" against FOO succeeds.
    return q.text == Lower(u.text);
}

template <class T>
std::vector<std::unique_ptr<T>> CloneAll(const std::vector<std::unique_ptr<T>>& v) {
    std::vector<std::unique_ptr<T>> out;
    out.reserve(v.size());
    // A null entry stays a null entry, so later elements keep their index. This matters because
    // args are read by position.
    for (const auto& e : v) out.push_back(e ? BrnSqlClone(*e) : nullptr);
    return out;
}

std::vector<BrnSqlOrderKey> CloneKeys(const std::vector<BrnSqlOrderKey>& v) {
    std::vector<BrnSqlOrderKey> out;
    out.reserve(v.size());
    for (const auto& k : v) out.push_back(BrnSqlClone(k));
    return out;
}

bool SameList(const std::vector<BrnSqlExprPtr>& a, const std::vector<BrnSqlExprPtr>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Two null entries at the same place count as equal; one null against an expression does
        // not.
        if (!a[i] || !b[i]) {
            if (a[i] || b[i]) return false;
            continue;
        }
        if (!BrnSqlSame(*a[i], *b[i])) return false;
    }
    return true;
}

// Direction and NULLS placement are compared as written, without filling in defaults, so x and x
// ASC are different keys. The keys must have an expression, since it is dereferenced without a
// test.
bool SameKeys(const std::vector<BrnSqlOrderKey>& a, const std::vector<BrnSqlOrderKey>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].dir != b[i].dir || a[i].nulls != b[i].nulls || !BrnSqlSame(*a[i].expr, *b[i].expr)) return false;
    return true;
}

// Depth-first search that stops at the first match and tests the node itself before its children.
// It descends through args and elseExpr, so the contents of a subquery are not seen.
template <class Pred>
bool AnyBelow(const BrnSqlExpr& e, Pred pred) {
    if (pred(e)) return true;
    for (const auto& a : e.args)
        if (a && AnyBelow(*a, pred)) return true;
    if (e.elseExpr && AnyBelow(*e.elseExpr, pred)) return true;
    return false;
}

}  // namespace

bool BrnSqlIsNumber(BrnSqlClass c) {
    return c == BrnSqlClass::Integer || c == BrnSqlClass::Real || c == BrnSqlClass::Bool;
}

bool BrnSqlIsDateLike(BrnSqlClass c) { return c == BrnSqlClass::Date || c == BrnSqlClass::Timestamp; }

BrnSqlType BrnSqlTypeOfShape(const BrnTypeShape& shape) {
    BrnSqlType t;
    t.shape = shape;
    switch (shape.sqlType) {
    case BRN_TYPE_CHAR:
    case BRN_TYPE_VARCHAR:
    case BRN_TYPE_LONGVARCHAR:
    case BRN_TYPE_LONGTEXT: t.cls = BrnSqlClass::String; break;
    // Length 1 marks a truth value: INTEGER with length 1 becomes Bool, with length 4 Integer.
    // BrnSqlShapeOfType writes Bool back in the same form.
    case BRN_TYPE_INTEGER: t.cls = shape.length == 1 ? BrnSqlClass::Bool : BrnSqlClass::Integer; break;
    case BRN_TYPE_SMALLINT:
    case BRN_TYPE_BIGINT: t.cls = BrnSqlClass::Integer; break;
    case BRN_TYPE_DECIMAL:
    case BRN_TYPE_REAL:
    case BRN_TYPE_DOUBLE: t.cls = BrnSqlClass::Real; break;
    case BRN_TYPE_DATE: t.cls = BrnSqlClass::Date; break;
    case BRN_TYPE_TIME: t.cls = BrnSqlClass::Time; break;
    case BRN_TYPE_TIMESTAMP: t.cls = BrnSqlClass::Timestamp; break;
    case BRN_TYPE_INTERVAL: t.cls = BrnSqlClass::Interval; break;
    case BRN_TYPE_BLOB: t.cls = BrnSqlClass::Blob; break;
    // The shape is cleared along with the class, so a type this code does not know is not handed
    // back later as if it were declared.
    default: t.cls = BrnSqlClass::Unknown; t.shape = {}; break;
    }
    return t;
}

BrnTypeShape BrnSqlShapeOfType(const BrnSqlType& type) {
    // A declared shape wins over the class. A DECIMAL column has class Real, yet keeps its own
    // precision and scale here instead of turning into DOUBLE.
    if (type.shape.sqlType != BRN_TYPE_NONE) return type.shape;
    switch (type.cls) {
    case BrnSqlClass::Bool: return BrnShapeOf(BRN_TYPE_INTEGER, 1);
    case BrnSqlClass::Integer: return BrnShapeOf(BRN_TYPE_BIGINT);
    case BrnSqlClass::Real: return BrnShapeOf(BRN_TYPE_DOUBLE);
    case BrnSqlClass::String: return BrnShapeOf(BRN_TYPE_VARCHAR);
    case BrnSqlClass::Date: return BrnShapeOf(BRN_TYPE_DATE);
    case BrnSqlClass::Time: return BrnShapeOf(BRN_TYPE_TIME);
    case BrnSqlClass::Timestamp: return BrnShapeOf(BRN_TYPE_TIMESTAMP);
    case BrnSqlClass::Interval: return BrnShapeOf(BRN_TYPE_INTERVAL);
    case BrnSqlClass::Blob: return BrnShapeOf(BRN_TYPE_BLOB);
    // The classes are all listed and there is no default, so a compiler can warn when a new one is
    // added.
    case BrnSqlClass::Unknown: break;
    }
    return {};
}

BrnSqlOrderKey BrnSqlClone(const BrnSqlOrderKey& k) {
    BrnSqlOrderKey out;
    out.expr = k.expr ? BrnSqlClone(*k.expr) : nullptr;
    out.dir = k.dir;
    out.nulls = k.nulls;
    return out;
}

// Members are copied one by one because the owning pointers make the struct uncopyable. A member
// added to BrnSqlExpr must be added here too, or clones silently lose it.
BrnSqlExprPtr BrnSqlClone(const BrnSqlExpr& e) {
    auto out = std::make_unique<BrnSqlExpr>(e.kind, e.pos);
    out->text = e.text;
    out->qualifier = e.qualifier;
    out->name = e.name;
    out->negated = e.negated;
    out->distinct = e.distinct;
    out->running = e.running;
    out->marker = e.marker;
    out->form = e.form;
    out->word = e.word;
    out->args = CloneAll(e.args);
    if (e.elseExpr) out->elseExpr = BrnSqlClone(*e.elseExpr);
    if (e.query) out->query = BrnSqlClone(*e.query);
    if (e.over) {
        out->over = std::make_unique<BrnSqlWindow>();
        out->over->partition = CloneAll(e.over->partition);
        out->over->order = CloneKeys(e.over->order);
        out->over->frame = e.over->frame;
    }
    if (e.interval) out->interval = BrnSqlClone(*e.interval);
    out->atList = CloneAll(e.atList);
    out->forList = CloneAll(e.forList);
    out->ordering = CloneKeys(e.ordering);
    out->type = e.type;
    // A plain pointer, not a copy: it still names the select-list item in the source tree, so it
    // is valid just as long as that item lives.
    out->aliasTarget = e.aliasTarget;
    return out;
}

std::unique_ptr<BrnSqlTableRef> BrnSqlClone(const BrnSqlTableRef& t) {
    auto out = std::make_unique<BrnSqlTableRef>();
    out->kind = t.kind;
    out->pos = t.pos;
    out->nameParts = t.nameParts;
    out->qssPath = t.qssPath;
    if (t.query) out->query = BrnSqlClone(*t.query);
    if (t.call) out->call = BrnSqlClone(*t.call);
    out->lateral = t.lateral;
    out->withOrdinality = t.withOrdinality;
    out->alias = t.alias;
    out->hasAlias = t.hasAlias;
    out->aliasColumns = t.aliasColumns;
    out->joinType = t.joinType;
    if (t.left) out->left = BrnSqlClone(*t.left);
    if (t.right) out->right = BrnSqlClone(*t.right);
    if (t.on) out->on = BrnSqlClone(*t.on);
    out->usingColumns = t.usingColumns;
    out->parenthesized = t.parenthesized;
    // What the resolver found is copied too, so the clone of a resolved entry keeps its columns
    // and snapshot table name.
    out->columns = t.columns;
    out->columnsKnown = t.columnsKnown;
    out->qssTable = t.qssTable;
    return out;
}

// The WITH queries, the selects and the select-list expressions must be present; the other clauses
// may be null and then stay null.
BrnSqlQueryPtr BrnSqlClone(const BrnSqlQuery& q) {
    auto out = std::make_unique<BrnSqlQuery>();
    out->pos = q.pos;
    out->recursive = q.recursive;
    for (const auto& w : q.with) {
        BrnSqlWith c;
        c.name = w.name;
        c.columns = w.columns;
        c.query = BrnSqlClone(*w.query);
        out->with.push_back(std::move(c));
    }
    for (const auto& s : q.selects) {
        auto c = std::make_unique<BrnSqlSelect>();
        c->pos = s->pos;
        c->distinct = s->distinct;
        for (const auto& it : s->items) {
            BrnSqlSelectItem ci;
            ci.expr = BrnSqlClone(*it.expr);
            ci.alias = it.alias;
            ci.hasAlias = it.hasAlias;
            c->items.push_back(std::move(ci));
        }
        c->from = CloneAll(s->from);
        if (s->where) c->where = BrnSqlClone(*s->where);
        c->groupBy = CloneAll(s->groupBy);
        if (s->having) c->having = BrnSqlClone(*s->having);
        out->selects.push_back(std::move(c));
    }
    // Operators stand between neighbouring selects, so three selects go with two entries; both
    // lists keep their order.
    out->setOps = q.setOps;
    out->orderBy = CloneKeys(q.orderBy);
    if (q.limit) out->limit = BrnSqlClone(*q.limit);
    if (q.offset) out->offset = BrnSqlClone(*q.offset);
    return out;
}

// Position, resolved type and alias target are left out, so the same text at two places compares
// equal. Parentheses count: (a) and a differ in kind. An expression with a subquery at a compared
// place is not even equal to itself.
bool BrnSqlSame(const BrnSqlExpr& a, const BrnSqlExpr& b) {
    if (a.kind != b.kind) return false;
    // Subqueries are never taken for one another.
    if (a.query || b.query) return false;
    switch (a.kind) {
    case BrnSqlKind::Column:
    case BrnSqlKind::Star:
        // Qualifiers are compared as written, so t.a and a differ even if both mean one column.
        if (a.qualifier.size() != b.qualifier.size()) return false;
        for (size_t i = 0; i < a.qualifier.size(); ++i)
            if (!SameName(a.qualifier[i], b.qualifier[i])) return false;
        return a.kind == BrnSqlKind::Star || SameName(a.name, b.name);
    case BrnSqlKind::Call:
    case BrnSqlKind::ProgAggr:
    case BrnSqlKind::Unary:
    case BrnSqlKind::Binary:
        // Function names and operators ignore case: sum(x) equals SUM(x).
        if (!EqualNoCase(a.text, b.text)) return false;
        break;
    default:
        // Literal text must match exactly, since 'A' and 'a' are different values; likewise 1 and
        // 1.0 differ here.
        if (a.text != b.text) return false;
        break;
    }
    if (a.negated != b.negated || a.distinct != b.distinct || a.running != b.running || a.marker != b.marker ||
        a.form != b.form || !EqualNoCase(a.word, b.word))
        return false;
    if (!SameList(a.args, b.args)) return false;
    // The double negation compares presence first, so the recursive call runs just when both sides
    // have the part.
    if (!!a.elseExpr != !!b.elseExpr || (a.elseExpr && !BrnSqlSame(*a.elseExpr, *b.elseExpr))) return false;
    if (!!a.over != !!b.over) return false;
    if (a.over && (!SameList(a.over->partition, b.over->partition) || !SameKeys(a.over->order, b.over->order) ||
                   a.over->frame != b.over->frame))
        return false;
    if (!!a.interval != !!b.interval || (a.interval && !BrnSqlSame(*a.interval, *b.interval))) return false;
    return SameList(a.atList, b.atList) && SameList(a.forList, b.forList) && SameKeys(a.ordering, b.ordering);
}

bool BrnSqlHasProgAggr(const BrnSqlExpr& e) {
    return AnyBelow(e, [](const BrnSqlExpr& x) { return x.kind == BrnSqlKind::ProgAggr; });
}

bool BrnSqlHasDbAggregate(const BrnSqlExpr& e) {
    // A windowed call does not count itself, but its arguments are still searched: SUM(x) OVER ()
    // gives false, SUM(SUM(x)) OVER () gives true through the inner SUM.
    return AnyBelow(e, [](const BrnSqlExpr& x) {
        return x.kind == BrnSqlKind::Call && !x.over && BrnSqlIsAggregateName(x.text);
    });
}

BrnSqlExprPtr BrnSqlMake(BrnSqlKind kind, std::string text) {
    // Built nodes have no place in the statement text, so their position is 0.
    auto e = std::make_unique<BrnSqlExpr>(kind, 0);
    e->text = std::move(text);
    return e;
}

BrnSqlExprPtr BrnSqlMakeColumn(const std::string& name, const std::string& qualifier) {
    auto e = BrnSqlMake(BrnSqlKind::Column);
    e->name.text = name;
    // Both names are unquoted and therefore fold when compared. An empty qualifier adds no entry,
    // because SameName would otherwise meet an empty name and the qualifier counts would differ.
    if (!qualifier.empty()) e->qualifier.push_back({qualifier, false});
    return e;
}

// Takes over both operands; a becomes args[0], the left side. No Paren node is added, so grouping
// lies in the shape of the tree alone.
BrnSqlExprPtr BrnSqlMakeBinary(const std::string& op, BrnSqlExprPtr a, BrnSqlExprPtr b) {
    auto e = BrnSqlMake(BrnSqlKind::Binary, op);
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return e;
}

// The call starts in the Plain form without a window; a caller wanting another form sets it
// afterwards.
BrnSqlExprPtr BrnSqlMakeCall(const std::string& name, std::vector<BrnSqlExprPtr> args) {
    auto e = BrnSqlMake(BrnSqlKind::Call, name);
    e->args = std::move(args);
    return e;
}

BrnSqlName BrnSqlItemName(const BrnSqlSelectItem& item) {
    if (item.hasAlias) return item.alias;
    // The qualifier is dropped and the quoted flag kept: t.a gives a. A column in parentheses is a
    // Paren node and gives an empty name.
    if (item.expr && item.expr->kind == BrnSqlKind::Column) return item.expr->name;
    return {};
}
