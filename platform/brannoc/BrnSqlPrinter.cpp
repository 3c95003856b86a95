/*
 * Turns a syntax tree back into SQL text for one database engine. Print is the way in: Query,
 * Select, Table and Expr call each other down the tree and append to a single output string, so
 * the text grows strictly from left to right. Spellings that differ between engines go through
 * separate calls such as Limit, DateLiteral, Like or Operand, while the common grammar and the
 * parentheses are settled here. A Failure thrown at any depth ends the walk and comes back from
 * Print as false with a position and message.
 */
#include "BrnSqlPrinter.h"

#include <cctype>

namespace {

// Matches the exact spelling held in the tree: upper case, single spaces, "<>" for not equal.
// PrecOf and Binary both rely on it, so a new comparison operator has to be added here.
bool IsComparisonOp(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=" ||
           op == "IS DISTINCT FROM" || op == "IS NOT DISTINCT FROM";
}

bool IsArithmeticOp(const std::string& op) { return op == "+" || op == "-" || op == "*" || op == "/" || op == "%"; }

}  // namespace

// An unquoted name keeps its text untouched, which leaves case folding to the engine.
std::string BrnSqlPrinter::Name(const BrnSqlName& n) {
    if (!n.quoted) return n.text;
    return BrnQuoteIdentifier(n.text);
}

// Doubles each single quote inside the literal: O'Hara becomes 'O''Hara'.
std::string BrnSqlPrinter::QuoteString(const std::string& v) {
    std::string q = "'";
    for (char c : v) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

// On failure out keeps whatever was written up to that point, so it is usable only when the result
// is true. err is left untouched on success.
bool BrnSqlPrinter::Print(const BrnSqlQuery& q, std::string& out, BrnSqlError& err) {
    out.clear();
    try {
        Query(q, out);
        return true;
    } catch (const Failure& f) {
        err.pos = f.pos;
        err.message = f.message;
        return false;
    }
}

void BrnSqlPrinter::Query(const BrnSqlQuery& q, std::string& out) {
    if (!q.with.empty()) {
        out += q.recursive ? "WITH RECURSIVE " : "WITH ";
        for (size_t i = 0; i < q.with.size(); ++i) {
            const BrnSqlWith& w = q.with[i];
            if (i) out += ", ";
            out += Name(w.name);
            if (!w.columns.empty()) {
                out += "(";
                for (size_t k = 0; k < w.columns.size(); ++k) out += (k ? ", " : "") + Name(w.columns[k]);
                out += ")";
            }
            out += " AS (";
            Query(*w.query, out);
            out += ")";
        }
        out += " ";
    }
    for (size_t i = 0; i < q.selects.size(); ++i) {
        // setOps holds one entry fewer than selects: with three selects, setOps[0] stands between
        // the first two and setOps[1] before the third.
        if (i) out += " " + q.setOps[i - 1] + " ";
        Select(*q.selects[i], out);
    }
    if (!q.orderBy.empty()) {
        out += " ORDER BY ";
        for (size_t i = 0; i < q.orderBy.size(); ++i) {
            if (i) out += ", ";
            Key(q.orderBy[i], out);
        }
    }
    // Called for every query, subqueries and WITH members included, even when no limit was given.
    // ORDER BY and the limit come after the last select and so apply to the combined result.
    Limit(q, out);
}

void BrnSqlPrinter::Select(const BrnSqlSelect& s, std::string& out) {
    out += s.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i) out += ", ";
        const BrnSqlSelectItem& it = s.items[i];
        // A star is handled apart from other expressions because "t.*" cannot carry an alias; the
        // continue skips that step.
        if (it.expr->kind == BrnSqlKind::Star) {
            for (const auto& q : it.expr->qualifier) out += Name(q) + ".";
            out += "*";
            continue;
        }
        Expr(*it.expr, out);
        if (it.hasAlias) out += " AS " + Name(it.alias);
    }
    if (!s.from.empty()) {
        out += " FROM ";
        for (size_t i = 0; i < s.from.size(); ++i) {
            if (i) out += ", ";
            Table(*s.from[i], out);
        }
    }
    if (s.where) {
        out += " WHERE ";
        Expr(*s.where, out);
    }
    if (!s.groupBy.empty()) {
        out += " GROUP BY ";
        List(s.groupBy, out);
    }
    if (s.having) {
        out += " HAVING ";
        Expr(*s.having, out);
    }
}

void BrnSqlPrinter::Table(const BrnSqlTableRef& t, std::string& out) {
    if (t.lateral) out += "LATERAL ";
    switch (t.kind) {
    case BrnSqlTableKind::Function:
        Expr(*t.call, out);
        if (t.withOrdinality) out += " WITH ORDINALITY";
        break;
    case BrnSqlTableKind::Base:
        for (size_t i = 0; i < t.nameParts.size(); ++i) out += (i ? "." : "") + Name(t.nameParts[i]);
        break;
    case BrnSqlTableKind::Qss:
        // The snapshot's table name must have been filled in before printing. It is written as it
        // stands, without passing through Name.
        if (t.qssTable.empty()) Fail(t.pos, "the snapshot table is not loaded");
        out += t.qssTable;
        break;
    case BrnSqlTableKind::Derived:
        out += "(";
        Query(*t.query, out);
        out += ")";
        break;
    case BrnSqlTableKind::Join: {
        // Each join is wrapped in its own parentheses, so the shape of the tree survives: a joined
        // to the result of b LEFT c gives "(a JOIN (b LEFT OUTER JOIN c ON ...) ON ...)".
        out += "(";
        Table(*t.left, out);
        if (t.joinType == "LEFT") out += " LEFT OUTER JOIN ";
        else if (t.joinType == "RIGHT") out += " RIGHT OUTER JOIN ";
        else if (t.joinType == "FULL") {
            if (!OffersFullJoin()) Fail(t.pos, "a full outer join is not offered by this database");
            out += " FULL OUTER JOIN ";
        }
        else if (t.joinType == "CROSS") out += " CROSS JOIN ";
        else out += " JOIN ";
        Table(*t.right, out);
        // ON takes precedence over USING; with neither set, as for a cross join, nothing follows
        // the right side.
        if (t.on) {
            out += " ON ";
            Expr(*t.on, out);
        } else if (!t.usingColumns.empty()) {
            out += " USING (";
            for (size_t k = 0; k < t.usingColumns.size(); ++k) out += (k ? ", " : "") + Name(t.usingColumns[k]);
            out += ")";
        }
        out += ")";
        return;   // a join carries no alias of its own
    }
    }
    if (t.hasAlias) out += " " + Name(t.alias);
    // Column aliases directly follow the table alias, as in "f(1) t(a, b)".
    if (!t.aliasColumns.empty()) {
        out += "(";
        for (size_t k = 0; k < t.aliasColumns.size(); ++k) out += (k ? ", " : "") + Name(t.aliasColumns[k]);
        out += ")";
    }
}

// Serves both the ORDER BY of a query and that of a window. A direction that is neither Asc nor
// Desc is left out, so the engine's default applies.
void BrnSqlPrinter::Key(const BrnSqlOrderKey& k, std::string& out) {
    Expr(*k.expr, out);
    if (k.dir == BrnSqlDir::Asc) out += " ASC";
    else if (k.dir == BrnSqlDir::Desc) out += " DESC";
    KeyNulls(k, out);
}

void BrnSqlPrinter::Window(const BrnSqlWindow& w, std::string& out) {
    out += " OVER (";
    // Tells whether an earlier part was written and a blank is due before the next one. With no
    // parts at all the result is " OVER ()".
    bool space = false;
    if (!w.partition.empty()) {
        out += "PARTITION BY ";
        List(w.partition, out, ",");
        space = true;
    }
    if (!w.order.empty()) {
        out += space ? " ORDER BY " : "ORDER BY ";
        for (size_t i = 0; i < w.order.size(); ++i) {
            if (i) out += ",";
            Key(w.order[i], out);
        }
        space = true;
    }
    if (!w.frame.empty()) out += (space ? " " : "") + w.frame;
    out += ")";
}

void BrnSqlPrinter::List(const std::vector<BrnSqlExprPtr>& list, std::string& out, const char* sep) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += sep;
        Expr(*list[i], out);
    }
}

// Renders into a string of its own, so that the caller can inspect the text before appending it.
std::string BrnSqlPrinter::Text(const BrnSqlExpr& e, int parentPrec) {
    std::string s;
    Expr(e, s, parentPrec);
    return s;
}

// A higher value binds tighter. Binary operators not named here, such as "*", "/" and "%", fall to
// kMul.
int BrnSqlPrinter::PrecOf(const BrnSqlExpr& e) {
    switch (e.kind) {
    case BrnSqlKind::Binary:
        if (e.text == "OR") return kOr;
        if (e.text == "AND") return kAnd;
        if (IsComparisonOp(e.text)) return kCompare;
        if (e.text == "||") return kConcat;
        if (e.text == "+" || e.text == "-") return kAdd;
        return kMul;
    case BrnSqlKind::Unary: return e.text == "NOT" ? kNot : kUnary;
    case BrnSqlKind::IsNull:
    case BrnSqlKind::Between:
    case BrnSqlKind::InList:
    case BrnSqlKind::InQuery:
    case BrnSqlKind::Like:
    case BrnSqlKind::Quantified: return kCompare;
    default: return kPrimary;
    }
}

// parentPrec is the weakest binding that may stand here without parentheses.
void BrnSqlPrinter::Expr(const BrnSqlExpr& e, std::string& out, int parentPrec) {
    const int prec = PrecOf(e);
    // Concatenation and arithmetic bind differently on the two engines, so
    // one is always parenthesised inside the other.
    const bool wrap = prec < parentPrec || (prec == kConcat && parentPrec >= kAdd && parentPrec <= kMul) ||
                      (parentPrec == kConcat && prec >= kAdd && prec <= kMul);
    // Cases of the switch must leave by break, not return, or the closing parenthesis after it
    // would be lost. For example, a || b as an operand of + is printed as (a || b).
    if (wrap) out += "(";
    switch (e.kind) {
    case BrnSqlKind::Number: out += e.text; break;
    case BrnSqlKind::String: out += QuoteString(e.text); break;
    case BrnSqlKind::Null: out += "NULL"; break;
    case BrnSqlKind::DateLit:
    case BrnSqlKind::TimeLit:
    case BrnSqlKind::StampLit: DateLiteral(e, out); break;
    case BrnSqlKind::IntervalLit: IntervalLiteral(e, out); break;
    case BrnSqlKind::Marker: Marker(e, out); break;
    case BrnSqlKind::Verbatim: out += e.text; break;
    case BrnSqlKind::Column:
        for (const auto& q : e.qualifier) out += Name(q) + ".";
        out += Name(e.name);
        break;
    case BrnSqlKind::Star:
        for (const auto& q : e.qualifier) out += Name(q) + ".";
        out += "*";
        break;
    case BrnSqlKind::Paren:
        out += "(";
        Expr(*e.args[0], out);
        out += ")";
        break;
    case BrnSqlKind::Unary:
        if (e.text == "NOT") {
            out += "NOT ";
            Expr(*e.args[0], out, kNot);
        } else {
            // The operand is rendered first to see how it starts: minus applied to -5 would
            // otherwise give "--5", which SQL reads as the start of a comment. The result is
            // "-(-5)".
            std::string inner = Text(*e.args[0], kUnary);
            out += e.text;
            if (!inner.empty() && (inner[0] == '-' || inner[0] == '+')) out += "(" + inner + ")";
            else out += inner;
        }
        break;
    case BrnSqlKind::Binary: Binary(e, out); break;
    case BrnSqlKind::IsNull:
        // Asking for kCompare + 1 parenthesises an operand that is itself a comparison: "(a = b)
        // IS NULL".
        Expr(*e.args[0], out, kCompare + 1);
        out += e.negated ? " IS NOT NULL" : " IS NULL";
        break;
    case BrnSqlKind::Between:
        Expr(*e.args[0], out, kCompare + 1);
        out += e.negated ? " NOT BETWEEN " : " BETWEEN ";
        // A bound containing its own AND must not stand bare, since that AND would be taken for
        // the one separating the two bounds.
        Expr(*e.args[1], out, kCompare + 1);
        out += " AND ";
        Expr(*e.args[2], out, kCompare + 1);
        break;
    case BrnSqlKind::InList:
        // args[0] is the tested value and the list starts at args[1], so a size of 1 means an
        // empty list. Standard SQL has no "IN ()", hence the separate call.
        if (e.args.size() == 1) {
            EmptyInList(e, out);
            break;
        }
        Expr(*e.args[0], out, kCompare + 1);
        out += e.negated ? " NOT IN (" : " IN (";
        for (size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1) out += ", ";
            Expr(*e.args[i], out);
        }
        out += ")";
        break;
    case BrnSqlKind::InQuery:
        Expr(*e.args[0], out, kCompare + 1);
        out += e.negated ? " NOT IN (" : " IN (";
        Query(*e.query, out);
        out += ")";
        break;
    case BrnSqlKind::Like: Like(e, out); break;
    case BrnSqlKind::Exists:
        out += "EXISTS (";
        Query(*e.query, out);
        out += ")";
        break;
    case BrnSqlKind::Quantified: Quantified(e, out); break;
    case BrnSqlKind::Subquery:
        out += "(";
        Query(*e.query, out);
        out += ")";
        break;
    case BrnSqlKind::Case:
        out += "CASE";
        // args[0] is always present but null for a CASE without an operand. WHEN and THEN follow
        // in pairs: five entries give the pairs (1, 2) and (3, 4).
        if (e.args[0]) {
            out += " ";
            Expr(*e.args[0], out);
        }
        for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
            out += " WHEN ";
            Expr(*e.args[i], out);
            out += " THEN ";
            Expr(*e.args[i + 1], out);
        }
        if (e.elseExpr) {
            out += " ELSE ";
            Expr(*e.elseExpr, out);
        }
        out += " END";
        break;
    case BrnSqlKind::Cast:
        out += "CAST(";
        Expr(*e.args[0], out);
        out += " AS " + CastType(e.word) + ")";
        break;
    case BrnSqlKind::Call: Call(e, out); break;
    // Such a node has no SQL text of its own; it must be gone from the tree before printing, or
    // Print fails at its position.
    case BrnSqlKind::ProgAggr: Fail(e.pos, "a program-computed aggregate cannot stand here");
    }
    if (wrap) out += ")";
}

void BrnSqlPrinter::Binary(const BrnSqlExpr& e, std::string& out) {
    const std::string& op = e.text;
    const int prec = PrecOf(e);
    if (IsArithmeticOp(op) || op == "||") {
        // Tried before the plain operators. True means the whole expression has been written; on
        // false the code below appends it, so nothing may have been added to out.
        if (DateArithmetic(e, out)) return;
        if (op == "/") {
            Division(e, out);
            return;
        }
        // The plus of strings in old stored SQL is a concatenation.
        if (op == "+" && e.args[0]->type.cls == BrnSqlClass::String && e.args[1]->type.cls == BrnSqlClass::String) {
            // Both operand types must already be known as String; if only one is, the plus stays a
            // plus. PrecOf still ranks the node by its "+", so a nested left side gets
            // parentheses: a + b + c becomes "(a || b) || c".
            Expr(*e.args[0], out, kConcat);
            out += " || ";
            Expr(*e.args[1], out, kConcat + 1);
            return;
        }
        // Operand receives the opposite side as well as the one to print. The right side asks for
        // prec + 1, so that a - (b - c) is not flattened into a - b - c.
        Operand(*e.args[0], *e.args[1], out, prec);
        out += " " + op + " ";
        Operand(*e.args[1], *e.args[0], out, prec + 1);
        return;
    }
    if (IsComparisonOp(op)) {
        // Both sides ask for kCompare + 1, because comparisons do not chain portably: (a = b) = c
        // keeps its parentheses.
        Operand(*e.args[0], *e.args[1], out, kCompare + 1);
        out += " " + op + " ";
        Operand(*e.args[1], *e.args[0], out, kCompare + 1);
        return;
    }
    // AND, OR: associative, so a chain needs no parentheses.
    Expr(*e.args[0], out, prec);
    out += " " + op + " ";
    // Only chains nested on the left come out bare; a AND (b AND c) keeps its parentheses, which
    // changes nothing in the result.
    Expr(*e.args[1], out, prec + 1);
}

// Special call forms come first, then functions found by BrnSqlFindNeutral; any other name is
// passed to the engine as written, apart from aggregates, which go through AggregateName.
void BrnSqlPrinter::Call(const BrnSqlExpr& e, std::string& out) {
    if (e.form != BrnSqlCallForm::Plain && e.form != BrnSqlCallForm::CountStar) {
        SpecialCall(e, out);
    } else if (const BrnSqlFnInfo* f = BrnSqlFindNeutral(e)) {
        NeutralCall(e, *f, out);
    } else {
        out += BrnSqlIsAggregateName(e.text) ? AggregateName(e.text) : e.text;
        out += "(";
        if (e.form == BrnSqlCallForm::CountStar) out += "*";
        if (e.distinct) out += "DISTINCT ";
        List(e.args, out, ",");
        out += ")";
    }
    // Appended after all three branches, so none of them may write the OVER clause itself.
    if (e.over) Window(*e.over, out);
}

std::unique_ptr<BrnSqlPrinter> BrnSqlMakeSqlitePrinter();
std::unique_ptr<BrnSqlPrinter> BrnSqlMakePgPrinter();
std::unique_ptr<BrnSqlPrinter> BrnSqlMakeMariaDbPrinter();

// The caller owns the printer and must check for null, which is the answer for Odbc.
std::unique_ptr<BrnSqlPrinter> BrnSqlMakePrinter(BrnEngine engine) {
    switch (engine) {
    case BrnEngine::Sqlite: return BrnSqlMakeSqlitePrinter();
    case BrnEngine::Postgres: return BrnSqlMakePgPrinter();
    case BrnEngine::MariaDb: return BrnSqlMakeMariaDbPrinter();
    case BrnEngine::Odbc: break;
    }
    return nullptr;
}
