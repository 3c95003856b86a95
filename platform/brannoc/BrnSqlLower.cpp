// Program-computed aggregates become window functions. Windows cannot
// stand in WHERE, GROUP BY or HAVING, inside another window or over their
// own select's names, so a select with program aggregates is split into
// levels: level 0 reads the select's FROM list (with its WHERE, GROUP BY
// and the HAVING parts without program aggregates) and computes the values
// the aggregates need (_v1 ...), each higher level computes the windows that
// need a lower level's windows (_w1 ..., the unit numbers _u1 ... of
// at-lists, the ordinal _o), and the top level writes the select list, the
// conditions on program aggregates and the order. When every window can be
// computed over the FROM list itself, the select keeps its one level and
// the windows stand in its list.
//
// Result order: the outermost select over one derived table ordered by
// items of its list, with no order of its own to keep, takes the table's
// keys and orders its rows by those items (HoistDerivedOrder). Otherwise a
// select with ORDER BY that a parent reads as its only derived table, or
// whose rows a running aggregate runs through, numbers its rows (_o); a
// select over one such derived table inherits the number
// (the least of a group for a grouped or DISTINCT select) and the outermost
// select delivers its rows in that order. A join of grouping levels (each
// level a derived table, the coarser ones giving one row to each row of the
// finest) inherits the number of its one level that carries an order.
#include "BrnSqlLower.h"

#include "BrnSqlFunctions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using C = BrnSqlClass;

struct LowerFailure {
    size_t pos;
    std::string message;
};

[[noreturn]] void Fail(size_t pos, std::string message) { throw LowerFailure{pos, std::move(message)}; }

BrnSqlType Of(C c) {
    BrnSqlType t;
    t.cls = c;
    return t;
}

BrnSqlExprPtr Typed(BrnSqlExprPtr e, const BrnSqlType& t) {
    e->type = t;
    return e;
}

BrnSqlExprPtr Number(const char* text) { return Typed(BrnSqlMake(BrnSqlKind::Number, text), Of(C::Integer)); }

BrnSqlExprPtr Paren(BrnSqlExprPtr e) {
    auto p = BrnSqlMake(BrnSqlKind::Paren);
    p->type = e->type;
    p->args.push_back(std::move(e));
    return p;
}

bool IsConstant(const BrnSqlExpr& e) {
    switch (e.kind) {
    case BrnSqlKind::Number:
    case BrnSqlKind::String:
    case BrnSqlKind::Null:
    case BrnSqlKind::DateLit:
    case BrnSqlKind::TimeLit:
    case BrnSqlKind::StampLit:
    case BrnSqlKind::IntervalLit:
    case BrnSqlKind::Marker: return true;
    default: return false;
    }
}

// The terms of an AND chain.
void Conjuncts(BrnSqlExprPtr e, std::vector<BrnSqlExprPtr>& out) {
    if (e->kind == BrnSqlKind::Binary && e->text == "AND") {
        Conjuncts(std::move(e->args[0]), out);
        Conjuncts(std::move(e->args[1]), out);
        return;
    }
    out.push_back(std::move(e));
}

BrnSqlExprPtr AndOf(std::vector<BrnSqlExprPtr> terms) {
    BrnSqlExprPtr all;
    for (auto& t : terms) all = all ? Typed(BrnSqlMakeBinary("AND", std::move(all), std::move(t)), Of(C::Bool)) : std::move(t);
    return all;
}

BrnSqlOrderKey Key(BrnSqlExprPtr e, BrnSqlDir dir = BrnSqlDir::Asc) {
    BrnSqlOrderKey k;
    k.expr = std::move(e);
    k.dir = dir;
    return k;
}

// The expression an ORDER BY key stands for: a select-list name or
// position means that item's expression.
const BrnSqlExpr& KeyTarget(const BrnSqlExpr& k) { return k.aliasTarget ? *k.aliasTarget : k; }
BrnSqlExprPtr KeyExpression(const BrnSqlExpr& k) { return BrnSqlClone(KeyTarget(k)); }

template <class F>
void EachChild(BrnSqlExpr& e, F f) {
    for (auto& a : e.args)
        if (a) f(a);
    if (e.elseExpr) f(e.elseExpr);
    if (e.interval) f(e.interval);
    for (auto& a : e.atList) f(a);
    for (auto& a : e.forList) f(a);
    for (auto& k : e.ordering) f(k.expr);
    if (e.over) {
        for (auto& p : e.over->partition) f(p);
        for (auto& k : e.over->order) f(k.expr);
    }
}

bool IsGrouped(const BrnSqlSelect& s) {
    if (!s.groupBy.empty()) return true;
    for (const auto& it : s.items)
        if (it.expr->kind != BrnSqlKind::Star && BrnSqlHasDbAggregate(*it.expr)) return true;
    return false;
}

// The plan of one select's window levels.
class Plan {
public:
    explicit Plan(const std::string& prefix) : prefix_(prefix) {}

    struct Leaf {
        std::string name;
        BrnSqlExprPtr expr;   // over the FROM list
    };
    struct Node {
        std::string name;
        BrnSqlExprPtr expr;   // over leaf and node names
        int level = 0;
    };

    std::vector<Leaf> leaves;
    std::vector<Node> nodes;
    BrnSqlExprPtr order;   // the running order (_o or an inherited leaf)

    // The value of an expression in terms of leaves and nodes.
    BrnSqlExprPtr Render(const BrnSqlExpr& e) {
        if (e.kind == BrnSqlKind::ProgAggr) return Aggregate(e);
        if (!BrnSqlHasProgAggr(e)) {
            if (IsConstant(e)) return BrnSqlClone(e);
            return LeafRef(e);
        }
        auto out = BrnSqlClone(e);
        EachChild(*out, [&](BrnSqlExprPtr& c) { c = Render(*c); });
        return out;
    }

    BrnSqlExprPtr LeafRef(const BrnSqlExpr& e) {
        for (const Leaf& l : leaves)
            if (BrnSqlSame(*l.expr, e)) return Ref(l.name, l.expr->type);
        Leaf l;
        l.name = prefix_ + "v" + std::to_string(leaves.size() + 1);
        l.expr = BrnSqlClone(e);
        leaves.push_back(std::move(l));
        return Ref(leaves.back().name, e.type);
    }

    BrnSqlExprPtr AddNode(const std::string& kind, BrnSqlExprPtr expr, const BrnSqlType& type) {
        for (const Node& n : nodes)
            if (BrnSqlSame(*n.expr, *expr)) return Ref(n.name, type);
        Node n;
        n.name = kind == "o" ? prefix_ + "o" : prefix_ + kind + std::to_string(++counters_[kind]);
        n.level = LevelOf(*expr);
        n.expr = std::move(expr);
        nodes.push_back(std::move(n));
        return Ref(nodes.back().name, type);
    }

    int LevelOf(const BrnSqlExpr& e) const {
        int level = 0;
        if (e.kind == BrnSqlKind::Column && e.qualifier.empty())
            for (const Node& n : nodes)
                if (n.name == e.name.text) level = std::max(level, n.level + 1);
        for (const auto& a : e.args)
            if (a) level = std::max(level, LevelOf(*a));
        if (e.elseExpr) level = std::max(level, LevelOf(*e.elseExpr));
        if (e.over) {
            for (const auto& p : e.over->partition) level = std::max(level, LevelOf(*p));
            for (const auto& k : e.over->order) level = std::max(level, LevelOf(*k.expr));
        }
        return level;
    }

    const Node* FindNode(const std::string& name) const {
        for (const Node& n : nodes)
            if (n.name == name) return &n;
        return nullptr;
    }
    const Leaf* FindLeaf(const std::string& name) const {
        for (const Leaf& l : leaves)
            if (l.name == name) return &l;
        return nullptr;
    }
    int MaxLevel() const {
        int m = 0;
        for (const Node& n : nodes) m = std::max(m, n.level);
        return m;
    }

    // An expression as written at a level: at level 0 leaves are their
    // expressions; with inlineNodes, nodes of level 0 are their windows.
    BrnSqlExprPtr Materialize(const BrnSqlExpr& e, int level, bool inlineNodes) const {
        if (e.kind == BrnSqlKind::Column && e.qualifier.empty()) {
            if (level == 0)
                if (const Leaf* l = FindLeaf(e.name.text)) return BrnSqlClone(*l->expr);
            if (inlineNodes)
                if (const Node* n = FindNode(e.name.text)) return Materialize(*n->expr, level, inlineNodes);
        }
        auto out = BrnSqlClone(e);
        MaterializeChildren(*out, level, inlineNodes);
        return out;
    }

private:
    void MaterializeChildren(BrnSqlExpr& e, int level, bool inlineNodes) const {
        EachChild(e, [&](BrnSqlExprPtr& c) { c = Materialize(*c, level, inlineNodes); });
    }

    static BrnSqlExprPtr Ref(const std::string& name, const BrnSqlType& type) {
        return Typed(BrnSqlMakeColumn(name), type);
    }

    static BrnSqlExprPtr Window(BrnSqlExprPtr call, std::vector<BrnSqlExprPtr> partition,
                                std::vector<BrnSqlOrderKey> order = {}, std::string frame = {}) {
        call->over = std::make_unique<BrnSqlWindow>();
        call->over->partition = std::move(partition);
        call->over->order = std::move(order);
        call->over->frame = std::move(frame);
        return call;
    }

    std::vector<BrnSqlExprPtr> RenderAll(const std::vector<BrnSqlExprPtr>& list) {
        std::vector<BrnSqlExprPtr> out;
        for (const auto& e : list) out.push_back(Render(*e));
        return out;
    }

    static std::vector<BrnSqlExprPtr> CloneAll(const std::vector<BrnSqlExprPtr>& v) {
        std::vector<BrnSqlExprPtr> out;
        for (const auto& e : v) out.push_back(BrnSqlClone(*e));
        return out;
    }

    // The rows an aggregate runs through: its own ordering, else the
    // select's ordinal.
    std::vector<BrnSqlOrderKey> RunningOrder(const BrnSqlExpr& pa) {
        std::vector<BrnSqlOrderKey> keys;
        for (const BrnSqlOrderKey& k : pa.ordering) keys.push_back(Key(Render(*k.expr), k.dir));
        if (keys.empty()) {
            if (!order) Fail(pa.pos, "the running order is not known");
            keys.push_back(Key(BrnSqlClone(*order)));
        }
        return keys;
    }

    // The number of a row within its unit: 1 for the row that carries the
    // unit's value. Units are the for-list, then the at-list items not in it.
    static std::vector<BrnSqlExprPtr> Units(const std::vector<BrnSqlExprPtr>& forList,
                                            const std::vector<BrnSqlExprPtr>& atList) {
        std::vector<BrnSqlExprPtr> units = CloneAll(forList);
        for (const auto& a : atList) {
            bool present = false;
            for (const auto& u : units) present = present || BrnSqlSame(*u, *a);
            if (!present) units.push_back(BrnSqlClone(*a));
        }
        return units;
    }

    BrnSqlExprPtr UnitNumber(const std::vector<BrnSqlExprPtr>& forList, const std::vector<BrnSqlExprPtr>& atList,
                             bool ordered) {
        std::vector<BrnSqlExprPtr> units = Units(forList, atList);
        std::vector<BrnSqlOrderKey> keys;
        if (ordered && order) keys.push_back(Key(BrnSqlClone(*order)));
        return AddNode("u", Window(BrnSqlMakeCall("ROW_NUMBER", {}), std::move(units), std::move(keys)), Of(C::Integer));
    }

    static BrnSqlExprPtr WhenFirst(const BrnSqlExpr& unit, BrnSqlExprPtr value) {
        auto c = BrnSqlMake(BrnSqlKind::Case);
        c->type = value->type;
        c->args.push_back(nullptr);
        c->args.push_back(Typed(BrnSqlMakeBinary("=", BrnSqlClone(unit), Number("1")), Of(C::Bool)));
        c->args.push_back(std::move(value));
        return c;
    }

    // One program aggregate as windows; the answer stands in its place.
    BrnSqlExprPtr Aggregate(const BrnSqlExpr& pa) {
        for (const auto& [seen, replacement] : done_)
            if (BrnSqlSame(*seen, pa)) return BrnSqlClone(*replacement);
        BrnSqlExprPtr r = Build(pa);
        r->type = pa.type;
        // A copy: the aggregate may sit in an expression whose clone is
        // replaced piece by piece while it is rendered.
        done_.emplace_back(BrnSqlClone(pa), BrnSqlClone(*r));
        return r;
    }

    BrnSqlExprPtr Build(const BrnSqlExpr& pa) {
        const std::string& name = pa.text;
        const bool hasArg = !pa.args.empty() && pa.args[0];
        BrnSqlExprPtr x = hasArg ? Render(*pa.args[0]) : nullptr;
        std::vector<BrnSqlExprPtr> forList = RenderAll(pa.forList);
        std::vector<BrnSqlExprPtr> atList = RenderAll(pa.atList);
        const BrnSqlType argType = hasArg ? pa.args[0]->type : BrnSqlType{};
        const char* kRows = "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW";

        if (name == "SUM" || name == "AVG" || name == "COUNT" || name == "MIN" || name == "MAX" || name == "STDDEV" ||
            name == "VARIANCE") {
            BrnSqlExprPtr value = x ? std::move(x) : nullptr;
            const bool units = !atList.empty() && name != "MIN" && name != "MAX";
            if (units) {
                BrnSqlExprPtr u = UnitNumber(forList, atList, pa.running);
                value = WhenFirst(*u, value ? std::move(value) : Number("1"));
            }
            BrnSqlExprPtr call;
            if (!value) {
                call = BrnSqlMakeCall("COUNT", {});
                call->form = BrnSqlCallForm::CountStar;
            } else {
                std::vector<BrnSqlExprPtr> args;
                args.push_back(std::move(value));
                call = BrnSqlMakeCall(name, std::move(args));
            }
            std::vector<BrnSqlOrderKey> keys;
            std::string frame;
            if (pa.running) {
                keys = RunningOrder(pa);
                frame = kRows;
            }
            return AddNode("w", Window(std::move(call), std::move(forList), std::move(keys), frame), pa.type);
        }
        if (name == "DIFF") {
            if (!x) Fail(pa.pos, "a difference needs a value");
            std::vector<BrnSqlExprPtr> args;
            args.push_back(BrnSqlClone(*x));
            auto lag = AddNode("w", Window(BrnSqlMakeCall("LAG", std::move(args)), std::move(forList), RunningOrder(pa)),
                               argType);
            return BrnSqlMakeBinary("-", std::move(x), std::move(lag));
        }
        if (name == "MOVINGSUM" || name == "MOVINGAVG") {
            const BrnSqlExpr* n = pa.interval.get();
            if (!x || !n || n->kind != BrnSqlKind::Number || n->text.find_first_not_of("0123456789") != std::string::npos)
                Fail(pa.pos, "a moving aggregate needs a whole number of rows");
            const long rows = std::max(1L, std::strtol(n->text.c_str(), nullptr, 10));
            std::vector<BrnSqlExprPtr> args;
            args.push_back(std::move(x));
            auto call = BrnSqlMakeCall(name == "MOVINGSUM" ? "SUM" : "AVG", std::move(args));
            return AddNode("w",
                           Window(std::move(call), std::move(forList), RunningOrder(pa),
                                  "ROWS BETWEEN " + std::to_string(rows - 1) + " PRECEDING AND CURRENT ROW"),
                           pa.type);
        }
        if (name == "RANK" || name == "PERC" || name == "NTILE" || name == "TERTILE") {
            if (!x) Fail(pa.pos, "a ranking needs a value");
            BrnSqlExprPtr call;
            if (name == "RANK") call = BrnSqlMakeCall("RANK", {});
            else if (name == "PERC") call = BrnSqlMakeCall("CUME_DIST", {});
            else {
                std::vector<BrnSqlExprPtr> args;
                if (name == "TERTILE") args.push_back(Number("3"));
                else if (pa.interval) args.push_back(Render(*pa.interval));
                else Fail(pa.pos, "an n-tile needs its number of groups");
                call = BrnSqlMakeCall("NTILE", std::move(args));
            }
            const BrnSqlType rankType = Of(name == "PERC" ? C::Real : C::Integer);
            std::vector<BrnSqlOrderKey> byValue;
            byValue.push_back(Key(BrnSqlClone(*x)));
            BrnSqlExprPtr ranked;
            if (atList.empty()) {
                ranked = AddNode("w", Window(std::move(call), std::move(forList), std::move(byValue)), rankType);
            } else {
                // Ranked among the rows that carry a unit's value, then
                // spread to the unit's other rows.
                BrnSqlExprPtr u = UnitNumber(forList, atList, false);
                std::vector<BrnSqlExprPtr> partition = CloneAll(forList);
                partition.push_back(Paren(Typed(BrnSqlMakeBinary("=", BrnSqlClone(*u), Number("1")), Of(C::Bool))));
                auto first = AddNode("w", WhenFirst(*u, Window(std::move(call), std::move(partition), std::move(byValue))),
                                     rankType);
                std::vector<BrnSqlExprPtr> args;
                args.push_back(std::move(first));
                ranked = AddNode("w", Window(BrnSqlMakeCall("MAX", std::move(args)), Units(forList, atList)), rankType);
            }
            if (name == "PERC")
                return BrnSqlMakeBinary("*", Typed(BrnSqlMake(BrnSqlKind::Number, "100.0"), Of(C::Real)), std::move(ranked));
            if (name == "TERTILE") {
                auto cast = BrnSqlMake(BrnSqlKind::Cast);
                cast->word = "TEXT";
                cast->args.push_back(std::move(ranked));
                return cast;
            }
            return ranked;
        }
        if (name == "RATIO") {
            if (!x) Fail(pa.pos, "a ratio needs a value");
            auto sumOver = [&](std::vector<BrnSqlExprPtr> partition) {
                BrnSqlExprPtr value = BrnSqlClone(*x);
                if (!atList.empty()) value = WhenFirst(*UnitNumber(partition, atList, false), std::move(value));
                std::vector<BrnSqlExprPtr> args;
                args.push_back(std::move(value));
                return AddNode("w", Window(BrnSqlMakeCall("SUM", std::move(args)), std::move(partition)), argType);
            };
            std::vector<BrnSqlExprPtr> enclosing = CloneAll(forList);
            if (!enclosing.empty()) enclosing.pop_back();
            auto part = sumOver(std::move(forList));
            auto whole = sumOver(std::move(enclosing));
            return BrnSqlMakeBinary("/", std::move(part), std::move(whole));
        }
        Fail(pa.pos, "the aggregate " + name + " is not offered");
    }

    std::string prefix_;
    std::map<std::string, int> counters_;
    std::vector<std::pair<BrnSqlExprPtr, BrnSqlExprPtr>> done_;
};

// An aggregate that runs through the rows in the select's order.
bool RunsInResultOrder(const BrnSqlExpr& e) {
    bool found = false;
    std::vector<const BrnSqlExpr*> stack{&e};
    while (!stack.empty() && !found) {
        const BrnSqlExpr* x = stack.back();
        stack.pop_back();
        if (x->kind == BrnSqlKind::ProgAggr && x->ordering.empty() &&
            (x->running || x->text == "DIFF" || x->text == "MOVINGSUM" || x->text == "MOVINGAVG"))
            found = true;
        for (const auto& a : x->args)
            if (a) stack.push_back(a.get());
        if (x->elseExpr) stack.push_back(x->elseExpr.get());
    }
    return found;
}

class Lowerer {
public:
    Lowerer(BrnEngine engine, bool& lowered) : engine_(engine), lowered_(lowered) {}

    // Lowers a query; true when it now offers its row order as _o.
    bool LowerQuery(BrnSqlQuery& q, bool wantOrder, bool top) {
        for (BrnSqlWith& w : q.with) LowerQuery(*w.query, false, false);
        if (!q.IsSimple()) {
            // Each member of a UNION is a select of its own.
            for (auto& s : q.selects) {
                BrnSqlQuery member;
                member.selects.push_back(std::move(s));
                LowerSelect(member, false, false);
                s = std::move(member.selects.front());
            }
            for (auto& k : q.orderBy) LowerSubqueries(*k.expr);
            return false;
        }
        return LowerSelect(q, wantOrder, top);
    }

private:
    static bool ProvidesOrder(const BrnSqlQuery& q) {
        if (!q.IsSimple()) return false;
        if (!q.orderBy.empty()) return true;
        return OrderedReference(q.First()) != nullptr;
    }

    // The derived table whose order a select's rows keep: its only one, or,
    // when every table it reads is a named derived table (the levels of a
    // grouping join), the one of them that carries an order, the detail
    // level; none when two carry one.
    static const BrnSqlTableRef* OrderedReference(const BrnSqlSelect& s) {
        const BrnSqlTableRef* found = nullptr;
        for (const auto& f : s.from) {
            if (f->kind != BrnSqlTableKind::Derived || !f->hasAlias) return nullptr;
            if (!ProvidesOrder(*f->query)) continue;
            if (found != nullptr) return nullptr;
            found = f.get();
        }
        return found;
    }

    void LowerSubqueries(BrnSqlExpr& e) {
        if (e.query) LowerQuery(*e.query, false, false);
        EachChild(e, [&](BrnSqlExprPtr& c) { LowerSubqueries(*c); });
    }

    void LowerTable(BrnSqlTableRef& t, const BrnSqlTableRef* ordered, bool wantChild, bool& exposed) {
        if (t.kind == BrnSqlTableKind::Derived) {
            const bool want = &t == ordered && wantChild;
            const bool offers = LowerQuery(*t.query, want, false);
            if (&t == ordered) exposed = offers;
        }
        if (t.left) LowerTable(*t.left, ordered, wantChild, exposed);
        if (t.right) LowerTable(*t.right, ordered, wantChild, exposed);
        if (t.on) LowerSubqueries(*t.on);
        if (t.call) LowerSubqueries(*t.call);
    }

    // Lowers the derived tables and subqueries of a select; answers the
    // inherited order (the ordered derived table's _o) when asked for.
    BrnSqlExprPtr LowerChildren(BrnSqlSelect& s, const bool* wantChild) {
        const BrnSqlTableRef* ordered = wantChild != nullptr ? OrderedReference(s) : nullptr;
        bool exposed = false;
        for (auto& f : s.from) LowerTable(*f, ordered, wantChild && *wantChild, exposed);
        for (auto& it : s.items) LowerSubqueries(*it.expr);
        if (s.where) LowerSubqueries(*s.where);
        for (auto& g : s.groupBy) LowerSubqueries(*g);
        if (s.having) LowerSubqueries(*s.having);
        if (!ordered || !exposed) return nullptr;
        auto col = BrnSqlMakeColumn("_o", ordered->alias.text);
        col->qualifier[0] = ordered->alias;
        col->type = Of(C::Integer);
        return col;
    }

    static BrnSqlExprPtr MinOf(BrnSqlExprPtr e) {
        std::vector<BrnSqlExprPtr> args;
        args.push_back(std::move(e));
        return Typed(BrnSqlMakeCall("MIN", std::move(args)), Of(C::Integer));
    }

    // A DISTINCT select becomes a grouping by its list, so that the least
    // ordinal of each group can be kept.
    static void DistinctToGroups(BrnSqlSelect& s) {
        s.distinct = false;
        for (const auto& it : s.items)
            if (!IsConstant(*it.expr)) s.groupBy.push_back(BrnSqlClone(*it.expr));
    }

    static void AddItem(BrnSqlSelect& s, BrnSqlExprPtr e, const std::string& alias) {
        BrnSqlSelectItem item;
        item.expr = std::move(e);
        item.alias = {alias, false};
        item.hasAlias = true;
        s.items.push_back(std::move(item));
    }

    bool LowerSelect(BrnSqlQuery& q, bool wantOrder, bool top) {
        BrnSqlSelect& s = q.First();
        bool hasPa = false, running = false;
        auto note = [&](const BrnSqlExpr& e) {
            hasPa = hasPa || BrnSqlHasProgAggr(e);
            running = running || RunsInResultOrder(e);
        };
        for (const auto& it : s.items)
            if (it.expr->kind != BrnSqlKind::Star) note(*it.expr);
        if (s.where) note(*s.where);
        if (s.having) note(*s.having);
        for (const auto& k : q.orderBy) note(KeyTarget(*k.expr));
        // The rows of the only derived table delivered in its order: by its
        // keys, on this select itself.
        const bool hoisted = top && !wantOrder && !running && q.orderBy.empty() && HoistDerivedOrder(q);
        const bool ownKeys = !q.orderBy.empty();
        const bool wantChild = !hoisted && (wantOrder || (top && !ownKeys) || running || (hasPa && ownKeys));
        BrnSqlExprPtr inherited = LowerChildren(s, &wantChild);
        if (!hasPa) return OrderPlain(q, std::move(inherited), wantOrder, top);
        lowered_ = true;
        return LowerAggregates(q, std::move(inherited), wantOrder, top, running);
    }

    // A select that delivers the rows of its only derived table in the
    // order they have there, when that table is ordered by items of its own
    // list and reads no ordered table itself (its ties are in no order):
    // the keys move up to order this select by those items, and the table
    // keeps no order of its own. Numbering the table's rows instead, to
    // order by the number, costs the engine a sort of its own beside the
    // table's, and the windows of this select sort once more. False, with
    // nothing changed, for any other select.
    static bool HoistDerivedOrder(BrnSqlQuery& q) {
        BrnSqlSelect& s = q.First();
        if (!q.IsSimple() || q.limit || q.offset || s.from.size() != 1 || IsGrouped(s) || s.distinct) return false;
        BrnSqlTableRef& t = *s.from.front();
        if (t.kind != BrnSqlTableKind::Derived || !t.hasAlias || !t.query || !t.query->IsSimple()) return false;
        BrnSqlQuery& child = *t.query;
        if (child.orderBy.empty() || child.limit || child.offset || !child.with.empty()) return false;
        const BrnSqlSelect& cs = child.First();
        if (OrderedReference(cs) != nullptr) return false;
        std::vector<BrnSqlOrderKey> keys;
        for (const auto& k : child.orderBy) {
            const BrnSqlExpr& target = KeyTarget(*k.expr);
            const BrnSqlSelectItem* found = nullptr;
            for (const auto& item : cs.items)
                if (item.expr->kind != BrnSqlKind::Star && (item.expr.get() == &target || BrnSqlSame(*item.expr, target))) {
                    found = &item;
                    break;
                }
            if (found == nullptr) return false;
            const BrnSqlName name = BrnSqlItemName(*found);
            if (name.text.empty()) return false;
            // The name must be the item's alone.
            size_t same = 0;
            for (const auto& item : cs.items)
                if (item.expr->kind != BrnSqlKind::Star && BrnSqlItemName(item).text == name.text) ++same;
            if (same != 1) return false;
            BrnSqlOrderKey key = BrnSqlClone(k);
            auto col = BrnSqlMakeColumn(name.text, t.alias.text);
            col->name = name;
            col->qualifier[0] = t.alias;
            col->type = found->expr->type;
            key.expr = std::move(col);
            keys.push_back(std::move(key));
        }
        child.orderBy.clear();
        q.orderBy = std::move(keys);
        return true;
    }

    // A select without program aggregates: its ordinal when a parent needs
    // it, and the inherited order delivered at the top.
    static bool OrderPlain(BrnSqlQuery& q, BrnSqlExprPtr inherited, bool wantOrder, bool top) {
        BrnSqlSelect& s = q.First();
        const bool grouped = IsGrouped(s);
        if (wantOrder && !q.orderBy.empty()) {
            std::vector<BrnSqlOrderKey> keys;
            for (const auto& k : q.orderBy) {
                BrnSqlOrderKey c = BrnSqlClone(k);
                c.expr = KeyExpression(*k.expr);
                keys.push_back(std::move(c));
            }
            // Rows equal in a DISTINCT list are one row: they share their
            // rank, so the number does not split them.
            const bool distinct = s.distinct;
            if (inherited && !distinct) keys.push_back(Key(grouped ? MinOf(std::move(inherited)) : std::move(inherited)));
            auto number = BrnSqlMakeCall(distinct ? "DENSE_RANK" : "ROW_NUMBER", {});
            number->over = std::make_unique<BrnSqlWindow>();
            number->over->order = std::move(keys);
            number->type = Of(C::Integer);
            AddItem(s, std::move(number), "_o");
            return true;
        }
        if (!inherited) return false;
        if (s.distinct && !s.groupBy.empty()) return false;   // the least number of a group is not kept
        const bool byGroup = grouped || s.distinct;
        if (s.distinct) DistinctToGroups(s);
        BrnSqlExprPtr o = byGroup ? MinOf(std::move(inherited)) : std::move(inherited);
        if (wantOrder) {
            AddItem(s, std::move(o), "_o");
            return true;
        }
        if (top && q.orderBy.empty()) q.orderBy.push_back(Key(std::move(o)));
        return false;
    }

    bool LowerAggregates(BrnSqlQuery& q, BrnSqlExprPtr inherited, bool wantOrder, bool top, bool running) {
        BrnSqlSelect& s = q.First();
        const bool ownKeys = !q.orderBy.empty();
        const bool grouped = IsGrouped(s);
        Plan plan("_");
        if (inherited && grouped) inherited = MinOf(std::move(inherited));

        // The running order, and the order the rows are delivered in.
        const bool needOrder = running || (wantOrder && (ownKeys || inherited)) || (top && !ownKeys && inherited);
        if (needOrder) {
            if (ownKeys) {
                std::vector<BrnSqlOrderKey> keys;
                for (const auto& k : q.orderBy) {
                    BrnSqlOrderKey c = BrnSqlClone(k);
                    c.expr = plan.Render(KeyTarget(*k.expr));
                    keys.push_back(std::move(c));
                }
                if (inherited) keys.push_back(Key(plan.LeafRef(*inherited)));
                auto number = BrnSqlMakeCall("ROW_NUMBER", {});
                number->over = std::make_unique<BrnSqlWindow>();
                number->over->order = std::move(keys);
                plan.order = plan.AddNode("o", std::move(number), Of(C::Integer));
            } else if (inherited) {
                plan.order = plan.LeafRef(*inherited);
            } else {
                auto number = BrnSqlMakeCall("ROW_NUMBER", {});
                number->over = std::make_unique<BrnSqlWindow>();
                plan.order = plan.AddNode("o", std::move(number), Of(C::Integer));
            }
        }

        // The list, then the conditions on program aggregates.
        std::vector<BrnSqlExprPtr> items;
        for (const auto& it : s.items) {
            if (it.expr->kind == BrnSqlKind::Star) Fail(it.expr->pos, "\"*\" cannot stand beside program aggregates");
            items.push_back(plan.Render(*it.expr));
        }
        std::vector<BrnSqlExprPtr> keep, lifted;
        if (s.where) {
            std::vector<BrnSqlExprPtr> terms;
            Conjuncts(std::move(s.where), terms);
            for (auto& t : terms) (BrnSqlHasProgAggr(*t) ? lifted : keep).push_back(std::move(t));
        }
        s.where = AndOf(std::move(keep));
        std::vector<BrnSqlExprPtr> keepHaving;
        if (s.having) {
            std::vector<BrnSqlExprPtr> terms;
            Conjuncts(std::move(s.having), terms);
            for (auto& t : terms) (BrnSqlHasProgAggr(*t) ? lifted : keepHaving).push_back(std::move(t));
        }
        s.having = AndOf(std::move(keepHaving));
        std::vector<BrnSqlExprPtr> filter;
        for (auto& t : lifted) filter.push_back(plan.Render(*t));
        std::vector<BrnSqlOrderKey> keys;
        if (!plan.order)
            for (const auto& k : q.orderBy) {
                BrnSqlOrderKey c = BrnSqlClone(k);
                c.expr = plan.Render(KeyTarget(*k.expr));
                keys.push_back(std::move(c));
            }
        if (plan.order) keys.push_back(Key(BrnSqlClone(*plan.order)));

        // One level when every window reads the FROM list alone and nothing
        // filters or groups their values: the windows stand in the select.
        if (plan.MaxLevel() == 0 && filter.empty() && !(s.distinct && plan.order)) {
            for (size_t i = 0; i < items.size(); ++i) s.items[i].expr = plan.Materialize(*items[i], 0, true);
            if (wantOrder && plan.order) {
                q.orderBy.clear();
                AddItem(s, plan.Materialize(*plan.order, 0, true), "_o");
                return true;
            }
            if (plan.order) {
                q.orderBy.clear();
                for (auto& k : keys) q.orderBy.push_back(MaterializeKey(plan, k, 0));
                return false;
            }
            // Keys naming list items stay; others get their windows.
            for (size_t i = 0; i < q.orderBy.size(); ++i)
                if (!q.orderBy[i].expr->aliasTarget) q.orderBy[i] = MaterializeKey(plan, keys[i], 0);
            SortWholePartitionsAsDelivered(s, q.orderBy);
            return false;
        }
        const bool offers = wantOrder && plan.order;
        BuildLevels(q, plan, std::move(items), std::move(filter), std::move(keys), offers);
        return offers;
    }

    // Whether the expression holds a window, an aggregate or a subquery:
    // such a key cannot order the rows of a window.
    static bool HoldsWindowOrAggregate(const BrnSqlExpr& e) {
        if (e.over || e.query || e.kind == BrnSqlKind::ProgAggr) return true;
        if (e.kind == BrnSqlKind::Call && BrnSqlIsAggregateName(e.text)) return true;
        bool found = false;
        EachChild(const_cast<BrnSqlExpr&>(e), [&](BrnSqlExprPtr& c) { found = found || HoldsWindowOrAggregate(*c); });
        return found;
    }

    // The same value of the select's rows: the same expression, or the same
    // column once with and once without the name of the select's only table.
    static bool SameValue(const BrnSqlSelect& s, const BrnSqlExpr& a, const BrnSqlExpr& b) {
        if (BrnSqlSame(a, b)) return true;
        if (a.kind != BrnSqlKind::Column || b.kind != BrnSqlKind::Column || a.name.text != b.name.text) return false;
        if (s.from.size() != 1 || !s.from.front()->hasAlias) return false;
        const std::string& table = s.from.front()->alias.text;
        auto bare = [&](const BrnSqlExpr& c) { return c.qualifier.empty(); };
        auto ofTable = [&](const BrnSqlExpr& c) { return c.qualifier.size() == 1 && c.qualifier[0].text == table; };
        return (bare(a) && ofTable(b)) || (ofTable(a) && bare(b));
    }

    // A window over its whole partition (a sum, count, average, extreme or
    // spread) in a select whose order begins with the partition's values:
    // the window's rows are sorted as the select's order begins, so that the
    // engine does not sort all the rows twice (PostgreSQL sorts a partition
    // with its missing values last, the order puts them first; SQLite sorts
    // again for keys beyond the partition's). The frame stays the whole
    // partition, so every row keeps its value. PostgreSQL takes the
    // partition's order of missing values from the window's own keys, so
    // its window keys are the partition's followed by the rest of the
    // order: the window's one sort then delivers the select's order (a sort
    // by the partition alone, the rest sorted within each partition after
    // it, took a tenth longer to the first row). SQLite drops the select's
    // sort when it is the partition followed by the window's keys: they are
    // the keys after the partition's.
    void SortWholePartitionsAsDelivered(BrnSqlSelect& s, const std::vector<BrnSqlOrderKey>& orderBy) const {
        if (orderBy.empty() || s.distinct) return;
        // A key that names a list item stands for the item's expression as
        // the list now holds it (the key's own link may be to the list
        // before it was lowered).
        std::vector<const BrnSqlExpr*> targets;
        for (const BrnSqlOrderKey& k : orderBy) {
            const BrnSqlExpr* pTarget = k.expr.get();
            if (k.expr->aliasTarget) {
                pTarget = nullptr;
                size_t named = 0;
                if (k.expr->kind == BrnSqlKind::Column && k.expr->qualifier.empty())
                    for (const auto& item : s.items)
                        if (item.expr->kind != BrnSqlKind::Star && BrnSqlItemName(item).text == k.expr->name.text) {
                            pTarget = item.expr.get();
                            ++named;
                        }
                if (named != 1) return;
            }
            if (HoldsWindowOrAggregate(*pTarget)) return;
            targets.push_back(pTarget);
        }
        std::function<void(BrnSqlExpr&)> visit = [&](BrnSqlExpr& e) {
            EachChild(e, [&](BrnSqlExprPtr& c) { visit(*c); });
            if (!e.over || e.kind != BrnSqlKind::Call || !e.over->order.empty() || !e.over->frame.empty()) return;
            static const std::set<std::string> kWholePartition = {"SUM", "COUNT", "AVG", "MIN", "MAX", "STDDEV",
                                                                  "VARIANCE"};
            std::vector<BrnSqlExprPtr>& partition = e.over->partition;
            const size_t n = partition.size();
            std::string name = e.text;
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (n == 0 || n > targets.size() || !kWholePartition.count(name)) return;
            // The first n keys are the partition's values, in their order.
            std::vector<BrnSqlExprPtr> sorted;
            std::vector<bool> used(n, false);
            for (size_t i = 0; i < n; ++i) {
                size_t match = n;
                for (size_t j = 0; j < n && match == n; ++j)
                    if (!used[j] && SameValue(s, *partition[j], *targets[i])) match = j;
                if (match == n) return;
                used[match] = true;
                sorted.push_back(BrnSqlClone(*partition[match]));
            }
            const bool postgres = engine_ == BrnEngine::Postgres;
            const size_t from = postgres ? 0 : n, to = orderBy.size();
            if (from == to) return;
            partition = std::move(sorted);
            for (size_t i = from; i < to; ++i) {
                BrnSqlOrderKey key = Key(BrnSqlClone(*targets[i]), orderBy[i].dir);
                key.nulls = orderBy[i].nulls;
                e.over->order.push_back(std::move(key));
            }
            e.over->frame = "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING";
        };
        for (auto& item : s.items)
            if (item.expr->kind != BrnSqlKind::Star) visit(*item.expr);
    }

    static BrnSqlOrderKey MaterializeKey(const Plan& plan, const BrnSqlOrderKey& k, int level) {
        BrnSqlOrderKey c;
        c.expr = plan.Materialize(*k.expr, level, true);
        c.dir = k.dir;
        c.nulls = k.nulls;
        return c;
    }

    static void Names(const BrnSqlExpr& e, std::set<std::string>& out) {
        if (e.kind == BrnSqlKind::Column && e.qualifier.empty()) out.insert(e.name.text);
        for (const auto& a : e.args)
            if (a) Names(*a, out);
        if (e.elseExpr) Names(*e.elseExpr, out);
        if (e.over) {
            for (const auto& p : e.over->partition) Names(*p, out);
            for (const auto& k : e.over->order) Names(*k.expr, out);
        }
    }

    // The levels of a select whose windows need more than its FROM list.
    void BuildLevels(BrnSqlQuery& q, const Plan& plan, std::vector<BrnSqlExprPtr> items,
                     std::vector<BrnSqlExprPtr> filter, std::vector<BrnSqlOrderKey> keys, bool wantOrder) {
        BrnSqlSelect& s = q.First();
        const int top = plan.MaxLevel() + 1;
        // Names each level needs from the levels below.
        std::vector<std::set<std::string>> usedAt(static_cast<size_t>(top) + 1);
        for (const auto& n : plan.nodes) Names(*n.expr, usedAt[static_cast<size_t>(n.level)]);
        for (const auto& i : items) Names(*i, usedAt[static_cast<size_t>(top)]);
        for (const auto& f : filter) Names(*f, usedAt[static_cast<size_t>(top)]);
        for (const auto& k : keys) Names(*k.expr, usedAt[static_cast<size_t>(top)]);
        auto usedAbove = [&](const std::string& name, int level) {
            for (int l = level + 1; l <= top; ++l)
                if (usedAt[static_cast<size_t>(l)].count(name)) return true;
            return false;
        };
        auto column = [&](const std::string& name) {
            BrnSqlSelectItem item;
            item.expr = BrnSqlMakeColumn(name);
            return item;
        };

        // Level 0: the select's own FROM, WHERE, GROUP BY and HAVING.
        auto level = std::make_unique<BrnSqlQuery>();
        auto base = std::make_unique<BrnSqlSelect>();
        base->from = std::move(s.from);
        base->where = std::move(s.where);
        base->groupBy = std::move(s.groupBy);
        base->having = std::move(s.having);
        for (const auto& l : plan.leaves)
            if (usedAbove(l.name, 0)) AddItem(*base, BrnSqlClone(*l.expr), l.name);
        for (const auto& n : plan.nodes)
            if (n.level == 0) AddItem(*base, plan.Materialize(*n.expr, 0, false), n.name);
        if (base->items.empty()) AddItem(*base, Number("1"), "_x");
        level->selects.push_back(std::move(base));

        for (int l = 1; l < top; ++l) {
            auto next = std::make_unique<BrnSqlQuery>();
            auto sel = std::make_unique<BrnSqlSelect>();
            for (const auto& lf : plan.leaves)
                if (usedAbove(lf.name, l)) sel->items.push_back(column(lf.name));
            for (const auto& n : plan.nodes)
                if (n.level < l && usedAbove(n.name, l)) sel->items.push_back(column(n.name));
            for (const auto& n : plan.nodes)
                if (n.level == l) AddItem(*sel, BrnSqlClone(*n.expr), n.name);
            sel->from.push_back(Derived(std::move(level), l));
            next->selects.push_back(std::move(sel));
            level = std::move(next);
        }

        // The top: the list, the conditions and the order over the names.
        const bool distinct = s.distinct;
        s.from.clear();
        s.from.push_back(Derived(std::move(level), top));
        s.groupBy.clear();
        s.having.reset();
        for (size_t i = 0; i < items.size(); ++i) s.items[i].expr = std::move(items[i]);
        s.where = AndOf(std::move(filter));
        q.orderBy.clear();
        if (distinct && plan.order) {
            DistinctToGroups(s);
            if (wantOrder) AddItem(s, MinOf(BrnSqlClone(*plan.order)), "_o");
            else q.orderBy.push_back(Key(MinOf(BrnSqlClone(*plan.order))));
            return;
        }
        if (wantOrder) AddItem(s, BrnSqlClone(*plan.order), "_o");
        else
            for (auto& k : keys) q.orderBy.push_back(std::move(k));
    }

    static std::unique_ptr<BrnSqlTableRef> Derived(BrnSqlQueryPtr q, int number) {
        auto t = std::make_unique<BrnSqlTableRef>();
        t->kind = BrnSqlTableKind::Derived;
        t->query = std::move(q);
        t->alias = {"_L" + std::to_string(number), false};
        t->hasAlias = true;
        return t;
    }

    BrnEngine engine_;
    bool& lowered_;
};

}  // namespace

bool BrnSqlLower(BrnSqlQuery& query, BrnEngine engine, bool& lowered, BrnSqlError& err) {
    lowered = false;
    try {
        Lowerer l(engine, lowered);
        l.LowerQuery(query, false, true);
        return true;
    } catch (const LowerFailure& f) {
        err.pos = f.pos;
        err.message = f.message;
        return false;
    }
}
