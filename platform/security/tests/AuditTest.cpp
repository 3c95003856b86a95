/*
 * Checks the audit log from the escaping of a single value up to whole lines in the file, and then
 * the switches and the session calls around it. The switches are set through the registry under
 * the product's Audit key, and the results are read back from the log file itself. The order of
 * reads and writes matters in the switch tests, because some switches keep the first value they
 * were read with.
 */
#include "SecurityTestSupport.h"

#include "ZelAudit.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {

void SetSwitch(const char* name, const char* value) {
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", name, value));
}

// Counts matches that do not overlap. The searched text must not be empty, or the search would
// never move forward.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST_F(SecurityTest, AuditValuesCannotForgeAttributesOrRecords) {
    const std::string values[] = {
        "/><evil=1",  "a<b>c", "x=y", "\"quoted\" 'single'", "line\nbreak\r\n", "tab\tsep",
        "ls\xe2\x80\xa8ps\xe2\x80\xa9", "nel\xc2\x85", "&lt;already&gt;", "nul\x01\x1f\x7f",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const std::string item = ZelAuditAttributeItem("KEY", value);
        // The counts allow just the marks of the item itself, as in <KEY=.../>. A value such as
        // "x=y" must come out as x&#61;y, or the count of "=" would be 2.
        EXPECT_EQ(Count(item, "<"), 1u);
        EXPECT_EQ(Count(item, "="), 1u);
        EXPECT_EQ(Count(item, "/>"), 1u);
        EXPECT_EQ(Count(item, "/"), 1u);
        EXPECT_EQ(item.rfind("<KEY=", 0), 0u);
        EXPECT_TRUE(std::none_of(item.begin(), item.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f || c == '"' || c == '\'';
        }));
        EXPECT_EQ(item.find('>'), item.size() - 1);
        // The bytes of these Unicode line breaks lie above 0x7f and pass the control byte check,
        // so they need checks of their own.
        EXPECT_EQ(item.find("\xe2\x80\xa8"), std::string::npos);
        EXPECT_EQ(item.find("\xc2\x85"), std::string::npos);
    }
    // Escaping is reversible in meaning: different values stay different.
    EXPECT_NE(ZelAuditEscape("&lt;"), ZelAuditEscape("<"));
    EXPECT_EQ(ZelAuditEscape("plain text 42"), "plain text 42");
}

TEST_F(SecurityTest, AttributeTextFollowsMapOrderAndTheNoDataRule) {
    // DATABASE ID is listed second but written first, as the keys are sorted.
    EXPECT_EQ(ZelBuildAuditAttributeText({{"USER CLASS", "Analyst"}, {"DATABASE ID", "orders_ro"}}),
              "<DATABASE ID=orders_ro/><USER CLASS=Analyst/>");
    EXPECT_EQ(ZelBuildAuditAttributeText({}), "");
    // The place of NO DATA decides: under the first key it suppresses the other attributes as
    // well, under a later key it is written like any value.
    EXPECT_EQ(ZelBuildAuditAttributeText({{"A", "NO DATA"}, {"B", "data"}}), "");
    EXPECT_EQ(ZelBuildAuditAttributeText({{"B", "data"}, {"C", "NO DATA"}}), "<B=data/><C=NO DATA/>");
}

TEST_F(SecurityTest, AuditingOffWritesNothing) {
    const std::string log = ZelAuditLogPath();
    const ZelAuditAttributes attributes{{"USER CLASS", "Analyst"}};
    // The missing value has to come first, because the loop never removes a value once it is set.
    // The others show that only the exact text "true" counts: neither a capital letter nor a
    // trailing space is forgiven.
    const char* offValues[] = {nullptr, "false", "True", "true ", ""};
    for (const char* value : offValues) {
        SCOPED_TRACE(value ? value : "(missing)");
        if (value) SetSwitch("Auditing", value);
        EXPECT_FALSE(ZelAuditIsAuditingEnabled());
        EXPECT_EQ(WriteAuditEvent("Attach Database", attributes, "S1", 7, 0, 1), FALSE);
        EXPECT_FALSE(std::filesystem::exists(log));
    }
}

TEST_F(SecurityTest, AuditingOnWritesOneEscapedLinePerEvent) {
    SetSwitch("Auditing", "true");
    ASSERT_TRUE(ZelAuditIsAuditingEnabled());
    ASSERT_EQ(WriteAuditEvent("Attach Database", {{"USER CLASS", "x/><evil=1"}, {"DATABASE ID", "a\nb"}}, "S1", 7, 0,
                              1),
              TRUE);
    ASSERT_EQ(WriteAuditEvent("Change\tUser\nProfile", {{"NEW USER PROFILE", "Manager"}}, "S\n2", 7, 1, 1), TRUE);
    const std::string text = ReadFile(ZelAuditLogPath());
    ASSERT_EQ(Count(text, "\n"), 2u);
    const std::string first = text.substr(0, text.find('\n'));
    // Six tabs part seven fields. The tabs and line breaks inside the values must not add to them,
    // so "a\nb" appears as a&#10;b.
    EXPECT_EQ(Count(first, "\t"), 6u);
    EXPECT_NE(first.find("\tAttach Database\tS1\t7\t0\t1\t<DATABASE ID=a&#10;b/><USER CLASS=x&#47;&gt;&lt;evil&#61;1/>"),
              std::string::npos);
    const std::string second = text.substr(first.size() + 1);
    EXPECT_EQ(Count(second, "\t"), 6u);
    EXPECT_NE(second.find("Change&#9;User&#10;Profile\tS&#10;2\t"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(ZelAuditLogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SecurityTest, CachedSwitchesKeepTheirFirstReadValue) {
    // This early read must not fix the answer, or the value written next would go unseen below.
    EXPECT_FALSE(ZelAuditIsWriteSqlSet());  // missing: not cached
    SetSwitch("WriteSQL", "true");
    SetSwitch("ExitOnError", "false");
    SetSwitch("OnError", "true");
    EXPECT_TRUE(ZelAuditIsWriteSqlSet());
    EXPECT_FALSE(ZelAuditIsExitOnErrorSet());
    EXPECT_TRUE(ZelAuditIsOnErrorSet());
    SetSwitch("WriteSQL", "false");
    SetSwitch("ExitOnError", "true");
    // The registry now says the opposite of both values, yet the answers from the first reads
    // stand.
    EXPECT_TRUE(ZelAuditIsWriteSqlSet());
    EXPECT_FALSE(ZelAuditIsExitOnErrorSet());
    // "Auditing" is read anew every time.
    SetSwitch("Auditing", "true");
    EXPECT_TRUE(ZelAuditIsAuditingEnabled());
    SetSwitch("Auditing", "false");
    EXPECT_FALSE(ZelAuditIsAuditingEnabled());
}

TEST_F(SecurityTest, AuditSessionGetsIdsAndRefusesANonZeroFlag) {
    EXPECT_EQ(ZelAuditLogInitialize("Zelvorant", "6.0", "sub", 1), FALSE);
    EXPECT_EQ(ZelAuditLogIsActive(), FALSE);
    ASSERT_EQ(ZelAuditLogInitialize("Zelvorant", "6.0", "sub", 0), TRUE);
    EXPECT_EQ(ZelAuditLogIsActive(), TRUE);
    // Read before the shutdown, which clears the session id.
    EXPECT_EQ(ZelAuditLogGetSessionId().size(), 32u);
    EXPECT_GT(ZelAuditLogGetContextId(), 0);
    EXPECT_EQ(ZelAuditLogShutdown(), TRUE);
    // Nothing is left to shut down, so the second call reports failure.
    EXPECT_EQ(ZelAuditLogShutdown(), FALSE);
    EXPECT_TRUE(ZelAuditLogGetSessionId().empty());
}
