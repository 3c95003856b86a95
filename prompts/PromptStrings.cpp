#include "PromptStrings.h"

#include "ZelStrings.h"

CString LoadPromptString(UINT stringId) { return CString(ZelGetString(stringId)); }

UINT ParameterTypeWordId(int parameterType) {
    static constexpr UINT kWords[] = {
        0,     37687, 37688, 37689, 37780, 37781, 37782, 37783, 37784, 37764,
        37765, 37785, 37786, 37787, 37788, 37789, 37766, 37767, 37768, 37769,
    };
    if (parameterType < 1 || parameterType > 19) return PromptText::UnknownParameterTypeWord;
    return kWords[parameterType];
}
