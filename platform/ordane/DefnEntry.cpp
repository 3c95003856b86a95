/*
 * Splits a definition text into its fields and joins them back in the same order. Only the
 * physical name may itself contain ";", since it is taken as the unsplit rest.
 */
#include "DefnEntry.h"

CDefnEntry::CDefnEntry(const char* code, const char* logical, const char* definitionText)
    : logical_(logical ? logical : "") {
    std::string text = definitionText ? definitionText : "";
    std::string* fields[] = {&security_, &host_, &code_};
    size_t start = 0;
    bool complete = true;
    // "s;h;c;p;q" gives security "s", host "h", code "c" and physical "p;q". "s;h" sets the
    // security alone, as no ";" closes the host.
    for (std::string* f : fields) {
        size_t semi = text.find(';', start);
        if (semi == std::string::npos) { complete = false; break; }
        *f = text.substr(start, semi - start);
        start = semi + 1;
    }
    if (complete) physical_ = text.substr(start);
    if (code && *code) code_ = code;
}

CDefnEntry::CDefnEntry(std::string logical, std::string physical, std::string host, std::string code,
                       std::string security)
    : logical_(std::move(logical)), physical_(std::move(physical)), host_(std::move(host)), code_(std::move(code)),
      security_(std::move(security)) {}

std::string CDefnEntry::GetDefinitionText() const { return security_ + ";" + host_ + ";" + code_ + ";" + physical_; }
