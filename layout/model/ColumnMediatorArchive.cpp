/*
 * Writer and reader choose the record's form by the same archive-mode test, so a stream must be
 * read back in the kind of mode it was written in: a raw address and an object record cannot stand
 * in for each other.
 */
#include "layout/model/ColumnMediatorArchive.h"

#include "AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "MFCArchive.h"

BOOL IsColumnMediatorRawMode(int nMode) {
    return nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
}

void WriteColumnMediator(MFCArchive& ar, const ReportQColMediator* pColumn) {
    if (IsColumnMediatorRawMode(GetArchiveMode()))
        ar.WriteRawPointer(pColumn);
    else
        ar.WriteObject(pColumn);
}

std::unique_ptr<ReportQColMediator> ReadColumnMediator(MFCArchive& ar, WORD wMediatorBuild) {
    if (IsColumnMediatorRawMode(GetArchiveMode())) {
        // The address is followed here, so the mediator that was written must still be alive; the
        // new mediator takes over its query column alone.
        const auto* pOther = static_cast<const ReportQColMediator*>(ar.ReadRawPointer());
        return std::make_unique<ReportQColMediator>(pOther != nullptr ? pOther->GetQCol() : nullptr);
    }
    if (IsFileBuildOlderThan(ar, wMediatorBuild)) return std::make_unique<ReportQColMediator>(ReadQColObject(ar));
    ReportQColMediator* pMediator = ReadTypedOwnedObject<ReportQColMediator>(ar);
    return std::unique_ptr<ReportQColMediator>(pMediator != nullptr ? pMediator : new ReportQColMediator);
}
