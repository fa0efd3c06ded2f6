#pragma once
// PPMd, variant G: a context-mixing coder with model order and memory chosen per call.
// A chunk is a 32-bit info word (order - 1, memory in MB - 1, variant 6) followed by the
// range-coded bytes and the coder's end mark.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace compression {

constexpr int kPpmVariantG = 6;

std::uint32_t PpmInfoWord(int order, int memoryMb);

// Appends one chunk for `size` bytes to `out`. False when the model memory cannot be had.
bool PpmCompressChunk(const std::uint8_t* data, std::size_t size, int order, int memoryMb,
                      std::vector<std::uint8_t>& out);

// Decodes one chunk (exactly `size` bytes are looked at) and appends the bytes to `out`.
// False for another variant, an order below 2, memory that cannot be had, damaged data,
// a missing end mark, or more than `maxOutput` bytes.
bool PpmDecompressChunk(const std::uint8_t* data, std::size_t size, std::size_t maxOutput,
                        std::vector<std::uint8_t>& out);

} // namespace compression
