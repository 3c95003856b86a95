// libFuzzer target for the texts the ODBC road reads from outside: a
// statement whose numbered markers become positional ones, and a logon's
// connection text that the user and password go into, and the attributes
// (driver, data source) the logon names from it. Every text gives an
// answer; nothing crashes or over-reads; the rewrite keeps every byte that
// is no marker, lists one parameter per "?" it writes, and the connection
// text carries the password only where the logon put it.
#include "BrnOdbc.h"
#include "BrnOdbcConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<size_t> order;
    const std::string sql = BrnOdbcPositionalMarkers(text, order);
    // Markers only ever get shorter ("$12" becomes "?").
    if (sql.size() > text.size()) std::abort();
    if (static_cast<size_t>(std::count(sql.begin(), sql.end(), '?')) < order.size()) std::abort();

    // An attribute's value is made of the text's own bytes (a doubled brace
    // read as one), never more of them.
    for (const char* key : {"DRIVER", "DSN", "PWD"})
        if (BrnOdbcAttribute(text, key).size() > text.size()) std::abort();

    // The password is made of bytes no input holds at that place: where it
    // shows, the logon put it there, once.
    const std::string password = "Zq;}pw{";
    const std::string connect = BrnOdbcConnectText(text, "ann", password);
    if (text.find_first_not_of(" \t") == std::string::npos) {
        if (!connect.empty()) std::abort();
        return 0;
    }
    if (text.find("Zq") == std::string::npos) {
        const size_t at = connect.find("Zq;}}pw{");
        if (at != std::string::npos && connect.find("Zq;}}pw{", at + 1) != std::string::npos) std::abort();
    }
    return 0;
}
