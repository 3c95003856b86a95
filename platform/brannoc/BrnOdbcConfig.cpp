// The ODBC configuration through the driver manager's own calls, so that
// the files and their order are the ones the connections use.
#include "BrnOdbcApi.h"

#include "BrnOdbcConfig.h"

#include <strings.h>

#include <array>

namespace {

// SQL_NO_DATA is not a success here, which is what ends the listing loop in BrnOdbcDataSources.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Strips spaces and tabs at both ends only; text made of nothing else becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// A profile value of unixODBC's files ("odbc.ini": user then system;
// "odbcinst.ini": the drivers).
std::string ProfileValue(const std::string& section, const std::string& key, const char* file) {
    std::array<char, 1024> value{};
    // The default is an empty string, so a missing section or key yields the same empty result as
    // an empty value. Values longer than 1023 characters are cut to the buffer.
    const int n = SQLGetPrivateProfileString(section.c_str(), key.c_str(), "", value.data(),
                                             static_cast<int>(value.size()), file);
    return n > 0 ? Trimmed(std::string(value.data())) : std::string();
}

}  // namespace

std::vector<BrnOdbcDataSource> BrnOdbcDataSources() {
    std::vector<BrnOdbcDataSource> sources;
    SQLHENV env = SQL_NULL_HENV;
    // Without an environment the list is simply empty; the caller is told of no error.
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return sources;
    // The version must be set before the environment is used for anything else, or the driver
    // manager refuses the listing call.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::array<SQLCHAR, SQL_MAX_DSN_LENGTH + 1> name{};
    std::array<SQLCHAR, 512> description{};
    SQLSMALLINT nameLen = 0, descriptionLen = 0;
    for (SQLUSMALLINT direction : {SQL_FETCH_FIRST_USER, SQL_FETCH_FIRST_SYSTEM}) {
        SQLUSMALLINT next = direction;
        while (Ok(SQLDataSources(env, next, name.data(), static_cast<SQLSMALLINT>(name.size()), &nameLen,
                                 description.data(), static_cast<SQLSMALLINT>(description.size()), &descriptionLen))) {
            // The first call picks the user's or the system's list, and later calls continue in
            // it.
            next = SQL_FETCH_NEXT;
            BrnOdbcDataSource source{reinterpret_cast<char*>(name.data()), reinterpret_cast<char*>(description.data())};
            bool known = false;
            // Names are compared without regard to case. User sources are read first, so a system
            // source of the same name is left out.
            for (const BrnOdbcDataSource& s : sources) known |= strcasecmp(s.name.c_str(), source.name.c_str()) == 0;
            if (!known) sources.push_back(std::move(source));
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return sources;
}

// Walks the pairs from left to right, and the first matching key wins. Each value is read to its
// end even when the key differs, so a ";" or "=" inside braces is not taken for a new pair.
std::string BrnOdbcAttribute(const std::string& connect, const std::string& key) {
    size_t i = 0;
    while (i < connect.size()) {
        while (i < connect.size() && (connect[i] == ' ' || connect[i] == ';')) ++i;
        const size_t eq = connect.find('=', i);
        if (eq == std::string::npos) break;
        const std::string name = Trimmed(connect.substr(i, eq - i));
        size_t j = eq + 1;
        while (j < connect.size() && connect[j] == ' ') ++j;
        std::string value;
        if (j < connect.size() && connect[j] == '{') {
            // Braced: a doubled "}" stands for one.
            for (++j; j < connect.size(); ++j) {
                if (connect[j] == '}') {
                    // For {a;b}}c} the value is "a;b}c": the doubled brace adds one "}" and the
                    // last one ends the value.
                    if (j + 1 < connect.size() && connect[j + 1] == '}') { value += '}'; ++j; continue; }
                    ++j;
                    break;
                }
                value += connect[j];
            }
            while (j < connect.size() && connect[j] != ';') ++j;
        } else {
            const size_t end = connect.find(';', j);
            value = Trimmed(connect.substr(j, end == std::string::npos ? std::string::npos : end - j));
            j = end == std::string::npos ? connect.size() : end;
        }
        if (strcasecmp(name.c_str(), key.c_str()) == 0) return value;
        // j is at the ";" or at the end of the text; the skipping loop above steps over the
        // separator.
        i = j;
    }
    return "";
}

std::string BrnOdbcDriverOf(const std::string& connect) {
    const std::string text = Trimmed(connect);
    if (text.empty()) return "";
    // Text without "=" is a bare data source name, so it serves as the section to look up.
    if (text.find('=') == std::string::npos) return ProfileValue(text, "Driver", "odbc.ini");
    // DRIVER is looked at first, so it decides even when the text also has a DSN.
    const std::string driver = BrnOdbcAttribute(text, "DRIVER");
    if (!driver.empty()) return driver;
    const std::string dsn = BrnOdbcAttribute(text, "DSN");
    return dsn.empty() ? "" : ProfileValue(dsn, "Driver", "odbc.ini");
}

std::string BrnOdbcDriverSetting(const std::string& driver, const std::string& key) {
    if (driver.empty()) return "";
    return ProfileValue(driver, key, "odbcinst.ini");
}
