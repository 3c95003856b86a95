/*
 * Keeps the process-wide table of part codecs and the set of model hooks, both filled from the
 * model glue's defaults on first use. The setters swap in a replacement and answer the previous
 * value, so a caller can put it back later.
 */
#include "CatFileParts.h"

#include <array>

// Filled by CatFileModelGlue.cpp with what the model classes linked into this
// library provide.
CatFilePartCodec CatFileDefaultPartCodec(CatFilePart part);
CatFileModelHooks CatFileDefaultModelHooks();

namespace {

// Being local to the function, the table is ready even when another file's static initialiser asks
// for it first.
std::array<CatFilePartCodec, CATFILE_PART_COUNT>& Codecs() {
    static std::array<CatFilePartCodec, CATFILE_PART_COUNT> codecs = [] {
        std::array<CatFilePartCodec, CATFILE_PART_COUNT> init{};
        for (int i = 0; i < CATFILE_PART_COUNT; ++i) init[i] = CatFileDefaultPartCodec(static_cast<CatFilePart>(i));
        return init;
    }();
    return codecs;
}

CatFileModelHooks& Hooks() {
    static CatFileModelHooks hooks = CatFileDefaultModelHooks();
    return hooks;
}

}  // namespace

// at() throws std::out_of_range for a part outside the table. The reference shows later
// replacements too.
const CatFilePartCodec& CatFileGetPartCodec(CatFilePart part) { return Codecs().at(static_cast<size_t>(part)); }

CatFilePartCodec CatFileSetPartCodec(CatFilePart part, const CatFilePartCodec& codec) {
    CatFilePartCodec& slot = Codecs().at(static_cast<size_t>(part));
    const CatFilePartCodec previous = slot;
    slot = codec;
    return previous;
}

const CatFileModelHooks& CatFileGetModelHooks() { return Hooks(); }

CatFileModelHooks CatFileSetModelHooks(const CatFileModelHooks& hooks) {
    const CatFileModelHooks previous = Hooks();
    Hooks() = hooks;
    return previous;
}
