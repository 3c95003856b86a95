// libFuzzer target for the format properties of report layouts: any byte
// string is read as the archive form of a line, border, pattern, alignment,
// font or report style (each in the current form and in the form of the
// oldest reports), as an object record of any of them, and as their text
// forms of the styles profile. A damaged input must end in an archive
// exception or a partly read text, never in a crash, a leak or an over-read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/props/AtAlign.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"
#include "layout/props/PropertyText.h"
#include "layout/props/ZVStyle.h"

#include "ArchiveMode.h"
#include "BuildNumbers.h"
#include "CFile.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelMessageHook.h"

namespace {

int Silent(const char*, UINT) { return 0; }

class FuzzReport : public IZelLoadingReport {
public:
    explicit FuzzReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};

// An alignment's reference object belongs to the frame that lists it; with
// no frame around, the reader plays that owner.
void FreeUnownedReference(MFCArchive& ar, size_t nMark, AtAlign& align) {
    ZelObject* pObject = align.GetReferenceObject();
    if (pObject != nullptr && ar.IsLoadedSince(nMark, pObject) && !ar.IsClaimed(pObject)) {
        ar.ForgetObject(pObject);
        delete pObject;
    }
}

// Reads the members of each property straight from the archive, one after
// the other, then one object record of any class.
void ReadAll(MFCArchive& ar) {
    CLine line;
    line.Serialize(ar);
    AtBorder border;
    border.Serialize(ar);
    AtPattrn pattern;
    pattern.Serialize(ar);
    AtFont font;
    font.Serialize(ar);
    {
        AtAlign align;
        const size_t nMark = ar.GetLoadMark();
        align.Serialize(ar);
        FreeUnownedReference(ar, nMark, align);
    }
    ZVStyle style;
    style.Serialize(ar);
    const size_t nMark = ar.GetLoadMark();
    CObject* pRoot = ar.ReadOwnedObject(RUNTIME_CLASS(ZelObject));
    if (auto* pAlign = DYNAMIC_DOWNCAST(AtAlign, pRoot)) FreeUnownedReference(ar, nMark, *pAlign);
    delete pRoot;
}

void ReadTexts(const std::string& text) {
    CLine line;
    PropertyTextCursor cursor(text);
    while (line.FromText(cursor)) {
    }
    AtBorder border;
    border.FromText(CString(text));
    AtPattrn pattern;
    pattern.FromText(CString(text));
    AtFont font;
    font.FromText(CString(text));
    font.FromText(font.ToText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZelSetMessageTextHandler(&Silent);
    ReadTexts(std::string(reinterpret_cast<const char*>(data), size));
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    file.SetFilePath("fuzz.rep");
    // The file forms of today and of the oldest reports, and a clipboard
    // transfer (no raw pointers: those are only in the copy modes).
    const struct {
        int nMode;
        WORD wBuild;
    } passes[] = {{ZEL_ARCHIVE_FILE, ZEL_CURRENT_BUILD}, {ZEL_ARCHIVE_FILE, ZEL_BUILD_FIRST_REPORT},
                  {ZEL_ARCHIVE_TRANSFER, ZEL_CURRENT_BUILD}};
    for (const auto& pass : passes) {
        file.SeekToBegin();
        FuzzReport report(pass.wBuild);
        LoadingReportScope loading(&report);
        ArchiveModeScope mode(pass.nMode);
        try {
            MFCArchive ar(&file, CArchive::load);
            ReadAll(ar);
        } catch (CException&) {
            // Refused input is the expected outcome for most inputs.
        }
    }
    return 0;
}
