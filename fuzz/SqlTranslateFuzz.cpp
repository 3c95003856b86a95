// libFuzzer target for the database layer's reading of statement text: any
// byte string is a statement in the system's SQL notation (typed in by a
// user, or generated around what a user typed), translated for each engine
// (SQLite, local data, PostgreSQL) with the tables of a small schema known,
// and split into its select list. Every text gives a translation or a
// refusal with its reason; nothing crashes, leaks, over-reads or recurses
// without bound; a refusal says why, and a translation types no parameter
// it does not name. The seed corpus is fuzz/seeds/sql_translate_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BrnDialect.h"
#include "BrnSqlResolver.h"
#include "BrnTranslate.h"

namespace {

// Two tables of the kinds of column the translation tells apart.
class FuzzSchema : public BrnSqlSchema {
public:
    bool TableColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) override {
        if (name.empty()) return false;
        const std::string& table = name.back().text;
        auto column = [&](const char* lpszName, BrnSqlClass cls) {
            BrnSqlColumnInfo info;
            info.name.text = lpszName;
            info.type.cls = cls;
            info.type.stored = true;
            columns.push_back(info);
        };
        if (table == "SALES" || table == "sales") {
            column("REGION", BrnSqlClass::String);
            column("AMT", BrnSqlClass::Real);
            column("YR", BrnSqlClass::Integer);
            column("D", BrnSqlClass::Date);
            column("SPAN", BrnSqlClass::Interval);
            return true;
        }
        if (table == "B" || table == "b") {
            column("K", BrnSqlClass::Integer);
            column("T", BrnSqlClass::Timestamp);
            return true;
        }
        return false;
    }
    bool SnapshotTable(const std::string&, std::vector<BrnSqlColumnInfo>&, std::string&, std::string& error) override {
        error = "no snapshot files here";
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzSchema schema;
    for (const char* lpszCode : {"SL", "QS", "PG"}) {
        const BrnDialect* pDialect = BrnFindDialect(lpszCode);
        if (pDialect == nullptr) std::abort();
        for (BrnSqlSchema* pSchema : {static_cast<BrnSqlSchema*>(&schema), static_cast<BrnSqlSchema*>(nullptr)}) {
            BrnTranslation out;
            std::string error;
            if (!BrnTranslateSql(*pDialect, text, out, error, pSchema)) {
                if (error.empty()) std::abort();
                continue;
            }
            if (out.parmShapes.size() > out.parmNames.size()) std::abort();
        }
    }
    (void)BrnSplitSelectList(text);
    return 0;
}
