// What the model classes give the catalog file: the class names of the four
// trees, the archive forms of the two maps and the hooks run after loading
// and while saving.
#pragma once

// Installs the model's part codecs and hooks into the catalog file (every
// one of them, replacing what was there). Part of InstallCatalogServices.
void InstallCatFileModelGlue();
