/*
 * Walks a parsed query tree and fills it in place: each FROM entry gets its columns, each
 * expression its type. BrnSqlResolve starts a Resolver at ResolveQuery; every select loads its
 * FROM entries into a Scope first and then resolves its expressions from the leaves up, so that
 * InferType finds the operands already typed. Column lookup climbs the chain of Scopes outwards.
 * The list of visible WITH entries, the table cache and the parameter types are shared by the
 * whole walk. A name that cannot be found just stays untyped; only snapshot tables raise an error,
 * which travels as an exception back to BrnSqlResolve.
 */
#include "BrnSqlResolver.h"

#include "BrnSqlFunctions.h"

#include <cctype>

namespace {

using C = BrnSqlClass;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF, and char may be signed.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

BrnSqlType Of(C c) {
    BrnSqlType t;
    t.cls = c;
    return t;
}

// Keeps class and shape but clears stored, so that a value derived from a column is not taken for
// the column itself.
BrnSqlType Computed(BrnSqlType t) {
    t.stored = false;
    return t;
}

// One select's view of names. The pointers lead into the query tree and to Scopes of callers
// further up the stack, so a Scope owns nothing and must not outlive either. A null outer ends the
// chain.
struct Scope {
    const Scope* outer = nullptr;
    std::vector<BrnSqlTableRef*> sources;   // leaf entries of the FROM list
    const BrnSqlSelect* select = nullptr;
};

// Thrown by Fail from any depth of the walk and caught in BrnSqlResolve, so the methods between
// need no error returns.
struct FailResolve {
    BrnSqlError err;
};

class Resolver {
public:
    Resolver(BrnEngine engine, BrnSqlSchema* schema, BrnSqlResolution& out) : engine_(engine), schema_(schema), out_(out) {}

    void ResolveQuery(BrnSqlQuery& q, const Scope* outer) {
        const size_t ctesBefore = ctes_.size();
        for (BrnSqlWith& w : q.with) {
            // An entry joins ctes_ only after its own query is resolved: it sees the entries
            // before it, but neither itself nor later ones.
            ResolveQuery(*w.query, outer);
            ctes_.push_back(&w);
        }
        // One Scope for each select of a set operation, sized once up front, because keyScope
        // below points into this vector.
        std::vector<Scope> scopes(q.selects.size());
        for (size_t i = 0; i < q.selects.size(); ++i) ResolveSelect(*q.selects[i], outer, scopes[i]);
        // ORDER BY: a select-list name first, then the columns of a single
        // select's FROM list.
        BrnSqlSelect& first = q.First();
        // With several selects there is no single FROM list to search, so ORDER BY can reach only
        // the first select's item names and the enclosing query.
        const Scope* keyScope = q.IsSimple() ? &scopes[0] : outer;
        for (BrnSqlOrderKey& k : q.orderBy) ResolveKey(*k.expr, first, keyScope, true);
        if (q.limit) ResolveExpr(*q.limit, keyScope);
        if (q.offset) ResolveExpr(*q.offset, keyScope);
        // The WITH names of this query go out of sight again. The tree still owns the entries;
        // only the pointers are dropped.
        ctes_.resize(ctesBefore);
    }

private:
    bool Match(const BrnSqlName& ref, const BrnSqlName& col) const { return BrnSqlNameMatches(ref, col, engine_); }

    void Fail(size_t pos, std::string message) {
        FailResolve f;
        f.err.pos = pos;
        f.err.message = std::move(message);
        throw f;
    }

    // Columns of a query's result: its select-list names and types.
    void ColumnsOfQuery(const BrnSqlQuery& q, const Scope& scope, std::vector<BrnSqlColumnInfo>& out) {
        out.clear();
        // Names and types come from the first select alone, also for a set operation. The items
        // must be resolved before this, as their types are copied here.
        for (const BrnSqlSelectItem& it : q.First().items) {
            if (it.expr->kind == BrnSqlKind::Star) {
                for (BrnSqlTableRef* s : scope.sources) {
                    // Only the last part of the qualifier is compared: for "a.b.*" that is b.
                    if (!it.expr->qualifier.empty() && !SourceMatches(*s, it.expr->qualifier.back())) continue;
                    for (const auto& c : s->columns) out.push_back(c);
                }
                continue;
            }
            BrnSqlColumnInfo c;
            c.name = BrnSqlItemName(it);
            c.type = it.expr->type;
            out.push_back(c);
        }
    }

    bool SourceMatches(const BrnSqlTableRef& s, const BrnSqlName& q) const {
        // An alias hides the table's own name: after "FROM orders o", o.id matches but orders.id
        // does not. An entry that is neither aliased nor a base table matches no qualifier.
        if (s.hasAlias) return Match(q, s.alias);
        if (s.kind == BrnSqlTableKind::Base && !s.nameParts.empty()) return Match(q, s.nameParts.back());
        return false;
    }

    // Fills in the columns of one FROM entry and appends its leaves to scope.sources from left to
    // right, the order in which lookup and "*" go through them. A derived table gets outer and not
    // scope, so it cannot see its neighbours in the same FROM list.
    void ResolveTable(BrnSqlTableRef& t, const Scope* outer, Scope& scope) {
        switch (t.kind) {
        case BrnSqlTableKind::Base: {
            scope.sources.push_back(&t);
            // Only a name of one part can mean a WITH entry; "s.t" goes straight to the schema.
            if (t.nameParts.size() == 1) {
                // Searched from the back, so that the entry declared last, which is the innermost,
                // hides an earlier one of the same name.
                for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it) {
                    const BrnSqlWith* w = *it;
                    if (!Match(t.nameParts[0], w->name)) continue;
                    Scope none;
                    ColumnsOfQuery(*w->query, none, t.columns);
                    // The column list of the WITH entry renames from the left. With (a, b) over
                    // three columns the third keeps its name, and surplus names are ignored.
                    for (size_t k = 0; k < w->columns.size() && k < t.columns.size(); ++k) t.columns[k].name = w->columns[k];
                    t.columnsKnown = true;
                    return;
                }
            }
            // Without a schema a base table is no error: its columns are simply not filled in, and
            // names that need them stay untyped.
            if (schema_) {
                auto key = CacheKey(t.nameParts);
                auto found = tableCache_.find(key);
                if (found == tableCache_.end()) {
                    std::vector<BrnSqlColumnInfo> cols;
                    bool ok = schema_->TableColumns(t.nameParts, cols);
                    // A "not known" answer is cached as well, so the schema is asked once for each
                    // spelling of a name.
                    found = tableCache_.emplace(key, std::make_pair(ok, cols)).first;
                }
                t.columnsKnown = found->second.first;
                t.columns = found->second.second;
            }
            return;
        }
        case BrnSqlTableKind::Qss: {
            scope.sources.push_back(&t);
            if (!schema_) Fail(t.pos, "snapshot tables cannot be read here");
            std::string error;
            if (!schema_->SnapshotTable(t.qssPath, t.columns, t.qssTable, error)) Fail(t.pos, error);
            // Snapshot columns count as stored whatever the schema put into the flag.
            for (auto& c : t.columns) c.type.stored = true;
            t.columnsKnown = true;
            return;
        }
        case BrnSqlTableKind::Derived: {
            // This must come first: the item types that ColumnsOfQuery copies are set by it. Its
            // Scopes are gone when it returns, which is why the sources are collected again below.
            ResolveQuery(*t.query, outer);
            Scope inner;
            // The derived select's own sources expand a "*" in its list.
            CollectSources(t.query->First(), inner);
            ColumnsOfQuery(*t.query, inner, t.columns);
            for (size_t k = 0; k < t.aliasColumns.size() && k < t.columns.size(); ++k) t.columns[k].name = t.aliasColumns[k];
            t.columnsKnown = true;
            scope.sources.push_back(&t);
            return;
        }
        case BrnSqlTableKind::Join:
            ResolveTable(*t.left, outer, scope);
            ResolveTable(*t.right, outer, scope);
            return;
        // columnsKnown is not set here, so a qualified name missing from the alias columns is
        // still looked for further on and in the enclosing selects.
        case BrnSqlTableKind::Function:
            // Its arguments may name the entries before it; resolved with
            // the join conditions. Only named columns are known.
            scope.sources.push_back(&t);
            for (const BrnSqlName& n : t.aliasColumns) t.columns.push_back({n, {}});
            return;
        }
    }

    // Gathers the leaves in the same left-to-right order as ResolveTable but loads nothing; their
    // columns must have been filled in before.
    static void CollectLeaves(BrnSqlTableRef& t, Scope& scope) {
        if (t.kind == BrnSqlTableKind::Join) {
            CollectLeaves(*t.left, scope);
            CollectLeaves(*t.right, scope);
        } else {
            scope.sources.push_back(&t);
        }
    }
    static void CollectSources(BrnSqlSelect& s, Scope& scope) {
        for (auto& f : s.from) CollectLeaves(*f, scope);
    }

    // Runs once all FROM entries are in the scope, since a condition or a function argument may
    // name them. Nested joins are handled before the condition of the join that holds them.
    void ResolveJoinConditions(BrnSqlTableRef& t, const Scope& scope) {
        if (t.kind == BrnSqlTableKind::Function) ResolveExpr(*t.call, &scope);
        if (t.kind != BrnSqlTableKind::Join) return;
        ResolveJoinConditions(*t.left, scope);
        ResolveJoinConditions(*t.right, scope);
        if (t.on) ResolveExpr(*t.on, &scope);
    }

    // The order matters: tables give the columns, join conditions and items use them, and GROUP BY
    // and HAVING may copy the type of an item, so they come after the items. The caller owns scope
    // because ResolveQuery needs the first one again for ORDER BY.
    void ResolveSelect(BrnSqlSelect& s, const Scope* outer, Scope& scope) {
        scope.outer = outer;
        scope.select = &s;
        for (auto& f : s.from) ResolveTable(*f, outer, scope);
        for (auto& f : s.from) ResolveJoinConditions(*f, scope);
        for (BrnSqlSelectItem& it : s.items)
            if (it.expr->kind != BrnSqlKind::Star) ResolveExpr(*it.expr, &scope);
        if (s.where) ResolveExpr(*s.where, &scope);
        for (auto& g : s.groupBy) ResolveKey(*g, s, &scope, false);
        if (s.having) ResolveKey(*s.having, s, &scope, false);
    }

    // An expression of GROUP BY, HAVING or ORDER BY, where a bare name may
    // also name a select-list item (for ORDER BY before the FROM columns).
    void ResolveKey(BrnSqlExpr& e, const BrnSqlSelect& s, const Scope* scope, bool aliasFirst) {
        // A qualified name cannot mean a select-list item, so it skips this search.
        if (e.kind == BrnSqlKind::Column && e.qualifier.empty()) {
            const BrnSqlSelectItem* item = nullptr;
            for (const BrnSqlSelectItem& it : s.items)
                if (it.hasAlias && Match(e.name, it.alias)) { item = &it; break; }
            // For "SELECT a + 1 AS a", ORDER BY a means the item, while GROUP BY a means the
            // column a if one is found in this or an enclosing scope.
            if (item && (aliasFirst || !FindColumn(e, scope, nullptr))) {
                // Points at the item's expression without owning it, so the select list must keep
                // that expression as long as the key is used.
                e.aliasTarget = item->expr.get();
                e.type = Computed(item->expr->type);
                return;
            }
        }
        if (e.kind == BrnSqlKind::Number && aliasFirst) {
            // ORDER BY 2: the second select-list item.
            size_t k = 0;
            bool digits = !e.text.empty();
            for (char c : e.text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
            // More than six digits are turned into 0, which fails the range test below and keeps
            // stoul from overflowing. "1.5" is not all digits and leaves k at 0 too.
            if (digits) k = std::stoul(e.text.size() > 6 ? std::string("0") : e.text);
            // A position out of range, or one that names a "*", falls through and is resolved as
            // an ordinary number.
            if (k >= 1 && k <= s.items.size() && s.items[k - 1].expr->kind != BrnSqlKind::Star) {
                e.aliasTarget = s.items[k - 1].expr.get();
                e.type = Computed(s.items[k - 1].expr->type);
                return;
            }
        }
        // A HAVING condition may compare an aggregate with an item name.
        if (e.kind != BrnSqlKind::Column && !aliasFirst) {
            // Every operand goes through ResolveKey again, so in "HAVING total > 10" the name
            // total can still mean an item. The node itself is typed afterwards, from its
            // operands.
            ResolveChildren(e, scope, [&](BrnSqlExpr& c) { ResolveKey(c, s, scope, false); });
            InferType(e, scope);
            return;
        }
        ResolveExpr(e, scope);
    }

    // Looks a column up in the scope and its enclosing scopes.
    bool FindColumn(const BrnSqlExpr& e, const Scope* scope, BrnSqlType* type) const {
        for (const Scope* sc = scope; sc; sc = sc->outer) {
            // If two entries have a column of the same name, the one that stands first in FROM
            // wins; ambiguity is not reported.
            for (BrnSqlTableRef* src : sc->sources) {
                if (!e.qualifier.empty() && !SourceMatches(*src, e.qualifier.back())) continue;
                for (const BrnSqlColumnInfo& c : src->columns) {
                    if (!Match(e.name, c.name)) continue;
                    // Callers that ask only whether the column exists pass null.
                    if (type) {
                        *type = c.type;
                        if (src->kind != BrnSqlTableKind::Base && src->kind != BrnSqlTableKind::Qss) type->stored = c.type.stored;
                    }
                    return true;
                }
                // A qualified name whose table is known but lacks the column
                // stays unknown rather than reaching an outer select.
                if (!e.qualifier.empty() && src->columnsKnown) return false;
            }
        }
        return false;
    }

    template <class F>
    void ResolveChildren(BrnSqlExpr& e, const Scope* scope, F each) {
        // The walk shared by ResolveExpr and ResolveKey; the callback decides how a direct operand
        // is resolved. Slots in args may be empty, hence the test.
        for (auto& a : e.args)
            if (a) each(*a);
        if (e.elseExpr) each(*e.elseExpr);
        if (e.interval) each(*e.interval);
        for (auto& a : e.atList) each(*a);
        for (auto& a : e.forList) each(*a);
        for (auto& k : e.ordering) each(*k.expr);
        if (e.over) {
            for (auto& p : e.over->partition) each(*p);
            for (auto& k : e.over->order) each(*k.expr);
        }
        // A nested query does not go through the callback. It gets the current scope as its outer
        // one, which is what lets it name columns of this select.
        if (e.query) ResolveQuery(*e.query, scope);
    }

    void ResolveExpr(BrnSqlExpr& e, const Scope* scope) {
        // Operands first, because InferType reads their types and does not descend itself.
        ResolveChildren(e, scope, [&](BrnSqlExpr& c) { ResolveExpr(c, scope); });
        if (e.kind == BrnSqlKind::Column) {
            BrnSqlType t;
            // The columns are tried first, so a real column called current_date wins over the
            // built-in value of that name.
            if (FindColumn(e, scope, &t)) e.type = t;
            else if (e.qualifier.empty()) e.type = NiladicType(e.name);
            return;
        }
        InferType(e, scope);
    }

    static BrnSqlType NiladicType(const BrnSqlName& n) {
        // In quotes, current_date is an ordinary identifier and no built-in value.
        if (n.quoted) return {};
        const std::string u = Lower(n.text);
        if (u == "current_date") return Of(C::Date);
        if (u == "current_timestamp" || u == "localtimestamp") return Of(C::Timestamp);
        if (u == "current_time" || u == "localtime") return Of(C::Time);
        return {};
    }

    // emplace keeps the first type noted: a parameter compared first with a Date and later with a
    // String stays a Date. An unknown type is not recorded, so that a later comparison can still
    // supply one.
    void NoteMarker(const BrnSqlExpr& maybeMarker, const BrnSqlType& t) {
        if (maybeMarker.kind != BrnSqlKind::Marker || t.cls == C::Unknown) return;
        out_.markerTypes.emplace(maybeMarker.marker, Computed(t));
    }

    static BrnSqlType ProgAggrType(const BrnSqlExpr& e) {
        // An aggregate without an argument gets an unknown argument type here; COUNT, RANK and
        // NTILE do not look at it.
        const BrnSqlType arg = e.args.empty() || !e.args[0] ? BrnSqlType{} : Computed(e.args[0]->type);
        const std::string& n = e.text;
        if (n == "COUNT" || n == "RANK" || n == "NTILE") return Of(C::Integer);
        if (n == "AVG" || n == "MOVINGAVG" || n == "PERC" || n == "RATIO" || n == "STDDEV" || n == "VARIANCE")
            return Of(C::Real);
        if (n == "TERTILE") return Of(C::String);
        // Sums of Bool or Integer are Integer, an unknown argument leaves the result unknown, and
        // everything else gives Real.
        if (n == "SUM" || n == "MOVINGSUM") {
            if (arg.cls == C::Bool || arg.cls == C::Integer) return Of(C::Integer);
            return Of(arg.cls == C::Unknown ? C::Unknown : C::Real);
        }
        BrnSqlType t = arg;   // MIN, MAX, DIFF
        // The declared shape of the argument is not carried over to the result, only its class.
        t.shape = {};
        if (n == "DIFF" && BrnSqlIsDateLike(t.cls)) return Of(C::Interval);
        return t;
    }

    // The tests run from special to general: dates and intervals first, then plain numbers. No
    // match gives an unknown type, not an error.
    static BrnSqlType ArithmeticType(const std::string& op, const BrnSqlType& a, const BrnSqlType& b) {
        const C x = a.cls, y = b.cls;
        if (op == "||") return Of(C::String);
        if (op == "+") {
            if (BrnSqlIsDateLike(x) && y == C::Interval) return Of(x);
            if (x == C::Interval && BrnSqlIsDateLike(y)) return Of(y);
            if (x == C::Interval && y == C::Interval) return Of(C::Interval);
            if (x == C::String && y == C::String) return Of(C::String);
        }
        if (op == "-") {
            if (BrnSqlIsDateLike(x) && BrnSqlIsDateLike(y)) return Of(C::Interval);
            if (BrnSqlIsDateLike(x) && y == C::Interval) return Of(x);
            if (x == C::Interval && y == C::Interval) return Of(C::Interval);
        }
        if (op == "*" && (x == C::Interval || y == C::Interval)) return Of(C::Interval);
        if (op == "/" && x == C::Interval && BrnSqlIsNumber(y)) return Of(C::Interval);
        // Division gives Real even for two integers, so 7 / 2 is typed Real. The interval case has
        // to be tested before this line.
        if (op == "/") return Of(C::Real);
        if (BrnSqlIsNumber(x) && BrnSqlIsNumber(y)) {
            bool whole = (x == C::Integer || x == C::Bool) && (y == C::Integer || y == C::Bool);
            return Of(whole ? C::Integer : C::Real);
        }
        // Real with an unknown operand is Real, as in 1.5 + ?. Integer with an unknown one stays
        // unknown, because the other side may turn out to be Real.
        if (BrnSqlIsNumber(x) && y == C::Unknown) return Of(x == C::Real ? C::Real : C::Unknown);
        if (x == C::Unknown && BrnSqlIsNumber(y)) return Of(y == C::Real ? C::Real : C::Unknown);
        return {};
    }

    void InferType(BrnSqlExpr& e, const Scope* scope) {
        (void)scope;
        switch (e.kind) {
        case BrnSqlKind::Number: {
            // Must come before the search for ".eE", which would find the E in TRUE and FALSE and
            // call them Real. Of the others, 42 is Integer and 1e3 is Real.
            if (e.text == "TRUE" || e.text == "FALSE") { e.type = Of(C::Bool); break; }
            bool whole = e.text.find_first_of(".eE") == std::string::npos;
            e.type = Of(whole ? C::Integer : C::Real);
            break;
        }
        case BrnSqlKind::String: e.type = Of(C::String); break;
        case BrnSqlKind::DateLit: e.type = Of(C::Date); break;
        case BrnSqlKind::TimeLit: e.type = Of(C::Time); break;
        case BrnSqlKind::StampLit: e.type = Of(C::Timestamp); break;
        case BrnSqlKind::IntervalLit: e.type = Of(C::Interval); break;
        case BrnSqlKind::Marker: {
            // Works only if an earlier comparison noted this parameter; one met for the first time
            // stays unknown until its comparison is typed.
            auto it = out_.markerTypes.find(e.marker);
            if (it != out_.markerTypes.end()) e.type = it->second;
            break;
        }
        case BrnSqlKind::Paren: e.type = Computed(e.args[0]->type); break;
        case BrnSqlKind::Unary:
            e.type = e.text == "NOT" ? Of(C::Bool) : Computed(e.args[0]->type);
            e.type.shape = {};
            break;
        case BrnSqlKind::Binary: {
            const std::string& op = e.text;
            BrnSqlExpr& a = *e.args[0];
            BrnSqlExpr& b = *e.args[1];
            if (op == "AND" || op == "OR") { e.type = Of(C::Bool); break; }
            if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=" ||
                op.rfind("IS ", 0) == 0) {
                // Both sides are tried, since the parameter may stand on either. The lines below
                // also set the type on the node, which was visited before its partner's type was
                // at hand.
                NoteMarker(a, b.type);
                NoteMarker(b, a.type);
                if (a.kind == BrnSqlKind::Marker && b.type.cls != C::Unknown) a.type = Computed(b.type);
                if (b.kind == BrnSqlKind::Marker && a.type.cls != C::Unknown) b.type = Computed(a.type);
                e.type = Of(C::Bool);
                break;
            }
            e.type = ArithmeticType(op, a.type, b.type);
            break;
        }
        case BrnSqlKind::Between:
            for (size_t k = 1; k < 3; ++k) NoteMarker(*e.args[k], e.args[0]->type);
            // For "? BETWEEN 1 AND 5" the tested value takes its type from the lower bound.
            NoteMarker(*e.args[0], e.args[1]->type);
            e.type = Of(C::Bool);
            break;
        case BrnSqlKind::InList:
            for (size_t k = 1; k < e.args.size(); ++k) NoteMarker(*e.args[k], e.args[0]->type);
            e.type = Of(C::Bool);
            break;
        case BrnSqlKind::Like:
            NoteMarker(*e.args[1], Of(C::String));
            e.type = Of(C::Bool);
            break;
        case BrnSqlKind::IsNull:
        case BrnSqlKind::InQuery:
        case BrnSqlKind::Exists:
        case BrnSqlKind::Quantified: e.type = Of(C::Bool); break;
        case BrnSqlKind::Subquery: {
            // Only a subquery with exactly one item that is no "*" has a type of its own; for set
            // operations the first select decides.
            const auto& items = e.query->First().items;
            if (items.size() == 1 && items[0].expr->kind != BrnSqlKind::Star) e.type = Computed(items[0].expr->type);
            e.type.shape = {};
            break;
        }
        case BrnSqlKind::Case: {
            e.type = {};
            // The results stand at the even positions from 2 on, each after its condition. The
            // first with a known class decides, and ELSE is asked only when none has one.
            for (size_t k = 2; k < e.args.size(); k += 2)
                if (e.args[k]->type.cls != C::Unknown) { e.type = Computed(e.args[k]->type); break; }
            if (e.type.cls == C::Unknown && e.elseExpr) e.type = Computed(e.elseExpr->type);
            e.type.shape = {};
            break;
        }
        case BrnSqlKind::Cast: e.type = BrnSqlTypeOfShape(BrnShapeOfDeclaredType(e.word)); break;
        case BrnSqlKind::Call: e.type = BrnSqlCallType(e); break;
        case BrnSqlKind::ProgAggr: e.type = ProgAggrType(e); break;
        default: break;
        }
    }

    // The quote mark is part of the key, so Orders and "Orders" are cached apart: an engine may
    // treat the two spellings as different tables.
    static std::string CacheKey(const std::vector<BrnSqlName>& parts) {
        std::string k;
        for (const auto& p : parts) k += (p.quoted ? "\"" : "'") + p.text + ".";
        return k;
    }

    BrnEngine engine_;
    // May be null; then base tables stay unknown and snapshot tables fail.
    BrnSqlSchema* schema_;
    BrnSqlResolution& out_;
    // The WITH entries visible at this point of the walk, used as a stack that ResolveQuery cuts
    // back when it leaves. They belong to the query tree.
    std::vector<const BrnSqlWith*> ctes_;
    // Lives for one BrnSqlResolve call. The bool tells whether the schema knew the table.
    std::map<std::string, std::pair<bool, std::vector<BrnSqlColumnInfo>>> tableCache_;
};

}  // namespace

bool BrnSqlNameMatches(const BrnSqlName& ref, const BrnSqlName& column, BrnEngine engine) {
    // SQLite and MariaDB tell column names apart without regard to case.
    if (engine == BrnEngine::Sqlite || engine == BrnEngine::MariaDb) return Lower(ref.text) == Lower(column.text);
    // Only unquoted names are folded: Id and ID match, while a quoted "Id" does not match an
    // unquoted id.
    const std::string a = ref.quoted ? ref.text : Lower(ref.text);
    const std::string b = column.quoted ? column.text : Lower(column.text);
    return a == b;
}

// out is emptied at the start. On failure both it and the query tree may be partly filled in, and
// err holds position and message; on success err is left alone.
bool BrnSqlResolve(BrnSqlQuery& query, BrnEngine engine, BrnSqlSchema* schema, BrnSqlResolution& out,
                   BrnSqlError& err) {
    out = {};
    try {
        Resolver r(engine, schema, out);
        r.ResolveQuery(query, nullptr);
        return true;
    } catch (const FailResolve& f) {
        err = f.err;
        return false;
    }
}
