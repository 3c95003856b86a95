// The stream and storage names of the compound files are file format: stored
// catalogs and reports are found by them, so they must stay as they are
// whatever happens to the wording of the other texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

struct ElementName {
    UINT id;
    const char* name;
};

constexpr ElementName kElementNames[] = {
    {IDS_REPORT_HEADER_STREAM, "ReportHeader"},
    {IDS_CATFILE_HEADER_STREAM, "CatalogHeader"},
    {IDS_CATFILE_ROOT_STREAM, "MetaDataRoot"},
    {IDS_CATFILE_SINGLE_STREAM, "CatalogContents"},
    {IDS_SNAPSHOT_TABLE_STREAM, "SnapshotTable"},
    {IDS_LOCAL_TABLE_STREAM, "LocalTable"},
    {IDS_CATFILE_IDSMAP_STREAM, "IdsMap"},
    {IDS_CATFILE_MAP_STREAM, "JoinMap"},
    {IDS_CATFILE_CATLIST_STREAM, "FolderTree"},
    {IDS_CATFILE_ADMIN_STREAM, "Administration"},
    {IDS_CATFILE_CONTENTS_STORAGE, "Contents"},
    {IDS_CATFILE_VALUEDEPS_STREAM, "ValueDependencies"},
};

TEST(CatFileElementNames, ResourceHoldsTheFixedNames) {
    std::set<std::string> seen;
    for (const ElementName& e : kElementNames) {
        EXPECT_STREQ(ZelGetString(e.id), e.name) << e.id;
        // A compound file's element name has at most 31 characters.
        EXPECT_LE(std::string(e.name).size(), 31u) << e.name;
        EXPECT_TRUE(seen.insert(e.name).second) << e.name;
    }
}

}  // namespace
