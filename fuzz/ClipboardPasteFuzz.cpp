// libFuzzer target for what a paste or a drop from another program hands
// the report view: the program's own clipboard formats ("Zelvorant Report
// Object", "Zelvorant Text Seg"), plain text and pictures, read into new
// layout objects for the sample report (its catalog open, as a user has
// it). The first byte chooses the format the rest is offered as (or all
// of them at once, read as a paste of any format reads them). Every offer
// is read or refused; a refused one leaves no object behind, and nothing
// crashes, leaks or over-reads.
//
// With ZEL_FUZZ_SEED_DIR set, the start writes the seed corpus there first:
// the sample report's objects and a text frame's segments as a copy puts
// them, a text and a small picture (scripts/run-fuzzers.sh asks for it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "CollLists.h"
#include "SampleReportFuzzSetting.h"
#include "app/ReportDocClipboard.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "view/ClipboardCommands.h"

namespace {

CZelDoc* g_pDoc = nullptr;

// The formats an input's first byte offers its bytes as.
std::vector<UINT> OfferedFormats(uint8_t nChoice) {
    const UINT nObjects = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    const UINT nSegments = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    switch (nChoice % 5) {
        case 0: return {nObjects};
        case 1: return {nSegments};
        case 2: return {CF_TEXT};
        case 3: return {CF_DIB};
        default: return {nObjects, nSegments, CF_TEXT, CF_DIB};
    }
}

void WriteSeed(const std::string& folder, const char* lpszName, uint8_t nChoice, const ClipboardData::Bytes& bytes) {
    std::ofstream out(folder + "/" + lpszName, std::ios::binary);
    out.put(static_cast<char>(nChoice));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::string& folder, AtRepFr& report) {
    CObList frames;
    report.CollectFrames(frames);
    CObList objects;
    const AtTextFr* pText = nullptr;
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(frames.GetNext(pos));
        if (pObject == &report) continue;
        if (objects.GetCount() < 6) objects.AddTail(pObject);
        if (pText == nullptr) pText = dynamic_cast<const AtTextFr*>(pObject);
    }
    ClipboardData data;
    PutReportObjects(data, objects, {g_pDoc->GetQueryFrame()});
    if (const ClipboardData::Bytes* pBytes = data.Get(GetReportObjectClipboardFormat()))
        WriteSeed(folder, "objects.bin", 0, *pBytes);
    if (pText != nullptr && !pText->GetSegments().IsEmpty()) {
        ClipboardData segments;
        PutTextSegments(segments, pText->GetSegments(), "Title");
        if (const ClipboardData::Bytes* pBytes = segments.Get(GetTextSegClipboardFormat()))
            WriteSeed(folder, "segments.bin", 1, *pBytes);
    }
    const std::string text = "Region\tRevenue\r\nEast\t10\r\n";
    WriteSeed(folder, "text.bin", 2, ClipboardData::Bytes(text.begin(), text.end()));
    // A 2 by 2 picture of 24-bit pixels (rows padded to four bytes).
    ClipboardData::Bytes dib = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0};
    for (int i = 0; i < 2; ++i)
        dib.insert(dib.end(), {0xff, 0, 0, 0, 0xff, 0, 0, 0});
    WriteSeed(folder, "picture.bin", 3, dib);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_pDoc = OpenFuzzSampleReport().release();  // kept open for the process's life
    RegisterReportClipboardFormats();
    auto* pReport = dynamic_cast<AtRepFr*>(g_pDoc->GetReport());
    if (pReport == nullptr) std::abort();
    if (const char* lpszSeeds = std::getenv("ZEL_FUZZ_SEED_DIR"); lpszSeeds != nullptr && *lpszSeeds != '\0')
        WriteSeeds(lpszSeeds, *pReport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto* pReport = static_cast<AtRepFr*>(g_pDoc->GetReport());
    const std::vector<UINT> formats = OfferedFormats(data[0]);
    ClipboardData offer;
    for (UINT nFormat : formats) offer.Set(nFormat, ClipboardData::Bytes(data + 1, data + size));
    NewObjects objects;
    const BOOL bRead = ReadDroppedObjects(formats.size() == 1 ? formats.front() : 0, offer, *pReport, objects);
    if (!bRead && !objects.empty()) std::abort();
    for (const auto& pObject : objects)
        if (pObject == nullptr) std::abort();
    return 0;
}
