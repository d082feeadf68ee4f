// Sessions: what a DatabaseName resolves to, and the failures of opening.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/classes/string_list.h"
#include "vcl/data/query.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

class SessionTest : public testing::Test {
protected:
    void SetUp() override { FFolder = MakeTempFolder(); }
    void TearDown() override
    {
        Session().CloseDatabases();
        RemoveFolder(FFolder);
    }
    std::string FFolder;
};

TEST_F(SessionTest, AliasesNameFilesAndSessionsKeepTheirOwnConnections)
{
    const std::string path = MakeEmptyDatabase(FFolder);
    Session().AddAlias("Shop", path);
    EXPECT_TRUE(Session().IsAlias("SHOP"));
    EXPECT_EQ(Session().ResolveDatabaseName("shop"), path);
    EXPECT_EQ(Session().ResolveDatabaseName(path), path);
    // The alias and the path reach one connection of the session.
    EXPECT_EQ(Session().Connection("Shop"), Session().Connection(path));

    TSession other(nullptr);
    other.SetSessionName("Other");
    EXPECT_EQ(&SessionByName("other"), &other);
    EXPECT_EQ(&SessionByName(""), &Session());
    EXPECT_EQ(&SessionByName("Default"), &Session());
    EXPECT_NE(other.Connection(path), Session().Connection(path));

    TSession clash(nullptr);
    EXPECT_THROW(clash.SetSessionName("OTHER"), EDatabaseError);
    EXPECT_THROW(clash.SetSessionName("Default"), EDatabaseError);
    EXPECT_THROW(SessionByName("Nowhere"), EDatabaseError);

    TStringList names;
    Session().GetAliasNames(&names);
    EXPECT_EQ(names.IndexOf("SHOP"), 0);
    Session().DeleteAlias("Shop");
    EXPECT_FALSE(Session().IsAlias("Shop"));
}

TEST_F(SessionTest, AMissingFileIsNamedInTheErrorAndNeverCreated)
{
    const std::string path = FFolder + "/missing.db";
    TTable table(nullptr);
    table.SetDatabaseName(path);
    table.SetTableName("orders");
    try {
        table.Open();
        FAIL() << "opened a database that does not exist";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(table.Active());
}

TEST_F(SessionTest, ASessionAskedToCreateMakesAMissingFileAnEmptyDatabase)
{
    TSession maker(nullptr);
    maker.SetMissingFile(mfCreate);
    const std::string path = FFolder + "/new.db";
    maker.Connection(path)->Execute("create table notes (note text)");
    maker.CloseDatabases();
    EXPECT_EQ(ScalarText(*Session().Connection(path), "select count(*) from notes"), "0");

    // A folder that is not there is no place for a file: the path is named.
    const std::string nowhere = FFolder + "/no/such/folder/new.db";
    try {
        maker.Connection(nowhere);
        FAIL() << "opened a file in a folder that does not exist";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(nowhere), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(SessionTest, AFileThatIsNoDatabaseIsRefused)
{
    const std::string path = FFolder + "/notes.txt";
    std::ofstream(path) << "these are not the pages of a database, just some text that is long enough\n";
    try {
        Session().Connection(path);
        FAIL() << "took a text file for a database";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(DatabaseNameForDisplay, HidesThePasswordsOfAnAddressOnly)
{
    struct Case {
        const char* Name;
        const char* Shown;
    };
    const Case cases[] = {
        {"postgresql://ann:secret@db.example/shop", "postgresql://ann:***@db.example/shop"},
        {"postgres://ann:s:e@c@db/shop", "postgres://ann:***@db/shop"},
        {"postgresql://ann@db:5432/shop", "postgresql://ann@db:5432/shop"},
        {"postgresql://db:5432/shop?user=ann", "postgresql://db:5432/shop?user=ann"},
        {"/data/user:pw@x.db", "/data/user:pw@x.db"},
        // Every form libpq reads a password from.
        {"postgresql://db/shop?user=ann&password=secret", "postgresql://db/shop?user=ann&password=***"},
        {"postgresql://db/shop?password=secret&user=ann", "postgresql://db/shop?password=***&user=ann"},
        {"postgres://db?%70assword=secret", "postgres://db?%70assword=***"},
        {"postgresql://ann:se?cret@db/shop", "postgresql://ann:***@db/shop"},
        {"postgresql://ann:a@db/shop?password=b&password=c", "postgresql://ann:***@db/shop?password=***&password=***"},
        {"postgresql://db/shop?passfile=/home/ann/.pgpass", "postgresql://db/shop?passfile=/home/ann/.pgpass"},
        {"/data/x.db?password=pw", "/data/x.db?password=pw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseNameForDisplay(c.Name), c.Shown) << c.Name;
}

TEST_F(SessionTest, AServerThatDoesNotAnswerGivesLibpqsMessage)
{
    // Port 1 on the loopback: nobody listens there.
    try {
        Session().Connection("postgresql://nobody@127.0.0.1:1/none?connect_timeout=2");
        FAIL() << "connected to nothing";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot connect to the PostgreSQL server"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("127.0.0.1"), std::string::npos) << e.what();
    }
}
