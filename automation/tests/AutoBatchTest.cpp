// A batch description read and written through its properties and its
// stream form, as a client and the batch runner exchange it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "AutoBatch.h"
#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"

namespace {

// Owns the single reference a new description starts with and gives it back in the destructor. It
// is used in place and not copied, since a copy would release the same object again.
struct BatchRef {
    CBatchDescription* p = new CBatchDescription;
    ~BatchRef() { p->Release(); }
    // Callers do not release this pointer; the reference held in p keeps the object alive.
    IDispatch* Dispatch() { return p->GetIDispatch(FALSE); }
};

// A single answer ("Order Year") and a list with use values ("Regions").
void AddSampleAnswers(CBatchDescription& batch) {
    auto pYear = std::make_unique<CBatchedPromptValue>(CBatchedPromptValue::SingleValue);
    pYear->SetValueText("2021");
    batch.SetPromptAnswer("Order Year", std::move(pYear));
    auto pRegions = std::make_unique<CBatchedPromptValue>(CBatchedPromptValue::ValueList);
    // Values and use values are given in the same order: "North East" goes with "NE" and "Pacific"
    // with "PA".
    pRegions->AddValues({"North East", "Pacific"});
    pRegions->SetHasUseValues(TRUE);
    pRegions->AddUseValue("NE");
    pRegions->AddUseValue("PA");
    batch.SetPromptAnswer("Regions", std::move(pRegions));
}

// Binary mode keeps the zero bytes and line ends of a stream unchanged. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AutoBatchTest, TheStreamFormCarriesEveryMember) {
    BatchRef batch;
    IDispatch* pBatch = batch.Dispatch();
    // 255 is the first length that does not fit the one-byte form, because 0xFF there announces a
    // longer count. The text is then preceded by FF, FF, 00: the marker and 255 with its low byte
    // first.
    const CString longText(std::string(255, 'x').c_str());
    // The table serves twice, to fill the description and to check the loaded copy. It holds
    // members that read back exactly as they were put.
    const struct {
        const char* member;
        VARIANT value;
    } puts[] = {
        {"FileName", VARIANT::Bstr("/reports/sales.zmr")},
        {"DatabaseUserID", VARIANT::Bstr("")},
        {"DatabasePassword", VARIANT::Bstr("0065-012")},
        {"UserProfile", VARIANT::Bstr(longText)},
        {"ConnectString", VARIANT::Bstr(";;SQ;/data/s.db")},
        {"NumberOfRowsLimit", VARIANT::I4(5000)},
        {"IsolationLevel", VARIANT::I2(3)},
        {"ResultTableName", VARIANT::Bstr("result_7")},
        {"ResultTables", VARIANT::I2(2)},
        {"ResultTimeStamp", VARIANT::R8(45000.5)},
        {"Password", VARIANT::Bstr("0001")},
    };
    for (const auto& put : puts) DispatchPut(pBatch, put.member, put.value);
    // Any non-zero flag value stores 1; RemoteExecutable 5 lifts every restriction.
    DispatchPut(pBatch, "RowLimitExceeded", VARIANT::I2(-1));
    // With restriction flags set, RemoteExecutable reads as 0. Putting a non-zero value clears the
    // flags.
    batch.p->SetRestrictionFlags(6);
    EXPECT_EQ(DispatchGet(pBatch, "RemoteExecutable").GetI2(), 0);
    DispatchPut(pBatch, "RemoteExecutable", VARIANT::I2(5));
    EXPECT_EQ(batch.p->GetRestrictionFlags(), 0u);
    DispatchCallMethod(pBatch, "AddErrorString", {VARIANT::Bstr("table full")});
    AddSampleAnswers(*batch.p);

    // The call writes the stream to a file and returns its path. The test deletes that file
    // itself.
    const std::string path = DispatchCallMethod(pBatch, "GetRepresentation").GetBstr().GetString();
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Only the owner may read or write the file, which carries the database password and the other
    // sign-on texts.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string stream = ReadFile(path);
    unlink(path.c_str());
    EXPECT_EQ(stream, batch.p->Save());
    // A text of 255 characters takes 0xFF and a 16-bit length.
    EXPECT_NE(stream.find(std::string("\xFF\xFF\x00", 3) + std::string(255, 'x')), std::string::npos);

    BatchRef copy;
    ASSERT_EQ(copy.p->Load(stream), CBatchDescription::Loaded);
    // Saving the copy again must give the same bytes, which also covers members the checks below
    // do not read.
    EXPECT_EQ(copy.p->Save(), stream);
    for (const auto& put : puts) {
        VARIANT value = DispatchGet(copy.Dispatch(), put.member);
        VARIANT expected = put.value;
        // The type is compared before the value, so an I2 that came back as an I4 would fail even
        // with an equal number.
        EXPECT_EQ(value.GetType(), expected.GetType()) << put.member;
        if (expected.GetType() == VT_BSTR) {
            EXPECT_EQ(value.GetBstr(), expected.GetBstr()) << put.member;
        } else {
            double got = 0, wanted = 0;
            EXPECT_TRUE(VariantToDouble(value, got) && VariantToDouble(expected, wanted) && got == wanted) << put.member;
        }
    }
    // Kept out of the table because it does not read back as put: -1 went in and 1 is stored.
    EXPECT_EQ(DispatchGet(copy.Dispatch(), "RowLimitExceeded").GetI2(), 1);
    EXPECT_EQ(copy.p->GetErrors(), (std::vector<CString>{"table full"}));
    const CBatchedPromptValue* pAnswer = copy.p->GetPromptAnswer("Regions");
    ASSERT_NE(pAnswer, nullptr);
    EXPECT_EQ(pAnswer->GetKind(), CBatchedPromptValue::ValueList);
    EXPECT_EQ(pAnswer->GetUseValues(), (std::vector<CString>{"NE", "PA"}));
    EXPECT_EQ(copy.p->GetPromptAnswer("Order Year")->GetValueText(), "2021");

    // A stream cut anywhere, or claiming more entries than it holds, is
    // damaged and changes nothing.
    for (size_t n : {size_t{0}, size_t{10}, stream.size() / 2, stream.size() - 1}) {
        // Each cut is loaded into a fresh description. With one byte missing at the end the file
        // name is still whole in the stream, yet it must not be taken over.
        BatchRef damaged;
        EXPECT_EQ(damaged.p->Load(stream.substr(0, n)), CBatchDescription::Damaged) << n;
        EXPECT_TRUE(damaged.p->GetFileName().IsEmpty());
    }
    std::string huge = stream;
    // The sum is 2 + 2 + 14 + 1 + 18 + 4 = 41, where 1 is the length byte of the file name and 18
    // its characters. Byte 44 is the highest of the four count bytes, so 0x7F there claims more
    // than two thousand million entries. A member saved ahead of the count would shift this
    // offset.
    const size_t countAt = 2 + 2 + 14 + 1 + std::string("/reports/sales.zmr").size() + 4;
    huge[countAt + 3] = '\x7F';
    BatchRef damaged;
    EXPECT_EQ(damaged.p->Load(huge), CBatchDescription::Damaged);
}

TEST(AutoBatchTest, AnOlderPromptRecordHasNoUseValues) {
    BatchRef batch;
    auto pAnswer = std::make_unique<CBatchedPromptValue>(CBatchedPromptValue::ValueList);
    pAnswer->AddValues({"a", "b"});
    batch.p->SetPromptAnswer("P", std::move(pAnswer));
    std::string stream = batch.p->Save();
    // Version 2: the record lacks the has-use-values word.
    stream[2 + 2 + 12] = 2;
    // The search finds the name "P" behind its length byte of 1. The word to cut out starts 10
    // bytes after the name and is four bytes long; the version number and this cut have to go
    // together.
    const size_t at = stream.find(std::string("\x01P", 2)) + 2 + 4 + 1 + 1 + 4;
    stream.erase(at, 4);
    BatchRef copy;
    ASSERT_EQ(copy.p->Load(stream), CBatchDescription::Loaded);
    // Intact values show that the reader stayed in step with the shorter record.
    EXPECT_EQ(copy.p->GetPromptAnswer("P")->GetValues(), (std::vector<CString>{"a", "b"}));
    EXPECT_FALSE(copy.p->GetPromptAnswer("P")->HasUseValues());
}

// The seed corpus of the batch stream's fuzz target (scripts/run-fuzzers.sh
// asks for it): descriptions with every kind of prompt answer.
TEST(AutoBatchTest, WritesBatchSeedCorpusWhenAsked) {
    const char* lpszDir = std::getenv("ZEL_FUZZ_SEED_DIR");
    // An unset and an empty variable both skip the test, so an ordinary run writes no files.
    if (lpszDir == nullptr || *lpszDir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR is not set";
    BatchRef batch;
    batch.p->SetFileName("/reports/sales.zmr");
    batch.p->SetCatalogPath("/catalogs/sample.cat");
    batch.p->SetUserProfile("Analyst");
    batch.p->SetSqlText("SELECT region_name FROM regions WHERE region_name = ?");
    // The temporary stream is flushed and closed at the end of the statement. The directory has to
    // exist already, and a file of that name is overwritten.
    std::ofstream(std::string(lpszDir) + "/plain.batch", std::ios::binary) << batch.p->Save();
    // The same description goes on to the second file, so the two seeds differ just by the prompt
    // answers.
    AddSampleAnswers(*batch.p);
    std::ofstream(std::string(lpszDir) + "/answers.batch", std::ios::binary) << batch.p->Save();
}

TEST(AutoBatchTest, TheSqlComesInChunksAndStartsAgain) {
    BatchRef batch;
    // 70000 characters come as 32000, 32000 and 6000. An empty text then marks the end, and the
    // call after it starts again from the beginning, so the description keeps its position between
    // calls.
    batch.p->SetSqlText(CString(std::string(70000, 's').c_str()));
    for (int nExpected : {32000, 32000, 6000, 0, 32000})
        EXPECT_EQ(DispatchCallMethod(batch.Dispatch(), "GetTavrinSQL").GetBstr().GetLength(), nExpected);
}

// The application object rebuilds a description from its stream file.
class AutoBatchMembersTest : public zeltest::AutoClientBase {};

TEST_F(AutoBatchMembersTest, ADescriptionIsRebuiltFromItsFileAndDestroyedOnRequest) {
    BatchRef batch;
    batch.p->SetFileName("/reports/sales.zmr");
    const std::string good = m_folder.Path() + "/good.bat";
    const std::string cut = m_folder.Path() + "/cut.bat";
    std::ofstream(good, std::ios::binary) << batch.p->Save();
    // Nine bytes are too few for a description, which gives a file that opens but does not load.
    // The missing file below has to report a different error.
    std::ofstream(cut, std::ios::binary) << batch.p->Save().substr(0, 9);

    VARIANT rebuilt = DispatchCallMethod(m_pApp, "RebuildBatchDescription", {VARIANT::Bstr(good.c_str())});
    ASSERT_NE(rebuilt.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(rebuilt.GetDispatch(), "FileName").GetBstr(), "/reports/sales.zmr");
    EXPECT_EQ(zeltest::AutoErrorOf(m_pApp, "RebuildBatchDescription", DISPATCH_METHOD, {VARIANT::Bstr(cut.c_str())}),
              IDS_AUTO_BATCH_FILE_DAMAGED);
    EXPECT_EQ(zeltest::AutoErrorOf(m_pApp, "RebuildBatchDescription", DISPATCH_METHOD,
                                   {VARIANT::Bstr((m_folder.Path() + "/none.bat").c_str())}),
              IDS_AUTO_BATCH_FILE_NOT_OPENED);

    // A foreign object is ignored; a description loses one reference.
    const ULONG nApp = CDispatchTarget::FromIDispatch(m_pApp)->GetRefCount();
    DispatchCallMethod(m_pApp, "DestroyBatchDescription", {VARIANT::Dispatch(m_pApp)});
    EXPECT_EQ(CDispatchTarget::FromIDispatch(m_pApp)->GetRefCount(), nApp);
    IDispatch* pRebuilt = rebuilt.GetDispatch();
    // This extra reference makes up for the one DestroyBatchDescription drops. Without it the
    // count would be read from, and the VARIANT would later release, an object that might be gone.
    pRebuilt->AddRef();
    const ULONG nBefore = CDispatchTarget::FromIDispatch(pRebuilt)->GetRefCount();
    DispatchCallMethod(m_pApp, "DestroyBatchDescription", {rebuilt});
    EXPECT_EQ(CDispatchTarget::FromIDispatch(pRebuilt)->GetRefCount(), nBefore - 1);
}

}  // namespace
