// The PostgreSQL forms. Typed literals stay; a plain interval number means
// days; date arithmetic keeps the date type; division is exact and null
// for a zero divisor; nulls sort below every value; LIKE has no escape
// character; neutral functions without an engine equivalent are session
// functions (pg_temp.<name>) created on first use.
#include "BrnSqlPrinter.h"

#include "BrnSqlIntervals.h"

#include <cctype>

namespace {

// Writes the PostgreSQL spelling of the engine-specific constructs, adding casts where the
// engine's operators and functions are strict about types. The base class calls the hooks, and
// they print their operands through it again, so one statement is built by mutual recursion over
// the tree. NeutralCall maps a function to a built-in expression where it can and otherwise goes
// through Session, which writes a pg_temp call and records the function in sessionFunctions_. That
// set is complete only after the whole statement has been printed, and the functions in it must
// exist in the session before the statement runs.
class PgPrinter final : public BrnSqlPrinter {
protected:
    void DateLiteral(const BrnSqlExpr& e, std::string& out) override {
        // Kinds other than DateLit and TimeLit are written as TIMESTAMP, so this hook must be
        // called for date and time literals only.
        const char* word = e.kind == BrnSqlKind::DateLit ? "DATE " : e.kind == BrnSqlKind::TimeLit ? "TIME " : "TIMESTAMP ";
        out += word + QuoteString(e.text);
    }

    void IntervalLiteral(const BrnSqlExpr& e, std::string& out) override {
        std::string v = BrnSqlPgInterval(e.text, e.negated);
        // An empty result is how BrnSqlPgInterval reports a text it cannot read.
        if (v.empty()) Fail(e.pos, "the interval '" + e.text + "' cannot be read");
        out += v;
    }

    // The number ties the text to its parameter, so an operand that is printed several times, as
    // in Decode, still refers to the same value.
    void Marker(const BrnSqlExpr& e, std::string& out) override { out += "$" + std::to_string(e.marker); }

    // Only the combinations whose native result type is not the wanted one are rewritten. A
    // timestamp plus or minus an interval returns false, since the engine's own operator already
    // gives a timestamp.
    bool DateArithmetic(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& a = *e.args[0];
        const BrnSqlExpr& b = *e.args[1];
        const BrnSqlClass x = a.type.cls, y = b.type.cls;
        if (e.text == "+" && x == BrnSqlClass::Date && y == BrnSqlClass::Interval) {
            // A date plus an interval is a timestamp in PostgreSQL, so the sum is cast back. The
            // right side is printed one level tighter than the left, which keeps the parentheses
            // of a nested sum or difference: a - (b + c) must not turn into a - b + c.
            out += "CAST(" + Text(a, kAdd) + " + " + Text(b, kAdd + 1) + " AS DATE)";
            return true;
        }
        if (e.text == "+" && x == BrnSqlClass::Interval && y == BrnSqlClass::Date) {
            out += "CAST(" + Text(b, kAdd) + " + " + Text(a, kAdd + 1) + " AS DATE)";
            return true;
        }
        if (e.text == "-" && x == BrnSqlClass::Date && y == BrnSqlClass::Interval) {
            out += "CAST(" + Text(a, kAdd) + " - " + Text(b, kAdd + 1) + " AS DATE)";
            return true;
        }
        if (e.text == "-" && x == BrnSqlClass::Date && y == BrnSqlClass::Date) {
            // Two dates differ by a number of days.
            out += "((" + Text(a, kAdd) + " - " + Text(b, kAdd + 1) + ") * INTERVAL '1 day')";
            return true;
        }
        if (e.text == "-" && BrnSqlIsDateLike(x) && BrnSqlIsDateLike(y)) {
            // Reached when at least one side is not a plain date; casting both gives the
            // subtraction operands of one type and an interval as result.
            out += "(CAST(" + Text(a) + " AS timestamp) - CAST(" + Text(b) + " AS timestamp))";
            return true;
        }
        return false;
    }

    void Division(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& a = *e.args[0];
        // An interval is divided as it is and stays an interval. Other values become numeric,
        // because integer division would cut 7 / 2 to 3 instead of giving 3.5.
        if (a.type.cls == BrnSqlClass::Interval) out += Text(a, kMul);
        else out += "CAST(" + Text(a) + " AS numeric)";
        out += " / NULLIF(" + Text(*e.args[1]) + ", 0)";
    }

    void Operand(const BrnSqlExpr& e, const BrnSqlExpr& other, std::string& out, int prec) override {
        // Booleans are compared with the notation's 1 and 0.
        if (e.kind == BrnSqlKind::Number && other.type.cls == BrnSqlClass::Bool && (e.text == "1" || e.text == "0")) {
            out += e.text == "1" ? "TRUE" : "FALSE";
            return;
        }
        Expr(e, out, prec);
    }

    void KeyNulls(const BrnSqlOrderKey& k, std::string& out) override {
        // Null sorts below every value, as in SQLite and the program's own
        // comparisons.
        if (!k.nulls.empty()) out += " NULLS " + k.nulls;
        else out += k.dir == BrnSqlDir::Desc ? " NULLS LAST" : " NULLS FIRST";
    }

    void Like(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& v = *e.args[0];
        // LIKE is not defined for numbers or dates here, so such values are cast to text first. An
        // unknown class is printed without a cast.
        if (v.type.cls != BrnSqlClass::String && v.type.cls != BrnSqlClass::Unknown) out += "CAST(" + Text(v) + " AS text)";
        else Expr(v, out, kCompare + 1);
        out += e.negated ? " NOT LIKE " : " LIKE ";
        Expr(*e.args[1], out, kCompare + 1);
        // The notation has no escape character; PostgreSQL's default is the
        // backslash.
        if (e.args.size() > 2) {
            out += " ESCAPE ";
            Expr(*e.args[2], out, kCompare + 1);
        } else {
            out += " ESCAPE ''";
        }
    }

    void EmptyInList(const BrnSqlExpr& e, std::string& out) override { out += e.negated ? "(1 = 1)" : "(1 = 0)"; }

    void Quantified(const BrnSqlExpr& e, std::string& out) override {
        Expr(*e.args[0], out, kCompare + 1);
        out += " " + e.text + " " + e.word + " (";
        Query(*e.query, out);
        out += ")";
    }

    void SpecialCall(const BrnSqlExpr& e, std::string& out) override {
        switch (e.form) {
        case BrnSqlCallForm::SubstringFrom:
            out += "substring(" + Arg(e, 0) + " from " + Arg(e, 1);
            if (e.args.size() > 2) out += " for " + Arg(e, 2);
            out += ")";
            return;
        // Concatenation level forces parentheses around looser operators, so an IN inside the
        // searched text is not taken for the one that belongs to POSITION.
        case BrnSqlCallForm::PositionIn: out += "POSITION(" + Text(*e.args[0], kConcat) + " IN " + Arg(e, 1) + ")"; return;
        case BrnSqlCallForm::ExtractFrom: out += "EXTRACT(" + e.word + " FROM " + Arg(e, 0) + ")"; return;
        case BrnSqlCallForm::TrimFrom:
            out += "TRIM(";
            if (!e.word.empty()) out += e.word + " ";
            // A null entry means that no trim characters were written; it must be checked before
            // Arg dereferences it.
            if (e.args[0]) out += Arg(e, 0) + " ";
            out += "FROM " + Arg(e, 1) + ")";
            return;
        default: Fail(e.pos, "unknown call form");
        }
    }

    // A number argument that a PostgreSQL function wants as an integer.
    std::string IntegerArg(const BrnSqlExpr& e, size_t k) {
        const BrnSqlExpr& a = *e.args.at(k);
        // A literal such as 2 is already an integer and stays bare. 2.0 and 2e0 would be numeric,
        // so they are cast like other expressions.
        if (a.kind == BrnSqlKind::Number && a.text.find_first_of(".eE") == std::string::npos) return a.text;
        return "CAST(" + Text(a) + " AS integer)";
    }

    void Session(const BrnSqlExpr& e, BrnSqlFn fn, const char* name, std::string& out) {
        // Recorded while printing, so the caller can learn from SessionFunctions what to create.
        // As it is a set, several calls of one function count once.
        sessionFunctions_.insert(fn);
        // The schema must be written out: PostgreSQL does not search the temporary schema for
        // unqualified function names.
        out += std::string("pg_temp.") + name + "(";
        List(e.args, out, ",");
        // A call with one argument gets 4 as its second, so the session function is called with
        // two arguments either way.
        if (fn == BrnSqlFn::Soundex && e.args.size() == 1) out += ",4";
        out += ")";
    }

    void NeutralCall(const BrnSqlExpr& e, const BrnSqlFnInfo& f, std::string& out) override {
        // Needs at least one argument. For session functions the arguments are printed again by
        // List; a nested session function is then recorded twice, which the set absorbs.
        const std::string a = Arg(e, 0);
        const BrnSqlClass at = e.args[0]->type.cls;
        switch (f.fn) {
        case BrnSqlFn::CharLength: out += "char_length(" + a + ")"; return;
        case BrnSqlFn::OctetLength: out += "octet_length(" + a + ")"; return;
        case BrnSqlFn::Truncate: out += "rtrim(" + a + ")"; return;
        case BrnSqlFn::Reverse: out += "reverse(" + a + ")"; return;
        case BrnSqlFn::Absolute: out += "abs(" + a + ")"; return;
        case BrnSqlFn::Ceiling: out += "ceiling(" + a + ")"; return;
        case BrnSqlFn::Floor: out += "floor(" + a + ")"; return;
        case BrnSqlFn::Sqrt: out += "sqrt(" + a + ")"; return;
        case BrnSqlFn::Power: out += "power(" + a + "," + Arg(e, 1) + ")"; return;
        // mod has no double precision form, so both sides are made numeric. NULLIF gives null
        // instead of a division error for zero.
        case BrnSqlFn::Mod: out += "mod(CAST(" + a + " AS numeric),NULLIF(CAST(" + Arg(e, 1) + " AS numeric),0))"; return;
        case BrnSqlFn::IntDiv:
            // Dividing as numeric and then truncating goes toward zero: -7 by 2 is -3.5 and
            // becomes -3. The final cast gives a whole number type again.
            out += "CAST(trunc(CAST(" + a + " AS numeric) / NULLIF(CAST(" + Arg(e, 1) + " AS numeric),0)) AS bigint)";
            return;
        case BrnSqlFn::Round: {
            const BrnSqlExpr& m = *e.args[2];
            if (m.kind != BrnSqlKind::Number || m.text.size() != 1 || m.text[0] < '0' || m.text[0] > '3')
                Fail(m.pos, "the rounding mode must be 0, 1, 2 or 3");
            // round and trunc with a digit count exist only for a numeric value and an integer
            // count, hence this cast and IntegerArg.
            const std::string v = "CAST(" + a + " AS numeric)";
            const std::string d = IntegerArg(e, 1);
            // Modes 1 and 2 scale, step up or down and scale back: 2.341 with 2 digits gives
            // ceil(234.1) / 100 = 2.35 or floor(234.1) / 100 = 2.34. The base 10::numeric keeps
            // the power out of floating point.
            if (m.text == "0") out += "round(" + v + "," + d + ")";
            else if (m.text == "3") out += "trunc(" + v + "," + d + ")";
            else
                out += std::string("(") + (m.text == "1" ? "ceil(" : "floor(") + v + " * power(10::numeric," + d +
                       ")) / power(10::numeric," + d + "))";
            return;
        }
        // A cast from numeric to bigint rounds, so 2.7 would become 3; trunc makes it 2 first.
        case BrnSqlFn::CInteger: out += "CAST(trunc(CAST(" + a + " AS numeric)) AS bigint)"; return;
        case BrnSqlFn::NConvert: out += "CAST(" + a + " AS numeric)"; return;
        case BrnSqlFn::Characters:
        case BrnSqlFn::Ascii: out += "CAST(" + a + " AS text)"; return;
        case BrnSqlFn::Substitute: out += "coalesce(" + a + "," + Arg(e, 1) + ")"; return;
        // Subtracting dates gives whole days, and the 1 added makes 0001-01-01 day 1. Date below
        // takes it off again, so the two are inverses.
        case BrnSqlFn::Days: out += "(CAST(" + a + " AS date) - DATE '0001-01-01' + 1)"; return;
        case BrnSqlFn::Date: out += "(DATE '0001-01-01' + " + IntegerArg(e, 0) + " - 1)"; return;
        case BrnSqlFn::CDate:
            // The number carries the digits of the date: 20240131 becomes the text '20240131' and
            // then 2024-01-31. Going through bigint removes a fraction before the text is made.
            if (BrnSqlIsNumber(at)) out += "to_date(CAST(CAST(" + a + " AS bigint) AS text),'YYYYMMDD')";
            else out += "CAST(" + a + " AS date)";
            return;
        case BrnSqlFn::CDateTime: out += "CAST(" + a + " AS timestamp)"; return;
        case BrnSqlFn::CInterval:
            if (BrnSqlIsNumber(at)) out += "(" + Text(*e.args[0], kMul) + " * INTERVAL '1 day')";
            else if (at == BrnSqlClass::Interval) out += a;
            else {
                // Written out instead of calling Session, because the argument needs a cast to
                // text that Session would not add.
                sessionFunctions_.insert(BrnSqlFn::CInterval);
                out += "pg_temp.cinterval(CAST(" + a + " AS text))";
            }
            return;
        case BrnSqlFn::CTime:
            if (BrnSqlIsNumber(at)) Session(e, BrnSqlFn::CTime, "ctime", out);
            else out += "CAST(" + a + " AS time)";
            return;
        // Goes to the start of the month, forward one month and back one day: 2024-02-10 gives
        // 2024-02-01, then 2024-03-01, then 2024-02-29. The outer cast removes the time part.
        case BrnSqlFn::LastDay: out += "CAST(date_trunc('month'," + a + ") + INTERVAL '1 month - 1 day' AS DATE)"; return;
        case BrnSqlFn::Decode: {
            out += "CASE";
            size_t k = 1;
            // Pairs of value and result start at argument 1. IS NOT DISTINCT FROM lets null match
            // null, where = would give null and skip the branch.
            for (; k + 1 < e.args.size(); k += 2)
                out += " WHEN " + Text(*e.args[0], kCompare + 1) + " IS NOT DISTINCT FROM " +
                       Text(*e.args[k], kCompare + 1) + " THEN " + Arg(e, k + 1);
            // An argument without a partner is the default; without one, CASE gives null when
            // nothing matches.
            if (k < e.args.size()) out += " ELSE " + Arg(e, k);
            out += " END";
            return;
        }
        case BrnSqlFn::Pack: Session(e, f.fn, "pack", out); return;
        case BrnSqlFn::Center: Session(e, f.fn, "center", out); return;
        case BrnSqlFn::LeftJustify: Session(e, f.fn, "leftjustify", out); return;
        case BrnSqlFn::RightJustify: Session(e, f.fn, "rightjustify", out); return;
        case BrnSqlFn::Spread: Session(e, f.fn, "spread", out); return;
        case BrnSqlFn::Zerofill: Session(e, f.fn, "zerofill", out); return;
        case BrnSqlFn::Checksum: Session(e, f.fn, "checksum", out); return;
        case BrnSqlFn::Asciiz: Session(e, f.fn, "asciiz", out); return;
        case BrnSqlFn::Soundex: Session(e, f.fn, "soundex", out); return;
        case BrnSqlFn::Encrypt: Session(e, f.fn, "encrypt", out); return;
        case BrnSqlFn::Decrypt: Session(e, f.fn, "decrypt", out); return;
        case BrnSqlFn::Ctoi4: Session(e, f.fn, "ctoi4", out); return;
        case BrnSqlFn::RCtoi4: Session(e, f.fn, "rctoi4", out); return;
        case BrnSqlFn::BitExtract: Session(e, f.fn, "bitextract", out); return;
        case BrnSqlFn::DaysIntToYmdInt: Session(e, f.fn, "daysint_to_ymdint", out); return;
        case BrnSqlFn::YmdIntToDaysInt: Session(e, f.fn, "ymdint_to_daysint", out); return;
        case BrnSqlFn::YmdIntExtract: Session(e, f.fn, "ymdint_extract", out); return;
        case BrnSqlFn::YmdIntToDatetime: Session(e, f.fn, "ymdint_to_datetime", out); return;
        case BrnSqlFn::DatetimeToYmdint: Session(e, f.fn, "datetime_to_ymdint", out); return;
        case BrnSqlFn::MatchPattern: Session(e, f.fn, "matchpattern", out); return;
        case BrnSqlFn::None: break;
        }
        Fail(e.pos, "the function " + e.text + " is not offered");
    }

    std::string AggregateName(const std::string& written) override {
        std::string u = written;
        for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == "STDDEV") return "stddev_samp";
        if (u == "VARIANCE") return "var_samp";
        return written;
    }

    void Limit(const BrnSqlQuery& q, std::string& out) override {
        if (q.limit) out += " LIMIT " + Text(*q.limit);
        if (q.offset) out += " OFFSET " + Text(*q.offset);
    }
};

}  // namespace

std::unique_ptr<BrnSqlPrinter> BrnSqlMakePgPrinter() { return std::make_unique<PgPrinter>(); }
