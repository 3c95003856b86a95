// Query references: catalog references that find their value again by a
// re-keyed identifier or by path and report error 102 otherwise, pinned
// copies, and references to other query columns.
#include "QueryTestSupport.h"

#include "ArchiveMode.h"
#include "Cloning.h"
#include "ZelArchiveTestSupport.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

using namespace qtest;

namespace {

class CatalogReferenceTest : public QueryTest {
protected:
    void SetUp() override { OpenCatalog(); }
};

TEST_F(CatalogReferenceTest, ReKeyedIdentifierResolvesThroughTheIdsMap) {
    AtQCatRef reference(m_pMargin);
    EXPECT_EQ(reference.GetValue(), m_pMargin);
    // The catalog re-keys the item; the map tells the old text the new one.
    const CatListID oldId = m_pMargin->GetID();
    CatListID newId(oldId.GetTime(), oldId.GetSerial() + 1000);
    m_pMargin->SetID(newId);
    m_catalog.GetIdsMap()->Insert(oldId.ToString(), newId.ToString());
    m_pMargin->SetName("Renamed margin");  // and the path no longer helps

    reference.ForgetResolvedValue();
    EXPECT_EQ(reference.GetValue(), m_pMargin);
    EXPECT_EQ(reference.GetStoredPath(), m_pMargin->GetPath());
}

// A carried catalog value is held by count. A damaged transfer that names,
// as the carried value, an object that another reader owns alone is refused:
// otherwise the reference would release what its owner deletes.
TEST_F(CatalogReferenceTest, ACarriedValueOwnedElsewhereIsRefused) {
    AtQCatRef reference(m_pMargin);
    ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(m_pMargin);
        ar.WriteObject(&reference);
    });
    zeltest::LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<CObject> pOwned(ar.ReadOwnedObject(nullptr));
        ASSERT_NE(pOwned, nullptr);
        try {
            CObject* pCopy = ar.ReadOwnedObject(RUNTIME_CLASS(AtQCatRef));
            ADD_FAILURE() << "no exception";
            pOwned.reset();
            static_cast<AtQCatRef*>(pCopy)->Release();
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

// A copy of a reference that carries its own copy of the catalog value
// (as a report's query holds it) shares that value by count: it outlives
// the reference it was copied from (the Data page's Edit Definition copies
// a column's expression and lets the old one go).
TEST_F(CatalogReferenceTest, ACopyOfACarryingReferenceKeepsTheCarriedValueAlive) {
    AtQCatRef source(m_pMargin);
    zeltest::Bytes bytes;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        bytes = zeltest::StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&source); });
    }
    AtQCatRef* pCarrying = nullptr;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
            pCarrying = static_cast<AtQCatRef*>(ar.ReadOwnedObject(RUNTIME_CLASS(AtQCatRef)));
        });
    }
    ASSERT_NE(pCarrying, nullptr);
    ASSERT_NE(pCarrying->GetValue(), nullptr);
    ASSERT_NE(pCarrying->GetValue(), m_pMargin);
    // The copy an edited expression makes of its tokens.
    AtQCatRef* pCopy = CloneAs<AtQCatRef>(pCarrying, ZEL_ARCHIVE_COPY_SHARED_REFS);
    ASSERT_NE(pCopy, nullptr);
    pCarrying->Release();
    ASSERT_NE(pCopy->GetValue(), nullptr);
    EXPECT_EQ(pCopy->GetValue()->GetName(), "Margin");
    EXPECT_FALSE(pCopy->ContainsAggregate());
    pCopy->Release();
}

TEST_F(CatalogReferenceTest, UnknownIdentifierFallsBackToThePath) {
    AtQCatRef reference(m_pVolume);
    reference.SetID(CatListID(CTime(12345), 777));  // known nowhere
    reference.ForgetResolvedValue();
    EXPECT_EQ(reference.GetValue(), m_pVolume);
    EXPECT_EQ(reference.GetID(), m_pVolume->GetID());
}

TEST_F(CatalogReferenceTest, AValueGoneEitherWayIsErrorOneHundredTwoOnce) {
    AtPowerQuery query;
    AtQCatRef reference(m_pVolume);
    m_pSales->RemoveChild(m_pVolume);
    std::unique_ptr<AtExpr> gone(m_pVolume);
    reference.ForgetResolvedValue();
    EXPECT_EQ(reference.GetValue(), nullptr);
    EXPECT_FALSE(reference.ContainsAggregate());
    EXPECT_EQ(reference.BuildRequestExpr(), nullptr);

    CObList& errors = query.GetErrorList();
    {
        CurrentQueryScope scope(&query);
        EXPECT_FALSE(reference.Validate(&errors, FALSE));
        EXPECT_FALSE(reference.Validate(&errors, FALSE));
    }
    ASSERT_EQ(errors.GetCount(), 1);
    auto* pError = static_cast<QueryExeError*>(errors.GetHead());
    EXPECT_EQ(pError->GetCodeValue(), 102);
    EXPECT_EQ(pError->GetQueryId(), query.GetQueryId());
    ASSERT_EQ(pError->GetArgumentCount(), 1);
    EXPECT_EQ(pError->GetArguments()[0], "\\Sales\\Volume");
    // Quietly: no error, still not valid.
    EXPECT_FALSE(reference.Validate(nullptr, TRUE));
}

TEST_F(CatalogReferenceTest, APinnedCopyStaysUntilUnpinned) {
    AtQCatRef reference(m_pMargin);
    reference.PinResolvedValue(TRUE);
    AtValue* pPinned = reference.GetValue();
    ASSERT_NE(pPinned, nullptr);
    EXPECT_NE(pPinned, m_pMargin);
    EXPECT_EQ(pPinned->GetName(), "Margin");
    m_pMargin->SetName("Changed");
    EXPECT_EQ(reference.GetValue(), pPinned);
    EXPECT_EQ(reference.GetName(), "Margin");
    reference.PinResolvedValue(FALSE);
    EXPECT_EQ(reference.GetValue(), m_pMargin);
    EXPECT_EQ(reference.GetName(), "Changed");
}

TEST_F(CatalogReferenceTest, CollectsItselfOnce) {
    AtQCatRef reference(m_pMargin);
    CObList found;
    reference.CollectCatalogReferences(found);
    reference.CollectCatalogReferences(found);
    EXPECT_EQ(found.GetCount(), 1);
    EXPECT_TRUE(reference.IsOrUses(&reference));
    EXPECT_TRUE(reference.IsOrUses(m_pMargin));
}

TEST(QueryReference, FollowsItsColumn) {
    AtPowerQuery query;
    AtQCol* pAmount = AddPlainColumn(query, "Amount");
    AtQRef reference(pAmount);
    EXPECT_EQ(reference.GetName(), "Amount");
    EXPECT_EQ(reference.GetDataType(), pAmount->GetDataType());
    EXPECT_EQ(reference.GetID(), pAmount->GetExpression()->GetID());
    EXPECT_TRUE(reference.RefersToColumn(pAmount));
    EXPECT_TRUE(reference.IsSingleOperand());
    CString path;
    reference.GetPath(path);
    EXPECT_EQ(path, "\\Amount");

    AtQCol empty;
    AtQRef toEmpty(&empty);
    EXPECT_TRUE(toEmpty.GetID().IsNull());
    EXPECT_FALSE(toEmpty.ContainsAggregate());
}

TEST(QueryReference, RebindsToTheColumnWithItsIdentifier) {
    AtPowerQuery source, target;
    AtQCol* pAmount = AddPlainColumn(source, "Amount");
    AtQCol* pCopy = AddPlainColumn(target, "Amount copy");
    pCopy->SetObjectID(pAmount->GetObjectID());
    AtQCol* pStranger = AddPlainColumn(target, "Stranger");

    AtQRef reference(pAmount);
    CObList targetColumns;
    targetColumns.AddTail(pCopy);
    // Still one of the given query's report columns: nothing changes.
    EXPECT_TRUE(reference.RebindToColumns(&targetColumns, &source));
    EXPECT_EQ(reference.GetColumn(), pAmount);
    EXPECT_TRUE(reference.RebindToColumns(&targetColumns, &target));
    EXPECT_EQ(reference.GetColumn(), pCopy);

    AtQRef other(pStranger);
    CObList none;
    CStringList missing;
    EXPECT_TRUE(other.CanRebindTo(&none, &missing));  // its expression reads no other column
    EXPECT_TRUE(missing.IsEmpty());
    auto* pBare = new AtQCol(kNumberSqlType, "Bare", 0);  // no expression to fall back on
    target.AddColumn(pBare, -1, FALSE, FALSE);
    AtQRef toBare(pBare);
    CObList unrelated;
    unrelated.AddTail(pAmount);
    EXPECT_FALSE(toBare.CanRebindTo(&unrelated, &missing));
    ASSERT_EQ(missing.GetCount(), 1);
    EXPECT_EQ(missing.GetHead(), "Bare");
}

}  // namespace
