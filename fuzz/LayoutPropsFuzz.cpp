// libFuzzer target for report layouts: any byte string is read as the
// archive form of a line, border, pattern, alignment, font, report style,
// conditional format and break event (each in the current form, in the form
// of the oldest reports and as a clipboard transfer), then as an object
// record of a property, a report object (pictures and OLE objects among
// them), a text segment or a text frame,
// and as the text forms of the
// styles profile. A damaged input must end in an archive exception or a
// partly read text, never in a crash, a leak or an over-read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BaseServices.h"
#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/TextFrameServices.h"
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
#include "QueryServices.h"
#include "catalog/services/CatalogServices.h"
#include "AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

namespace {

int Silent(const char*, UINT) { return 0; }

// The preferences that a text frame read from the input starts from.
class FuzzTextServices : public TextFrameServices {
public:
    const AtFont& GetDefaultReportFont() override { return m_font; }
    const AtBorder& GetDefaultTextBorder() override { return m_border; }
    const AtPattrn& GetDefaultTextPattern() override { return m_pattern; }
    const AtBorder& GetDefaultTitleBorder() override { return m_border; }
    const AtPattrn& GetDefaultTitlePattern() override { return m_pattern; }

private:
    AtFont m_font;
    AtBorder m_border;
    AtPattrn m_pattern;
};

class FuzzReport : public IZelLoadingReport {
public:
    explicit FuzzReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};

// Objects that a record made but that belong to an owner elsewhere in a
// real stream (an alignment's reference object, the query column of a
// condition holder or a break event): with no owner around, the reader
// plays that owner.
void FreeUnowned(MFCArchive& ar, size_t nMark, CObject* pObject) {
    if (pObject != nullptr && ar.IsLoadedSince(nMark, pObject) && !ar.IsClaimed(pObject)) {
        ar.ForgetObject(pObject);
        delete pObject;
    }
}

// The record kinds the last part of an input may hold, chosen by its first
// byte.
const CRuntimeClass* RecordKind(BYTE selector) {
    const CRuntimeClass* const kinds[] = {RUNTIME_CLASS(CLine),   RUNTIME_CLASS(AtBorder),  RUNTIME_CLASS(AtPattrn),
                                          RUNTIME_CLASS(AtFont),  RUNTIME_CLASS(ZVStyle),   RUNTIME_CLASS(AtAlign),
                                          RUNTIME_CLASS(AtRepObj), RUNTIME_CLASS(AtTextSeg), RUNTIME_CLASS(AtTextFr)};
    return kinds[selector % (sizeof kinds / sizeof kinds[0])];
}

// What one pass reads into. It outlives the archive: an object the archive
// made and an owner keeps (a format's holder, an event's mediator) stays in
// the archive's table of loaded objects, so that later records may name it.
struct ReadTargets {
    CLine line;
    AtBorder border;
    AtPattrn pattern;
    AtFont font;
    AtAlign align;
    ZVStyle style;
    AtCondFormat format;
    AtBreakEvent event;
};

// Reads the members of each property straight from the archive, one after
// the other, then one object record of the kind the first byte chose.
void ReadAll(MFCArchive& ar, BYTE selector, ReadTargets& t) {
    t.line.Serialize(ar);
    t.border.Serialize(ar);
    t.pattern.Serialize(ar);
    t.font.Serialize(ar);
    size_t nMark = ar.GetLoadMark();
    t.align.Serialize(ar);
    FreeUnowned(ar, nMark, t.align.GetReferenceObject());
    t.style.Serialize(ar);
    nMark = ar.GetLoadMark();
    t.format.Serialize(ar);
    FreeUnowned(ar, nMark, t.format.GetConditionColumn());
    nMark = ar.GetLoadMark();
    t.event.Serialize(ar);
    FreeUnowned(ar, nMark, t.event.GetMediator().GetQCol());
    nMark = ar.GetLoadMark();
    CObject* pRoot = ar.ReadOwnedObject(RecordKind(selector));
    if (auto* pAlign = DYNAMIC_DOWNCAST(AtAlign, pRoot)) FreeUnowned(ar, nMark, pAlign->GetReferenceObject());
    // The query columns of value segments belong to a query elsewhere.
    CObList segments;
    if (auto* pSegment = DYNAMIC_DOWNCAST(AtTextSeg, pRoot)) segments.AddTail(pSegment);
    if (auto* pFrame = DYNAMIC_DOWNCAST(AtTextFr, pRoot)) segments.AddTail(const_cast<CObList*>(&pFrame->GetSegments()));
    for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;)
        FreeUnowned(ar, nMark, static_cast<AtTextSeg*>(segments.GetNext(pos))->GetColumnMediator().GetQCol());
    // So does the query column of a picture whose files a column names.
    if (auto* pPicture = DYNAMIC_DOWNCAST(AtRepBMP, pRoot)) FreeUnowned(ar, nMark, pPicture->GetColumnMediator().GetQCol());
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallBaseServices();
    InstallCatalogServices();
    InstallQueryServices();
    InstallReportLayoutServices();
    static FuzzTextServices textServices;
    SetTextFrameServices(&textServices);
    return 0;
}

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
        ArchiveModeScope mode(pass.nMode);
        ReadTargets targets;
        try {
            MFCArchive ar(&file, CArchive::load);
            ar.SetLoadingReport(&report);
            ReadAll(ar, size > 0 ? data[0] : 0, targets);
        } catch (CException&) {
            // Refused input is the expected outcome for most inputs.
        }
    }
    return 0;
}
