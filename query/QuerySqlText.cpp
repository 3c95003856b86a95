/*
 * Finds parameter markers in a SQL text, puts prompt names or literal values in their place, and
 * merges LIKE wildcards into the literals beside them. SubstituteParameterNames calls
 * FindParameterMarker in a loop, starting each search just behind the marker before, and builds a
 * new string that replaces the text at the end. Its positions in the name list and in the text
 * advance separately, since a marker can be kept without using up a name. FoldLikeConcatenations
 * works on its own, in two passes over one text.
 */
#include "QuerySqlText.h"

#include <cctype>
#include <memory>

#include "CExprLiteral.h"
#include "SqlGenerationRun.h"

namespace {

// The cast is needed because isalnum is undefined for negative char values other than EOF.
BOOL IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Expects i to be a valid index. rnEnd is written only on TRUE: "%ld" at 5 gives 7, "%.*G" at 0
// gives 3.
BOOL IsPrintfMarkerAt(const CString& text, int i, int& rnEnd) {
    const int n = text.GetLength();
    if (text[i] != '%' || i + 1 >= n) return FALSE;
    const char c = text[i + 1];
    if (c == 'd' || c == 'f' || c == 's') {
        rnEnd = i + 1;
        return TRUE;
    }
    if (c == 'l' && i + 2 < n && text[i + 2] == 'd') {
        rnEnd = i + 2;
        return TRUE;
    }
    if (c == '.' && i + 3 < n && text[i + 2] == '*' && text[i + 3] == 'G') {
        rnEnd = i + 3;
        return TRUE;
    }
    return FALSE;
}

// "?" with every "?" of the name doubled.
CString QuotedPromptName(const CString& name) {
    CString doubled = name;
    doubled.Replace("?", "??");
    return doubled;
}

}  // namespace

// On FALSE rnBegin and rnEnd keep their earlier values; rbQuoted is reset in either case.
BOOL FindParameterMarker(const CString& text, int nStart, int& rnBegin, int& rnEnd, BOOL bPrintfMarkers,
                         BOOL& rbQuoted) {
    rbQuoted = FALSE;
    const int n = text.GetLength();
    for (int i = nStart < 0 ? 0 : nStart; i < n; ++i) {
        const char c = text[i];
        // This test must come before the skipping of quoted stretches, which would step over '%s'.
        if (bPrintfMarkers && c == '\'' && i + 3 < n && text[i + 1] == '%' && text[i + 2] == 's' && text[i + 3] == '\'') {
            rnBegin = i;
            rnEnd = i + 3;
            rbQuoted = TRUE;
            return TRUE;
        }
        if (c == '\'' || c == '"') {
            // A doubled quote needs no special case: 'it''s' is skipped as two stretches that
            // touch. An unclosed quote ends the search.
            const int nClose = text.Find(c, i + 1);
            if (nClose < 0) return FALSE;
            i = nClose;
            continue;
        }
        if (c == ':' && i + 1 < n && IsNameChar(text[i + 1])) {
            int j = i + 1;
            while (j + 1 < n && IsNameChar(text[j + 1])) ++j;
            // A name that runs to the very end of the text is a marker too.
            rnBegin = i;
            // In "a = :x1" the marker begins at 4 and ends at 6.
            rnEnd = j;
            return TRUE;
        }
        // "?" alone is a marker; the database layer writes the numbered
        // markers of its engines as "?1" and "$1".
        if (c == '?' || (c == '$' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // For a "?" without digits j stays at i, so the marker is one character long; "$12" at
            // 5 ends at 7.
            int j = i;
            while (j + 1 < n && std::isdigit(static_cast<unsigned char>(text[j + 1]))) ++j;
            rnBegin = i;
            rnEnd = j;
            return TRUE;
        }
        if (bPrintfMarkers && IsPrintfMarkerAt(text, i, rnEnd)) {
            rnBegin = i;
            return TRUE;
        }
    }
    return FALSE;
}

void SubstituteParameterNames(CString& text, const CStringArray& names,
                              const std::map<CString, SqlMarkerEntry>& markers, const CString& databaseCode,
                              BOOL bShowNames) {
    if (names.GetSize() == 0) return;
    const BOOL bPrintf = databaseCode == "MS" || databaseCode == "SY" || databaseCode == "MD" ||
                         databaseCode == "NG" || databaseCode == "OM";
    CString result;
    int nPos = 0;
    int nBegin = 0;
    int nEnd = 0;
    BOOL bQuoted = FALSE;
    // The header has no increment because a kept marker does not use up its name. The loop ends
    // when the names or the markers run out.
    for (INT_PTR i = 0; i < names.GetSize() && FindParameterMarker(text, nPos, nBegin, nEnd, bPrintf, bQuoted);) {
        const CString& name = names.GetAt(i);
        const auto found = markers.find(name);
        const SqlMarkerEntry* pMarker = found != markers.end() ? &found->second : nullptr;
        const CString likeKind = pMarker != nullptr ? pMarker->likeKind : CString();
        const char kind = likeKind.IsEmpty() ? ' ' : likeKind[0];
        // Built for values, and for a quoted marker even when names are shown, because the number
        // test below needs its data type.
        std::unique_ptr<CExpr> literal;
        if (pMarker != nullptr && pMarker->pPrompt != nullptr && (bQuoted || !bShowNames))
            literal.reset(pMarker->pPrompt->CreateMarkerLiteral());
        if (bQuoted && literal != nullptr && literal->GetSqlDataType() == 2) {
            // A number prompt behind a quoted printf marker: the marker stays,
            // and the same parameter serves the next marker.
            result += text.Mid(nPos, nEnd + 1 - nPos);
            nPos = nEnd + 1;
            continue;
        }
        result += text.Mid(nPos, nBegin - nPos);
        if (bShowNames) {
            result += kind == 'C' ? "'%' + ?" : "?";
            result += QuotedPromptName(pMarker != nullptr ? pMarker->promptName : name);
            result += kind == 'C' || kind == 'S' ? "? + '%'" : "?";
        } else if (literal != nullptr) {
            // Wildcards go into character literals only; for kind C the value "ab" becomes "%ab%",
            // for kind S "ab%".
            if (auto* pChars = dynamic_cast<CExprCharLiteral*>(literal.get())) {
                CString value = pChars->GetValue();
                if (kind == 'C') value = "%" + value + "%";
                if (kind == 'S') value += "%";
                pChars->SetCharValue(value);
            }
            literal->GenerateSql(result);
        } else {
            // Without a literal the marker's own text stays, but unlike the number case above the
            // name is used up.
            result += text.Mid(nBegin, nEnd + 1 - nBegin);
        }
        // For '%s' nEnd is the closing quote, so the quotes are replaced along with the marker.
        nPos = nEnd + 1;
        ++i;
    }
    // Copies what follows the last handled marker, including markers for which no name was left.
    result += text.Mid(nPos);
    text = result;
}

void FoldLikeConcatenations(CString& text) {
    static const char kLeading[] = "'%' + ";
    static const char kTrailing[] = " + '%'";
    for (int nFrom = 0;;) {
        const int i = text.Find(kLeading, nFrom);
        if (i < 0) break;
        // sizeof counts the terminating zero, hence the minus one: j starts 6 characters behind i.
        int j = i + static_cast<int>(sizeof kLeading) - 1;
        while (j < text.GetLength() && text[j] == ' ') ++j;
        if (j < text.GetLength() && text[j] == '\'') {
            // "'%' + 'abc'" has i = 0 and j = 6 and becomes "'%abc'"; the search goes on behind
            // the new "'%".
            text = text.Left(i) + "'%" + text.Mid(j + 1);
            nFrom = i + 2;
        } else {
            // Moving on by one character keeps Find from returning the same match forever.
            nFrom = i + 1;
        }
    }
    // Works on the result of the first pass, so "'%' + 'abc' + '%'" has become "'%abc' + '%'" here
    // and ends as "'%abc%'".
    for (int nFrom = 0;;) {
        const int i = text.Find(kTrailing, nFrom);
        if (i < 0) break;
        int k = i - 1;
        while (k >= 0 && text[k] == ' ') --k;
        if (k >= 0 && text[k] == '\'') {
            // In "'%abc' + '%'" k is 5, the closing quote; Left(5) drops it and "%'" puts it back
            // behind the wildcard.
            text = text.Left(k) + "%'" + text.Mid(i + static_cast<int>(sizeof kTrailing) - 1);
            nFrom = k + 2;
        } else {
            nFrom = i + 1;
        }
    }
}

BOOL IsLocalFileDatabaseCode(const CString& code) { return code == "DB" || code == "PX" || code == "BT"; }
