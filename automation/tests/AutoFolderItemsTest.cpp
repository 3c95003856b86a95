// A client fills the catalog's folders from its tables and columns, by their
// objects or by their identifier texts, gives new items identifiers of its
// own, and enumerates a folder's children.
#include "AutoClientFixture.h"

#include <string>
#include <vector>

#include "AutoErrors.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

using zeltest::AutoErrorOf;

CString DescriptionOf(IDispatch* pDispatch, const char* lpszMember, std::initializer_list<VARIANT> args) {
    EXCEPINFO info;
    VARIANT ignored;
    EXPECT_NE(DispatchTry(pDispatch, lpszMember, DISPATCH_METHOD, args, &ignored, &info), S_OK) << lpszMember;
    return info.bstrDescription;
}

LONG CountOf(IDispatch* pCollection) { return DispatchGet(pCollection, "Count").GetI4(); }

class AutoFolderItemsTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        if (HasFatalFailure()) return;
        m_folders = DispatchGet(m_catalog.GetDispatch(), "Folders");
        ASSERT_NE(Folders(), nullptr);
    }
    void TearDown() override {
        m_folders = VARIANT();
        AutoClientTest::TearDown();
    }
    IDispatch* Folders() { return m_folders.GetDispatch(); }
    static CString UniqueIdOf(const VARIANT& object) { return DispatchGet(object.GetDispatch(), "UniqueID").GetBstr(); }

    VARIANT m_folders;
};

TEST_F(AutoFolderItemsTest, AFolderMadeFromATableHoldsItsColumns) {
    VARIANT regions = Table("regions");
    const LONG nColumns = CountOf(DispatchGet(regions.GetDispatch(), "Columns").GetDispatch());
    VARIANT byObject = DispatchCallMethod(Folders(), "AddFolder", {VARIANT::Missing(), regions});
    ASSERT_NE(byObject.GetDispatch(), nullptr);
    // Named after the table (the sample has a folder of that name already).
    EXPECT_EQ(DispatchGet(byObject.GetDispatch(), "Name").GetBstr().Left(7), "Regions");
    EXPECT_EQ(CountOf(DispatchGet(byObject.GetDispatch(), "Items").GetDispatch()), nColumns);
    VARIANT byId = DispatchCallMethod(Folders(), "AddFolder", {VARIANT::Bstr("Areas"), VARIANT::Bstr(UniqueIdOf(regions))});
    ASSERT_NE(byId.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(byId.GetDispatch(), "Name").GetBstr(), "Areas");
    EXPECT_EQ(CountOf(DispatchGet(byId.GetDispatch(), "Items").GetDispatch()), nColumns);

    const LONG nFolders = CountOf(Folders());
    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::Bstr("Codes"), VARIANT::Bstr(UniqueIdOf(FirstColumn(regions)))}, IDS_AUTO_FOLDER_ID_NOT_TABLE},
        {{VARIANT::Bstr("Codes"), VARIANT::Bstr("00000FFF,00000000")}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::Bstr("Codes"), VARIANT::Bstr("12,34")}, IDS_AUTO_ID_LENGTH},
        {{VARIANT::Bstr("Codes"), VARIANT::I4(3)}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::Missing(), VARIANT::Missing()}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::R8(2.5)}, AUTO_ERROR_ARGUMENT},
    };
    for (const auto& r : refused) EXPECT_EQ(AutoErrorOf(Folders(), "AddFolder", DISPATCH_METHOD, r.args), r.error) << r.error;
    EXPECT_EQ(CountOf(Folders()), nFolders);
}

TEST_F(AutoFolderItemsTest, ColumnItemsComeByObjectOrIdentifierAndTakeTheClientsIdentifiers) {
    VARIANT folder = DispatchCallMethod(Folders(), "AddFolder", {VARIANT::Bstr("Zel F")});
    VARIANT items = DispatchGet(folder.GetDispatch(), "Items");
    IDispatch* pItems = items.GetDispatch();
    VARIANT code = FirstColumn(Table("regions"));
    const CString codeId = UniqueIdOf(code);

    VARIANT first = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Code"), code});
    ASSERT_NE(first.GetDispatch(), nullptr);
    // By the object a second item of that name is refused; by the
    // identifier text it is let in.
    EXPECT_EQ(DescriptionOf(pItems, "AddItem", {VARIANT::Bstr("Code"), code}), ZelGetString(36332));
    VARIANT twin = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Code"), VARIANT::Bstr(codeId)});
    ASSERT_NE(twin.GetDispatch(), nullptr);
    VARIANT unnamed = DispatchCallMethod(pItems, "AddItem", {VARIANT::Missing(), code});
    ASSERT_NE(unnamed.GetDispatch(), nullptr);
    EXPECT_FALSE(DispatchGet(unnamed.GetDispatch(), "Name").GetBstr().IsEmpty());
    EXPECT_EQ(CountOf(pItems), 3);

    // The client's identifier: a serial of the folder's time, or a text.
    const CString folderId = UniqueIdOf(folder);
    const std::string time = std::string(folderId.GetString()).substr(0, 8);
    VARIANT numbered = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Numbered"), code, VARIANT::I4(0x7000)});
    ASSERT_NE(numbered.GetDispatch(), nullptr);
    EXPECT_EQ(UniqueIdOf(numbered), CString((time + ",00007000").c_str()));
    VARIANT later = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Later"), code});
    EXPECT_GT(DispatchGet(later.GetDispatch(), "ID").GetI4(), 0x7000);

    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::Bstr("Again"), code, VARIANT::I4(0x7000)}, IDS_AUTO_FOLDER_ID_IN_USE},
        {{VARIANT::Bstr("Again"), code, VARIANT::Bstr(folderId)}, IDS_AUTO_FOLDER_ID_IN_USE},
        {{VARIANT::Bstr("Again"), code, VARIANT::R8(1.5)}, IDS_AUTO_FOLDER_ID_KIND},
        {{VARIANT::Bstr("Again"), VARIANT::Bstr("00000FFF,00000001")}, IDS_AUTO_FOLDER_ID_NOT_COLUMN},
        {{VARIANT::Bstr("Again"), VARIANT::Bstr(UniqueIdOf(Table("regions")))}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::Missing(), VARIANT::Bstr("00000FFF,00000001")}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::Missing(), VARIANT::Bstr(UniqueIdOf(Table("regions")))}, IDS_AUTO_FOLDER_ID_NOT_COLUMN},
        {{VARIANT::Missing(), VARIANT::I4(1)}, AUTO_ERROR_ARGUMENT},
        {{VARIANT::Bstr("Again"), Table("regions")}, AUTO_ERROR_ARGUMENT},
    };
    for (const auto& r : refused) EXPECT_EQ(AutoErrorOf(pItems, "AddItem", DISPATCH_METHOD, r.args), r.error) << r.error;
    EXPECT_EQ(CountOf(pItems), 5);
}

TEST_F(AutoFolderItemsTest, AFoldersChildrenAreEnumeratedInOrder) {
    VARIANT folder = DispatchCallMethod(Folders(), "AddFolder", {VARIANT::Missing(), Table("regions")});
    VARIANT items = DispatchGet(folder.GetDispatch(), "Items");
    IDispatch* pItems = items.GetDispatch();
    const LONG nCount = CountOf(pItems);
    ASSERT_GE(nCount, 2);
    VARIANT unknown = DispatchGet(pItems, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    ASSERT_EQ(unknown.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)), S_OK);
    VARIANT element;
    ULONG nFetched = 0;
    ASSERT_EQ(pEnum->Next(1, &element, &nFetched), S_OK);
    EXPECT_EQ(element.GetDispatch(), DispatchCallMethod(pItems, "Item", {VARIANT::I4(1)}).GetDispatch());
    // A clone goes on from the same place.
    IEnumVARIANT* pClone = nullptr;
    ASSERT_EQ(pEnum->Clone(&pClone), S_OK);
    VARIANT next;
    ASSERT_EQ(pClone->Next(1, &next, &nFetched), S_OK);
    EXPECT_EQ(next.GetDispatch(), DispatchCallMethod(pItems, "Item", {VARIANT::I4(2)}).GetDispatch());
    std::vector<VARIANT> rest(static_cast<size_t>(nCount));
    EXPECT_EQ(pEnum->Next(static_cast<ULONG>(nCount), rest.data(), &nFetched), S_FALSE);
    EXPECT_EQ(nFetched, static_cast<ULONG>(nCount - 1));
    pClone->Release();
    pEnum->Release();

    // The top folder list enumerates too.
    VARIANT top = DispatchGet(Folders(), "_NewEnum");
    EXPECT_NE(top.GetUnknown(), nullptr);
}

}  // namespace
