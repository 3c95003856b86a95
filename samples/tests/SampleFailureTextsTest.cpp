// What the job tells when what it opens is not there: a catalog that does
// not open is named in the reason with every placeholder of the message
// filled, and a database server that cannot be reached is named with where
// the job looked for it.
#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"

#include "ZelAppContext.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// A port of the loopback interface that nothing listens on: bound, then
// let go (0 when none could be had).
int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof address;
    const bool bBound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &nLength) == 0;
    close(fd);
    return bBound ? ntohs(address.sin_port) : 0;
}

// The error stream's text while the scope lasts (the steps' errors go there).
class CapturedErrors {
public:
    CapturedErrors() : m_pPrevious(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(m_pPrevious); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_pPrevious;
};

TEST(SampleFailureTexts, ACatalogThatDoesNotOpenIsNamedInTheReason) {
    zeltest::TempFolder folder{"sample-failure-texts"};
    InteractiveScope batch(FALSE);
    SampleCatalogSession session;
    const std::string missing = folder.Path() + "/missing.cat";
    std::string why;
    EXPECT_FALSE(session.Open(missing, SqliteSampleDatabase(folder.Path() + "/sample.db"), why));
    EXPECT_EQ(why, "The catalog " + missing + " cannot be opened.");
}

TEST(SampleFailureTexts, AServerThatCannotBeReachedIsNamedWithWhereTheJobLookedForIt) {
    const int nPort = ClosedLoopbackPort();
    ASSERT_NE(nPort, 0);
    const std::string uri = "postgresql://zeltest@127.0.0.1:" + std::to_string(nPort) + "/zeltest";
    SampleDatabase database;
    std::string why;
    ASSERT_TRUE(PostgresSampleDatabase(uri, "zelsample", database, why)) << why;
    zeltest::TempFolder folder{"sample-failure-texts"};
    InteractiveScope batch(FALSE);
    std::ostringstream log;
    CapturedErrors errors;
    const SampleCatalogResult result = BuildSampleCatalog(database, folder.Path(), SampleCatalogOptions(), log);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(errors.Text().find("the database server cannot be reached: " + uri + ", schema zelsample"),
              std::string::npos)
        << errors.Text();
    EXPECT_EQ(errors.Text().find("answered status"), std::string::npos) << errors.Text();
}

}  // namespace
