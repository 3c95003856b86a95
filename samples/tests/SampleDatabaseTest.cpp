// The PostgreSQL database of a connection URI as the main job takes it: the
// password kept apart from the connection text the catalog stores and from
// the name the job prints, the job's schema as the search path, and a URI
// or schema it cannot use refused without quoting the URI.
#include "SampleDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleDatabaseTest, TheUrisPasswordStaysOutOfTheConnectionTextAndTheShownName) {
    const struct {
        const char* uri;
        const char* physical;
        const char* password;
        const char* shown;
    } cases[] = {
        {"postgresql://alice:s3cr%27t@db.example:5433/sales",
         "user='alice' dbname='sales' host='db.example' port='5433' options='-c search_path=zelsample'", "s3cr't",
         "postgresql://alice@db.example:5433/sales, schema zelsample"},
        {"postgres://bob@localhost/shop?options=-c%20work_mem%3D4MB",
         "user='bob' dbname='shop' host='localhost' options='-c work_mem=4MB -c search_path=zelsample'", "",
         "postgres://bob@localhost/shop?options=-c%20work_mem%3D4MB, schema zelsample"},
        // A password as a parameter: the URI is not shown at all.
        {"postgresql://carol@h/d?password=hidden", "user='carol' dbname='d' host='h' options='-c search_path=zelsample'",
         "hidden", "the PostgreSQL database of the URI, schema zelsample"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        SampleDatabase database;
        std::string why;
        ASSERT_TRUE(PostgresSampleDatabase(c.uri, SAMPLE_DEFAULT_SCHEMA, database, why)) << why;
        EXPECT_TRUE(database.IsPostgres());
        EXPECT_EQ(database.physical, c.physical);
        EXPECT_EQ(database.password, c.password);
        EXPECT_EQ(database.shown, c.shown);
        // The sign-on asks for the password only where the URI gave one.
        EXPECT_EQ(database.Security(), *c.password != '\0' ? "^?" : "");
    }
}

TEST(SampleDatabaseTest, AUriOrSchemaItCannotUseIsRefusedWithoutQuotingTheUri) {
    const struct {
        const char* uri;
        const char* schema;
        const char* reason;
    } cases[] = {
        {"/tmp/sample.db", "zelsample", "no PostgreSQL connection URI"},
        {"postgresql://u:pw-in-bad-uri@h/d?nosuchkey=1", "zelsample", "the connection URI cannot be read"},
        {"postgresql://u@h/d", "Sample", "is not a lower-case name"},
        {"postgresql://u@h/d", "x; drop schema public", "is not a lower-case name"},
        {"postgresql://u@h/d", "", "is not a lower-case name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        SampleDatabase database;
        std::string why;
        EXPECT_FALSE(PostgresSampleDatabase(c.uri, c.schema, database, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(why.find("pw-in-bad-uri"), std::string::npos) << why;
    }
}

}  // namespace

namespace {

// An ODBC connection string: its password leaves the connection text and
// the shown name, the sample goes into the database of the job's name, and
// braced values keep their semicolons.
TEST(SampleDatabaseTest, AnOdbcConnectionsPasswordStaysOutAndTheSampleGetsItsOwnDatabase) {
    SampleDatabase database;
    std::string why;
    ASSERT_TRUE(OdbcSampleDatabase("DSN=sales;UID=ann;PWD={s;3cr}}t};Database=prod", "zelsample", database, why)) << why;
    EXPECT_EQ(database.code, "OD");
    EXPECT_EQ(database.password, "s;3cr}t");
    EXPECT_EQ(database.physical, "DSN=sales;UID=ann;Database=zelsample;");
    EXPECT_EQ(database.adminPhysical, "DSN=sales;UID=ann;Database=prod;");
    EXPECT_EQ(database.shown.find("3cr"), std::string::npos) << database.shown;
    EXPECT_EQ(database.DefinitionName(), "Sample ODBC zelsample");
    EXPECT_EQ(database.Security(), "^?");
    EXPECT_FALSE(OdbcSampleDatabase("DSN=sales;PWD={open", "zelsample", database, why));
    EXPECT_EQ(why.find("open"), std::string::npos) << why;
    EXPECT_FALSE(OdbcSampleDatabase("DSN=sales", "x; drop database y", database, why));
    EXPECT_NE(why.find("is not a lower-case name"), std::string::npos) << why;
}

}  // namespace
