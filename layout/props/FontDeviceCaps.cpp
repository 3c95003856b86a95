#include "layout/props/FontDeviceCaps.h"

#include <climits>
#include <cstdlib>

int ZelMulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long product = static_cast<long long>(a) * b;
    const bool bNegative = (product < 0) != (c < 0);
    const long long nProduct = std::llabs(product);
    const long long nDivisor = std::llabs(static_cast<long long>(c));
    long long result = (nProduct + nDivisor / 2) / nDivisor;
    if (bNegative) result = -result;
    if (result > INT_MAX || result < INT_MIN) return -1;
    return static_cast<int>(result);
}

int PointsToLogicalHeight(const IFontDeviceCaps& dc, int nPoints) {
    const int nLogPixelsY = dc.GetLogPixelsY();
    switch (dc.GetMapMode()) {
    case IFontDeviceCaps::mapText: return -ZelMulDiv(nPoints, nLogPixelsY, 72);
    case IFontDeviceCaps::mapAnisotropic: {
        const int nVertRes = dc.GetVertRes();
        const int nVertSize = dc.GetVertSize();
        // A device that reports no physical size has no tenths of a
        // millimetre to measure in.
        if (nVertRes <= 0 || nVertSize <= 0) return 0;
        // Device pixels per centimetre, from the physical size; when the
        // device's logical inch is not its physical one (a screen), the
        // logical inch decides.
        int nPerCentimetre = ZelMulDiv(10, nVertRes, nVertSize);
        const int nPhysicalPerInch = ZelMulDiv(254, nVertRes, nVertSize * 10);
        if (nPhysicalPerInch > 0 && std::abs(nLogPixelsY - nPhysicalPerInch) > 1)
            nPerCentimetre = ZelMulDiv(nPerCentimetre, nLogPixelsY, nPhysicalPerInch);
        if (nPerCentimetre <= 0) return 0;
        return -ZelMulDiv(nPoints * 100, nLogPixelsY, 72 * nPerCentimetre);
    }
    default: return 0;
    }
}
