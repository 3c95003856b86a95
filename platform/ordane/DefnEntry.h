// One database definition of the registry: the name the user knows it by
// (logical), where it lives (host, physical), the engine's two-letter code
// and its security text.
#pragma once

#include <string>

class CDefnEntry {
public:
    CDefnEntry() = default;
    // From a definition text "security;host;code;physical". A field whose
    // closing ";" is missing stays empty; the physical name is the rest after
    // the third ";". A non-empty code argument wins over the text's code.
    CDefnEntry(const char* code, const char* logical, const char* definitionText);
    CDefnEntry(std::string logical, std::string physical, std::string host, std::string code, std::string security);

    const char* GetLogicalString() const { return logical_.c_str(); }
    const char* GetPhysicalString() const { return physical_.c_str(); }
    const char* GetHostString() const { return host_.c_str(); }
    const char* GetCodeString() const { return code_.c_str(); }
    const char* GetSecurityString() const { return security_.c_str(); }
    // The stored security text was sealed with another site key: what the
    // definition asks for at sign-on is not known here.
    bool IsSecurityUnread() const { return security_.empty() && !unopenedSecurity_.empty(); }
    // "security;host;code;physical".
    std::string GetDefinitionText() const;

private:
    friend class CDefnEntryManager;
    std::string logical_, physical_, host_, code_, security_;
    // The stored (sealed) security text when this site key could not open
    // it: written back unchanged so that a commit never loses it.
    std::string unopenedSecurity_;
};
