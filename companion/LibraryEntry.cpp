// Exports a C function that does nothing and returns zero.
extern "C" __attribute__((visibility("default"))) int StartDLL() { return 0; }
