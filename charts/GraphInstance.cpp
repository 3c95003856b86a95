/*
 * Holds the one program-wide table of chart-instance operations; installing replaces it whole and
 * returns the previous table for restoring.
 */
#include "GraphInstance.h"

namespace {

GraphInstanceOps& Installed() {
    static GraphInstanceOps ops;
    return ops;
}

}  // namespace

const GraphInstanceOps& GetGraphInstanceOps() { return Installed(); }

GraphInstanceOps InstallGraphInstance(const GraphInstanceOps& ops) {
    GraphInstanceOps before = Installed();
    Installed() = ops;
    return before;
}
