# Reader of skin files.
orvik_add_fuzzer(fuzz_skin_file ${CMAKE_CURRENT_SOURCE_DIR}/theme/SkinFileFuzzer.cpp orvik_theme)
