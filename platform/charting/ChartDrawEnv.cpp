// Draw environments and the two passes of a drawing.
#include "ChartDrawers.h"
#include "ChartEngine.h"
#include "ChartModel.h"

#include <cmath>

// The caller owns the result and gives it back through FreeDrawEnvPtr. The device context is only
// borrowed and must stay valid while the environment draws with it.
DrawEnvPtr AllocDrawEnvPtr(CDC* pDC, SHORT nPort) {
    if (pDC == nullptr || (nPort != kPortDeviceContext && nPort != kPortMetafile)) return nullptr;
    auto* env = new ChartDrawEnv();
    env->dc = pDC;
    env->port = nPort;
    return env;
}

ChartStatus DESetPortInfo(DrawEnvPtr env, CDC* pDC, SHORT nPort) {
    if (env == nullptr || pDC == nullptr || (nPort != kPortDeviceContext && nPort != kPortMetafile)) {
        return kChartBadArgument;
    }
    env->dc = pDC;
    env->port = nPort;
    return kChartOk;
}

ChartStatus DESetDestRect(DrawEnvPtr env, const RECT* pRect) {
    // Only an empty rectangle is refused. One with swapped sides is accepted, which is why heights
    // are taken as absolute values.
    if (env == nullptr || pRect == nullptr || pRect->left == pRect->right || pRect->top == pRect->bottom) {
        return kChartBadArgument;
    }
    env->dest = *pRect;
    env->hasDest = true;
    return kChartOk;
}

ChartStatus DESetDrawProcs(DrawEnvPtr env, const void* pProcs) {
    // Only the engine's own procedures exist.
    if (env == nullptr || pProcs != nullptr) return kChartBadArgument;
    env->procsSet = true;
    return kChartOk;
}

void FreeDrawEnvPtr(DrawEnvPtr env) {
    delete env;
}

// Takes nHeight as thousandths of the destination height: 25 at height 600 gives 15. The result
// stays within 1 to 32767 to fit a SHORT, so 0 can only mean that there is no destination yet.
SHORT dvScaleHeight(DrawEnvPtr env, SHORT nHeight) {
    if (env == nullptr || !env->hasDest) return 0;
    const long height = std::labs(static_cast<long>(env->dest.bottom) - env->dest.top);
    const long scaled = std::lround(static_cast<double>(height) * nHeight / 1000.0);
    return static_cast<SHORT>(std::clamp<long>(scaled, 1, 32767));
}

// A drawing needs a destination first and cannot be nested; PlaceDefaultElements and DrawTheGraph
// work only between here and DrawEnd.
ChartStatus DrawBegin(DrawEnvPtr env) {
    if (env == nullptr || !env->hasDest || env->inDrawing) return kChartBadState;
    env->inDrawing = true;
    return kChartOk;
}

ChartStatus DrawEnd(DrawEnvPtr env) {
    if (env == nullptr || !env->inDrawing) return kChartBadState;
    env->inDrawing = false;
    return kChartOk;
}

ChartStatus PlaceDefaultElements(DrawEnvPtr env, GraphPtr h, WORD, SHORT) {
    if (env == nullptr || h == nullptr || !env->inDrawing) return kChartBadState;
    PlaceChart(*env->dc, *h, *env);
    return kChartOk;
}

ChartStatus DrawTheGraph(DrawEnvPtr env, GraphPtr h, BOOL, BOOL, BOOL) {
    if (env == nullptr || h == nullptr || !env->inDrawing) return kChartBadState;
    // A placement already marked as placed is kept, so layout runs here only for a caller that
    // goes straight to drawing.
    if (!env->placement.placed) PlaceChart(*env->dc, *h, *env);
    DrawChart(*env->dc, *h, *env);
    return kChartOk;
}
