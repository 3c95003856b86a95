// What the leak checker of this test program leaves alone. Pango sets
// fontconfig up on a thread of its own the first time text is measured, and
// fontconfig keeps part of what it read until the process ends; nothing of
// it passes through the drawing layer. (The fuzz targets list the same entry
// in fuzz/lsan-suppressions.txt.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The suppressed allocations are fontconfig's, not worth a table each run.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
