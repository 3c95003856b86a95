// Stand-ins for the six catalog parts, and a fixture with a folder of its
// own, a message recorder and the stand-ins plugged into the catalog file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catfile/CatFile.h"
#include "MFCArchive.h"
#include "ZelArchiveTestBytes.h"
#include "ZelObject.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"

// Byte builders shared with the other archive tests.
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Text;
using zeltest::Word;

// A tree part: a name and a number; it records the loading state it saw.
class TestPart : public ZelObject {
public:
    void Serialize(MFCArchive& ar) override;
    CString m_name;
    LONG m_n = 0;
    BOOL m_bSawLoadingMark = FALSE;
    WORD m_wSawVersion = 0;
    BOOL m_bSawSavingMark = FALSE;
    const void* m_pSawCatalog = nullptr;
};

class TestRoot : public TestPart {
    DECLARE_SERIAL(TestRoot)
};
class TestMap : public TestPart {
    DECLARE_SERIAL(TestMap)
};
class TestCatList : public TestPart {
    DECLARE_SERIAL(TestCatList)
};
class TestAdmin : public TestPart {
    DECLARE_SERIAL(TestAdmin)
};

// An own-form part: a count, then the values.
class TestValueMap {
public:
    std::vector<DWORD> m_values;
};

TestPart* MakePart(CatFilePart part, const char* name, LONG n);

// Reads a file whole.
std::vector<char> FileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<char>& bytes);

// Writes a compound file by hand: a header stream with the given bytes and
// further streams (name, bytes); a name "storage/stream" puts the stream in
// a sub-storage.
void WriteCompoundFile(const std::string& path, const std::vector<BYTE>& header,
                       const std::vector<std::pair<std::string, std::vector<BYTE>>>& streams);

class CatFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const char* name) const { return m_folder + "/" + name; }
    // A catalog with all six parts, saved and closed.
    void MakeCatalog(const std::string& path, const char* rootName = "root");
    std::vector<ZelRecordingPresenter::Shown> Boxes() const { return m_presenter.Boxes(); }
    BOOL SawBox(UINT nStringId) const;

    zeltest::TempFolder m_temp{"catfile"};
    std::string m_folder = m_temp.Path();
    ZelRecordingPresenter m_presenter;

private:
    ZelScopedMessagePresenter* m_pScope = nullptr;
    CatFilePartCodec m_previous[CATFILE_PART_COUNT];
};
