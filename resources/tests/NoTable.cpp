// A shared library that has the resource library's name but not its table.
extern "C" __attribute__((visibility("default"))) int ZelNotATable() { return 0; }
