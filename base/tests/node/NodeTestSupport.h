// Helpers of the tree-node tests: archives over memory files, byte
// literals, a report being loaded with a given build (shared with the other
// archive tests; see ZelArchiveTestSupport.h).
#pragma once

#include "ZelArchiveTestSupport.h"

#include <utility>

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::StoreBytes;
using zeltest::Str;
using zeltest::TestReport;
using zeltest::Word;

// Reads the bytes through fn and answers how many of them were left unread.
template <class Fn>
ULONGLONG LoadBytes(const Bytes& bytes, Fn&& fn) {
    return zeltest::LoadBytesLeft(bytes, std::forward<Fn>(fn));
}
