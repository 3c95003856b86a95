// The wrapper registry, the collections and their enumerator over a small
// model: a shelf owning its books.
#include <gtest/gtest.h>

#include "AutoCollection.h"
#include "AutoErrors.h"
#include "AutoPointers.h"
#include "ZelTextIds.h"

namespace {

// Drives the collection and enumerator code through late-bound calls on a shelf of three books.
// BooksOf looks up the shelf's collection wrapper under the key "Books". That collection reaches
// the book list through CBooksMech, which gets a wrapper for a book when one is asked for. Shelf
// and book wrappers share one registry keyed by model address, so the shelf's destructor removes
// those records, and each test ends by checking that the registry is empty.
class Book : public CObject {
public:
    explicit Book(const char* lpszTitle) : title(lpszTitle) {}
    CString title;
};

class Shelf : public CObject {
public:
    ~Shelf() override {
        // The model's owner drops the wrappers of a dying model object.
        for (POSITION pos = books.GetHeadPosition(); pos != nullptr;) {
            // GetNext returns the current book and moves pos on, so pos becomes null after the
            // last one and an empty list skips the loop.
            Book* pBook = static_cast<Book*>(books.GetNext(pos));
            // The record is found by the book's address, so it goes before the delete; left
            // behind, it could be taken for that of a later object at the same address.
            RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), pBook);
            delete pBook;
        }
        RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), this);
    }
    CObList books;
};

class AutoBook : public AutoObject<Book> {
public:
    using AutoObject<Book>::AutoObject;
    static const DispatchMap& ClassDispatchMap() {
        static const DispatchMember kMembers[] = {
            {"Title", 1, DispatchKind::Get, &DispatchThunk<AutoBook, &AutoBook::GetTitle>, nullptr},
        };
        // The map is built on the address of kMembers, so both are statics and outlive the call.
        static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
        return kMap;
    }

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetTitle(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->title); }
};

// The key registered here has to be the one GetBookAutoObject looks up, or the lookup would miss
// this entry.
void RegisterBookPointers(Book* pBook, CAutoObjAssoc& record) { RegisterLazyPointer<AutoBook>(record, "", pBook); }

CBaseAutoObject* GetBookAutoObject(Book* pBook) { return GetModelAutoObject<Book>(pBook, "", &RegisterBookPointers); }

class CBooksMech : public CObListOwnerCollMech<Book, COneParamAddCollMech> {
public:
    // The base is constructed before m_pShelf is set, so its argument has to use the parameter.
    explicit CBooksMech(Shelf* pShelf) : CObListOwnerCollMech(&pShelf->books), m_pShelf(pShelf) {}
    // The copy is built from the shelf alone, so no enumeration position travels with it, and the
    // caller receives a new object to own.
    CCollectionMech* Clone() override { return new CBooksMech(m_pShelf); }
    CBaseAutoObject* Add(const VARIANT& title) override {
        CString text;
        // The check comes before anything is created: a number such as I4(5) raises the error for
        // argument 1 and leaves the list as it was.
        if (!VariantIsString(title) || !VariantToString(title, text)) ThrowAutomationArgumentError(1);
        auto* pBook = new Book(text);
        // From here the shelf owns the book and deletes it in its destructor.
        m_pShelf->books.AddTail(pBook);
        return GetBookAutoObject(pBook);
    }

protected:
    CBaseAutoObject* WrapperOf(Book* pBook) override { return GetBookAutoObject(pBook); }

private:
    // Not owned; the shelf has to outlive any use of the list through this object.
    Shelf* m_pShelf;
};

using AutoBooks = AutoCollection<Shelf, CBooksMech, COneParamAddOwnerCollection>;

void RegisterShelfPointers(Shelf* pShelf, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoBooks>(record, "Books", pShelf);
}

// The tests call and compare the returned pointer but do not release it.
IDispatch* BooksOf(Shelf& shelf) {
    return GetModelAutoObject<Shelf>(&shelf, "Books", &RegisterShelfPointers)->GetIDispatch(FALSE);
}

CString TitleOf(const VARIANT& book) { return DispatchGet(book.GetDispatch(), "Title").GetBstr(); }

WORD ErrorOf(IDispatch* pDispatch, const char* lpszMember, std::initializer_list<VARIANT> args) {
    return DispatchErrorNumber(pDispatch, lpszMember, DISPATCH_METHOD, args);
}

class AutoCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* title : {"Alpha", "Beta", "Gamma"}) shelf->books.AddTail(new Book(title));
    }
    void TearDown() override {
        delete shelf;
        // Checked after the delete, since the shelf's destructor is what removes the remaining
        // records. A test that deleted the shelf itself leaves null here, and deleting null does
        // nothing.
        EXPECT_EQ(GetAutoObjAssocRegistry().GetCount(), 0u);
    }
    Shelf* shelf = new Shelf;
};

TEST_F(AutoCollectionTest, ItemCountAndTheSameWrapperTwice) {
    IDispatch* pBooks = BooksOf(*shelf);
    EXPECT_EQ(pBooks, BooksOf(*shelf));
    EXPECT_EQ(DispatchGet(pBooks, "Count").GetI4(), 3);
    EXPECT_EQ(TitleOf(DispatchCallMethod(pBooks, "Item", {VARIANT::I4(2)})), "Beta");
    // Member names match in any case and a byte serves as an index; indexes count from 1, so 3 is
    // Gamma.
    EXPECT_EQ(TitleOf(DispatchCallMethod(pBooks, "item", {VARIANT::UI1(3)})), "Gamma");
    // No index: the first element.
    EXPECT_EQ(TitleOf(DispatchCallMethod(pBooks, "Item", {})), "Alpha");
    // Holding the first result keeps that wrapper alive, so the second lookup can be compared with
    // it by address.
    const VARIANT first = DispatchCallMethod(pBooks, "Item", {VARIANT::I2(1)});
    EXPECT_EQ(first.GetDispatch(), DispatchCallMethod(pBooks, "Item", {VARIANT::I4(1)}).GetDispatch());
    // A name means nothing to this strategy: a null object.
    EXPECT_EQ(DispatchCallMethod(pBooks, "Item", {VARIANT::Bstr("Beta")}).GetDispatch(), nullptr);
    for (LONG bad : {0, -1, 4}) EXPECT_EQ(ErrorOf(pBooks, "Item", {VARIANT::I4(bad)}), IDS_AUTO_BAD_INDEX) << bad;
    EXPECT_EQ(DispatchGet(pBooks, "Parent").GetDispatch(), nullptr);
    // Every wrapper answers Application, whose Name is the title.
    const VARIANT app = DispatchGet(pBooks, "Application");
    EXPECT_FALSE(DispatchGet(app.GetDispatch(), "Name").GetBstr().IsEmpty());
    // Count is read-only.
    EXPECT_EQ(DispatchTry(pBooks, "Count", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)}, nullptr, nullptr),
              CTL_E_SETNOTSUPPORTED);
}

TEST_F(AutoCollectionTest, EnumeratorsAreIndependentClones) {
    IDispatch* pBooks = BooksOf(*shelf);
    CAutoObjAssoc* pRecord = FindAutoObjAssoc(GetAutoObjAssocRegistry(), shelf);
    ASSERT_NE(pRecord, nullptr);

    VARIANT enumA = DispatchGet(pBooks, "_NewEnum");
    VARIANT enumB = DispatchGet(pBooks, "_NewEnum");
    EXPECT_EQ(pRecord->GetLiveListCount(), 2u);
    IEnumVARIANT* pA = nullptr;
    IEnumVARIANT* pB = nullptr;
    ASSERT_EQ(enumA.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pA)), S_OK);
    ASSERT_EQ(enumB.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pB)), S_OK);

    VARIANT out[3];
    // Starts at a value no call here should return, so a count left unwritten would show.
    ULONG fetched = 9;
    EXPECT_EQ(pA->Skip(1), S_OK);
    EXPECT_EQ(pA->Next(1, out, &fetched), S_OK);
    EXPECT_EQ(TitleOf(out[0]), "Beta");
    // The other enumeration starts at the first element.
    EXPECT_EQ(pB->Next(3, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(TitleOf(out[0]), "Alpha");
    // A has passed Alpha and Beta, so one of the three requested is left: S_FALSE with a count of
    // 1. The slot that held Beta from B's call is emptied.
    EXPECT_EQ(pA->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(TitleOf(out[0]), "Gamma");
    EXPECT_EQ(out[1].GetType(), VT_EMPTY);
    // The count pointer may be null only when a single element is requested.
    EXPECT_EQ(pA->Next(2, out, nullptr), E_INVALIDARG);
    EXPECT_EQ(pA->Reset(), S_OK);
    EXPECT_EQ(pA->Skip(0), S_OK);
    // Five steps over three books stop at the end and report S_FALSE, so the next fetch finds
    // nothing.
    EXPECT_EQ(pA->Skip(5), S_FALSE);
    EXPECT_EQ(pA->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    IEnumVARIANT* pC = nullptr;
    ASSERT_EQ(pB->Clone(&pC), S_OK);
    EXPECT_EQ(pRecord->GetLiveListCount(), 3u);
    pC->Release();
    pA->Release();
    pB->Release();
    for (VARIANT& v : out) v = VARIANT();
    // The variants hold references of their own besides those from QueryInterface, so the live
    // count reaches zero only after these are cleared too.
    enumA = VARIANT();
    enumB = VARIANT();
    EXPECT_EQ(pRecord->GetLiveListCount(), 0u);
    EXPECT_EQ(FindAutoObjAssoc(GetAutoObjAssocRegistry(), shelf), pRecord);
}

TEST_F(AutoCollectionTest, AddHandsOverTheCreationReference) {
    IDispatch* pBooks = BooksOf(*shelf);
    VARIANT added = DispatchCallMethod(pBooks, "Add", {VARIANT::Bstr("Delta")});
    EXPECT_EQ(DispatchGet(pBooks, "Count").GetI4(), 4);
    EXPECT_EQ(TitleOf(added), "Delta");
    // Add appends, so the new book is the tail.
    Book* pDelta = static_cast<Book*>(shelf->books.GetTail());
    ASSERT_NE(FindAutoObjAssoc(GetAutoObjAssocRegistry(), pDelta), nullptr);
    // The client's only reference goes: the record goes with the wrapper.
    added = VARIANT();
    EXPECT_EQ(FindAutoObjAssoc(GetAutoObjAssocRegistry(), pDelta), nullptr);
    EXPECT_EQ(ErrorOf(pBooks, "Add", {VARIANT::I4(5)}), AUTO_ERROR_ARGUMENT);
}

TEST_F(AutoCollectionTest, ADyingModelDisconnectsItsWrappers) {
    VARIANT books = VARIANT::Dispatch(BooksOf(*shelf));
    VARIANT enumerator = DispatchGet(books.GetDispatch(), "_NewEnum");
    delete shelf;
    // Keeps TearDown from deleting the shelf a second time.
    shelf = nullptr;
    // The client still holds both; every call fails, nothing touches the shelf.
    VARIANT result;
    EXPECT_EQ(DispatchTry(books.GetDispatch(), "Count", DISPATCH_PROPERTYGET, {}, &result, nullptr),
              RPC_E_DISCONNECTED);
    books = VARIANT();
    enumerator = VARIANT();
}

}  // namespace
