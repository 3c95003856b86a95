/*
 * Prepares catalog queries (tables, columns, indexes) on a request, so that the caller fetches
 * their rows like those of any other statement. Each public query splits the name list, then
 * either writes SQL for PostgreSQL, MariaDB or SQLite and hands it to PrepareFixed, or, for
 * another engine behind ODBC, describes the request in a BrnCatalogCall for PrepareCatalog. The
 * engines' texts differ, but their columns come in the same order and meaning, described by one
 * list of shapes. Names travel as parameters, never inside the SQL text, so the values must be
 * collected in the order of their markers.
 */
#include "BrnMetaData.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr int kNameBytes = 256;

// Three values give "?,?,?". Zero gives an empty text, so callers write "1=1" instead of an empty
// IN list.
std::string Markers(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

// "name LIKE ? OR name LIKE ?" for n patterns; "1=1" for none.
std::string LikeAny(const char* column, size_t n) {
    if (n == 0) return "1=1";
    // The parentheses keep the alternatives together: the result is joined with AND, which binds
    // tighter than OR, and without them a second pattern would escape the conditions before it.
    std::string s = "(";
    for (size_t i = 0; i < n; ++i) s += std::string(i ? " OR " : "") + column + " LIKE ?";
    return s + ")";
}

BrnTypeShape NameShape() { return BrnShapeOf(BRN_TYPE_VARCHAR, kNameBytes); }
BrnTypeShape CodeShape() { return BrnShapeOf(BRN_TYPE_SMALLINT); }

// Binds by position, counting from 0: values[i] goes to the i-th marker of the SQL text.
void BindTexts(BrnRequest& req, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) req.InitializeParmVar(static_cast<int>(i), values[i].c_str());
}

// The column type as the layer's code, from the engine's type text.
BrnValue SqliteTypeCode(const BrnValue& v) {
    // A column declared without a type may give no text here. It is then looked up as an empty
    // type name rather than reported as null.
    return BrnValue::MakeInt(BrnShapeOfDeclaredType(v.kind == BrnValue::Text ? v.s : std::string()).sqlType);
}

// Takes the "oid:typmod" text that the column query builds. "23:-1" gives oid 23 and modifier -1,
// since strtoul stops at the colon; without a colon the modifier is taken as -1.
BrnValue PgTypeCode(const BrnValue& v) {
    if (v.kind != BrnValue::Text) return BrnValue::MakeNull();
    size_t colon = v.s.find(':');
    unsigned oid = static_cast<unsigned>(std::strtoul(v.s.c_str(), nullptr, 10));
    int typmod = colon == std::string::npos ? -1 : std::atoi(v.s.c_str() + colon + 1);
    return BrnValue::MakeInt(BrnPgShape(oid, typmod).sqlType);
}

// With no dialect this answers false, as the two tests below do. The queries then go on to the
// SQLite text, and PrepareFixed refuses if no database is attached.
bool IsPg(BrnSqlServer& server) {
    return server.GetDialect() && server.GetDialect()->engine == BrnEngine::Postgres;
}

bool IsMariaDb(BrnSqlServer& server) {
    return server.GetDialect() && server.GetDialect()->engine == BrnEngine::MariaDb;
}

// MariaDB's column type ("int(11)", "tinyint(1)", "decimal(9,2)",
// "datetime(3)") as the layer's code: a one-digit tinyint is a boolean, the
// display width of the other integers means nothing.
BrnValue MariaDbTypeCode(const BrnValue& v) {
    if (v.kind != BrnValue::Text) return BrnValue::MakeNull();
    std::string t = v.s;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Tested before the width is dropped, since the width is what marks a boolean. The closing
    // parenthesis belongs to the test, so "tinyint(10)" does not match.
    if (t.rfind("tinyint(1)", 0) == 0) return BrnValue::MakeInt(BRN_TYPE_INTEGER);
    const size_t paren = t.find('(');
    const std::string base = t.substr(0, paren);
    // "bigint(20) unsigned" has the base "bigint", which ends in "int", so the width and
    // everything after it go. "decimal(9,2)" keeps its full text, because precision and scale
    // belong to its shape.
    if (base.size() >= 3 && base.compare(base.size() - 3, 3, "int") == 0) t = base;
    if (base == "datetime") t = "timestamp";
    return BrnValue::MakeInt(BrnShapeOfDeclaredType(t).sqlType);
}

// An engine behind an ODBC driver other than those whose catalog tables
// are queried here: its driver's catalog functions answer instead.
bool IsCatalogOfDriver(BrnSqlServer& server) {
    return server.GetDialect() && server.GetDialect()->engine == BrnEngine::Odbc;
}

// Null catalog or schema becomes an empty string, which the call reads as not narrowed.
BrnCatalogCall CatalogCall(BrnCatalogCall::Kind kind, const char* catalog, const char* schema,
                           std::vector<std::string> names) {
    BrnCatalogCall call;
    call.kind = kind;
    call.catalog = catalog ? catalog : "";
    call.schema = schema ? schema : "";
    call.names = std::move(names);
    return call;
}

}  // namespace

// Counterpart of PrepareFixed for engines whose driver answers. There is no SQL text and nothing
// to bind, because the names are carried in the call itself. The request is left untouched when no
// database is attached.
int BrnMetaData::PrepareCatalog(BrnSqlServer& server, BrnRequest& req, const BrnCatalogCall& call,
                                const std::vector<BrnTypeShape>& shapes) {
    if (!server.IsAttached()) return server.Fail(BRN_ERR_SEQUENCE, "no database is attached");
    req.Initialize(0);
    req.SetSqlText("");
    if (!req.PrepareCatalogCall(call, shapes)) return server.GetLastStatus();
    return BRN_OK;
}

// Prepares the SQL first and then binds the values. The shapes describe the result columns in
// select order, and transforms[i] converts the value of column i; an empty list of transforms
// leaves every column as the engine delivers it.
int BrnMetaData::PrepareFixed(BrnSqlServer& server, BrnRequest& req, const std::string& sql, const std::vector<std::string>& values,
            const std::vector<BrnTypeShape>& shapes, std::vector<std::function<BrnValue(const BrnValue&)>> transforms) {
    if (!server.IsAttached()) return server.Fail(BRN_ERR_SEQUENCE, "no database is attached");
    req.Initialize(0);
    req.SetSqlText(sql.c_str());
    if (!req.PrepareText(sql, &shapes, std::move(transforms))) return server.GetLastStatus();
    BindTexts(req, values);
    return BRN_OK;
}

// Accepts one bare name or a list of quoted ones. 'a','it''s' gives a and it's. Null or blank text
// gives an empty list, which the queries take as every table.
std::vector<std::string> BrnMetaData::SplitNameList(const char* names) {
    std::vector<std::string> out;
    std::string s = names ? names : "";
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return out;
    // Text that does not start with a quote is one name, trimmed at both ends. Commas do not split
    // it: A, B stays the single name "A, B".
    if (s[i] != '\'') {
        size_t e = s.find_last_not_of(" \t");
        out.push_back(s.substr(i, e - i + 1));
        return out;
    }
    while (i < s.size()) {
        // Whatever stands between two quoted names, such as commas and blanks, is passed over.
        if (s[i] != '\'') { ++i; continue; }
        std::string name;
        size_t j = i + 1;
        while (j < s.size()) {
            if (s[j] == '\'') {
                // Two quotes in a row stand for one quote inside the name; a single one ends it.
                if (j + 1 < s.size() && s[j + 1] == '\'') { name += '\''; j += 2; continue; }
                break;
            }
            name += s[j++];
        }
        out.push_back(name);
        // Here j is at the closing quote, or at the end of the text if there was none. In the
        // second case the name read so far is kept and the outer loop ends.
        i = j + 1;
    }
    return out;
}

int BrnMetaData::brnsqlTables(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                              const char* names, DWORD flags) {
    std::vector<std::string> patterns = SplitNameList(names);
    // The system flag is not among the kinds, so given alone it adds the system tables to the
    // default of tables and views. Synonyms given alone turn both off; the SQL branches then look
    // for the kind '' and list nothing.
    const bool kindsGiven = (flags & (BRN_TABLES_TABLES | BRN_TABLES_VIEWS | BRN_TABLES_SYNONYMS)) != 0;
    const bool tables = !kindsGiven || (flags & BRN_TABLES_TABLES);
    const bool views = !kindsGiven || (flags & BRN_TABLES_VIEWS);
    const bool system = (flags & BRN_TABLES_SYSTEM) != 0;
    if (IsCatalogOfDriver(server)) {
        BrnCatalogCall call = CatalogCall(BrnCatalogCall::Kind::Tables, catalog, schema, std::move(patterns));
        call.tables = tables;
        call.views = views;
        call.system = system;
        call.synonyms = (flags & BRN_TABLES_SYNONYMS) != 0;
        return PrepareCatalog(server, req, call, {NameShape(), NameShape(), NameShape(), CodeShape()});
    }
    std::vector<std::string> values;
    std::string sql;
    if (IsPg(server)) {
        std::string kinds;
        // In pg_class r is an ordinary table, p a partitioned and f a foreign one; v is a view and
        // m a materialized view.
        if (tables) kinds += "'r','p','f'";
        if (views) kinds += std::string(kinds.empty() ? "" : ",") + "'v','m'";
        // TABLE_TYPE is 1 for a table, 2 for a view and 3 for a system object, in all three SQL
        // branches. The system test comes before the view test, so a view in pg_catalog counts as
        // 3.
        sql = "SELECT CAST(NULL AS varchar) AS CATALOG_NAME, n.nspname::varchar AS SCHEMA_NAME, "
              "c.relname::varchar AS TABLE_NAME, CAST(CASE WHEN n.nspname IN ('pg_catalog','information_schema') "
              "THEN 3 WHEN c.relkind IN ('v','m') THEN 2 ELSE 1 END AS smallint) AS TABLE_TYPE "
              "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN (" +
              (kinds.empty() ? std::string("''") : kinds) + ")";
        // An underscore is a wildcard in LIKE, so it is escaped: only names that really begin with
        // "pg_" are left out, not one such as "pgdata".
        if (!system) sql += " AND n.nspname NOT IN ('pg_catalog','information_schema') AND n.nspname NOT LIKE 'pg\\_%' ESCAPE '\\'";
        // The schema's marker stands before those of the names, so its value has to be collected
        // first; the patterns follow after the branches.
        if (schema && *schema) { sql += " AND n.nspname = ?"; values.push_back(schema); }
        sql += " AND " + LikeAny("c.relname", patterns.size()) + " ORDER BY 2, 3";
    } else if (IsMariaDb(server)) {
        // The tables of the database the connection uses.
        std::string kinds;
        if (tables) kinds += "'BASE TABLE'";
        if (views) kinds += std::string(kinds.empty() ? "" : ",") + "'VIEW'";
        // System views are added only where tables are listed too; asking for views and system
        // objects together does not bring them in.
        if (system && tables) kinds += std::string(kinds.empty() ? "" : ",") + "'SYSTEM VIEW'";
        sql = "SELECT CAST(NULL AS CHAR(1)) AS CATALOG_NAME, CAST(NULL AS CHAR(1)) AS SCHEMA_NAME, "
              "t.TABLE_NAME AS TABLE_NAME, CASE WHEN t.TABLE_TYPE = 'VIEW' THEN 2 WHEN t.TABLE_TYPE = 'SYSTEM VIEW' "
              "THEN 3 ELSE 1 END AS TABLE_TYPE FROM information_schema.TABLES t WHERE t.TABLE_TYPE IN (" +
              (kinds.empty() ? std::string("''") : kinds) + ")";
        if (schema && *schema) { sql += " AND t.TABLE_SCHEMA = ?"; values.push_back(schema); }
        else sql += " AND t.TABLE_SCHEMA = DATABASE()";
        // The catalog's names compare without case there: ordered by their
        // bytes (their hexadecimal text sorts as they do), as the other
        // engines order them.
        sql += " AND " + LikeAny("t.TABLE_NAME", patterns.size()) + " ORDER BY HEX(t.TABLE_NAME)";
    } else {
        std::string kinds;
        if (tables) kinds += "'table'";
        if (views) kinds += std::string(kinds.empty() ? "" : ",") + "'view'";
        sql = "SELECT NULL AS CATALOG_NAME, NULL AS SCHEMA_NAME, name AS TABLE_NAME, "
              "CASE WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' THEN 3 WHEN type = 'view' THEN 2 ELSE 1 END AS TABLE_TYPE "
              "FROM sqlite_schema WHERE type IN (" + (kinds.empty() ? std::string("''") : kinds) + ")";
        if (!system) sql += " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
        sql += " AND " + LikeAny("name", patterns.size()) + " ORDER BY name";
    }
    // The patterns come last in every branch, behind the schema if there is one, as their markers
    // do.
    values.insert(values.end(), patterns.begin(), patterns.end());
    return PrepareFixed(server, req, sql, values, {NameShape(), NameShape(), NameShape(), CodeShape()}, {});
}

int BrnMetaData::brnsqlColumns(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                               const char* names, DWORD) {
    std::vector<std::string> tables = SplitNameList(names);
    if (IsCatalogOfDriver(server))
        return PrepareCatalog(server, req, CatalogCall(BrnCatalogCall::Kind::Columns, catalog, schema, tables),
                              {NameShape(), NameShape(), CodeShape(), NameShape(), CodeShape(), CodeShape()});
    std::vector<std::string> values;
    std::string sql;
    std::vector<std::function<BrnValue(const BrnValue&)>> transforms(6);
    // Two tables give "%s IN (?,?)", and inFor puts the engine's column in place of %s. With no
    // names the text is "1=1", which has no %s and passes through unchanged. Names are compared
    // exactly here, not as patterns.
    const std::string in = tables.empty() ? "1=1" : "%s IN (" + Markers(tables.size()) + ")";
    auto inFor = [&](const char* col) {
        std::string s = in;
        if (size_t p = s.find("%s"); p != std::string::npos) s.replace(p, 2, col);
        return s;
    };
    if (IsPg(server)) {
        // The third column carries type oid and modifier as one text for PgTypeCode, the fourth
        // the readable type name. Attribute numbers below 1 are system columns, and dropped
        // columns keep their row in pg_attribute, so both are filtered out.
        sql = "SELECT c.relname::varchar, a.attname::varchar, a.atttypid::text || ':' || a.atttypmod::text, "
              "format_type(a.atttypid, a.atttypmod)::varchar, a.attnum::smallint, "
              "CAST(CASE WHEN a.attnotnull THEN 0 ELSE 1 END AS smallint) "
              "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
              "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r','p','f','v','m')";
        // Without a schema only the tables on the search path are listed, those that an
        // unqualified name would find.
        if (schema && *schema) { sql += " AND n.nspname = ?"; values.push_back(schema); }
        else sql += " AND pg_table_is_visible(c.oid)";
        sql += " AND " + inFor("c.relname") + " ORDER BY 1, 5";
        // Index 2 is the third result column. The engine delivers it as text, and the transform
        // turns it into the layer's type code that CodeShape declares for it.
        transforms[2] = PgTypeCode;
    } else if (IsMariaDb(server)) {
        // COLUMN_TYPE is selected twice on purpose: the first copy is converted to a type code,
        // the second stays as the readable type name.
        sql = "SELECT c.TABLE_NAME, c.COLUMN_NAME, c.COLUMN_TYPE, c.COLUMN_TYPE, c.ORDINAL_POSITION, "
              "CASE WHEN c.IS_NULLABLE = 'YES' THEN 1 ELSE 0 END FROM information_schema.COLUMNS c WHERE ";
        if (schema && *schema) { sql += "c.TABLE_SCHEMA = ?"; values.push_back(schema); }
        else sql += "c.TABLE_SCHEMA = DATABASE()";
        sql += " AND " + inFor("c.TABLE_NAME") + " ORDER BY HEX(c.TABLE_NAME), 5";
        transforms[2] = MariaDbTypeCode;
    } else {
        // cid counts columns from 0 and the layer's position from 1, hence the addition. The last
        // column tells whether null is allowed, so the notnull flag is turned round.
        sql = "SELECT m.name, p.name, p.type, p.type, p.cid + 1, CASE p.\"notnull\" WHEN 0 THEN 1 ELSE 0 END "
              "FROM sqlite_schema m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table','view') AND " +
              inFor("m.name") + " ORDER BY 1, 5";
        transforms[2] = SqliteTypeCode;
    }
    values.insert(values.end(), tables.begin(), tables.end());
    return PrepareFixed(server, req, sql, values,
                   {NameShape(), NameShape(), CodeShape(), NameShape(), CodeShape(), CodeShape()},
                   std::move(transforms));
}

// Gives one row for each column of an index: table, index, 0 for unique or 1 for not, position in
// the index from 1, 1 for the primary key, column name. An index over two columns therefore takes
// two rows.
int BrnMetaData::brnsqlIndexes(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                               const char* names, DWORD) {
    std::vector<std::string> tables = SplitNameList(names);
    if (IsCatalogOfDriver(server))
        return PrepareCatalog(server, req, CatalogCall(BrnCatalogCall::Kind::Indexes, catalog, schema, tables),
                              {NameShape(), NameShape(), CodeShape(), CodeShape(), CodeShape(), NameShape()});
    std::vector<std::string> values;
    std::string sql;
    auto inFor = [&](const char* col) {
        return tables.empty() ? std::string("1=1") : std::string(col) + " IN (" + Markers(tables.size()) + ")";
    };
    if (IsPg(server)) {
        // Unnesting indkey with its ordinality gives each index column its position. An expression
        // in an index has column number 0 there, finds no pg_attribute row in the join and so
        // yields no row.
        sql = "SELECT t.relname::varchar, i.relname::varchar, CAST(CASE WHEN x.indisunique THEN 0 ELSE 1 END AS smallint), "
              "k.ord::smallint, CAST(CASE WHEN x.indisprimary THEN 1 ELSE 0 END AS smallint), a.attname::varchar "
              "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid "
              "JOIN pg_namespace n ON n.oid = t.relnamespace "
              "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, ord) "
              "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum WHERE 1=1";
        if (schema && *schema) { sql += " AND n.nspname = ?"; values.push_back(schema); }
        else sql += " AND pg_table_is_visible(t.oid)";
        sql += " AND " + inFor("t.relname") + " ORDER BY 1, 2, 4";
        values.insert(values.end(), tables.begin(), tables.end());
    } else if (IsMariaDb(server)) {
        // MariaDB gives the index of a primary key the fixed name PRIMARY, which is how it is
        // recognised.
        sql = "SELECT s.TABLE_NAME, s.INDEX_NAME, s.NON_UNIQUE, s.SEQ_IN_INDEX, "
              "CASE WHEN s.INDEX_NAME = 'PRIMARY' THEN 1 ELSE 0 END, s.COLUMN_NAME FROM information_schema.STATISTICS s "
              "WHERE ";
        if (schema && *schema) { sql += "s.TABLE_SCHEMA = ?"; values.push_back(schema); }
        else sql += "s.TABLE_SCHEMA = DATABASE()";
        // InnoDB gives each foreign key without an index of its own one named
        // after its column: that index says nothing of the table's keys (on
        // the other engines it does not exist), and would make the column
        // look like a key of its table.
        sql += " AND NOT (s.NON_UNIQUE = 1 AND s.INDEX_NAME = s.COLUMN_NAME AND EXISTS (SELECT 1 FROM "
               "information_schema.KEY_COLUMN_USAGE k WHERE k.TABLE_SCHEMA = s.TABLE_SCHEMA AND k.TABLE_NAME = "
               "s.TABLE_NAME AND k.COLUMN_NAME = s.COLUMN_NAME AND k.REFERENCED_TABLE_NAME IS NOT NULL))";
        // Ordered by table, index and position, so the columns of one index arrive together and in
        // key order. The other branches sort the same way.
        sql += " AND " + inFor("s.TABLE_NAME") + " ORDER BY HEX(s.TABLE_NAME), HEX(s.INDEX_NAME), 4";
        values.insert(values.end(), tables.begin(), tables.end());
    } else {
        // The second half of the union covers tables whose primary key has no index of its own, as
        // with an INTEGER PRIMARY KEY. For a column id it yields the index name PRIMARY KEY,
        // unique, position 1, primary. The NOT EXISTS test keeps a key that does have an index
        // from being listed twice.
        sql = "SELECT m.name, il.name, CASE il.\"unique\" WHEN 0 THEN 1 ELSE 0 END, ii.seqno + 1, "
              "CASE il.origin WHEN 'pk' THEN 1 ELSE 0 END, ii.name "
              "FROM sqlite_schema m JOIN pragma_index_list(m.name) il JOIN pragma_index_info(il.name) ii "
              "WHERE m.type = 'table' AND " + inFor("m.name") +
              " UNION ALL SELECT m.name, 'PRIMARY KEY', 0, p.pk, 1, p.name "
              "FROM sqlite_schema m JOIN pragma_table_info(m.name) p WHERE m.type = 'table' AND p.pk > 0 AND " +
              inFor("m.name") +
              " AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.name) x WHERE x.origin = 'pk') ORDER BY 1, 2, 4";
        // Each half of the union has its own name list, so the names are bound twice: tables a and
        // b fill four markers as a, b, a, b.
        values.insert(values.end(), tables.begin(), tables.end());
        values.insert(values.end(), tables.begin(), tables.end());
    }
    return PrepareFixed(server, req, sql, values,
                   {NameShape(), NameShape(), CodeShape(), CodeShape(), CodeShape(), NameShape()}, {});
}
