// libFuzzer target for the stream form of batch descriptions, which
// clients store as files and hand back: any byte string is loaded; one that
// loads is saved, loaded again and saved again, and both saves must be the
// same bytes (nothing read is lost or changed on the way). A damaged stream
// is refused whole; nothing crashes, leaks or over-reads. The seed corpus
// is what automation_tests --gtest_filter=*BatchSeedCorpus* writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AutoBatch.h"

namespace {

// A description held for one input: the objects are counted, the last
// release frees them.
struct Held {
    CBatchDescription* p = new CBatchDescription;
    ~Held() { p->Release(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Held first;
    if (first.p->Load(std::string(reinterpret_cast<const char*>(data), size)) != CBatchDescription::Loaded) return 0;
    const std::string saved = first.p->Save();
    Held second;
    if (second.p->Load(saved) != CBatchDescription::Loaded) std::abort();
    if (second.p->Save() != saved) std::abort();
    return 0;
}
