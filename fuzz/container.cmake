# Decoders of the compressed container: packed buffers, the hexadecimal reader, archives.
orvik_add_fuzzer(fuzz_decompress_buffer ${CMAKE_CURRENT_SOURCE_DIR}/container/DecompressBufferFuzzer.cpp orvik_container)
orvik_add_fuzzer(fuzz_hex_text ${CMAKE_CURRENT_SOURCE_DIR}/container/HexTextFuzzer.cpp orvik_container)
orvik_add_fuzzer(fuzz_archive_stream ${CMAKE_CURRENT_SOURCE_DIR}/container/ArchiveStreamFuzzer.cpp orvik_container)
