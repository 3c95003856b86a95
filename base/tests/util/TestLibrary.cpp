// A library that the run-time binding tests load: one entry point that
// answers a known number.
extern "C" {

__attribute__((visibility("default"))) int ZelTestLibraryAnswer(int n) { return n * 2 + 1; }

}
