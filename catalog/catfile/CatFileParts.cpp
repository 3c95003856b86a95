/*
 * Holds one codec per catalog part and one set of model hooks, shared by the whole program. The
 * setters return the previous value, which lets a scope object put it back.
 */
#include "CatFileParts.h"

#include <array>

// Empty until the catalog's services install the model's codecs and hooks
// (catalog/services/CatFileModelGlue.cpp).
namespace {

std::array<CatFilePartCodec, CATFILE_PART_COUNT>& Codecs() {
    static std::array<CatFilePartCodec, CATFILE_PART_COUNT> codecs{};
    return codecs;
}

CatFileModelHooks& Hooks() {
    static CatFileModelHooks hooks;
    return hooks;
}

}  // namespace

// A part outside the table, such as CATFILE_PART_COUNT, makes at() throw std::out_of_range instead
// of reading past the end.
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
