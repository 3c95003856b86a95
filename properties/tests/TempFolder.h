// A folder of its own for one test, removed with everything in it.
#pragma once

#include "ZelTestFolder.h"

class TempFolder : public zeltest::TempFolder {
public:
    TempFolder() : zeltest::TempFolder("metafold") {}
};
