/*
 * The text goes to stderr first, so it appears even when a caller catches the exception.
 */
#include "PromptNotBuilt.h"

#include <cstdio>

#include "Exceptions.h"

void PromptNotBuilt(const char* what) {
    std::fprintf(stderr, "Zelvorant: not built yet: %s\n", what);
    AfxThrowNotSupportedException();
}
