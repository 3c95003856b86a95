// What the leak checker of this test program leaves alone: fontconfig, which
// Pango sets up on a thread of its own the first time text is measured,
// keeps part of what it read until the process ends (as in the drawing
// layer's own tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
