// A tiny library for the module loader's test: one export, and no "MissingExport".
extern "C" __attribute__((visibility("default"))) int PresentExport(int x) { return x * 2 + 1; }
