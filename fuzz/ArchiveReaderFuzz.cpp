// libFuzzer target for the archive reader: any byte string is read as an
// object graph of a small persistent class that uses every kind of record
// (class records, references into owned lists, pooled strings, 16-bit
// geometry, times). A damaged archive must end in an archive or user exception, never
// in a crash, a leak or an over-read.
#include <cstddef>
#include <cstdint>

#include "BaseServices.h"
#include "CFile.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelMessageHook.h"
#include "ZelObject.h"

namespace {

class FuzzNode : public ZelObject {
    DECLARE_SERIAL(FuzzNode)
public:
    ~FuzzNode() override {
        for (POSITION pos = m_children.GetHeadPosition(); pos;) delete m_children.GetNext(pos);
    }
    using ZelObject::Serialize;
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) return;
        ar.ReadString(m_name);
        ar.ReadSharedString(m_pooled);
        ar.ReadRect16(m_rect);
        ar.ReadTime(m_time);
        SerializeObList(ar, m_children, TRUE);
    }

private:
    CString m_name;
    CString m_pooled;
    RECT m_rect{};
    CTime m_time;
    CObList m_children;
};
IMPLEMENT_SERIAL(FuzzNode, ZelObject, 0)

int Silent(const char*, UINT) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The object base's services, as a run without windows installs them.
    InstallBaseServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZelSetMessageTextHandler(&Silent);
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    file.SetFilePath("fuzz.cat");
    for (int old = 0; old < 2; ++old) {
        file.SeekToBegin();
        try {
            CObject* root = nullptr;
            if (old) {
                OldMFCArchive ar(&file, CArchive::load);
                root = ar.ReadOwnedObject(nullptr);
            } else {
                MFCArchive ar(&file, CArchive::load);
                root = ar.ReadOwnedObject(nullptr);
            }
            delete root;
        } catch (CException&) {
            // Refused input is the expected outcome for most inputs.
        }
    }
    return 0;
}
