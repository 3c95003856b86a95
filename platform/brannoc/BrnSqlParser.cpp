/*
 * Turns a token list into a BrnSqlQuery tree by recursive descent. BrnSqlParseQuery runs one
 * Parser over the list; its methods share the cursor i_, consume the tokens of their own construct
 * and leave i_ on the first token they do not take. Queries call down into tables and expressions,
 * and expressions call back into Query for subqueries. Errors are thrown as ParseFailure and
 * become an error result in BrnSqlParseQuery. The list must end with an End token, because the
 * current token is read without a bounds check.
 */
#include "BrnSqlParser.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Words that end an expression or a select-list item, so they are never
// taken for an alias written without AS.
bool IsReserved(const BrnSqlToken& t) {
    // Without this list FROM in "SELECT a FROM t" would become an alias of a. It also keeps
    // TablePrimary from taking a keyword before "(" as a function name, and lets WordPrimary
    // refuse a keyword where a value is due.
    static const char* const kWords[] = {
        "SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "OFFSET", "UNION", "INTERSECT", "EXCEPT",
        "ON", "JOIN", "LEFT", "RIGHT", "FULL", "INNER", "CROSS", "OUTER", "NATURAL", "USING", "AS", "AND", "OR",
        "NOT", "IS", "IN", "LIKE", "BETWEEN", "THEN", "WHEN", "ELSE", "END", "ASC", "DESC", "NULLS", "ESCAPE",
        "BY", "WINDOW", "OVER", "CASE"};
    for (const char* w : kWords)
        if (BrnSqlIsWord(t, w)) return true;
    return false;
}

// Carries an error from any depth of the descent. It does not derive from std::exception, so a
// handler for that type would miss it.
struct ParseFailure {
    size_t pos;
    std::string message;
};

// Serves one statement: cursor, nesting depth and marker counter are never reset. It holds
// references to the tokens and the result, so both must outlive it.
class Parser {
public:
    Parser(const std::vector<BrnSqlToken>& t, BrnSqlParseResult& r) : toks_(t), result_(r) {}

    BrnSqlQueryPtr Statement() {
        BrnSqlQueryPtr q;
        // A leading "(" is accepted if SELECT or WITH follows, possibly behind more opening
        // parentheses.
        if (IsOp("(") && !StartsQueryAt(i_ + 1)) Fail("a statement cannot begin here");
        if (IsOp("(")) {
            // The whole statement in parentheses.
            size_t save = i_;
            ++i_;
            q = Query();
            if (!IsOp(")")) {
                i_ = save;
                q.reset();
            } else {
                ++i_;
            }
        }
        if (!q) q = Query();
        while (IsOp(";")) ++i_;
        // Trailing semicolons are allowed but a second statement is not. Parentheses must enclose
        // the whole statement, so "(SELECT 1) UNION SELECT 2" fails at UNION.
        if (Cur().kind != BrnSqlTok::End) Fail("unexpected text after the statement");
        return q;
    }

private:
    const BrnSqlToken& Cur() const { return toks_[i_]; }
    // Looking ahead past the end yields the last token, so callers can test i_ + 2 without a
    // length check.
    const BrnSqlToken& At(size_t k) const { return toks_[std::min(k, toks_.size() - 1)]; }
    bool IsOp(const char* op) const { return Cur().kind == BrnSqlTok::Op && Cur().text == op; }
    bool IsOpAt(size_t k, const char* op) const { return At(k).kind == BrnSqlTok::Op && At(k).text == op; }
    bool IsWord(const char* w) const { return BrnSqlIsWord(Cur(), w); }
    // Looks through a run of opening parentheses and leaves the cursor alone; this is what tells a
    // subquery from a parenthesised value or table.
    bool StartsQueryAt(size_t k) const {
        return BrnSqlIsWord(At(k), "SELECT") || BrnSqlIsWord(At(k), "WITH") ||
               (IsOpAt(k, "(") && StartsQueryAt(k + 1));
    }

    // Reports the position of the current token, so a caller that wants an earlier position must
    // set i_ back first, as TableRef does for NATURAL.
    [[noreturn]] void Fail(const std::string& message) const { throw ParseFailure{Cur().pos, message}; }
    [[noreturn]] void Expected(const char* what) const {
        // The End token gets wording of its own instead of being quoted as found text.
        if (Cur().kind == BrnSqlTok::End) throw ParseFailure{Cur().pos, std::string("the statement ends where ") + what + " was expected"};
        throw ParseFailure{Cur().pos, std::string(what) + " expected, found '" + Cur().text + "'"};
    }
    void ExpectOp(const char* op) {
        if (!IsOp(op)) Expected((std::string("'") + op + "'").c_str());
        ++i_;
    }
    void ExpectWord(const char* w) {
        if (!IsWord(w)) Expected(w);
        ++i_;
    }
    // Moves on just when the word matches, which makes it fit for optional syntax. Where the
    // result is ignored, as for OUTER, the word is dropped without a trace in the tree.
    bool AcceptWord(const char* w) {
        if (!IsWord(w)) return false;
        ++i_;
        return true;
    }
    bool AcceptOp(const char* op) {
        if (!IsOp(op)) return false;
        ++i_;
        return true;
    }

    BrnSqlName Name() {
        // The reference stays valid after ++i_, since the token vector does not change during
        // parsing. The flag in the result tells a quoted name from a bare one.
        const BrnSqlToken& t = Cur();
        if (t.kind == BrnSqlTok::Word) { ++i_; return {t.text, false}; }
        if (t.kind == BrnSqlTok::Quoted) { ++i_; return {t.text, true}; }
        Expected("a name");
    }

    // -- queries -------------------------------------------------------

    BrnSqlQueryPtr Query() {
        auto q = std::make_unique<BrnSqlQuery>();
        q->pos = Cur().pos;
        // One WITH clause may hold several named queries, each with an optional column list;
        // RECURSIVE is recorded once for all of them.
        if (AcceptWord("WITH")) {
            q->recursive = AcceptWord("RECURSIVE");
            do {
                BrnSqlWith w;
                w.name = Name();
                if (AcceptOp("(")) {
                    do w.columns.push_back(Name());
                    while (AcceptOp(","));
                    ExpectOp(")");
                }
                ExpectWord("AS");
                ExpectOp("(");
                w.query = Query();
                ExpectOp(")");
                q->with.push_back(std::move(w));
            } while (AcceptOp(","));
        }
        // Set operations are kept flat: setOps[k] stands between selects[k] and selects[k + 1], so
        // selects is one longer. "a UNION b INTERSECT c" is stored in written order, with no
        // grouping by precedence.
        q->selects.push_back(SelectCore());
        for (;;) {
            std::string op;
            if (AcceptWord("UNION")) op = "UNION";
            else if (AcceptWord("INTERSECT")) op = "INTERSECT";
            else if (AcceptWord("EXCEPT")) op = "EXCEPT";
            else break;
            // DISTINCT is what a set operation does by default, so "UNION DISTINCT" is stored as
            // "UNION".
            if (AcceptWord("ALL")) op += " ALL";
            else AcceptWord("DISTINCT");
            q->setOps.push_back(op);
            q->selects.push_back(SelectCore());
        }
        // SelectCore does not read ORDER BY or LIMIT, so after a UNION they belong to the whole
        // query and not to its last branch.
        if (AcceptWord("ORDER")) {
            ExpectWord("BY");
            q->orderBy = OrderKeys();
        }
        if (AcceptWord("LIMIT")) {
            q->limit = Expr();
            if (AcceptWord("OFFSET")) q->offset = Expr();
            else if (AcceptOp(",")) {
                // LIMIT offset, count
                q->offset = std::move(q->limit);
                // For "LIMIT 10, 5" the 10 was read as the limit and has just moved to offset; the
                // 5 is the real limit.
                q->limit = Expr();
            }
        } else if (AcceptWord("OFFSET")) {
            // OFFSET may stand alone, but a LIMIT written after it is not taken here and is left
            // to the caller.
            q->offset = Expr();
        }
        return q;
    }

    std::unique_ptr<BrnSqlSelect> SelectCore() {
        auto s = std::make_unique<BrnSqlSelect>();
        s->pos = Cur().pos;
        ExpectWord("SELECT");
        // ALL is the default and leaves no mark in the tree.
        if (AcceptWord("DISTINCT")) s->distinct = true;
        else AcceptWord("ALL");
        do s->items.push_back(SelectItem());
        while (AcceptOp(","));
        if (AcceptWord("FROM")) {
            do s->from.push_back(TableRef());
            while (AcceptOp(","));
        }
        // Clauses are tried in one fixed order. One that comes too early or twice stays unread,
        // and the caller stops on it.
        if (AcceptWord("WHERE")) s->where = Expr();
        if (AcceptWord("GROUP")) {
            ExpectWord("BY");
            do s->groupBy.push_back(Expr());
            while (AcceptOp(","));
        }
        if (AcceptWord("HAVING")) s->having = Expr();
        return s;
    }

    BrnSqlSelectItem SelectItem() {
        BrnSqlSelectItem item;
        // A bare star needs its own case because Primary does not accept "*" as a value; "t.*"
        // comes through Expr and ColumnRef.
        if (IsOp("*")) {
            item.expr = std::make_unique<BrnSqlExpr>(BrnSqlKind::Star, Cur().pos);
            ++i_;
            return item;
        }
        item.expr = Expr();
        if (AcceptWord("AS")) {
            // After AS a string literal may serve as the name and counts as quoted, as in "SELECT
            // a AS 'Total'". Without AS a string is not taken as an alias.
            if (Cur().kind == BrnSqlTok::String) {
                item.alias = {Cur().text, true};
                ++i_;
            } else {
                item.alias = Name();
            }
            item.hasAlias = true;
        } else if ((Cur().kind == BrnSqlTok::Word && !IsReserved(Cur())) || Cur().kind == BrnSqlTok::Quoted) {
            item.alias = Name();
            item.hasAlias = true;
        }
        return item;
    }

    // t.kind must be set before this is called, as it decides whether a column list may follow.
    // LATERAL is excluded as an alias without AS because it can open the next table.
    void Alias(BrnSqlTableRef& t) {
        if (AcceptWord("AS")) {
            t.alias = Name();
            t.hasAlias = true;
        } else if ((Cur().kind == BrnSqlTok::Word && !IsReserved(Cur()) && !IsWord("LATERAL")) ||
                   Cur().kind == BrnSqlTok::Quoted) {
            t.alias = Name();
            t.hasAlias = true;
        }
        // Column names after the alias, as in "f(x) AS t(a, b)", are read for anything but a base
        // table.
        if (t.hasAlias && t.kind != BrnSqlTableKind::Base && IsOp("(")) {
            ++i_;
            do t.aliasColumns.push_back(Name());
            while (AcceptOp(","));
            ExpectOp(")");
        }
    }

    std::unique_ptr<BrnSqlTableRef> TableRef() {
        // Joins group to the left: "a JOIN b JOIN c" gives a join whose left side is the join of a
        // and b.
        auto left = TablePrimary();
        for (;;) {
            std::string type;
            // Remembers where the join words begin, to tell "no join here" from a join phrase that
            // lacks its JOIN.
            size_t save = i_;
            AcceptWord("NATURAL");
            if (AcceptWord("INNER")) type = "INNER";
            else if (AcceptWord("LEFT")) { AcceptWord("OUTER"); type = "LEFT"; }
            else if (AcceptWord("RIGHT")) { AcceptWord("OUTER"); type = "RIGHT"; }
            else if (AcceptWord("FULL")) { AcceptWord("OUTER"); type = "FULL"; }
            else if (AcceptWord("CROSS")) type = "CROSS";
            if (!IsWord("JOIN")) {
                // LEFT or NATURAL without JOIN is an error; if nothing was consumed, the chain of
                // joins simply ends.
                if (!type.empty() || i_ != save) Expected("JOIN");
                break;
            }
            if (i_ != save && BrnSqlIsWord(At(save), "NATURAL")) {
                // Going back makes the error point at NATURAL instead of at JOIN.
                i_ = save;
                Fail("natural joins are not offered");
            }
            ++i_;
            auto join = std::make_unique<BrnSqlTableRef>();
            join->kind = BrnSqlTableKind::Join;
            join->pos = left->pos;
            join->joinType = type.empty() ? "INNER" : type;
            join->left = std::move(left);
            // The right side is a single table, so a join nested on the right must be written in
            // parentheses.
            join->right = TablePrimary();
            // The condition is optional for every join type; a join with neither ON nor USING
            // passes with both left empty.
            if (AcceptWord("ON")) {
                join->on = Expr();
            } else if (AcceptWord("USING")) {
                ExpectOp("(");
                do join->usingColumns.push_back(Name());
                while (AcceptOp(","));
                ExpectOp(")");
            }
            left = std::move(join);
        }
        return left;
    }

    std::unique_ptr<BrnSqlTableRef> TablePrimary() {
        auto t = std::make_unique<BrnSqlTableRef>();
        t->pos = Cur().pos;
        // Must come before the function test: LATERAL is not in the reserved list, so "LATERAL
        // (SELECT ...)" would otherwise be read as a call of a function by that name.
        t->lateral = AcceptWord("LATERAL");
        if (Cur().kind == BrnSqlTok::Word && IsOpAt(i_ + 1, "(") && !IsReserved(Cur())) {
            // A table-valued function.
            t->kind = BrnSqlTableKind::Function;
            t->call = Call();
            // Both words are checked before either is consumed. This has to precede Alias, because
            // the alias is written after WITH ORDINALITY.
            if (IsWord("WITH") && BrnSqlIsWord(At(i_ + 1), "ORDINALITY")) {
                i_ += 2;
                t->withOrdinality = true;
            }
            Alias(*t);
            return t;
        }
        if (IsOp("(")) {
            // An opening parenthesis starts either a derived table or a grouped table or join; one
            // look ahead decides, so nothing has to be parsed twice.
            if (StartsQueryAt(i_ + 1)) {
                ++i_;
                t->kind = BrnSqlTableKind::Derived;
                t->query = Query();
                ExpectOp(")");
                Alias(*t);
                return t;
            }
            ++i_;
            auto inner = TableRef();
            ExpectOp(")");
            // The tree would otherwise not show that the table or join was written in parentheses.
            inner->parenthesized = true;
            // A join in parentheses takes no alias. For other tables an alias after the ")"
            // replaces one given inside.
            if (inner->kind != BrnSqlTableKind::Join) Alias(*inner);
            return inner;
        }
        // All three tokens must fit, the last one quoted. "QSS.t" with an unquoted name falls
        // through and becomes a base table with two name parts.
        if (IsWord("QSS") && IsOpAt(i_ + 1, ".") && At(i_ + 2).kind == BrnSqlTok::Quoted) {
            t->kind = BrnSqlTableKind::Qss;
            t->qssPath = At(i_ + 2).text;
            i_ += 3;
            Alias(*t);
            return t;
        }
        if (Cur().kind != BrnSqlTok::Word && Cur().kind != BrnSqlTok::Quoted) Expected("a table");
        t->kind = BrnSqlTableKind::Base;
        t->nameParts.push_back(Name());
        // Parts are kept in written order with the table's own name last; their number is not
        // limited here.
        while (IsOp(".")) {
            ++i_;
            t->nameParts.push_back(Name());
        }
        Alias(*t);
        return t;
    }

    std::vector<BrnSqlOrderKey> OrderKeys() {
        std::vector<BrnSqlOrderKey> keys;
        do {
            // dir and nulls keep their initial values when the key names no direction or null
            // placement.
            BrnSqlOrderKey k;
            k.expr = Expr();
            if (AcceptWord("ASC")) k.dir = BrnSqlDir::Asc;
            else if (AcceptWord("DESC")) k.dir = BrnSqlDir::Desc;
            if (AcceptWord("NULLS")) {
                if (AcceptWord("FIRST")) k.nulls = "FIRST";
                else if (AcceptWord("LAST")) k.nulls = "LAST";
                else Expected("FIRST or LAST");
            }
            keys.push_back(std::move(k));
        } while (AcceptOp(","));
        return keys;
    }

    // -- expressions ---------------------------------------------------

    BrnSqlExprPtr Node(BrnSqlKind k, size_t pos) { return std::make_unique<BrnSqlExpr>(k, pos); }

    // Operands always sit in args as left, then right, and text holds the operator.
    BrnSqlExprPtr Binary(std::string op, BrnSqlExprPtr a, BrnSqlExprPtr b, size_t pos) {
        auto e = Node(BrnSqlKind::Binary, pos);
        e->text = std::move(op);
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    BrnSqlExprPtr Expr() {
        // Parentheses, call arguments, CASE parts and conditions in subqueries all come back
        // through Expr, so this limit bounds the call stack on deep input. A throw skips the
        // decrement, which does no harm because the parser ends there.
        if (++depth_ > 400) Fail("the expression is nested too deeply");
        auto e = OrExpr();
        --depth_;
        return e;
    }

    // The loosest level: "a OR b AND c" becomes OR(a, AND(b, c)), since AndExpr takes the AND
    // first. The loop groups repeated ORs to the left.
    BrnSqlExprPtr OrExpr() {
        auto e = AndExpr();
        while (IsWord("OR")) {
            // Taken before the cursor moves, so the node points at the operator and not at its
            // right operand.
            size_t p = Cur().pos;
            ++i_;
            e = Binary("OR", std::move(e), AndExpr(), p);
        }
        return e;
    }

    BrnSqlExprPtr AndExpr() {
        auto e = NotExpr();
        while (IsWord("AND")) {
            size_t p = Cur().pos;
            ++i_;
            e = Binary("AND", std::move(e), NotExpr(), p);
        }
        return e;
    }

    // NOT binds looser than a comparison, so "NOT a = b" negates the whole comparison.
    BrnSqlExprPtr NotExpr() {
        if (IsWord("NOT")) {
            auto e = Node(BrnSqlKind::Unary, Cur().pos);
            ++i_;
            // A chain of NOTs recurses without passing through Expr, so it has to count its own
            // depth.
            if (++depth_ > 400) Fail("the expression is nested too deeply");
            e->text = "NOT";
            e->args.push_back(NotExpr());
            --depth_;
            return e;
        }
        return Predicate();
    }

    static bool IsComparison(const BrnSqlToken& t) {
        if (t.kind != BrnSqlTok::Op) return false;
        static const char* const kOps[] = {"=", "==", "<>", "!=", "<", "<=", ">", ">="};
        return std::any_of(std::begin(kOps), std::end(kOps), [&](const char* o) { return t.text == o; });
    }

    // Loops so that predicates can follow one another, each taking what was read so far as its
    // left operand: "a = b IS NULL" tests the result of the comparison.
    BrnSqlExprPtr Predicate() {
        auto e = Additive();
        for (;;) {
            size_t p = Cur().pos;
            if (IsComparison(Cur())) {
                std::string op = Cur().text;
                // Both spellings are accepted, but the tree holds just "=" and "<>".
                if (op == "==") op = "=";
                if (op == "!=") op = "<>";
                ++i_;
                // Takes the quantified form if a subquery follows. Otherwise ANY(x) goes on to
                // Additive and is parsed as an ordinary call.
                if ((IsWord("ANY") || IsWord("ALL") || IsWord("SOME")) && IsOpAt(i_ + 1, "(") && StartsQueryAt(i_ + 2)) {
                    auto q = Node(BrnSqlKind::Quantified, p);
                    q->text = op;
                    q->word = Upper(Cur().text);
                    // SOME means the same as ANY in SQL, so one word is enough in the tree.
                    if (q->word == "SOME") q->word = "ANY";
                    i_ += 2;
                    q->query = Query();
                    ExpectOp(")");
                    // The left operand is args[0]; the subquery is held apart in query.
                    q->args.push_back(std::move(e));
                    e = std::move(q);
                    continue;
                }
                e = Binary(op, std::move(e), Additive(), p);
                continue;
            }
            if (IsWord("IS")) {
                ++i_;
                bool neg = AcceptWord("NOT");
                if (AcceptWord("NULL")) {
                    auto n = Node(BrnSqlKind::IsNull, p);
                    n->negated = neg;
                    n->args.push_back(std::move(e));
                    e = std::move(n);
                    continue;
                }
                if (AcceptWord("DISTINCT")) {
                    ExpectWord("FROM");
                    // Becomes an ordinary Binary node with the phrase as its operator, whereas IS
                    // NULL has a node kind of its own.
                    e = Binary(neg ? "IS NOT DISTINCT FROM" : "IS DISTINCT FROM", std::move(e), Additive(), p);
                    continue;
                }
                // Other tests, such as IS TRUE, are refused here.
                Expected("NULL");
            }
            bool neg = false;
            size_t save = i_;
            // NOT is consumed only with IN, LIKE or BETWEEN directly after it, since at this place
            // it means nothing else.
            if (IsWord("NOT") && (BrnSqlIsWord(At(i_ + 1), "IN") || BrnSqlIsWord(At(i_ + 1), "LIKE") ||
                                  BrnSqlIsWord(At(i_ + 1), "BETWEEN"))) {
                neg = true;
                ++i_;
            }
            if (AcceptWord("BETWEEN")) {
                auto b = Node(BrnSqlKind::Between, p);
                b->negated = neg;
                b->args.push_back(std::move(e));
                // The bounds are read with Additive because Expr would take the AND between them
                // as a logical one. args ends up as value, lower bound, upper bound.
                b->args.push_back(Additive());
                ExpectWord("AND");
                b->args.push_back(Additive());
                e = std::move(b);
                continue;
            }
            if (AcceptWord("LIKE")) {
                auto l = Node(BrnSqlKind::Like, p);
                l->negated = neg;
                l->args.push_back(std::move(e));
                l->args.push_back(Additive());
                // A third argument is present just when ESCAPE was written, so args.size() tells
                // the two forms apart.
                if (AcceptWord("ESCAPE")) l->args.push_back(Additive());
                e = std::move(l);
                continue;
            }
            if (AcceptWord("IN")) {
                ExpectOp("(");
                if (StartsQueryAt(i_)) {
                    auto n = Node(BrnSqlKind::InQuery, p);
                    n->negated = neg;
                    n->args.push_back(std::move(e));
                    n->query = Query();
                    ExpectOp(")");
                    e = std::move(n);
                    continue;
                }
                auto n = Node(BrnSqlKind::InList, p);
                n->negated = neg;
                n->args.push_back(std::move(e));
                // "IN ()" is accepted and leaves the tested value alone in args; list items start
                // at args[1].
                if (!IsOp(")")) {
                    do n->args.push_back(Expr());
                    while (AcceptOp(","));
                }
                ExpectOp(")");
                e = std::move(n);
                continue;
            }
            // No further predicate: the cursor stands on the token that ended the expression, for
            // the caller to judge.
            i_ = save;
            return e;
        }
    }

    BrnSqlExprPtr Additive() {
        auto e = Multiplicative();
        // "||" shares its level with + and -. Grouping to the left matters for subtraction: 10 - 4
        // - 3 is (10 - 4) - 3 = 3.
        while (IsOp("+") || IsOp("-") || IsOp("||")) {
            size_t p = Cur().pos;
            std::string op = Cur().text;
            ++i_;
            e = Binary(op, std::move(e), Multiplicative(), p);
        }
        return e;
    }

    BrnSqlExprPtr Multiplicative() {
        auto e = Unary();
        // A "*" here is always multiplication; the stars of select lists and COUNT(*) are taken
        // before an expression is begun.
        while (IsOp("*") || IsOp("/") || IsOp("%")) {
            size_t p = Cur().pos;
            std::string op = Cur().text;
            ++i_;
            e = Binary(op, std::move(e), Unary(), p);
        }
        return e;
    }

    BrnSqlExprPtr Unary() {
        if (IsOp("-") || IsOp("+") || IsOp("~")) {
            auto e = Node(BrnSqlKind::Unary, Cur().pos);
            e->text = Cur().text;
            ++i_;
            // Signs recurse without passing through Expr, so they count towards the same limit.
            if (++depth_ > 400) Fail("the expression is nested too deeply");
            e->args.push_back(Unary());
            --depth_;
            return e;
        }
        auto e = Primary();
        // Casts are attached before a sign applies, so "-1::text" is the negation of 1::text.
        // Repeated casts nest: x::int::text casts the int result to text.
        while (IsOp("::")) {
            size_t p = Cur().pos;
            ++i_;
            auto c = Node(BrnSqlKind::Cast, p);
            c->word = TypeName(false);
            c->args.push_back(std::move(e));
            e = std::move(c);
        }
        return e;
    }

    // A type name: words, with an optional parenthesised size. Inside CAST
    // it ends at the closing parenthesis.
    std::string TypeName(bool inCast) {
        std::string t;
        while (Cur().kind == BrnSqlTok::Word || Cur().kind == BrnSqlTok::Quoted) {
            // After "::" one word is the whole type, so that a following alias or AND is not
            // swallowed. Inside CAST the words run on, as in "double precision".
            if (!inCast && !t.empty()) break;
            if (!t.empty()) t += ' ';
            // Quotes are put back so that a quoted type name stays distinct from a bare one.
            t += Cur().kind == BrnSqlTok::Quoted ? "\"" + Cur().text + "\"" : Cur().text;
            ++i_;
        }
        if (t.empty()) Expected("a type name");
        if (IsOp("(")) {
            t += '(';
            ++i_;
            // Tokens are joined without spaces, so "numeric(10, 2)" becomes "numeric(10,2)". The
            // test for End keeps the loop from running off the token list.
            while (!IsOp(")")) {
                if (Cur().kind == BrnSqlTok::End) Expected("')'");
                t += Cur().text;
                ++i_;
            }
            ++i_;
            t += ')';
        }
        return t;
    }

    // Numbers start at 1 in order of first appearance and a repeated name keeps its number: a, b,
    // a gives 1, 2, 1. The position in markerNames is the number less one, so that list must not
    // be reordered.
    int MarkerNumber(const std::string& name) {
        auto& names = result_.markerNames;
        auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end()) return static_cast<int>(it - names.begin()) + 1;
        names.push_back(name);
        return static_cast<int>(names.size());
    }

    BrnSqlExprPtr Primary() {
        const BrnSqlToken& t = Cur();
        const size_t p = t.pos;
        switch (t.kind) {
        case BrnSqlTok::Number: {
            auto e = Node(BrnSqlKind::Number, p);
            e->text = t.text;
            ++i_;
            return e;
        }
        case BrnSqlTok::String: {
            auto e = Node(BrnSqlKind::String, p);
            e->text = t.text;
            ++i_;
            return e;
        }
        case BrnSqlTok::Marker: {
            auto e = Node(BrnSqlKind::Marker, p);
            e->text = t.text;
            e->marker = MarkerNumber(t.text);
            ++i_;
            return e;
        }
        case BrnSqlTok::Positional: {
            auto e = Node(BrnSqlKind::Marker, p);
            // A positional marker is named by its own running count, so two of them never share a
            // number. After one named marker, the first positional one has the name "1" but the
            // number 2.
            e->text = std::to_string(++positional_);
            e->marker = MarkerNumber(e->text);
            ++i_;
            return e;
        }
        case BrnSqlTok::Verbatim: {
            auto e = Node(BrnSqlKind::Verbatim, p);
            e->text = t.text;
            ++i_;
            return e;
        }
        case BrnSqlTok::Quoted: return ColumnRef();
        case BrnSqlTok::Op:
            if (t.text == "(") {
                if (StartsQueryAt(i_ + 1)) {
                    ++i_;
                    auto e = Node(BrnSqlKind::Subquery, p);
                    e->query = Query();
                    ExpectOp(")");
                    return e;
                }
                ++i_;
                // Parentheses remain as a node, so the written grouping is not left to the shape
                // of the tree alone.
                auto e = Node(BrnSqlKind::Paren, p);
                e->args.push_back(Expr());
                ExpectOp(")");
                return e;
            }
            // Expected never returns, so control does not fall into the next case.
            Expected("a value");
        case BrnSqlTok::Word: return WordPrimary();
        default: Expected("a value");
        }
    }

    BrnSqlExprPtr ColumnRef() {
        const size_t p = Cur().pos;
        std::vector<BrnSqlName> parts;
        parts.push_back(Name());
        while (IsOp(".")) {
            ++i_;
            // "s.t.*" ends here as a Star node with s and t as its qualifier; nothing may follow
            // the star as a further name part.
            if (IsOp("*")) {
                ++i_;
                auto s = Node(BrnSqlKind::Star, p);
                s->qualifier = std::move(parts);
                return s;
            }
            parts.push_back(Name());
        }
        auto e = Node(BrnSqlKind::Column, p);
        // The last part is the column and the ones before it, in written order, are the qualifier:
        // s.t.c gives the name c with s and t.
        e->name = parts.back();
        parts.pop_back();
        e->qualifier = std::move(parts);
        return e;
    }

    BrnSqlExprPtr WordPrimary() {
        const BrnSqlToken& t = Cur();
        const size_t p = t.pos;
        if (IsWord("NULL")) {
            ++i_;
            return Node(BrnSqlKind::Null, p);
        }
        // Truth values share the Number kind, so code that reads a Number's text must expect TRUE
        // and FALSE as well as digits.
        if (IsWord("TRUE") || IsWord("FALSE")) {
            auto e = Node(BrnSqlKind::Number, p);
            e->text = Upper(t.text);
            ++i_;
            return e;
        }
        if (IsWord("CASE")) return CaseExpr();
        // Needs the parenthesis; a bare EXISTS falls through and is read as a column name. CAST
        // below works the same way.
        if (IsWord("EXISTS") && IsOpAt(i_ + 1, "(")) {
            i_ += 2;
            auto e = Node(BrnSqlKind::Exists, p);
            e->query = Query();
            ExpectOp(")");
            return e;
        }
        if (IsWord("CAST") && IsOpAt(i_ + 1, "(")) {
            i_ += 2;
            auto e = Node(BrnSqlKind::Cast, p);
            e->args.push_back(Expr());
            ExpectWord("AS");
            e->word = TypeName(true);
            ExpectOp(")");
            return e;
        }
        // Typed literals: DATE 'v', TIME 'v', TIMESTAMP 'v', INTERVAL [-]'v'.
        const BrnSqlToken& next = At(i_ + 1);
        // The word makes a literal only with a string right behind it, so a column named date and
        // a call date(x) still work.
        if (next.kind == BrnSqlTok::String && (IsWord("DATE") || IsWord("TIME") || IsWord("TIMESTAMP"))) {
            auto e = Node(IsWord("DATE") ? BrnSqlKind::DateLit : IsWord("TIME") ? BrnSqlKind::TimeLit : BrnSqlKind::StampLit, p);
            e->text = next.text;
            i_ += 2;
            return e;
        }
        if (IsWord("INTERVAL")) {
            // The minus stands outside the quotes, as in INTERVAL -'3'; it is kept in negated and
            // the text stays unsigned.
            bool neg = next.kind == BrnSqlTok::Op && next.text == "-" && At(i_ + 2).kind == BrnSqlTok::String;
            if (next.kind == BrnSqlTok::String || neg) {
                auto e = Node(BrnSqlKind::IntervalLit, p);
                e->negated = neg;
                e->text = At(i_ + (neg ? 2 : 1)).text;
                i_ += neg ? 3 : 2;
                return e;
            }
        }
        // A keyword with "(" behind it is let through, because LEFT(s, 2) and RIGHT(s, 2) are
        // ordinary functions.
        if (IsReserved(t) && !IsOpAt(i_ + 1, "(")) Expected("a value");
        if (IsOpAt(i_ + 1, "(")) {
            std::string base;
            bool running = false;
            // Asked once "(" is known to follow, so a column named XSUM remains a column.
            if (BrnSqlProgAggrName(t.text, base, running)) return ProgAggr(base, running);
            return Call();
        }
        return ColumnRef();
    }

    BrnSqlExprPtr CaseExpr() {
        auto e = Node(BrnSqlKind::Case, Cur().pos);
        ++i_;
        // args[0] is the operand, or null for "CASE WHEN ...", so code walking args must allow for
        // null. WHEN and THEN values follow in pairs: "CASE WHEN a THEN 1 END" gives null, a, 1.
        if (!IsWord("WHEN")) e->args.push_back(Expr());
        else e->args.push_back(nullptr);
        // At least one WHEN is required, with or without an operand.
        if (!IsWord("WHEN")) Expected("WHEN");
        while (AcceptWord("WHEN")) {
            e->args.push_back(Expr());
            ExpectWord("THEN");
            e->args.push_back(Expr());
        }
        if (AcceptWord("ELSE")) e->elseExpr = Expr();
        ExpectWord("END");
        return e;
    }

    BrnSqlExprPtr Call() {
        auto e = Node(BrnSqlKind::Call, Cur().pos);
        e->text = Cur().text;
        // The upper-case copy is for comparing; text keeps the name as it was written.
        const std::string u = Upper(e->text);
        // The caller must have checked that "(" follows the name.
        i_ += 2;   // name and "("
        // Not tied to COUNT: any name followed by "(*)" gets this form.
        if (IsOp("*") && IsOpAt(i_ + 1, ")")) {
            e->form = BrnSqlCallForm::CountStar;
            i_ += 2;
        } else if (u == "EXTRACT" && Cur().kind == BrnSqlTok::Word && BrnSqlIsWord(At(i_ + 1), "FROM")) {
            // For EXTRACT(YEAR FROM d), word is YEAR and args[0] is d. EXTRACT without FROM in
            // second place is handled as a plain call.
            e->form = BrnSqlCallForm::ExtractFrom;
            e->word = Upper(Cur().text);
            i_ += 2;
            e->args.push_back(Expr());
            ExpectOp(")");
        } else if (u == "POSITION") {
            // Additive stops before IN; Expr would take "'a' IN s" as a membership test.
            e->args.push_back(Additive());
            if (AcceptWord("IN")) {
                e->form = BrnSqlCallForm::PositionIn;
                e->args.push_back(Expr());
            } else {
                while (AcceptOp(",")) e->args.push_back(Expr());
            }
            ExpectOp(")");
        } else if (u == "TRIM" && (IsWord("LEADING") || IsWord("TRAILING") || IsWord("BOTH") || IsWord("FROM"))) {
            e->form = BrnSqlCallForm::TrimFrom;
            if (IsWord("LEADING") || IsWord("TRAILING") || IsWord("BOTH")) {
                e->word = Upper(Cur().text);
                ++i_;
            }
            // Reserves args[0] for the characters to trim, null when none are given, so the text
            // to trim is always args[1].
            e->args.push_back(nullptr);
            if (!IsWord("FROM")) e->args[0] = Expr();
            ExpectWord("FROM");
            e->args.push_back(Expr());
            ExpectOp(")");
        } else {
            // DISTINCT is recorded, while ALL is dropped as the default unless ")" follows it;
            // then ALL is itself the argument.
            if (AcceptWord("DISTINCT")) e->distinct = true;
            else if (IsWord("ALL") && !IsOpAt(i_ + 1, ")")) ++i_;
            if (!IsOp(")")) {
                e->args.push_back(Expr());
                if ((u == "SUBSTRING" || u == "SUBSTR") && IsWord("FROM")) {
                    // SUBSTRING(s FROM 2 FOR 3) yields the same arguments as the comma form: s, 2,
                    // 3. The form field alone records how it was written.
                    e->form = BrnSqlCallForm::SubstringFrom;
                    ++i_;
                    e->args.push_back(Expr());
                    if (AcceptWord("FOR")) e->args.push_back(Expr());
                } else {
                    while (AcceptOp(",")) e->args.push_back(Expr());
                }
            }
            ExpectOp(")");
        }
        // Takes just a window written out in parentheses. A window name after OVER is left unread,
        // and as OVER is reserved it cannot pass as an alias either.
        if (IsWord("OVER") && IsOpAt(i_ + 1, "(")) {
            i_ += 2;
            e->over = std::make_unique<BrnSqlWindow>();
            if (AcceptWord("PARTITION")) {
                ExpectWord("BY");
                do e->over->partition.push_back(Expr());
                while (AcceptOp(","));
            }
            if (AcceptWord("ORDER")) {
                ExpectWord("BY");
                e->over->order = OrderKeys();
            }
            // The frame is kept as upper-case text and not analysed. Allowing nothing but words
            // and numbers before ")" also stops the loop at the end of the input.
            if (IsWord("ROWS") || IsWord("RANGE") || IsWord("GROUPS")) {
                std::string frame;
                while (!IsOp(")")) {
                    if (Cur().kind != BrnSqlTok::Word && Cur().kind != BrnSqlTok::Number) Expected("a window frame");
                    if (!frame.empty()) frame += ' ';
                    frame += Cur().kind == BrnSqlTok::Word ? Upper(Cur().text) : Cur().text;
                    ++i_;
                }
                e->over->frame = frame;
            }
            ExpectOp(")");
        }
        return e;
    }

    bool IsListWord(const char* w) const { return BrnSqlIsWord(Cur(), w); }

    BrnSqlExprPtr ProgAggr(const std::string& base, bool running) {
        auto e = Node(BrnSqlKind::ProgAggr, Cur().pos);
        e->text = base;
        e->running = running;
        i_ += 2;
        // args always gets one entry, null when the list is empty or opens with AT or FOR, so
        // args[0] can be read without a size check.
        if (!IsOp(")") && !IsListWord("AT") && !IsListWord("FOR")) {
            if (base == "COUNT" && Cur().kind == BrnSqlTok::String) {
                ++i_;   // XCOUNT('a'): the count of rows
                e->args.push_back(nullptr);
            } else {
                e->args.push_back(Expr());
            }
        } else {
            e->args.push_back(nullptr);
        }
        // At most one further argument is taken, and it goes to interval and not to args.
        if (AcceptOp(",")) e->interval = Expr();
        // AT has to come before FOR; in the other order the AT is left over and the closing
        // parenthesis is reported missing.
        if (AcceptWord("AT")) {
            do e->atList.push_back(Expr());
            while (AcceptOp(","));
        }
        if (AcceptWord("FOR")) {
            do e->forList.push_back(Expr());
            while (AcceptOp(","));
        }
        ExpectOp(")");
        if (Cur().kind == BrnSqlTok::OrderedBy) {
            ++i_;
            // Keys are written as [x desc], [y asc], and the direction is required. The comma is
            // consumed just when "[" follows, so a comma before the next select item is left for
            // SelectCore.
            do {
                ExpectOp("[");
                BrnSqlOrderKey k;
                k.expr = Expr();
                if (AcceptWord("ASC")) k.dir = BrnSqlDir::Asc;
                else if (AcceptWord("DESC")) k.dir = BrnSqlDir::Desc;
                else Expected("asc or desc");
                ExpectOp("]");
                e->ordering.push_back(std::move(k));
            } while (IsOp(",") && IsOpAt(i_ + 1, "[") && (++i_, true));
        }
        return e;
    }

    const std::vector<BrnSqlToken>& toks_;
    BrnSqlParseResult& result_;
    // Index of the current token. Methods that look ahead and give up restore it from a saved
    // copy.
    size_t i_ = 0;
    // Shared by Expr, NotExpr and Unary, so mixed nesting counts towards one limit.
    int depth_ = 0;
    int positional_ = 0;
};

}  // namespace

bool BrnSqlProgAggrName(const std::string& name, std::string& base, bool& running) {
    const std::string u = Upper(name);
    // The shortest names, such as XSUM, have four letters: the prefix and a base of three.
    if (u.size() < 4 || (u[0] != 'X' && u[0] != 'R')) return false;
    // The R list is shorter, so XRANK is a program aggregate and RRANK is not. RANK itself has an
    // R in front but leaves "ANK", which matches nothing, so it stays an ordinary call. base and
    // running are written on a match and otherwise left alone.
    static const char* const kX[] = {"SUM", "MIN", "MAX", "AVG", "COUNT", "RANK", "PERC", "RATIO", "TERTILE",
                                     "STDDEV", "VARIANCE", "MOVINGSUM", "MOVINGAVG", "NTILE", "DIFF"};
    static const char* const kR[] = {"SUM", "MIN", "MAX", "AVG", "COUNT", "DIFF"};
    const std::string rest = u.substr(1);
    if (u[0] == 'X') {
        for (const char* n : kX)
            if (rest == n) { base = rest; running = false; return true; }
        return false;
    }
    for (const char* n : kR)
        if (rest == n) { base = rest; running = true; return true; }
    return false;
}

bool BrnSqlParseQuery(const std::vector<BrnSqlToken>& tokens, BrnSqlParseResult& out, BrnSqlError& err) {
    // Clears marker names from an earlier parse, so numbering starts at 1 again.
    out = {};
    try {
        Parser p(tokens, out);
        out.query = p.Statement();
        return true;
    } catch (const ParseFailure& f) {
        err.pos = f.pos;
        err.message = f.message;
        // After a failure query is null, but markerNames may still hold the markers met before the
        // error. Exceptions of other types, such as a failed allocation, pass through to the
        // caller.
        out.query.reset();
        return false;
    }
}
