/*
 * Recognises calls of the notation's own functions in a parsed tree and works out the result type
 * of a call. One constant table drives both: the lookup matches a call's name and argument count
 * against it, and the typing step asks that lookup first, then falls back to the names of engine
 * functions. Types are read from the argument nodes, so the arguments must be typed before the
 * call that holds them. Nothing here changes the tree, and a call that is not recognised gets a
 * default type, not an error.
 */
#include "BrnSqlFunctions.h"

#include <cctype>
#include <cstring>

namespace {

using C = BrnSqlClass;

// Names must be lower case, since the comparison folds only the call's spelling. A result of
// Unknown means the type follows an argument: the first one, or the third for decode. The two
// numbers are the least and greatest argument count, and they take part in the match.
const BrnSqlFnInfo kNeutral[] = {
    {"char_length", BrnSqlFn::CharLength, 1, 1, C::Integer},
    {"octet_length", BrnSqlFn::OctetLength, 1, 1, C::Integer},
    {"truncate", BrnSqlFn::Truncate, 1, 1, C::String},
    {"reverse", BrnSqlFn::Reverse, 1, 1, C::String},
    {"pack", BrnSqlFn::Pack, 1, 1, C::String},
    {"center", BrnSqlFn::Center, 1, 1, C::String},
    {"leftjustify", BrnSqlFn::LeftJustify, 1, 1, C::String},
    {"rightjustify", BrnSqlFn::RightJustify, 1, 1, C::String},
    {"spread", BrnSqlFn::Spread, 1, 1, C::String},
    // The generator has written the zero-fill function as "serofill"; both
    // spellings are the one function.
    {"serofill", BrnSqlFn::Zerofill, 1, 1, C::String},
    {"zerofill", BrnSqlFn::Zerofill, 1, 1, C::String},
    {"checksum", BrnSqlFn::Checksum, 1, 1, C::Integer},
    {"substitute", BrnSqlFn::Substitute, 2, 2, C::String},
    {"asciiz", BrnSqlFn::Asciiz, 2, 2, C::String},
    {"characters", BrnSqlFn::Characters, 1, 1, C::String},
    {"ascii", BrnSqlFn::Ascii, 1, 1, C::String},
    {"soundex", BrnSqlFn::Soundex, 1, 2, C::String},
    {"encrypt", BrnSqlFn::Encrypt, 2, 2, C::String},
    {"decrypt", BrnSqlFn::Decrypt, 2, 2, C::String},
    {"absolute", BrnSqlFn::Absolute, 1, 1, C::Unknown},
    {"ceiling", BrnSqlFn::Ceiling, 1, 1, C::Unknown},
    {"floor", BrnSqlFn::Floor, 1, 1, C::Unknown},
    {"sqrt", BrnSqlFn::Sqrt, 1, 1, C::Real},
    {"power", BrnSqlFn::Power, 2, 2, C::Real},
    {"mod", BrnSqlFn::Mod, 2, 2, C::Unknown},
    {"intdiv", BrnSqlFn::IntDiv, 2, 2, C::Integer},
    {"round", BrnSqlFn::Round, 3, 3, C::Real},
    {"cinteger", BrnSqlFn::CInteger, 1, 2, C::Integer},
    {"nconvert", BrnSqlFn::NConvert, 1, 1, C::Real},
    {"ctoi4", BrnSqlFn::Ctoi4, 3, 3, C::Integer},
    {"rctoi4", BrnSqlFn::RCtoi4, 3, 3, C::Integer},
    {"bitextract", BrnSqlFn::BitExtract, 3, 3, C::Integer},
    {"days", BrnSqlFn::Days, 1, 1, C::Integer},
    {"date", BrnSqlFn::Date, 1, 1, C::Date},
    {"cdate", BrnSqlFn::CDate, 1, 1, C::Date},
    {"cdatetime", BrnSqlFn::CDateTime, 1, 1, C::Timestamp},
    {"cinterval", BrnSqlFn::CInterval, 1, 1, C::Interval},
    {"ctime", BrnSqlFn::CTime, 1, 1, C::Time},
    {"lastday", BrnSqlFn::LastDay, 1, 1, C::Date},
    {"daysint_to_ymdint", BrnSqlFn::DaysIntToYmdInt, 2, 2, C::Integer},
    {"ymdint_to_daysint", BrnSqlFn::YmdIntToDaysInt, 2, 2, C::Interval},
    {"ymdint_extract", BrnSqlFn::YmdIntExtract, 2, 2, C::Integer},
    {"ymdint_to_datetime", BrnSqlFn::YmdIntToDatetime, 1, 1, C::Timestamp},
    {"datetime_to_ymdint", BrnSqlFn::DatetimeToYmdint, 1, 1, C::Integer},
    {"matchpattern", BrnSqlFn::MatchPattern, 2, 2, C::Integer},
    {"decode", BrnSqlFn::Decode, 3, 255, C::Unknown},
};

// Only the first text is folded, so the second must already be lower case. The length test comes
// first and keeps a[i] in range in the loop.
bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    return true;
}

BrnSqlType Of(BrnSqlClass c) {
    BrnSqlType t;
    t.cls = c;
    return t;
}

// A missing or null argument gives the default type, so callers may ask for an index without
// checking the count. The copy loses its stored flag but keeps its shape; callers that must not
// pass the shape on clear it themselves.
BrnSqlType ArgType(const BrnSqlExpr& call, size_t k) {
    if (k >= call.args.size() || !call.args[k]) return {};
    BrnSqlType t = call.args[k]->type;
    t.stored = false;
    return t;
}

// The result of SUM over a value: whole numbers stay whole; a declared
// decimal is summed beyond its precision, so it is no longer kept.
BrnSqlType SumType(BrnSqlType arg) {
    if (arg.cls == C::Bool || arg.cls == C::Integer) return Of(C::Integer);
    if (arg.cls == C::Interval) return Of(C::Interval);
    // An Unknown argument stays Unknown instead of being taken for a number. The remaining classes
    // give Real, and the fresh type carries nothing else over from the argument.
    return Of(arg.cls == C::Unknown ? C::Unknown : C::Real);
}

}  // namespace

// Walks the table in order and returns a pointer to the first fitting entry. The entry is static,
// so it stays valid and the caller does not own it.
const BrnSqlFnInfo* BrnSqlFindNeutral(const BrnSqlExpr& call) {
    // A windowed call, or one in a special form such as TRIM(... FROM ...), is not looked up,
    // whatever its name.
    if (call.kind != BrnSqlKind::Call || call.form != BrnSqlCallForm::Plain || call.over) return nullptr;
    const int n = static_cast<int>(call.args.size());
    for (const BrnSqlFnInfo& f : kNeutral) {
        // A wrong argument count is a miss, not an error: ROUND(x, 2) does not fit the
        // three-argument entry and so goes to the engine under its own name.
        if (!EqualNoCase(call.text, f.name) || n < f.minArgs || n > f.maxArgs) continue;
        if (f.fn == BrnSqlFn::Date || f.fn == BrnSqlFn::Ascii) {
            // The engine's own function of that name takes a text or a date.
            const C a = ArgType(call, 0).cls;
            // DATE('2024-01-31') has a String argument and is left to the engine, while DATE(n)
            // with an Integer n is the neutral function. An argument of Unknown class also counts
            // as neutral, so this choice depends on the argument having been typed.
            if (a == C::String || a == C::Date || a == C::Timestamp || a == C::Time) return nullptr;
        }
        return &f;
    }
    return nullptr;
}

// The name alone decides. Arguments and an OVER clause are not looked at, so a caller to whom they
// matter must test them itself.
bool BrnSqlIsAggregateName(const std::string& name) {
    static const char* const kNames[] = {"sum", "min", "max", "avg", "count", "stddev", "variance", "total",
                                         "group_concat", "string_agg", "stddev_samp", "stddev_pop", "var_samp",
                                         "var_pop", "bool_and", "bool_or", "every", "array_agg"};
    for (const char* n : kNames)
        if (EqualNoCase(name, n)) return true;
    return false;
}

// The order of the tests matters: special forms first, then the neutral table, then engine names.
// A spelling known to both, such as round or date, reaches the engine names only after the table
// has declined it.
BrnSqlType BrnSqlCallType(const BrnSqlExpr& call) {
    if (call.kind != BrnSqlKind::Call) return {};
    if (call.form == BrnSqlCallForm::CountStar) return Of(C::Integer);
    if (call.form == BrnSqlCallForm::SubstringFrom || call.form == BrnSqlCallForm::TrimFrom) return Of(C::String);
    if (call.form == BrnSqlCallForm::PositionIn) return Of(C::Integer);
    // Seconds may carry a fraction, the other fields are whole. The comparison is exact, so the
    // field word must be in upper case.
    if (call.form == BrnSqlCallForm::ExtractFrom) return Of(call.word == "SECOND" ? C::Real : C::Integer);
    if (const BrnSqlFnInfo* f = BrnSqlFindNeutral(call)) {
        // The third argument is the first result value: DECODE(x, 1, 'one', 'other') is typed by
        // 'one', not by x.
        if (f->fn == BrnSqlFn::Decode) return ArgType(call, 2);
        if (f->result != C::Unknown) return Of(f->result);
        return ArgType(call, 0);
    }
    const std::string& n = call.text;
    auto is = [&](const char* name) { return EqualNoCase(n, name); };
    // The names of both engines stand together in these lists, because the engine is not known
    // here: instr is SQLite's, strpos PostgreSQL's.
    if (is("count") || is("row_number") || is("rank") || is("dense_rank") || is("ntile") || is("length") ||
        is("instr") || is("unicode") || is("strpos"))
        return Of(C::Integer);
    if (is("sum")) return SumType(ArgType(call, 0));
    // The average of intervals is itself an interval; the other functions of this group give Real
    // for any argument.
    if (is("avg") || is("total") || is("stddev") || is("variance") || is("stddev_samp") || is("var_samp") ||
        is("stddev_pop") || is("var_pop") || is("cume_dist") || is("percent_rank") || is("julianday") ||
        is("random") || is("exp") || is("ln") || is("log"))
        return Of(is("avg") && ArgType(call, 0).cls == C::Interval ? C::Interval : C::Real);
    if (is("min") || is("max") || is("lag") || is("lead") || is("first_value") || is("last_value") ||
        is("nth_value") || is("abs") || is("nullif")) {
        BrnSqlType t = ArgType(call, 0);
        // The class follows the first argument, but its shape is not carried over to the result.
        t.shape = {};
        return t;
    }
    if (is("coalesce") || is("ifnull") || is("nvl")) {
        // The first argument of known class decides: with a of Unknown class and b an Integer,
        // COALESCE(a, b) is Integer. When none is known, the result is the default type.
        for (size_t k = 0; k < call.args.size(); ++k) {
            BrnSqlType t = ArgType(call, k);
            if (t.cls != C::Unknown) { t.shape = {}; return t; }
        }
        return {};
    }
    if (is("upper") || is("lower") || is("substr") || is("substring") || is("trim") || is("rtrim") ||
        is("ltrim") || is("replace") || is("group_concat") || is("string_agg") || is("strftime") || is("hex") ||
        is("quote") || is("printf") || is("format") || is("lpad") || is("rpad") || is("concat") || is("chr") ||
        is("char") || is("left") || is("right") || is("typeof") || is("to_char") || is("md5"))
        return Of(C::String);
    if (is("round")) return Of(C::Real);
    if (is("date") || is("current_date") || is("to_date")) return Of(C::Date);
    if (is("datetime") || is("now") || is("date_trunc") || is("to_timestamp")) return Of(C::Timestamp);
    if (is("time")) return Of(C::Time);
    return {};
}
