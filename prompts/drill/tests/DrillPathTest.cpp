// Report-column links and drill-through paths: matching, shared links,
// target kinds and stored forms.
#include <gtest/gtest.h>

#include <cstring>

#include "CollLists.h"
#include "prompts/drill/DrillDownPath.h"
#include "Exceptions.h"
#include "prompts/drill/ReportColumn.h"
#include "ZelArchiveTestSupport.h"

using zeltest::Bytes;

namespace {

const CTime kTime(1000000);

// Serial 0 stands for a link without a catalog id. Without withTime the id has a serial but an
// empty time, the less complete form that can still match a full one.
ReportColumn* Link(const char* name, int type, DWORD serial = 0, bool withTime = true) {
    return new ReportColumn(serial == 0 ? CatListID() : CatListID(withTime ? kTime : CTime(), serial), name, type);
}

// The cast is unchecked, so the list may hold nothing but ReportColumn objects. Names come back in
// list order, which the tests on reversal depend on.
std::vector<CString> Names(const CObList& links) {
    std::vector<CString> names;
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<ReportColumn*>(links.GetNext(pos))->GetName());
    return names;
}

}  // namespace

TEST(DrillPathTest, LinksMatchByIdOrByNameAndType) {
    std::unique_ptr<ReportColumn> a(Link("Region", 3));
    std::unique_ptr<ReportColumn> sameName(Link("REGION", 3));
    std::unique_ptr<ReportColumn> otherType(Link("Region", 2));
    EXPECT_TRUE(a->Matches(*sameName));
    EXPECT_FALSE(a->Matches(*otherType));  // no id: name and data type only

    // Name and data type differ between these two, so a match can come from serial 7 alone.
    std::unique_ptr<ReportColumn> byId(Link("Sales Region", 3, 7));
    std::unique_ptr<ReportColumn> sameId(Link("Renamed", 2, 7, false));
    // Matches can change the object it is called on: sameId starts with an empty time and takes
    // over the other's. The time check below therefore has to come after this call.
    EXPECT_TRUE(sameId->Matches(*byId));
    EXPECT_EQ(sameId->GetCatalogId().GetTime(), kTime);  // the fuller id's time is adopted
    std::unique_ptr<ReportColumn> otherId(Link("Renamed", 2, 8));
    EXPECT_FALSE(otherId->Matches(*byId));

    CObList list;
    list.AddTail(otherType.get());
    list.AddTail(sameName.get());
    // The first entry has another data type, so the search must go on past it to find the second.
    EXPECT_TRUE(a->IsIn(list));
    EXPECT_FALSE(byId->IsIn(CObList()));

    // IsSame is the strict comparison, for telling whether two links are equal in content, while
    // Matches and NameEquals ignore case.
    EXPECT_TRUE(a->IsSame(ReportColumn(*a)));
    EXPECT_FALSE(a->IsSame(*sameName));  // case counts here
    EXPECT_TRUE(a->NameEquals("region"));
}

// The counts show that a path holds one reference per use and that none is left with the code that
// created the link. The test therefore never releases a, b or c itself; they go with the last path
// that holds them.
TEST(DrillPathTest, LinkedColumnsAreStoredInReverseAndShared) {
    ReportColumn* a = Link("A", 3);
    ReportColumn* b = Link("B", 3);
    ReportColumn* c = Link("C", 3);
    CObList given;
    given.AddTail(a);
    given.AddTail(b);
    given.AddTail(c);
    auto* pPath = new DrillDownPath;
    pPath->SetLinkedColumns(given);
    pPath->SetDrillColumn(a);
    EXPECT_EQ(Names(pPath->GetLinkedColumns()), (std::vector<CString>{"C", "B", "A"}));
    // One reference is for the place in the linked list, the other for the drill column.
    EXPECT_EQ(a->GetRefCount(), 2u);

    // A copy shares the links; each path frees only its references.
    auto* pCopy = new DrillDownPath(*pPath);
    EXPECT_EQ(pCopy->GetDrillColumn(), a);
    EXPECT_EQ(pCopy->GetLinkedColumns().GetHead(), c);
    EXPECT_EQ(c->GetRefCount(), 2u);
    pPath->Release();
    EXPECT_EQ(c->GetRefCount(), 1u);
    EXPECT_EQ(Names(pCopy->GetLinkedColumns()), (std::vector<CString>{"C", "B", "A"}));

    // Setting the same links again keeps them alive.
    CObList same;
    same.AddTail(b);
    // The copy's list holds the last reference to b at this point. The setter must take the new
    // reference before it drops the old list, or b would be deleted while it is being set.
    pCopy->SetLinkedColumns(same);
    EXPECT_EQ(Names(pCopy->GetLinkedColumns()), (std::vector<CString>{"B"}));
    pCopy->Release();
}

TEST(DrillPathTest, QueryDefinitionTargetsAreToldByTheirExtension) {
    struct Case {
        const char* path;
        BOOL expected;
    };
    // What counts is the text after the last dot, without regard to case. A dot in a folder name
    // does not matter, a file merely called zqd has no extension, and name.zqd.bak ends in another
    // one.
    for (const Case& c : {Case{"C:\\Reports\\Sales.zqd", TRUE}, Case{"C:\\Reports\\Sales.ZQD", TRUE},
                          Case{"sales.zmr", FALSE}, Case{"", FALSE}, Case{"C:\\Reports\\zqd", FALSE},
                          Case{"a.b\\c.zqd", TRUE}, Case{"name.zqd.bak", FALSE}}) {
        SCOPED_TRACE(c.path);
        DrillDownPath path;
        path.SetTargetPath(c.path);
        EXPECT_EQ(path.IsQueryDefinition(), c.expected);
    }
}

TEST(DrillPathTest, ALinkStoresItsDataTypeAsAReal) {
    ReportColumn link(CatListID(kTime, 5), "Date", 4, 1);
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { link.Serialize(ar); });
    // Time and serial, the name, 4.0 as an IEEE real, flag 1, reserved 0.
    ASSERT_EQ(bytes.size(), 8u + 5u + 8u + 2u + 2u);
    double d = 0;
    // Copied byte by byte because offset 13 is not aligned for a double.
    std::memcpy(&d, bytes.data() + 13, 8);
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(bytes[21], 1);

    ReportColumn back;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsSame(link));
    EXPECT_EQ(back.GetDataType(), 4);
    EXPECT_EQ(back.GetDrillColumnFlag(), 1);

    // A stored type that is no number an int can hold is refused.
    for (double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
        // Converting such a real to int is undefined in C++, so the range has to be checked first.
        // NaN needs its own case because it compares false with both limits, and a test for "too
        // small or too large" would let it through.
        Bytes damaged = bytes;
        std::memcpy(damaged.data() + 13, &bad, 8);
        ReportColumn refused;
        EXPECT_THROW(zeltest::LoadBytes(damaged, [&](MFCArchive& ar) { refused.Serialize(ar); }), CArchiveException);
    }
}

TEST(DrillPathTest, PathsRoundTripAndRefuseSharedLinks) {
    auto* pPath = new DrillDownPath;
    pPath->SetTargetPath("C:\\Reports\\Orders.zmr");
    // This link and the Customer link in the list below are separate objects with equal content,
    // so each has one owner and the path can be loaded again.
    pPath->SetDrillColumn(Link("Customer", 3, 9));
    CObList links;
    links.AddTail(Link("Customer", 3, 9));
    links.AddTail(Link("Year", 2));
    pPath->SetLinkedColumns(links);

    const Bytes bytes = zeltest::StoreObject(pPath);
    DrillDownPath* pBack = zeltest::LoadObject<DrillDownPath>(bytes);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->GetTargetPath(), CString("C:\\Reports\\Orders.zmr"));
    ASSERT_NE(pBack->GetDrillColumn(), nullptr);
    EXPECT_TRUE(pBack->GetDrillColumn()->IsSame(*pPath->GetDrillColumn()));
    // The setter reversed Customer, Year once. Loading must keep the stored order, or the list
    // would turn round with each save.
    EXPECT_EQ(Names(pBack->GetLinkedColumns()), (std::vector<CString>{"Year", "Customer"}));
    EXPECT_EQ(pBack->GetDrillColumn()->GetRefCount(), 1u);
    pBack->Release();

    // A stream whose drill column is also an element of the linked list
    // gives one link two owners: refused, and nothing leaks.
    CObList shared;
    // Now the list holds the very object that is the drill column, not an equal one.
    shared.AddTail(pPath->GetDrillColumn());
    pPath->SetLinkedColumns(shared);
    // Storing such a path works; the refusal comes on loading.
    const Bytes sharing = zeltest::StoreObject(pPath);
    EXPECT_ANY_THROW(zeltest::LoadObject<DrillDownPath>(sharing));
    pPath->Release();

    // An empty path: no drill column, no links.
    DrillDownPath empty;
    // The missing drill column must come back as a null pointer, not as an empty link.
    DrillDownPath* pEmpty = zeltest::LoadObject<DrillDownPath>(zeltest::StoreObject(&empty));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetDrillColumn(), nullptr);
    EXPECT_TRUE(pEmpty->GetLinkedColumns().IsEmpty());
    pEmpty->Release();
}
