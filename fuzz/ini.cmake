orvik_add_fuzzer(fuzz_ini ${CMAKE_CURRENT_SOURCE_DIR}/IniFuzz.cpp orvik_win)
