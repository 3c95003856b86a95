/*
 * Loads texts by identifier and maps a parameter type number to the identifier of its word.
 */
#include "PromptStrings.h"

#include "ZelStrings.h"

CString LoadPromptString(UINT stringId) { return CString(ZelGetString(stringId)); }

UINT ParameterTypeWordId(int parameterType) {
    // The leading 0 only fills index 0, so that a type number is its own index: 12 gives the date
    // word. A new type needs its entry at its own number and a wider range check below.
    static constexpr UINT kWords[] = {
        0,
        IDS_PARAM_TYPE_CHAR,
        IDS_PARAM_TYPE_VARCHAR,
        IDS_PARAM_TYPE_LONGVARCHAR,
        IDS_PARAM_TYPE_SMALLINT,
        IDS_PARAM_TYPE_INTEGER,
        IDS_PARAM_TYPE_DECIMAL,
        IDS_PARAM_TYPE_REAL,
        IDS_PARAM_TYPE_DOUBLE,
        IDS_PARAM_TYPE_9,
        IDS_PARAM_TYPE_10,
        IDS_PARAM_TYPE_BIGINT,
        IDS_PARAM_TYPE_DATE,
        IDS_PARAM_TYPE_TIME,
        IDS_PARAM_TYPE_TIMESTAMP,
        IDS_PARAM_TYPE_INTERVAL,
        IDS_PARAM_TYPE_16,
        IDS_PARAM_TYPE_BLOB,
        IDS_PARAM_TYPE_LONGTEXT,
        IDS_PARAM_TYPE_19,
    };
    if (parameterType < 1 || parameterType > 19) return IDS_PARAM_TYPE_UNKNOWN;
    return kWords[parameterType];
}
