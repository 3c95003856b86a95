// Helpers of the identifier, copy and container tests: archives over memory
// files, byte literals and a report being loaded (shared with the other
// archive tests; see ZelArchiveTestSupport.h).
#pragma once

#include "ZelArchiveTestSupport.h"

#include <utility>

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::StoreBytes;

// Reads the bytes through fn; answers how many bytes fn consumed.
template <class Fn>
ULONGLONG LoadBytes(const Bytes& bytes, Fn&& fn) {
    return zeltest::LoadBytesConsumed(bytes, std::forward<Fn>(fn));
}

// A report document of a given build, installed as the loading report.
using FakeReport = zeltest::TestReport;
