/*
 * Turns the stored name, overflow map and overflow count into the subquery that reads a batch
 * result back, and saves and loads those settings. The helpers in the unnamed namespace clean each
 * outside value at the moment the SQL is built, so the members keep the text exactly as it
 * arrived. GetSqlTableText combines them: the map decides which table each column is read from,
 * the count decides which overflow tables are joined. Columns are matched to the stored table by
 * their place in the child list alone, so the order of that list must not change.
 */
#include "query/snapshot/AtRemoteSnapShotTable.h"

#include "CRqtSpecTable.h"
#include "MFCArchive.h"

#include <cctype>
#include <map>
#include <string>

IMPLEMENT_SERIAL(AtRemoteSnapShotTable, AtBaseSnapShotTable, 0)

namespace {

// Two digits is the limit, because TwoDigits and the keys of the overflow map both work with
// exactly two.
constexpr LONG kMaxOverflowTables = 99;

// An empty part is not plain. The casts to unsigned char matter: isalpha and isalnum are undefined
// for negative char values.
BOOL IsPlainIdentifier(const std::string& part) {
    if (part.empty() || !(std::isalpha(static_cast<unsigned char>(part[0])) || part[0] == '_')) return FALSE;
    for (char c : part)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#')) return FALSE;
    return TRUE;
}

// A quoted identifier part as it is: the quotes around it, every quote
// inside doubled.
BOOL IsQuotedIdentifier(const std::string& part) {
    if (part.size() < 3 || part.front() != '"' || part.back() != '"') return FALSE;
    // Walks the text between the outer quotes and steps over doubled pairs. "a""b" passes; "a""
    // fails, because the quote at index 2 could only pair with the closing one.
    for (size_t i = 1; i + 1 < part.size(); ++i) {
        if (part[i] != '"') continue;
        if (i + 2 >= part.size() || part[i + 1] != '"') return FALSE;
        ++i;
    }
    return TRUE;
}

// Splits a qualified name at the dots outside quotes.
std::vector<std::string> SplitQualifiedName(const std::string& name) {
    // Starting with one empty part keeps back() valid and gives an empty name one empty part.
    std::vector<std::string> parts(1);
    bool bQuoted = false;
    for (char c : name) {
        // A doubled quote flips the flag twice and so leaves it unchanged. The quotes stay in the
        // part, where IsQuotedIdentifier looks for them.
        if (c == '"') bQuoted = !bQuoted;
        if (c == '.' && !bQuoted) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// The result table as it goes into SQL: plain and quoted identifier parts
// as they are, anything else as one quoted identifier.
CString SafeResultTableText(const CString& name) {
    std::string text;
    for (const std::string& part : SplitQualifiedName(name.Str())) {
        if (!text.empty()) text += '.';
        if (IsPlainIdentifier(part) || IsQuotedIdentifier(part))
            text += part;
        else
            text += AtMeta::QuoteIdentifier(part.c_str()).Str();
    }
    return CString(text.c_str());
}

// The overflow table of the given number as it goes into SQL: the result table's name
// with "_" and the two-digit number added to its last part (inside the
// quotes of a quoted part), made safe as the result table is.
CString SafeOverflowTableText(const CString& resultTable, const CString& number) {
    // With number 01, dbo.RES becomes dbo.RES_01 and dbo."My Res" becomes dbo."My Res_01". The
    // suffix goes on before the name is made safe, so a part that still needs quoting is quoted
    // once, suffix included.
    std::vector<std::string> parts = SplitQualifiedName(resultTable.Str());
    std::string& last = parts.back();
    const std::string suffix = "_" + std::string(number.Str());
    if (IsQuotedIdentifier(last))
        last.insert(last.size() - 1, suffix);
    else
        last += suffix;
    std::string name;
    for (const std::string& part : parts) name += (name.empty() ? "" : ".") + part;
    return SafeResultTableText(CString(name.c_str()));
}

// Upper-case column alias -> two-digit overflow number. An entry is two
// digits directly followed by an alias C<digits>; entries are separated by
// one blank.
std::map<std::string, std::string> ParseOverflowMap(const CString& map) {
    std::map<std::string, std::string> result;
    const std::string& text = map.Str();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        // Four characters is the shortest entry: two digits, the C and one digit. "01C12 02C15"
        // gives C12 -> 01 and C15 -> 02.
        if (entry.size() >= 4 && std::isdigit(static_cast<unsigned char>(entry[0])) &&
            std::isdigit(static_cast<unsigned char>(entry[1]))) {
            std::string alias = entry.substr(2);
            for (char& c : alias) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            bool bAlias = alias.size() >= 2 && alias[0] == 'C';
            for (size_t i = 1; bAlias && i < alias.size(); ++i) bAlias = std::isdigit(static_cast<unsigned char>(alias[i])) != 0;
            // When an alias occurs twice, the later entry wins.
            if (bAlias) result[alias] = entry.substr(0, 2);
        }
        start = end + 1;
    }
    return result;
}

// -1 becomes 0 and 150 becomes 99.
LONG BoundedOverflowCount(LONG n) { return n < 0 ? 0 : (n > kMaxOverflowTables ? kMaxOverflowTables : n); }

CString TwoDigits(LONG n) {
    CString text;
    text.Format("%02ld", static_cast<long>(n));
    return text;
}

}  // namespace

AtRemoteSnapShotTable::AtRemoteSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias,
                                             const char* lpszResultTable, const char* lpszOverflowMap,
                                             LONG nOverflowCount, const CStringList& columnNames,
                                             const RemoteConnectionTexts& connection)
    : AtBaseSnapShotTable(lpszName, pParent, lpszAlias),
      m_resultTable(lpszResultTable),
      m_overflowMap(lpszOverflowMap),
      m_nOverflowCount(nOverflowCount),
      m_connection(connection) {
    m_columnNames.AddTail(const_cast<CStringList*>(&columnNames));
}

// The order of the strings and the count is the file format, so both branches must change
// together. The column names and the source name are not written here.
void AtRemoteSnapShotTable::Serialize(MFCArchive& ar) {
    AtBaseSnapShotTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_resultTable);
        ar.WriteString(m_overflowMap);
        ar.WriteDWord(m_nOverflowCount);
        ar.WriteString(m_connection.database);
        ar.WriteString(m_connection.location);
        ar.WriteString(m_connection.type);
        ar.WriteString(m_connection.user);
        // The empty string keeps the fifth text's place, which the loading branch reads
        // unconditionally.
        ar.WriteString(CString());  // the password never goes to a file or a copy
        return;
    }
    ar.ReadString(m_resultTable);
    ar.ReadString(m_overflowMap);
    m_nOverflowCount = static_cast<LONG>(ar.ReadDWord());
    ar.ReadString(m_connection.database);
    ar.ReadString(m_connection.location);
    ar.ReadString(m_connection.type);
    ar.ReadString(m_connection.user);
    // Older files may hold a password here: it is read past and forgotten.
    CString stored;
    ar.ReadString(stored);
    m_connection.password.Empty();
}

// Appends to the caller's text without clearing it.
void AtRemoteSnapShotTable::GetSqlTableText(CString& text) const {
    const std::map<std::string, std::string> overflow = ParseOverflowMap(m_overflowMap);
    const CString table = SafeResultTableText(m_resultTable);
    const LONG nTables = BoundedOverflowCount(m_nOverflowCount);
    text += "( select ";
    int nColumn = 0;
    const CObList& columns = GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        // Only the place in the list counts, so the returned column is not used.
        columns.GetNext(pos);
        ++nColumn;
        CString alias;
        alias.Format("C%d", nColumn);
        if (nColumn > 1) text += ", ";
        // For the third column, the map "01C3" gives OVER01.C3 as "C3"; without an entry it is
        // IR.C3 as "C3".
        const auto found = overflow.find(alias.Str());
        if (found != overflow.end())
            text += CString("OVER") + found->second.c_str() + "." + alias;
        else
            text += "IR." + alias;
        text += " as \"" + alias + "\"";
    }
    text += ", IR.BI_RETAIN_ORDER from " + table + " IR";
    for (LONG i = 1; i <= nTables; ++i)
        text += ", " + SafeOverflowTableText(m_resultTable, TwoDigits(i)) + " OVER" + TwoDigits(i);
    // Each overflow table is tied to the main one by the row number; without this the join would
    // pair every row with every other. A row absent from one overflow table drops out of the
    // result.
    if (nTables > 0) {
        text += " where";
        for (LONG i = 1; i <= nTables; ++i) {
            if (i > 1) text += " and";
            text += " IR.BI_RETAIN_ORDER = OVER" + TwoDigits(i) + ".BI_RETAIN_ORDER";
        }
    }
    text += " order by IR.BI_RETAIN_ORDER )";
}

AtBaseSnapShotTable* AtRemoteSnapShotTable::CreateCopy(const char* lpszAlias) {
    auto* pCopy = new AtRemoteSnapShotTable(GetName(), GetParent(), lpszAlias, m_resultTable, m_overflowMap,
                                            m_nOverflowCount, m_columnNames, m_connection);
    CopyColumnsAndSettingsTo(*pCopy);
    return pCopy;
}

CRqtSpecAtomicTable* AtRemoteSnapShotTable::BuildRequestTable() { return MakeRequestTable(); }

// Compares addresses, so a copy of a column is not found. Position 3 belongs to the alias C3 in
// GetSqlTableText, as both count the same list from 1.
int AtRemoteSnapShotTable::GetColumnPosition(const AtColumn* pColumn) const {
    if (pColumn == nullptr) return -1;
    int nPosition = 0;
    const CObList& columns = GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        ++nPosition;
        if (columns.GetNext(pos) == pColumn) return nPosition;
    }
    return -1;
}
