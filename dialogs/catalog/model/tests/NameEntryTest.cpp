// The Tables dialog's name entry without its window: clashes with siblings
// (by alias for an aliased table, letter case counting), a local table
// keeping its folder, and the question for a folder level without local
// tables.
#include "dialogs/catalog/model/NameEntry.h"

#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

using catdlg::NameEntry;

namespace {

// Checks how a name entry judges a new name for a node of the metadata tree. A tree is built in
// memory, an entry is made for one of its nodes, and Accept compares the typed text with the
// node's siblings or, for a folder level, with the disk. Accept answers with accepted, refused or
// ask, and fills in a message id and an insert for the caller to show. A local table's path is
// split for editing and joined again on acceptance.
struct NameCase {
    const char* what;
    const char* name;
    const char* alias;
    int outcome;
    UINT message;
};

}  // namespace

TEST(NameEntryTest, ATableIsRefusedANameOrAliasThatASiblingCarries) {
    MetaTreeNode database("Sales", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pOrders = database.AddNewChild("orders", META_KIND_TABLE, 0, FALSE, nullptr);
    database.AddNewChild("customers", META_KIND_TABLE, 0, FALSE, nullptr);
    // The fifth argument is the alias: this table occupies the name items among its siblings,
    // while the tables passed nullptr are known by their names.
    database.AddNewChild("lines", META_KIND_TABLE, 0, FALSE, "items");
    MetaTreeNode* pAliased = database.AddNewChild("regions", META_KIND_TABLE, 0, FALSE, "areas");
    const NameCase plain[] = {
        {"a sibling table's name", "customers", "", catdlg::NAME_ENTRY_REFUSED, IDS_NAME_ENTRY_TABLE_USED},
        {"only the letter case differs", "Customers", "", catdlg::NAME_ENTRY_ACCEPTED, 0},
        {"a sibling's alias", "items", "", catdlg::NAME_ENTRY_REFUSED, IDS_NAME_ENTRY_ALIAS_USED},
        {"blank", "   ", "", catdlg::NAME_ENTRY_REFUSED, IDS_NAME_ENTRY_EMPTY},
        {"its own name again", "orders", "", catdlg::NAME_ENTRY_ACCEPTED, 0},
    };
    for (const NameCase& c : plain) {
        // Each case gets a new entry, so a name accepted in one case cannot influence the next.
        NameEntry entry(*pOrders, nullptr);
        EXPECT_FALSE(entry.HasAlias());
        UINT nMessage = 0;
        CString insert;
        EXPECT_EQ(entry.Accept(c.name, c.alias, nMessage, insert), c.outcome) << c.what;
        // The message id is compared for refusals alone; the 0 in the accepted rows is a filler.
        if (c.outcome == catdlg::NAME_ENTRY_REFUSED) {
            EXPECT_EQ(nMessage, c.message) << c.what;
        }
    }
    // An aliased table is checked by its alias, not by its name.
    NameEntry aliased(*pAliased, nullptr);
    ASSERT_TRUE(aliased.HasAlias());
    EXPECT_EQ(aliased.Alias(), "areas");
    UINT nMessage = 0;
    CString insert;
    // The name customers belongs to a sibling, yet it is accepted because the alias zones is free.
    EXPECT_EQ(aliased.Accept("customers", "zones", nMessage, insert), catdlg::NAME_ENTRY_ACCEPTED);
    EXPECT_EQ(aliased.GetName(), "customers");
    ASSERT_NE(aliased.GetAlias(), nullptr);
    EXPECT_EQ(*aliased.GetAlias(), "zones");
    // The alias items is carried by the table lines, and the insert names the text that clashed.
    EXPECT_EQ(aliased.Accept("regions", "items", nMessage, insert), catdlg::NAME_ENTRY_REFUSED);
    EXPECT_EQ(insert, "items");
    EXPECT_EQ(aliased.Accept("regions", " ", nMessage, insert), catdlg::NAME_ENTRY_REFUSED);
    EXPECT_EQ(nMessage, IDS_NAME_ENTRY_ALIAS_EMPTY);
}

TEST(NameEntryTest, ALocalTableKeepsItsFolderAndAFolderLevelWithoutTablesIsAskedFor) {
    zeltest::TempFolder folder("zel-name-entry");
    ASSERT_TRUE(folder.Ok());
    MetaTreeNode level(folder.Path().c_str(), META_KIND_LOCAL_FOLDER, 0, FALSE, nullptr, nullptr);
    const std::string tablePath = folder.File("orders.zmb");
    MetaTreeNode* pTable = level.AddNewChild(tablePath.c_str(), META_KIND_TABLE, 0, FALSE, nullptr);
    NameEntry table(*pTable, nullptr);
    // Only the file name is offered for editing. Accept puts the folder in front again, so
    // orders2021.zmb comes back as a full path in the same folder.
    EXPECT_EQ(table.EditablePart(), "orders.zmb");
    UINT nMessage = 0;
    CString insert;
    EXPECT_EQ(table.Accept("orders2021.zmb", "", nMessage, insert), catdlg::NAME_ENTRY_ACCEPTED);
    EXPECT_EQ(std::string(table.GetName().GetString()), folder.File("orders2021.zmb"));

    NameEntry entry(level, nullptr);
    EXPECT_TRUE(entry.IsFolderLevel());
    EXPECT_FALSE(entry.UsesWideNameEdit());
    // A file of the extension that is no snapshot table does not count.
    folder.Write("stray.zmb", "not a table");
    EXPECT_EQ(entry.Accept(folder.Path().c_str(), "", nMessage, insert), catdlg::NAME_ENTRY_ASK);
    EXPECT_EQ(nMessage, IDS_NAME_ENTRY_FOLDER_WITHOUT_TABLES);
    // A missing folder gets the same outcome as one without tables; the message id tells them
    // apart, and the insert carries the path.
    EXPECT_EQ(entry.Accept(folder.File("missing").c_str(), "", nMessage, insert), catdlg::NAME_ENTRY_ASK);
    EXPECT_EQ(nMessage, IDS_NAME_ENTRY_FOLDER_MISSING);
    EXPECT_EQ(std::string(insert.GetString()), folder.File("missing"));
}
