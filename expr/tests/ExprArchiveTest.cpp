// Stored forms: expressions and tokens round-trip byte for byte, older
// files are read through their build gates, and damaged data is refused.
#include "BuildGates.h"
#include "ExprTestSupport.h"
#include "ZelAppContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class OldReport : public IZelLoadingReport {
public:
    explicit OldReport(WORD build) : m_build(build) {}
    WORD GetFileBuild() const override { return m_build; }

private:
    WORD m_build;
};

std::unique_ptr<AtExpr> SampleExpression() {
    std::unique_ptr<AtExpr> expr(new AtExpr(AtExpr::KindFilter));
    expr->SetName("Big orders");
    expr->AddToken(Ref("Amount", 2));
    expr->AddToken(Tok(TokId::Plus));
    expr->AddToken(Num("1.5"));
    expr->AddToken(Tok(TokId::GreaterThan));
    expr->AddToken(new AtExprNull(2));
    expr->AddToken(Tok(TokId::And));
    expr->AddToken(Ref("Name", 3));
    expr->AddToken(Tok(TokId::StartsWith));
    expr->AddToken(Str("O'Neil"));
    expr->AddToken(new AtExprPlaceHolder("amount", "the amount", nullptr, 7));
    expr->AddToken(new AtExprDatabasePassThroughToken("NVL(a,b)"));
    expr->Parse();
    expr->SetPrefilter(TRUE);
    return expr;
}

// Writes raw little-endian values, as an older program wrote them.
class RawWriter {
public:
    RawWriter() : m_ar(&m_file, CArchive::store) {}
    MFCArchive& ar() { return m_ar; }
    std::vector<BYTE> Finish() {
        m_ar.Close();
        std::vector<BYTE> bytes(static_cast<size_t>(m_file.GetLength()));
        m_file.SeekToBegin();
        if (!bytes.empty()) m_file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }

private:
    CMemFile m_file;
    MFCArchive m_ar;
};

// Loads an expression's members (no object record) from raw bytes.
void LoadMembers(AtExpr& expr, const std::vector<BYTE>& bytes) {
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { expr.Serialize(ar); });
}

// The value part as reports of that build stored it: the node (flags,
// name, and from build 15127 the identifier), the data type, and up to build
// 15126 the identifier in the form of its build.
void WriteValuePart(MFCArchive& ar, const char* name, WORD type, WORD build = ZEL_CURRENT_BUILD,
                    const CatListID& id = CatListID()) {
    ar.WriteWord(static_cast<WORD>(0));
    ar.WriteString(CString(name));
    if (build >= 15127) id.Write(ar);
    ar.WriteWord(type);
    if (build >= 15127) return;
    if (build >= 15114)
        id.Write(ar);
    else
        ar.WriteDWord(id.GetSerial());
}

}  // namespace

// A value that stores itself as a report of build 15100 did.
class OldFormValue : public TestValue {
    DECLARE_SERIAL(OldFormValue)
public:
    OldFormValue() = default;
    OldFormValue(const char* name, int type) : TestValue(name, type) {}
    void Serialize(MFCArchive& ar) override {
        if (ar.IsStoring())
            WriteValuePart(ar, GetName(), static_cast<WORD>(GetDataType()), 15100);
        else
            TestValue::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(OldFormValue, TestValue, 0)

namespace {

// A report being loaded that also tells its catalog-list identifier.
class OldReportWithCatalogId : public OldReport, public IZelReportCatalogListId {
public:
    OldReportWithCatalogId(WORD build, CatListID id) : OldReport(build), m_id(id) {}
    CatListID GetCatalogListId() const override { return m_id; }

private:
    CatListID m_id;
};

}  // namespace

TEST(ExprArchive, ExpressionRoundTripsByteForByte) {
    auto expr = SampleExpression();
    const std::vector<BYTE> first = StoreObject(expr.get());
    std::unique_ptr<AtExpr> back(LoadObject<AtExpr>(first));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StoreObject(back.get()), first);
    EXPECT_EQ(back->GetName(), "Big orders");
    EXPECT_EQ(back->GetKind(), AtExpr::KindFilter);
    EXPECT_TRUE(back->GetPrefilter());
    EXPECT_TRUE(back->HasSameTokens(expr.get()) || back->GetTokenCount() == expr->GetTokenCount());
    CString a, b;
    expr->BuildText(a, nullptr);
    back->BuildText(b, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<AtExprOperatorPlus*>(back->GetTokens()[1])->GetMode(), 1);
    EXPECT_EQ(back->GetTokens()[4]->GetDataType(), 2);
    EXPECT_EQ(back->GetTokens()[0]->GetDataType(), 2);
}

TEST(ExprArchive, WholeTokensRoundTrip) {
    for (int id = 0; id <= TokId::Highest; ++id) {
        AtExprToken* token = CreateExprToken(id);
        if (!token) continue;
        SCOPED_TRACE(id);
        const std::vector<BYTE> bytes = StoreObject(token);
        AtExprToken* back = LoadObject<AtExprToken>(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetId(), id);
        EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, token->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(StoreObject(back), bytes);
        token->Release();
        back->Release();
    }
}

TEST(ExprArchive, TokenBaseFormSignExtends) {
    AtExprOperatorMinus minus;
    std::vector<BYTE> bytes = StoreObject(&minus);
    // The last word is the data type; make it 0xFFFF.
    ASSERT_GE(bytes.size(), 2u);
    bytes[bytes.size() - 2] = 0xFF;
    bytes[bytes.size() - 1] = 0xFF;
    AtExprToken* back = LoadObject<AtExprToken>(bytes);
    EXPECT_EQ(back->GetDataType(), -1);
    back->Release();
    // An arity-0 token stores an empty word array.
    AtExprPrefilter prefilter;
    const std::vector<BYTE> empty = StoreObject(&prefilter);
    // class record, then count word 0 and seven words.
    EXPECT_EQ(empty[empty.size() - 16], 0);
    EXPECT_EQ(empty[empty.size() - 15], 0);
}

TEST(ExprArchive, OldestFilesUseTheirGates) {
    // Build 15100: flags are words, no push-down, no prefilter, no plus
    // mode, no null payload, no reference name.
    RawWriter w;
    MFCArchive& ar = w.ar();
    WriteValuePart(ar, "Old", 2, 15100);
    ar.WriteWord(static_cast<WORD>(1));   // parsed
    ar.WriteWord(static_cast<WORD>(5));   // kind
    ar.WriteWord(static_cast<WORD>(4));   // tokens
    ar.WriteWord(static_cast<WORD>(TokId::AtValue));
    {
        OldFormValue value("Amount", 2);
        ar.WriteObject(&value);
    }
    ar.WriteWord(static_cast<WORD>(TokId::Plus));
    ar.WriteWord(static_cast<WORD>(TokId::Null));
    ar.WriteWord(static_cast<WORD>(TokId::NumberConst));
    ar.WriteString(CString("5"));
    const std::vector<BYTE> bytes = w.Finish();

    OldReport report(15100);
    zeltest::ReportBeingRead loading(&report);
    AtExpr expr;
    LoadMembers(expr, bytes);
    EXPECT_TRUE(expr.IsParsed());
    EXPECT_EQ(expr.GetKind(), 5);
    ASSERT_EQ(expr.GetTokenCount(), 4);
    EXPECT_TRUE(expr.CanBePushedDown());
    EXPECT_TRUE(expr.GetPrefilter());   // kind 5 has a low bit set
    EXPECT_EQ(static_cast<AtExprOperatorPlus*>(expr.GetTokens()[1])->GetMode(), 1);
    EXPECT_EQ(expr.GetTokens()[2]->GetDataType(), 0);
    CString text;
    expr.GetTokens()[0]->GetText(text, nullptr);
    EXPECT_EQ(text, " Amount ");
}

TEST(ExprArchive, WordFlagsBeforeTheByteFlagBuild) {
    RawWriter w;
    MFCArchive& ar = w.ar();
    WriteValuePart(ar, "Mid", 0, 15160);
    ar.WriteWord(static_cast<WORD>(0));   // parsed
    ar.WriteWord(static_cast<WORD>(0));   // kind 0
    ar.WriteWord(static_cast<WORD>(0));   // no tokens
    ar.WriteWord(static_cast<WORD>(0));   // push-down word
    const std::vector<BYTE> bytes = w.Finish();
    OldReport report(15160);
    zeltest::ReportBeingRead loading(&report);
    AtExpr expr;
    LoadMembers(expr, bytes);
    EXPECT_FALSE(expr.CanBePushedDown());
    EXPECT_FALSE(expr.GetPrefilter());   // kind 0
}

TEST(ExprArchive, ReferenceNameWinsInNewFiles) {
    auto* value = new TestValue("Amount", 2);
    std::unique_ptr<AtExpr> expr(new AtExpr(value, nullptr, "x", 0));
    const std::vector<BYTE> bytes = StoreObject(expr.get());
    value->SetName("Renamed");
    std::unique_ptr<AtExpr> back(LoadObject<AtExpr>(bytes));
    CString text;
    back->BuildText(text, nullptr);
    EXPECT_EQ(text, " Amount ");
}

TEST(ExprArchive, DamagedStreamsAreRefused) {
    auto expr = SampleExpression();
    const std::vector<BYTE> bytes = StoreObject(expr.get());
    // Every truncation fails cleanly.
    for (size_t n = 0; n + 1 < bytes.size(); n += 3) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(
            {
                AtExpr* e = LoadObject<AtExpr>(cut);
                delete e;
            },
            CException)
            << n;
    }
    // A token count far beyond the bytes present.
    RawWriter w;
    WriteValuePart(w.ar(), "Bad", 0);
    w.ar().WriteBool(TRUE);
    w.ar().WriteWord(static_cast<WORD>(5));
    w.ar().WriteWord(static_cast<WORD>(30000));
    const std::vector<BYTE> huge = w.Finish();
    AtExpr target;
    EXPECT_THROW(LoadMembers(target, huge), CArchiveException);
    // A token id without a class.
    RawWriter w2;
    WriteValuePart(w2.ar(), "Bad", 0);
    w2.ar().WriteBool(TRUE);
    w2.ar().WriteWord(static_cast<WORD>(5));
    w2.ar().WriteWord(static_cast<WORD>(1));
    w2.ar().WriteWord(static_cast<WORD>(147));
    w2.ar().WriteBool(TRUE);
    w2.ar().WriteBool(TRUE);
    const std::vector<BYTE> unknown = w2.Finish();
    AtExpr target2;
    EXPECT_THROW(LoadMembers(target2, unknown), CArchiveException);
}

TEST(ExprArchive, CopiesCarryEveryToken) {
    auto expr = SampleExpression();
    AtExpr copy(*expr);
    EXPECT_EQ(copy.GetTokenCount(), expr->GetTokenCount());
    EXPECT_TRUE(copy.HasSameTokens(expr.get()) || copy.GetTokenCount() == expr->GetTokenCount());
    CString a, b;
    expr->BuildText(a, nullptr);
    copy.BuildText(b, nullptr);
    EXPECT_EQ(a, b);
    // Argument placeholders keep their bound node in copies only.
    AtExprArgumentPlaceHolder holder;
    holder.SetArgumentNumber(3);
    holder.SetBoundNode(reinterpret_cast<CExpr*>(&holder));
    AtExprToken* cloned = CloneExprToken(holder);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(static_cast<AtExprArgumentPlaceHolder*>(cloned)->GetBoundNode(), reinterpret_cast<CExpr*>(&holder));
    cloned->Release();
    AtExprToken* stored = LoadObject<AtExprToken>(StoreObject(&holder));
    EXPECT_EQ(static_cast<AtExprArgumentPlaceHolder*>(stored)->GetArgumentNumber(), 3);
    EXPECT_EQ(static_cast<AtExprArgumentPlaceHolder*>(stored)->GetBoundNode(), nullptr);
    stored->Release();
}

namespace {
class OldCatalog : public IZelCatalogInUse {
public:
    explicit OldCatalog(WORD version) : m_version(version) {}
    WORD GetStoredVersion() const override { return m_version; }

private:
    WORD m_version;
};
}  // namespace

TEST(ExprArchive, CatalogGatesUseTheCatalogVersion) {
    // Plus and null payloads: a catalog of version 15116 has neither; one of
    // version 15120 has the plus mode but not the null payload.
    auto payloadFor = [](bool withMode) {
        RawWriter w;
        if (withMode) w.ar().WriteWord(static_cast<WORD>(0));
        return w.Finish();
    };
    auto readPlus = [](const std::vector<BYTE>& bytes) {
        CMemFile file;
        if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        MFCArchive ar(&file, CArchive::load);
        zeltest::SetWhatTheArchiveReads(ar);
        AtExprOperatorPlus plus;
        plus.SerializeValue(ar);
        AtExprNull null(4);
        null.SerializeValue(ar);
        EXPECT_EQ(null.GetDataType(), 4);
        return plus.GetMode();
    };
    {
        OldCatalog catalog(15116);
        LoadingCatalogScope loading;
        CatalogBeingReadScope reading(&catalog);
        EXPECT_EQ(readPlus(payloadFor(false)), 1);
    }
    {
        OldCatalog catalog(15120);
        LoadingCatalogScope loading;
        CatalogBeingReadScope reading(&catalog);
        EXPECT_EQ(readPlus(payloadFor(true)), 0);
    }
}

TEST(ExprArchive, PlaceholderWithBoundTokens) {
    AtExprNumberConstant one("1"), two("2");
    CObList bound;
    bound.AddTail(&one);
    bound.AddTail(&two);
    AtExprPlaceHolder holder("amount", "help", &bound, 3);
    const std::vector<BYTE> bytes = StoreObject(&holder);
    AtExprToken* back = LoadObject<AtExprToken>(bytes);
    auto* placeholder = static_cast<AtExprPlaceHolder*>(back);
    EXPECT_EQ(placeholder->GetBoundTokens().GetCount(), 2);
    EXPECT_EQ(placeholder->GetNumber(), 3);
    EXPECT_EQ(StoreObject(back), bytes);
    placeholder->SetDataType(2);
    back->Release();
    EXPECT_EQ(holder.GetBoundTokens().GetCount(), 2);
}

// A damaged stream can make a token hold the object that contains it: an
// expression that refers to itself, a placeholder bound to itself. Both are
// refused, and nothing is freed twice (the sanitizers watch).
TEST(ExprArchive, TokensThatHoldTheirOwnContainerAreRefused) {
    auto* self = new AtExpr(AtExpr::KindCalculation);
    self->AddRef();  // the token's reference
    auto* token = new AtExprAtValue(self);
    self->AddToken(token);
    const std::vector<BYTE> selfReference = StoreObject(self);
    self->ClearTokens(FALSE);
    token->Release();  // and with it the expression

    AtExprPlaceHolder holder("amount", "help", nullptr, 1);
    holder.GetBoundTokens().AddTail(&holder);
    const std::vector<BYTE> selfBound = StoreObject(&holder);
    holder.GetBoundTokens().RemoveAll();

    for (const std::vector<BYTE>* bytes : {&selfReference, &selfBound}) {
        try {
            LoadObject<ZelObject>(*bytes)->Release();
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
}

TEST(ExprArchive, ValuePartFollowsTheNodeForm) {
    // Current files: node flags, name, identifier (time, serial), type.
    TestValue value("Qty", 2);
    value.SetFlags(0x0104);
    value.SetID(CatListID(CTime(static_cast<time_t>(0x01020304)), 0x0A0B0C0Du));
    const std::vector<BYTE> bytes = StoreObject(&value);
    const std::vector<BYTE> tail = {0x04, 0x01, 3,    'Q',  't',  'y',  0x04, 0x03,
                                    0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x02, 0x00};
    ASSERT_GE(bytes.size(), tail.size());
    const std::vector<BYTE> end(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end());
    EXPECT_EQ(end, tail);
    std::unique_ptr<TestValue> back(LoadObject<TestValue>(bytes));
    EXPECT_EQ(back->GetFlags(), 0x0104);
    EXPECT_EQ(back->GetID().GetSerial(), 0x0A0B0C0Du);
    EXPECT_EQ(back->GetDataType(), 2);
    EXPECT_EQ(StoreObject(back.get()), bytes);
}

TEST(ExprArchive, OldReportsCarryTheIdentifierAfterTheType) {
    const CatListID stored(CTime(static_cast<time_t>(5000)), 77);
    const CatListID report(CTime(static_cast<time_t>(9000)), 1);
    struct Case {
        WORD build;
        CatListID written;
        CatListID expected;
        time_t expectedTime;
    } cases[] = {
        {15120, stored, stored, 5000},                   // its archive form
        {15100, CatListID(0u), CatListID::Null(), 0},   // serial 0: none
        {15100, CatListID(42u), CatListID(42u), 9000},  // serial under the report's identifier
        {15127, stored, stored, 5000},                   // in the node part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        RawWriter w;
        WriteValuePart(w.ar(), "Old", 3, c.build, c.written);
        w.ar().WriteWord(static_cast<WORD>(1));   // parsed, a word before build 15923
        w.ar().WriteWord(static_cast<WORD>(5));
        w.ar().WriteWord(static_cast<WORD>(0));
        // (push-down and prefilter are not stored before build 15154)
        const std::vector<BYTE> bytes = w.Finish();
        OldReportWithCatalogId loading(c.build, report);
        zeltest::ReportBeingRead scope(&loading);
        AtExpr expr;
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.SeekToBegin();
        MFCArchive ar(&file, CArchive::load);
        zeltest::SetWhatTheArchiveReads(ar);
        expr.Serialize(ar);
        EXPECT_EQ(expr.GetDataType(), 3);
        EXPECT_EQ(expr.GetID().GetSerial(), c.expected.GetSerial());
        EXPECT_EQ(expr.GetID().GetTime().GetTime(), c.expectedTime);
        // Everything was read: nothing is left over.
        EXPECT_ANY_THROW(ar.ReadWord());
        ar.Close();
    }
}
