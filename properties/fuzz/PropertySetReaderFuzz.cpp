// Feeds arbitrary bytes to the property-set reader: first to the stream
// codec on its own (whatever it accepts must encode and decode again), then
// as every summary stream of a storage, read through all summary classes
// and all their getters.
#include "CCatalogSummaryInfo.h"
#include "CDocSummaryInfo.h"
#include "CReportSummaryInfo.h"
#include "CSummaryInfo.h"
#include "FakeStorage.h"
#include "PropertySetCodec.h"

#include <cstdlib>
#include <cstring>

namespace {

// Input that the decoder refuses, or a decoded set that the encoder refuses, ends the check
// quietly. Only a set that was encoded must decode again with the same number of sections;
// otherwise abort() makes the fuzzer report the input.
void CheckCodec(const std::uint8_t* data, std::size_t size) {
    metafold::StoredPropertySet set;
    if (!metafold::DecodePropertySet(data, size, set)) return;
    std::vector<std::uint8_t> again;
    if (!metafold::EncodePropertySet(set, again)) return;
    metafold::StoredPropertySet reread;
    if (!metafold::DecodePropertySet(again.data(), again.size(), reread)) std::abort();
    if (reread.sections.size() != set.sections.size()) std::abort();
}

void ReadEverything(FakeStorage& storage) {
    CSummaryInfo summary;
    summary.ReadFromStorage(&storage);
    // Walking each string to its NUL makes a missing terminator show up as a read out of bounds
    // when a memory checker is active. A null result stands for a missing value and is skipped.
    for (const char* text : {summary.GetTitle(), summary.GetSubject(), summary.GetAuthor(), summary.GetKeywords(),
                             summary.GetComments(), summary.GetTemplate(), summary.GetLastAuthor(),
                             summary.GetAppname(), summary.GetRevNum()})
        if (text != nullptr) (void)std::strlen(text);
    summary.IncrRevNum();
    summary.GetEditTime();
    summary.AddCountToEditTime();
    summary.GetLastPrintDate();
    summary.GetCreateDate();
    summary.GetLastSaveDate();
    summary.GetNumPages();
    summary.GetSecurity();
    // The caller frees the thumbnail; free() accepts null when there is none.
    std::free(summary.GetThumbnail());

    CDocSummaryInfo doc;
    doc.ReadFromStorage(&storage);
    doc.GetCategory();
    doc.GetByteCount();

    CReportSummaryInfo report;
    report.ReadFromStorage(&storage);
    report.GetWindowRect();
    report.GetTestVector();
    report.GetIsTemplate();
    char *owner = nullptr, *absolute = nullptr, *relative = nullptr;
    report.GetCatalogLink(&owner, &absolute, &relative);
    report.GetCatTimeStamp();

    CCatalogSummaryInfo catalog;
    catalog.ReadFromStorage(&storage);
    catalog.GetCatalogVersion();
    catalog.GetCatUpdatedTimeStamp();

    // What was read must write out again.
    FakeStorage out;
    // The results are ignored, since a refused write is acceptable here; these calls look for
    // crashes and bad memory use. Writing goes to a second storage, apart from the input.
    summary.WriteToStorage(&out);
    doc.WriteToStorage(&out);
    report.WriteToStorage(&out);
    catalog.WriteToStorage(&out);
}

}  // namespace

// Builds a new storage for each input, so nothing carries over between runs and a reported input
// can be replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckCodec(data, size);
    FakeStorage storage;
    // One copy of the input is shared by the streams, so every summary class gets the same bytes,
    // even when they carry the format id of another class.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
    for (const FMTID& fmtid : {metafold::FMTID_SummaryInformation, metafold::FMTID_DocSummaryInformation,
                               CReportSummaryInfo::FormatId, CCatalogSummaryInfo::FormatId})
        storage.streams[metafold::PropertySetStreamName(fmtid)] = bytes;
    ReadEverything(storage);
    return 0;
}
