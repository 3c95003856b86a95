// libFuzzer target for the stored form of a report's bitmap library: any
// byte string is read as a library, as a current report and as one written
// before build 15159 (no use counts). A damaged list, byte count or DIB must
// be refused, never read past its bytes or allocated on its word; what is
// read is shared, released, merged into a palette, imported as an image and
// written back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "BaseServices.h"
#include "BuildNumbers.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelMessageHook.h"
#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "output/bitmaps/ImagingBinding.h"

namespace {

int Silent(const char*, UINT) { return 0; }

class FuzzReport : public IZelLoadingReport {
public:
    explicit FuzzReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};

// Large DIBs are slow to decode, not dangerous: small ones only.
constexpr ULONGLONG kMaxFuzzPixels = 1u << 16;

void Exercise(BMPLib& lib) {
    for (int i = 0; i < lib.GetEntryCount(); ++i) {
        BMPEntry* pEntry = lib.GetEntry(i);
        pEntry->IsStored();
        DibLayout layout;
        const DibBlock* pDib = pEntry->GetBitmap();
        if (pDib != nullptr && CheckDib(*pDib, &layout) == DibCheck::ok &&
            static_cast<ULONGLONG>(layout.width) * static_cast<ULONGLONG>(layout.height) <= kMaxFuzzPixels) {
            CImageGearDll& imaging = CImageGearDll::Instance();
            HIGEAR hImage = 0;
            if (imaging.ImportDIB(pDib, &hImage) == kImagingOk) imaging.DeleteImage(hImage);
        }
    }
    lib.BuildPalette(nullptr);
    // Written back (which also brings image sizes up to date), and read again.
    CMemFile out;
    {
        MFCArchive ar(&out, CArchive::store);
        ar.WriteObject(&lib);
        ar.Close();
    }
    out.SeekToBegin();
    MFCArchive ar(&out, CArchive::load);
    std::unique_ptr<BMPLib> pAgain(ReadTypedOwnedObject<BMPLib>(ar));
    // Released down to nothing: transient entries go, stored ones stay.
    if (pAgain != nullptr && pAgain->GetEntryCount() > 0) pAgain->ReleaseEntry(pAgain->GetEntry(0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The object base's services, as a run without windows installs them.
    InstallBaseServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZelSetMessageTextHandler(&Silent);
    ZelAppContext app;
    ZelAppScope scope(&app);
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    file.SetFilePath("fuzz.rep");
    for (WORD build : {ZEL_CURRENT_BUILD, static_cast<WORD>(ZEL_BUILD_BITMAP_USE_COUNT - 1)}) {
        FuzzReport report(build);
        file.SeekToBegin();
        try {
            MFCArchive ar(&file, CArchive::load);
            ar.SetLoadingReport(&report);
            std::unique_ptr<BMPLib> pLib(ReadTypedOwnedObject<BMPLib>(ar));
            if (pLib != nullptr) Exercise(*pLib);
        } catch (CException&) {
            // Refused input is the expected outcome for most inputs.
        }
    }
    CImageGearDll::DestroyInstance();
    return 0;
}
