/*
 * Writes and reads a fake list column for the archive, whose stored form holds the title alone.
 */
#include "layout/model/tests/TextFrameTestSupport.h"

#include "MFCArchive.h"

namespace laytest {

IMPLEMENT_SERIAL(FakeEntry, AtTitledEntry, 0)

void FakeEntry::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(title);
    else
        ar.ReadString(title);
}

}  // namespace laytest
