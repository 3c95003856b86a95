/*
 * Maps string numbers to the words of the expression language, with the resource library as
 * fallback. LoadExprString asks the compiled-in table first through GetBuiltInExprString and goes
 * to CString::LoadString only for numbers the table lacks. The table is constant, so lookups need
 * no set-up and share no changing state.
 */
#include "ExprStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of kTexts. GetBuiltInExprString does a binary search over the rows, so a new row must go
// in at its numeric place, and the named IDS_ constants must also have values that fit where they
// stand. A row out of order can make its own number or others impossible to find.
struct Entry {
    UINT id;
    const char* text;
};

// Sorted by number.
constexpr Entry kTexts[] = {
    {33030, "not"},
    {33031, "or"},
    {IDS_AND_CONNECTOR, "and"},
    {IDS_COMPARE_EQUAL, "="},
    {IDS_COMPARE_LESS, "<"},
    {IDS_COMPARE_GREATER, ">"},
    {IDS_COMPARE_LESS_EQUAL, "<="},
    {IDS_COMPARE_GREATER_EQUAL, ">="},
    {IDS_COMPARE_NOT_EQUAL, "<>"},
    {33039, "starts with"},
    {33040, "contains"},
    {33041, "in"},
    {33042, "between"},
    {33043, "+"},
    {33044, "-"},
    {33045, "*"},
    {33046, "/"},
    {33047, "("},
    {33048, ")"},
    {33049, ","},
    {33051, "is missing"},
    {33052, "is not missing"},
    {33055, "total"},
    {33056, "minimum"},
    {33057, "maximum"},
    {33058, "average"},
    {33059, "count"},
    {33060, "if"},
    {33061, "then"},
    {33062, "else"},
    {33090, "lookup"},
    {33091, "->"},
    {33092, "default"},
    {33094, "like"},
    {33095, "any"},
    {33097, "for"},
    {33098, "distinct"},
    {33107, "user-id"},
    {33112, "dataset"},
    {33113, "moving-total"},
    {33114, "running-total"},
    {33115, "running-minimum"},
    {33116, "running-maximum"},
    {33117, "running-average"},
    {33118, "running-count"},
    {33119, "rank"},
    {33120, "percentile"},
    {33121, "moving-average"},
    {33122, "all"},
    {33123, "exists"},
    {33124, "report"},
    {33125, "difference"},
    {33151, "percentage"},
    {33152, "ntile"},
    {33153, "||"},
    {33154, "variance"},
    {33155, "standard-deviation"},
    {33156, "tertile"},
    {33157, "rows"},
    {33158, "c_integer"},
    {33159, "characters"},
    {33160, "ctoi4"},
    {33161, "rctoi4"},
    {33523, "true"},
    {33689, "Refers to %1"},
    {33690, "Refers to the catalog item %1"},
    {37250, "string"},
    {37251, "center"},
    {37252, "decrypt"},
    {37253, "lower"},
    {37254, "encrypt"},
    {37255, "left_justify"},
    {37256, "pack"},
    {37257, "right_justify"},
    {37258, "soundex"},
    {37259, "substitute"},
    {37260, "truncate"},
    {37261, "upper"},
    {37262, "substring"},
    {37263, "absolute"},
    {37264, "ceiling"},
    {37265, "floor"},
    {37266, "index"},
    {37267, "number"},
    {37268, "round_up"},
    {37269, "round_down"},
    {37270, "round_near"},
    {37271, "round_zero"},
    {37272, "length"},
    {37273, "last_day"},
    {37274, "match_pattern"},
    {37277, "null"},
    {37278, "year"},
    {37279, "month"},
    {37280, "day"},
    {37281, "hour"},
    {37282, "minute"},
    {37283, "second"},
    {37284, "mod"},
    {37285, "today"},
    {37286, "as_date"},
    {37287, "make_date"},
    {37288, "position"},
    {37289, "char_length"},
    {37290, "octet_length"},
    {37291, "extract"},
    {37292, "ascii"},
    {37293, "asciiz"},
    {37294, "reverse"},
    {37295, "spread"},
    {37296, "zero_fill"},
    {37297, "checksum"},
    {37298, "days"},
    {37299, "n_convert"},
    {37300, "round"},
    {37301, "c_date"},
    {37302, "c_interval"},
    {37303, "date"},
    {37304, "days_int_to_ymd_int"},
    {37305, "ymd_int_to_days_int"},
    {37306, "ymd_int_extract"},
    {37307, "bit_extract"},
    {37308, "power"},
    {37309, "ymd_int_to_datetime"},
    {37310, "datetime_to_ymd_int"},
    {37311, "int_div"},
    {37312, "c_datetime"},
    {37313, "c_ymd_interval"},
    {37314, "sqrt"},
    {37315, "prefilter"},
    {37358, "c_time"},
    {IDS_EXPR_COLUMN_MARKER, "{col "},
    {IDS_EXPR_PROMPT_MARKER, "{prompt "},
    {IDS_EXPR_CLOSING_MARKER, "}"},
};

}  // namespace

// The pointer refers to a string literal: it stays valid for the whole run, and the caller must
// not free it. Placeholders such as "%1" are returned as they stand, for the caller to fill in.
const char* GetBuiltInExprString(UINT stringId) {
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), stringId,
                               [](const Entry& e, UINT id) { return e.id < id; });
    // lower_bound gives the first row whose number is not below stringId, which need not be a
    // match: 33050 lands on the row for 33051 and has to answer null. The end test comes first
    // because the end iterator must not be dereferenced.
    if (it == std::end(kTexts) || it->id != stringId) return nullptr;
    return it->text;
}

BOOL LoadExprString(UINT stringId, CString& text) {
    // Cleared before any return, so number 0 leaves an empty text and not the caller's old one.
    text.Empty();
    if (stringId == 0) return FALSE;
    // The expression layer's own words come first: expressions are shown,
    // compared and read back in these words whether or not the resource
    // library is loaded. Where the library holds the same number it holds the
    // same word; messages and names come from the library alone.
    if (const char* builtIn = GetBuiltInExprString(stringId)) {
        text = builtIn;
        return TRUE;
    }
    // Reached for numbers without a row, such as ExprString::RunningSumName (34458); the library's
    // answer is then the result.
    return text.LoadString(stringId);
}
