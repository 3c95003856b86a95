// What the exports need to know of a query column: the class of its values.
#include "AtQCol.h"

BOOL AtQCol::GetExportTypeClass(int& rnClass) const {
    const int nType = GetRefinedSqlType();
    const int nPrecision = GetPrecision();
    const int nScale = GetScale();
    switch (nType) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 18: rnClass = 0; return TRUE;  // text
        // Whole numbers: a fraction or more digits than a 32-bit value holds
        // make them decimals.
        case 4: rnClass = nScale > 0 || nPrecision > 9 ? 4 : 1; return TRUE;
        case 5: rnClass = nScale > 0 || nPrecision > 9 ? 4 : 2; return TRUE;
        case 6: rnClass = nScale > 0 || nPrecision > 9 ? 4 : 2; return TRUE;
        case 7: rnClass = 3; return TRUE;
        case 8:
        case 11: rnClass = 4; return TRUE;
        case 12: rnClass = 6; return TRUE;  // date
        case 13: rnClass = 7; return TRUE;  // time
        case 14: rnClass = 8; return TRUE;  // date and time
        case 15: rnClass = 9; return TRUE;  // interval
        default: return FALSE;
    }
}
