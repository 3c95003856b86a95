// A web-query library for the tests of Import Web Query: its entry leaves a
// mark in the file $ZEL_WEBQUERY_MARK, or fails when $ZEL_WEBQUERY_FAIL is set.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern "C" __attribute__((visibility("default"))) void ImportXotQuery() {
    if (std::getenv("ZEL_WEBQUERY_FAIL") != nullptr) throw std::runtime_error("the web query failed");
    if (const char* lpszMark = std::getenv("ZEL_WEBQUERY_MARK")) {
        if (FILE* pFile = std::fopen(lpszMark, "a")) {
            std::fputs("imported\n", pFile);
            std::fclose(pFile);
        }
    }
}
