/*
 * Finds a value type's default display format by mapping the type to a format kind, the kind to a
 * preferences key, and the key to a stored pattern. Nothing is cached here.
 */
#include "layout/format/DefaultDataFormats.h"

#include "ZelPreferences.h"
#include "ZelTextIds.h"

namespace {

// The key of each format kind's default pattern; 0 for a kind without one.
UINT DefaultFormatKey(int nKind) {
    switch (nKind) {
    case FORMAT_KIND_NUMBER: return IDS_KEY_DATA_FORMAT_KIND0;
    case FORMAT_KIND_STRING: return IDS_KEY_DATA_FORMAT_KIND1;
    case FORMAT_KIND_DATE: return IDS_KEY_DATA_FORMAT_KIND2;
    case FORMAT_KIND_TIME: return IDS_KEY_DATA_FORMAT_KIND3;
    case FORMAT_KIND_DATETIME: return IDS_KEY_DATA_FORMAT_KIND4;
    case FORMAT_KIND_INTERVAL: return IDS_KEY_DATA_FORMAT_KIND5;
    default: return 0;
    }
}

}  // namespace

void PrefGetDefaultFormatText(int nValueType, CString& out) {
    // Emptied first, so that an unsupported type or a kind without a key leaves no old text
    // behind.
    out.Empty();
    if (nValueType < 2 || nValueType > 8) return;
    const UINT nKey = DefaultFormatKey(DataTypeToFormatType(nValueType));
    if (nKey != 0) out = PrefReadNumbered(IDS_SECTION_DATA_FORMATS, nKey, GetGeneralFormatName(FALSE));
}

AtDataFormat PrefGetDefaultFormat(int nValueType) {
    // Type 8 also ends here, so it gets General even when the preferences hold another string
    // pattern.
    if (nValueType < 2 || nValueType > 7) return AtDataFormat(FORMAT_KIND_STRING, FALSE, GetGeneralFormatName(FALSE));
    CString pattern;
    PrefGetDefaultFormatText(nValueType, pattern);
    return AtDataFormat(DataTypeToFormatType(nValueType), FALSE, pattern);
}
