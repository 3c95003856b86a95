// The SQLite forms. SQLite has no date or interval types: dates and times
// are ISO texts, intervals are real numbers of days (a stored interval
// column holds the text form and is converted by z_days before arithmetic
// and comparison). Functions it lacks are user functions registered on
// every connection (BrnSqliteFunctions.cpp), mostly under the neutral names.
#include "BrnSqlPrinter.h"

#include "BrnSqlIntervals.h"

namespace {

// Writes SQLite text, where dates are compared as texts and intervals as numbers, so the main task
// is to bring both sides of an operation into the same form. Days and Operand convert stored
// intervals through z_days, and date arithmetic, division and comparisons depend on them.
// Quantified comparisons are rebuilt by Quantified and AnyForm from IN, EXISTS and CASE. Neutral
// functions without a case of their own are called by name, so the connection that runs the
// statement must have those user functions registered.
class SqlitePrinter final : public BrnSqlPrinter {
protected:
    void DateLiteral(const BrnSqlExpr& e, std::string& out) override { out += QuoteString(e.text); }

    void IntervalLiteral(const BrnSqlExpr& e, std::string& out) override {
        double days = 0;
        if (!BrnSqlIntervalDays(e.text, e.negated, days)) Fail(e.pos, "the interval '" + e.text + "' cannot be read");
        out += BrnSqlDaysText(days);
    }

    // The number is essential: AnyForm and Decode repeat operand texts, and a repeated ?3 still
    // reads the same bound value, while a bare ? would ask for another one.
    void Marker(const BrnSqlExpr& e, std::string& out) override { out += "?" + std::to_string(e.marker); }

    // An interval operand as real days.
    std::string Days(const BrnSqlExpr& e) {
        // Only a stored interval is text and needs z_days; literals and computed intervals are
        // numbers already. These are printed tighter than multiplication, so a sum is
        // parenthesized wherever the result is placed.
        if (e.type.cls == BrnSqlClass::Interval && e.type.stored) return "z_days(" + Text(e) + ")";
        return Text(e, kMul + 1);
    }

    bool DateArithmetic(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& a = *e.args[0];
        const BrnSqlExpr& b = *e.args[1];
        const BrnSqlClass x = a.type.cls, y = b.type.cls;
        if (e.text == "+" && BrnSqlIsDateLike(x) && y == BrnSqlClass::Interval) {
            out += "z_dateadd(" + Text(a) + "," + Days(b) + ")";
            return true;
        }
        if (e.text == "+" && x == BrnSqlClass::Interval && BrnSqlIsDateLike(y)) {
            out += "z_dateadd(" + Text(b) + "," + Days(a) + ")";
            return true;
        }
        if (e.text == "-" && BrnSqlIsDateLike(x) && y == BrnSqlClass::Interval) {
            // The parentheses matter for a negative interval: -1.5 without them would give --1.5,
            // and two dashes start a comment in SQL.
            out += "z_dateadd(" + Text(a) + ",-(" + Days(b) + "))";
            return true;
        }
        if (e.text == "-" && BrnSqlIsDateLike(x) && BrnSqlIsDateLike(y)) {
            out += "julianday(" + Text(a) + ") - julianday(" + Text(b) + ")";
            return true;
        }
        return false;
    }

    void Division(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& a = *e.args[0];
        if (a.type.cls == BrnSqlClass::Interval) out += Days(a);
        else out += "CAST(" + Text(a) + " AS REAL)";
        out += " / ";
        Operand(*e.args[1], a, out, kMul + 1);
    }

    void Operand(const BrnSqlExpr& e, const BrnSqlExpr&, std::string& out, int prec) override {
        // Without the conversion a stored interval would be compared as text with a number, and
        // SQLite ranks any text above any number whatever the values are.
        if (e.type.cls == BrnSqlClass::Interval && e.type.stored) out += "z_days(" + Text(e) + ")";
        else Expr(e, out, prec);
    }

    void KeyNulls(const BrnSqlOrderKey& k, std::string& out) override {
        // Nothing is written by default because SQLite already sorts null below every value, in
        // both directions.
        if (!k.nulls.empty()) out += " NULLS " + k.nulls;
    }

    void Like(const BrnSqlExpr& e, std::string& out) override {
        // No cast is needed for numbers, as SQLite's LIKE converts its operands to text.
        Expr(*e.args[0], out, kCompare + 1);
        out += e.negated ? " NOT LIKE " : " LIKE ";
        Expr(*e.args[1], out, kCompare + 1);
        if (e.args.size() > 2) {
            out += " ESCAPE ";
            Expr(*e.args[2], out, kCompare + 1);
        }
    }

    void EmptyInList(const BrnSqlExpr& e, std::string& out) override {
        Expr(*e.args[0], out, kCompare + 1);
        // SQLite accepts an empty list and answers false for IN and true for NOT IN, even when the
        // operand is null.
        out += e.negated ? " NOT IN ()" : " IN ()";
    }

    // "v op ANY (S)" without the engine's quantified comparisons: true when
    // some row compares true; null when none does but v or a row is null.
    std::string AnyForm(const std::string& op, const BrnSqlExpr& e) {
        // A clone is changed so that the query tree stays as it was. The alias _k gives the column
        // a fixed name that the outer text can refer to as _q._k.
        auto q = BrnSqlClone(*e.query);
        q->First().items.at(0).alias = {"_k", false};
        q->First().items.at(0).hasAlias = true;
        std::string s;
        Query(*q, s);
        const std::string v = Text(*e.args[0], kCompare + 1);
        // The order of the branches decides the result. 5 > ANY (3, null) is 1 by the first; 2 >
        // ANY (3, null) falls through to null; 2 > ANY (3, 4) ends at 0. A null operand gives null
        // only if there is a row, so an empty subquery gives 0 even then.
        return "(CASE WHEN EXISTS (SELECT 1 FROM (" + s + ") _q WHERE " + v + " " + op + " _q._k) THEN 1 WHEN " + v +
               " IS NULL AND EXISTS (SELECT 1 FROM (" + s + ") _q) THEN NULL WHEN EXISTS (SELECT 1 FROM (" + s +
               ") _q WHERE _q._k IS NULL) THEN NULL ELSE 0 END)";
    }

    void Quantified(const BrnSqlExpr& e, std::string& out) override {
        // The rewrite names and compares exactly one column; a star is refused because its column
        // count cannot be told from the tree and it cannot take an alias.
        if (e.query->First().items.size() != 1 || e.query->First().items[0].expr->kind == BrnSqlKind::Star)
            Fail(e.pos, "a quantified comparison needs a subquery of one column");
        const bool all = e.word == "ALL";
        // = ANY is the same as IN and <> ALL the same as NOT IN, including their results for
        // nulls, so the shorter form is used.
        if ((e.text == "=" && !all) || (e.text == "<>" && all)) {
            Expr(*e.args[0], out, kCompare + 1);
            out += all ? " NOT IN (" : " IN (";
            Query(*e.query, out);
            out += ")";
            return;
        }
        if (!all) {
            out += AnyForm(e.text, e);
            return;
        }
        // ALL is printed as NOT ANY with the opposite operator: 5 > ALL (3, 4) becomes NOT of 5 <=
        // ANY (3, 4), which is NOT 0, or 1. Null stays null under NOT, and an empty subquery gives
        // 1, as ALL requires.
        static const std::pair<const char*, const char*> kNegate[] = {
            {"=", "<>"}, {"<>", "="}, {"<", ">="}, {">=", "<"}, {">", "<="}, {"<=", ">"}};
        for (const auto& [op, neg] : kNegate)
            if (e.text == op) {
                out += "NOT " + AnyForm(neg, e);
                return;
            }
        Fail(e.pos, "unknown comparison " + e.text);
    }

    void SpecialCall(const BrnSqlExpr& e, std::string& out) override {
        switch (e.form) {
        case BrnSqlCallForm::SubstringFrom:
            out += "substr(" + Arg(e, 0) + "," + Arg(e, 1);
            if (e.args.size() > 2) out += "," + Arg(e, 2);
            out += ")";
            return;
        // instr takes the text to search in first, so the arguments change places.
        case BrnSqlCallForm::PositionIn: out += "instr(" + Arg(e, 1) + "," + Arg(e, 0) + ")"; return;
        case BrnSqlCallForm::ExtractFrom: {
            const BrnSqlExpr& v = *e.args[0];
            if (v.type.cls == BrnSqlClass::Interval) {
                out += "z_ivpart('" + e.word + "'," + Days(v) + ")";
                return;
            }
            static const std::pair<const char*, const char*> kFields[] = {
                {"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}, {"HOUR", "%H"}, {"MINUTE", "%M"}};
            for (const auto& [field, format] : kFields)
                if (e.word == field) {
                    // strftime returns text with leading zeros, such as '07'; the cast makes it
                    // the number 7.
                    out += std::string("CAST(strftime('") + format + "'," + Text(v) + ") AS INTEGER)";
                    return;
                }
            if (e.word == "SECOND") {
                // %f includes the fraction of the second, so the result is REAL and not INTEGER.
                out += "CAST(strftime('%f'," + Text(v) + ") AS REAL)";
                return;
            }
            Fail(e.pos, "the field " + e.word + " cannot be extracted");
        }
        case BrnSqlCallForm::TrimFrom: {
            const char* fn = e.word == "LEADING" ? "ltrim(" : e.word == "TRAILING" ? "rtrim(" : "trim(";
            out += fn + Arg(e, 1);
            // The trim functions take the text first and the characters second, the reverse of the
            // tree's order. A null entry means no characters were given.
            if (e.args[0]) out += "," + Arg(e, 0);
            out += ")";
            return;
        }
        default: Fail(e.pos, "unknown call form");
        }
    }

    void NeutralCall(const BrnSqlExpr& e, const BrnSqlFnInfo& f, std::string& out) override {
        switch (f.fn) {
        case BrnSqlFn::CharLength: out += "length(" + Arg(e, 0) + ")"; return;
        // length counts characters for text but bytes for a blob, hence the cast.
        case BrnSqlFn::OctetLength: out += "length(CAST(" + Arg(e, 0) + " AS BLOB))"; return;
        case BrnSqlFn::Characters:
        case BrnSqlFn::Ascii: out += "CAST(" + Arg(e, 0) + " AS TEXT)"; return;
        case BrnSqlFn::Substitute: out += "coalesce(" + Arg(e, 0) + "," + Arg(e, 1) + ")"; return;
        // SQLite's cast to INTEGER cuts toward zero, so 2.7 becomes 2 without a separate
        // truncation.
        case BrnSqlFn::CInteger: out += "CAST(" + Arg(e, 0) + " AS INTEGER)"; return;
        case BrnSqlFn::NConvert: out += "CAST(" + Arg(e, 0) + " AS NUMERIC)"; return;
        // julianday of 0001-01-01 is 1721425.5, so the difference is 1 for that day. The cast
        // drops the fraction that a time of day adds.
        case BrnSqlFn::Days: out += "CAST(julianday(" + Arg(e, 0) + ") - 1721424.5 AS INTEGER)"; return;
        case BrnSqlFn::Date: out += "date(" + Text(*e.args[0], kAdd) + " + 1721424.5)"; return;
        // The modifiers apply from left to right: 2024-02-10 goes to 2024-02-01, 2024-03-01 and
        // then 2024-02-29.
        case BrnSqlFn::LastDay: out += "date(" + Arg(e, 0) + ",'start of month','+1 month','-1 day')"; return;
        case BrnSqlFn::CInterval: out += "z_days(" + Arg(e, 0) + ")"; return;
        case BrnSqlFn::Decode: {
            out += "CASE";
            size_t k = 1;
            // Walks value and result pairs from argument 1. IS is SQLite's comparison that treats
            // two nulls as equal; a last argument without a partner becomes ELSE.
            for (; k + 1 < e.args.size(); k += 2)
                out += " WHEN " + Text(*e.args[0], kCompare + 1) + " IS " + Text(*e.args[k], kCompare + 1) +
                       " THEN " + Arg(e, k + 1);
            if (k < e.args.size()) out += " ELSE " + Arg(e, k);
            out += " END";
            return;
        }
        default:
            // A user function under the neutral name.
            out += e.text + "(";
            List(e.args, out, ",");
            out += ")";
            return;
        }
    }

    std::string AggregateName(const std::string& written) override {
        // The sample deviation and variance are user functions.
        return written;
    }

    void Limit(const BrnSqlQuery& q, std::string& out) override {
        if (q.limit) out += " LIMIT " + Text(*q.limit);
        else if (q.offset) out += " LIMIT -1";
        if (q.offset) out += " OFFSET " + Text(*q.offset);
    }
};

}  // namespace

std::unique_ptr<BrnSqlPrinter> BrnSqlMakeSqlitePrinter() { return std::make_unique<SqlitePrinter>(); }
