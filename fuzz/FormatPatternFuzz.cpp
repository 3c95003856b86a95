// libFuzzer target for display-format patterns, which come from report files
// and the styles profile, in their two outside forms: a pattern text parsed
// for a kind (the first byte chooses the kind and the form), and the stored
// form of a format read back from a report. Any text must parse into
// sections (an invalid one keeps its text), never read past its length; its
// text form must parse again; any stored form must read a format or end in
// an archive exception, never in a crash or an over-read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BaseServices.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "layout/format/AtDataFormat.h"

namespace {

void ParsePattern(uint8_t selector, const uint8_t* data, size_t size) {
    const int nKind = (selector >> 1) % 8;  // 7: a kind code no grammar names
    const BOOL bLocalized = (selector & 0x10) != 0;
    const CString pattern(reinterpret_cast<const char*>(data), static_cast<int>(size));
    AtDataFormat format(nKind, bLocalized, pattern);
    const CString text = format.GetPatternText(bLocalized);
    AtDataFormat again(nKind, bLocalized, text);
    (void)format.GetPatternText(!bLocalized);
    // A valid format's text form parses into the same tokens. Not checked
    // for intervals: their text form drops the fraction of a day ("d.ddd"
    // is "d"), so two day tokens can meet and no longer read as one.
    // Nor where a section holds "|": the splitter pairs a vertical bar with
    // the next character, which may be the ";" that ends its section in the
    // joined text or a double quote that opened a quoted run.
    if (!format.IsValid() || nKind == FORMAT_KIND_INTERVAL || text.View().find('|') != std::string_view::npos) return;
    for (int i = 0; i < FORMAT_SECTION_COUNT; ++i) {
        const AtDataFormatUnit& a = format.GetSection(i);
        const AtDataFormatUnit& b = again.GetSection(i);
        if (a.GetTokenCount() != b.GetTokenCount() || a.GetTokenTexts().GetSize() != b.GetTokenTexts().GetSize())
            __builtin_trap();
        for (INT_PTR t = 0; t < a.GetTokenCount(); ++t)
            if (a.GetTokenCode(t) != b.GetTokenCode(t)) __builtin_trap();
        for (INT_PTR t = 0; t < a.GetTokenTexts().GetSize(); ++t)
            if (a.GetTokenTexts()[t] != b.GetTokenTexts()[t]) __builtin_trap();
    }
}

void ReadStored(const uint8_t* data, size_t size) {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    file.SetFilePath("fuzz.rep");
    try {
        MFCArchive ar(&file, CArchive::load);
        AtDataFormat format;
        format.Serialize(ar);
        (void)format.GetPatternText(FALSE);
    } catch (CException&) {
        // Refused input is the expected outcome for most inputs.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The object base's services, as a run without windows installs them.
    InstallBaseServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0)
        ParsePattern(data[0], data + 1, size - 1);
    else
        ReadStored(data + 1, size - 1);
    return 0;
}
