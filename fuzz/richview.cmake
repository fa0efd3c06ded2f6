orvik_add_fuzzer(fuzz_rtf_reader ${CMAKE_CURRENT_SOURCE_DIR}/richview/RtfReaderFuzzer.cpp orvik_richview)
