// The MariaDB (and MySQL) forms, for a session that runs with ANSI quotes,
// || as concatenation and no backslash escapes in texts (the ODBC
// connection sets that mode). Typed date literals stay; intervals are no
// values on this engine, so they are real numbers of days as on SQLite and
// date arithmetic adds them in microseconds; division is null for a zero
// divisor; nulls already sort below every value; casts name the engine's
// types; a full outer join is refused.
#include "BrnSqlPrinter.h"

#include "BrnSqlIntervals.h"

#include <cctype>

namespace {

// Writes the MariaDB spelling of the constructs that BrnSqlPrinter leaves to its engine hooks. The
// hooks get their operands through Text, Arg, Expr or Query, which lead back into the base class,
// so nested expressions reach the same hooks again. Which form is written often depends on the
// type class stored on the tree nodes, so types must be resolved before printing. What the engine
// cannot express ends in Fail, which throws out of the whole nested print and leaves the text
// incomplete. This printer adds no state of its own.
std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a signed char holds for bytes above 127;
    // hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class MariaDbPrinter final : public BrnSqlPrinter {
protected:
    void DateLiteral(const BrnSqlExpr& e, std::string& out) override {
        const char* word = e.kind == BrnSqlKind::DateLit ? "DATE " : e.kind == BrnSqlKind::TimeLit ? "TIME " : "TIMESTAMP ";
        out += word + QuoteString(e.text);
    }

    void IntervalLiteral(const BrnSqlExpr& e, std::string& out) override {
        double days = 0;
        // days holds a usable value only when the conversion succeeds; otherwise the print stops
        // at the literal's position.
        if (!BrnSqlIntervalDays(e.text, e.negated, days)) Fail(e.pos, "the interval '" + e.text + "' cannot be read");
        out += BrnSqlDaysText(days);
    }

    // Numbered; the ODBC statement writes them as positional markers.
    void Marker(const BrnSqlExpr& e, std::string& out) override { out += "?" + std::to_string(e.marker); }

    // Days as whole microseconds, the finest step TIMESTAMPADD takes.
    std::string Micros(const BrnSqlExpr& days) { return "ROUND((" + Text(days) + ") * 86400000000)"; }

    // Date plus or minus days as one TIMESTAMPADD. For DATE '2024-01-01' plus 1.5 days, Micros
    // yields 129600000000 and the sum is 2024-01-02 12:00; the cast then cuts it to 2024-01-02. A
    // timestamp operand keeps its time of day.
    std::string AddDays(const BrnSqlExpr& date, const BrnSqlExpr& days, bool subtract) {
        const std::string micros = subtract ? "-" + Micros(days) : Micros(days);
        const std::string sum = "TIMESTAMPADD(MICROSECOND, " + micros + ", " + Text(date) + ")";
        // A date plus days stays a date, as on the other engines.
        return date.type.cls == BrnSqlClass::Date ? "CAST(" + sum + " AS DATE)" : sum;
    }

    // Decides by operator and operand classes. Number of days plus number of days matches no case
    // and returns false, since plain addition is already right for intervals held as numbers.
    bool DateArithmetic(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& a = *e.args[0];
        const BrnSqlExpr& b = *e.args[1];
        const BrnSqlClass x = a.type.cls, y = b.type.cls;
        if (e.text == "+" && BrnSqlIsDateLike(x) && y == BrnSqlClass::Interval) {
            out += AddDays(a, b, false);
            return true;
        }
        if (e.text == "+" && x == BrnSqlClass::Interval && BrnSqlIsDateLike(y)) {
            // The operands are swapped because AddDays wants the date first, whichever side it was
            // written on.
            out += AddDays(b, a, false);
            return true;
        }
        if (e.text == "-" && BrnSqlIsDateLike(x) && y == BrnSqlClass::Interval) {
            out += AddDays(a, b, true);
            return true;
        }
        if (e.text == "-" && BrnSqlIsDateLike(x) && BrnSqlIsDateLike(y)) {
            // TIMESTAMPDIFF gives its last argument minus the middle one, so b comes first to get
            // a - b. Twelve hours are 43200000000 microseconds, which the division turns into 0.5
            // days.
            out += "(TIMESTAMPDIFF(MICROSECOND, " + Text(b) + ", " + Text(a) + ") / 86400000000.0)";
            return true;
        }
        return false;
    }

    void Division(const BrnSqlExpr& e, std::string& out) override {
        // The left side is printed at multiplication level so that a sum there keeps its
        // parentheses. The divisor stands inside the call's own parentheses and needs none. 7 / 0
        // becomes 7 / NULLIF(0, 0), which is null.
        out += Text(*e.args[0], kMul) + " / NULLIF(" + Text(*e.args[1]) + ", 0)";
    }

    // Intervals are already plain numbers here, so an operand needs no conversion before it is
    // compared.
    void Operand(const BrnSqlExpr& e, const BrnSqlExpr&, std::string& out, int prec) override { Expr(e, out, prec); }

    void KeyNulls(const BrnSqlOrderKey& k, std::string& out) override {
        // Null sorts below every value here already: first ascending, last
        // descending. The other order has no words on this engine.
        if (k.nulls.empty()) return;
        const bool first = Upper(k.nulls) == "FIRST";
        // The two sides agree for FIRST ascending and for LAST descending, which the engine does
        // anyway, so nothing is written. LAST ascending and FIRST descending differ and are
        // refused rather than silently sorted the other way.
        if (first != (k.dir != BrnSqlDir::Desc))
            Fail(k.expr->pos, "NULLS " + Upper(k.nulls) + " is not offered by this database in this direction");
        (void)out;
    }

    void Like(const BrnSqlExpr& e, std::string& out) override {
        const BrnSqlExpr& v = *e.args[0];
        // A value known to be something other than text is cast explicitly; one of unknown class
        // is left as it is, because it may already be text.
        if (v.type.cls != BrnSqlClass::String && v.type.cls != BrnSqlClass::Unknown) out += "CAST(" + Text(v) + " AS CHAR)";
        else Expr(v, out, kCompare + 1);
        out += e.negated ? " NOT LIKE " : " LIKE ";
        Expr(*e.args[1], out, kCompare + 1);
        // Without backslash escapes the pattern has no escape character
        // unless one is written.
        if (e.args.size() > 2) {
            out += " ESCAPE ";
            Expr(*e.args[2], out, kCompare + 1);
        }
    }

    // Membership in an empty list is false and its negation true even for a null operand, so a
    // constant is enough and the operand is not printed at all.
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
            out += "SUBSTRING(" + Arg(e, 0) + " FROM " + Arg(e, 1);
            if (e.args.size() > 2) out += " FOR " + Arg(e, 2);
            out += ")";
            return;
        // The searched text is printed at concatenation level, so a looser operator inside it,
        // such as a comparison or another IN, is parenthesized and cannot be confused with the IN
        // of POSITION.
        case BrnSqlCallForm::PositionIn: out += "POSITION(" + Text(*e.args[0], kConcat) + " IN " + Arg(e, 1) + ")"; return;
        case BrnSqlCallForm::ExtractFrom: out += "EXTRACT(" + e.word + " FROM " + Arg(e, 0) + ")"; return;
        case BrnSqlCallForm::TrimFrom:
            out += "TRIM(";
            if (!e.word.empty()) out += e.word + " ";
            // The entry for the characters to trim can be a null pointer, so it must be tested
            // before Arg dereferences it. The text to be trimmed is argument 1 in either case.
            if (e.args[0]) out += Arg(e, 0) + " ";
            out += "FROM " + Arg(e, 1) + ")";
            return;
        default: Fail(e.pos, "unknown call form");
        }
    }

    void NeutralCall(const BrnSqlExpr& e, const BrnSqlFnInfo& f, std::string& out) override {
        // The first argument is printed before the function is known, so a neutral call must have
        // at least one argument; with none, at() throws std::out_of_range, which is not a Failure.
        const std::string a = Arg(e, 0);
        const BrnSqlClass at = e.args[0]->type.cls;
        switch (f.fn) {
        case BrnSqlFn::CharLength: out += "CHAR_LENGTH(" + a + ")"; return;
        case BrnSqlFn::OctetLength: out += "OCTET_LENGTH(" + a + ")"; return;
        case BrnSqlFn::Truncate: out += "RTRIM(" + a + ")"; return;
        case BrnSqlFn::Reverse: out += "REVERSE(" + a + ")"; return;
        case BrnSqlFn::Absolute: out += "ABS(" + a + ")"; return;
        case BrnSqlFn::Ceiling: out += "CEILING(" + a + ")"; return;
        case BrnSqlFn::Floor: out += "FLOOR(" + a + ")"; return;
        case BrnSqlFn::Sqrt: out += "SQRT(" + a + ")"; return;
        case BrnSqlFn::Power: out += "POWER(" + a + "," + Arg(e, 1) + ")"; return;
        // NULLIF makes the result null for a zero divisor, in line with Division; IntDiv below
        // does the same.
        case BrnSqlFn::Mod: out += "MOD(" + a + ",NULLIF(" + Arg(e, 1) + ",0))"; return;
        case BrnSqlFn::IntDiv: out += "(" + Text(*e.args[0], kMul) + " DIV NULLIF(" + Arg(e, 1) + ",0))"; return;
        case BrnSqlFn::Round: {
            const BrnSqlExpr& m = *e.args[2];
            // The mode picks the SQL text, so it must be a literal known while printing; a marker
            // or column is refused. The size test comes first so that text[0] exists.
            if (m.kind != BrnSqlKind::Number || m.text.size() != 1 || m.text[0] < '0' || m.text[0] > '3')
                Fail(m.pos, "the rounding mode must be 0, 1, 2 or 3");
            const std::string d = Arg(e, 1);
            // Mode 0 rounds to nearest, 3 cuts off, 1 goes up and 2 goes down. With 2.341 and 2
            // digits, mode 1 computes CEILING(234.1) / 100 = 2.35 and mode 2 computes FLOOR(234.1)
            // / 100 = 2.34.
            if (m.text == "0") out += "ROUND(" + a + "," + d + ")";
            else if (m.text == "3") out += "TRUNCATE(" + a + "," + d + ")";
            else
                out += std::string("(") + (m.text == "1" ? "CEILING(" : "FLOOR(") + a + " * POWER(10," + d +
                       ")) / POWER(10," + d + "))";
            return;
        }
        // CAST to SIGNED alone would round 2.7 to 3; TRUNCATE first makes it 2.
        case BrnSqlFn::CInteger: out += "CAST(TRUNCATE(" + a + ",0) AS SIGNED)"; return;
        case BrnSqlFn::NConvert: out += "CAST(" + a + " AS DOUBLE)"; return;
        case BrnSqlFn::Characters:
        case BrnSqlFn::Ascii: out += "CAST(" + a + " AS CHAR)"; return;
        case BrnSqlFn::Substitute: out += "COALESCE(" + a + "," + Arg(e, 1) + ")"; return;
        // Day numbers count from 0001-01-01 as day 1; TO_DAYS gives it 366.
        case BrnSqlFn::Days: out += "(TO_DAYS(" + a + ") - 365)"; return;
        // The inverse of Days: day 1 becomes FROM_DAYS(366), which is 0001-01-01.
        case BrnSqlFn::Date: out += "FROM_DAYS(" + Text(*e.args[0], kAdd) + " + 365)"; return;
        case BrnSqlFn::CDate:
            // A number is read as year, month and day digits: 20240131 becomes the text '20240131'
            // and then 2024-01-31. The inner cast to SIGNED keeps a decimal point out of that
            // text.
            if (BrnSqlIsNumber(at)) out += "STR_TO_DATE(CAST(CAST(" + a + " AS SIGNED) AS CHAR),'%Y%m%d')";
            else out += "CAST(" + a + " AS DATE)";
            return;
        case BrnSqlFn::CDateTime: out += "CAST(" + a + " AS DATETIME(6))"; return;
        case BrnSqlFn::CInterval:
            // Numbers and intervals are both days already and pass through unchanged. Other
            // classes leave the switch and are refused at the end.
            if (BrnSqlIsNumber(at) || at == BrnSqlClass::Interval) {
                out += a;
                return;
            }
            break;
        case BrnSqlFn::CTime:
            if (!BrnSqlIsNumber(at)) {
                out += "CAST(" + a + " AS TIME)";
                return;
            }
            break;
        case BrnSqlFn::LastDay: out += "LAST_DAY(" + a + ")"; return;
        case BrnSqlFn::Decode: {
            out += "CASE";
            size_t k = 1;
            // Arguments after the first are taken in pairs of value and result. The comparison is
            // <=>, so a null operand matches a null value, which = would never do.
            for (; k + 1 < e.args.size(); k += 2)
                out += " WHEN " + Text(*e.args[0], kCompare + 1) + " <=> " + Text(*e.args[k], kCompare + 1) +
                       " THEN " + Arg(e, k + 1);
            // One argument left over after the pairs is the default. With six arguments the loop
            // takes 1-2 and 3-4 and leaves 5 for ELSE; with five nothing is left and an unmatched
            // value gives null.
            if (k < e.args.size()) out += " ELSE " + Arg(e, k);
            out += " END";
            return;
        }
        case BrnSqlFn::Zerofill: out += "LPAD(" + a + "," + Arg(e, 1) + ",'0')"; return;
        default: break;
        }
        Fail(e.pos, "the function " + e.text + " is not offered on MariaDB");
    }

    std::string AggregateName(const std::string& written) override {
        const std::string u = Upper(written);
        // On this engine plain STDDEV and VARIANCE are the population forms, so the sample forms
        // must be named explicitly.
        if (u == "STDDEV") return "STDDEV_SAMP";
        if (u == "VARIANCE") return "VAR_SAMP";
        return written;
    }

    void Limit(const BrnSqlQuery& q, std::string& out) override {
        // An offset needs a limit: the largest row count stands for none.
        if (q.limit) out += " LIMIT " + Text(*q.limit);
        else if (q.offset) out += " LIMIT 18446744073709551615";
        if (q.offset) out += " OFFSET " + Text(*q.offset);
    }

    std::string CastType(const std::string& written) override {
        const std::string u = Upper(written);
        // Only the part before the parenthesis is compared. Upper keeps the length, so base.size()
        // also marks the place in the original text: NUMERIC(10,2) becomes DECIMAL(10,2) and
        // VARCHAR(20) becomes CHAR(20).
        const std::string base = u.substr(0, u.find('('));
        if (base == "INTEGER" || base == "INT" || base == "BIGINT" || base == "SMALLINT") return "SIGNED";
        if (base == "NUMERIC") return "DECIMAL" + written.substr(base.size());
        if (base == "REAL" || base == "FLOAT" || base == "DOUBLE PRECISION") return "DOUBLE";
        if (base == "TEXT") return "CHAR";
        if (base == "VARCHAR" || base == "CHARACTER VARYING") return "CHAR" + written.substr(base.size());
        if (base == "TIMESTAMP") return "DATETIME(6)";
        return written;
    }

    bool OffersFullJoin() const override { return false; }
};

}  // namespace

std::unique_ptr<BrnSqlPrinter> BrnSqlMakeMariaDbPrinter() { return std::make_unique<MariaDbPrinter>(); }
