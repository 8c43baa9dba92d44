/*
 * Tests who may use the opening data base and what its records look like when read back. A store
 * object carries the shared open state; a reader or writer made on it has to take that state with
 * OpenDB before it reads or writes, and gives it up with CloseDB or by being destroyed. Refusals
 * come as exceptions whose whole text is compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolders.h"
#include "opponent/OpeningDb.h"

namespace chess {
namespace {

class OpeningDbTest : public ::testing::Test {
protected:
    TempFolders folders{"opening-db"};
    OpeningDbStore store;
};

// An empty result means that no OpeningDbError was thrown. Exceptions of other types are not
// caught here and fail the test.
template <typename F>
std::string ErrorOf(F&& action) {
    try {
        action();
    } catch (const OpeningDbError& error) {
        return error.what();
    }
    return "";
}

TEST_F(OpeningDbTest, ConnectionTextNamesTheFileInTheDataFolder) {
    EXPECT_EQ(OpeningDb::conn(),
              "URI=file:" + (folders.readOnly / "Opening" / "OpeningDB.db").string());
}

TEST_F(OpeningDbTest, GuardMessages) {
    const std::string notOpen =
        "The opening data base has to be opened before you can perform a read operation!\n"
        "You can open and close connection to the data base by calling OpenDB and CloseDb "
        "respectivly.";
    OpeningDbWriter writer(store);
    EXPECT_EQ(ErrorOf([&] { writer.TryGetRecord(1); }), notOpen);
    EXPECT_EQ(ErrorOf([&] { writer.WriteNewRecord(1, "1", "1"); }), notOpen);
    EXPECT_EQ(ErrorOf([&] { writer.AddNewMove(1, 1); }), notOpen);
    EXPECT_EQ(ErrorOf([&] { writer.ClearDB(); }), notOpen);
    EXPECT_EQ(ErrorOf([&] { writer.CloseDB(); }), "");  // not open anywhere: nothing to do

    writer.OpenDB();
    EXPECT_TRUE(writer.isOpen);
    // isOpen belongs to the instance, while isOpenGlobal follows the store: further down, the
    // reader sees it turn false when the writer closes.
    EXPECT_TRUE(writer.isOpenGlobal);
    EXPECT_EQ(ErrorOf([&] { writer.OpenDB(); }), "");  // already open: nothing to do

    OpeningDbReader reader(store);
    EXPECT_EQ(ErrorOf([&] { reader.OpenDB(); }),
              "You can't open the connection to the opening data base since its used by another "
              "process/diffrent instance of OpeningDbReader or OpeningDbWriter!");
    // An instance that does not hold the connection may not close it for the one that does.
    // Compare the unopened writer above, whose CloseDB passes because nobody held the store.
    EXPECT_EQ(ErrorOf([&] { reader.CloseDB(); }),
              "You can't close the connection to the opening data base since its used by another "
              "process/diffrent instance of OpeningDbReader or OpeningDbWrite!");
    EXPECT_FALSE(reader.isOpen);

    writer.CloseDB();
    EXPECT_FALSE(reader.isOpenGlobal);
    reader.OpenDB();
    EXPECT_TRUE(reader.isOpen);
    reader.CloseDB();
}

TEST_F(OpeningDbTest, DestroyingAnOpenInstanceReleasesTheConnection) {
    {
        OpeningDbReader reader(store);
        reader.OpenDB();
    }
    EXPECT_FALSE(store.accessObjectOpen);
}

TEST_F(OpeningDbTest, AnotherStoresHolderIsNoneOfThisStoresBusiness) {
    OpeningDbWriter writer(store);
    writer.OpenDB();
    // The open state is kept per store object, so both instances can be open at once, and closing
    // one leaves the other's state alone.
    OpeningDbStore other;
    OpeningDbReader reader(other);
    reader.OpenDB();
    EXPECT_TRUE(reader.isOpen);
    reader.CloseDB();
    EXPECT_TRUE(writer.isOpenGlobal);
    writer.CloseDB();
}

TEST_F(OpeningDbTest, RecordsRoundTripThroughTheFile) {
    // The largest unsigned 64-bit value does not fit a signed 64-bit integer, so this key shows
    // that the top bit survives storage.
    const std::uint64_t bigKey = 18446744073709551615ull;
    {
        OpeningDbWriter writer(store);
        writer.OpenDB();
        EXPECT_FALSE(writer.TryGetRecord(bigKey).isValid);
        writer.WriteNewRecord(bigKey, "796 4892", "3 1");
        writer.CloseDB();
    }
    EXPECT_TRUE(std::filesystem::exists(folders.readOnly / "Opening" / "OpeningDB.db"));
    OpeningDbReader reader(store);
    reader.OpenDB();
    OpeningDb::Record record = reader.TryGetRecord(bigKey);
    EXPECT_TRUE(record.isValid);
    EXPECT_EQ(record.moves, "796 4892");
    EXPECT_EQ(record.counts, "3 1");
    OpeningDb::Record missing = reader.TryGetRecord(7);
    EXPECT_FALSE(missing.isValid);
    EXPECT_EQ(missing.moves, "");
    EXPECT_EQ(missing.counts, "");
    reader.CloseDB();
}

TEST_F(OpeningDbTest, AddNewMoveAppendsOrRaisesTheCount) {
    OpeningDbWriter writer(store);
    writer.OpenDB();
    // Moves and counts for key 42 go from "812" and "1" to "812 12" and "1 1", then to "812 12"
    // and "2 1".
    writer.AddNewMove(42, 812);
    writer.AddNewMove(42, 12);   // "812" contains "12" as text but 12 is a different move
    writer.AddNewMove(42, 812);  // already listed: its count rises
    writer.AddNewMove(43, 4892);
    OpeningDb::Record record = writer.TryGetRecord(42);
    EXPECT_EQ(record.moves, "812 12");
    EXPECT_EQ(record.counts, "2 1");
    EXPECT_EQ(writer.TryGetRecord(43).moves, "4892");
    EXPECT_EQ(writer.TryGetRecord(43).counts, "1");

    writer.ClearDB();
    // An invalid record instead of the not-open error shows that clearing leaves the connection
    // open.
    EXPECT_FALSE(writer.TryGetRecord(42).isValid);
    EXPECT_FALSE(writer.TryGetRecord(43).isValid);
    writer.CloseDB();
}

TEST_F(OpeningDbTest, KeysAreBoundNotSpliced) {
    OpeningDbWriter writer(store);
    writer.OpenDB();
    // Spliced into the statement, the quote would end the text early and the rest would run as
    // SQL. Bound as a value, it comes back unchanged.
    writer.WriteNewRecord(5, "1'); DROP TABLE OpeningBook; --", "1");
    EXPECT_EQ(writer.TryGetRecord(5).moves, "1'); DROP TABLE OpeningBook; --");
    writer.CloseDB();
}

}  // namespace
}  // namespace chess
