#pragma once
// The container's cipher: AES-128 keyed with the RIPEMD-128 digest of the password,
// chained through a feedback block that starts as AES(16 x 0xFF). Ciphertext and
// plaintext have the same length; each call is one freshly keyed unit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace compression {

std::array<std::uint8_t, 16> Ripemd128(const void* data, std::size_t length);

void EncryptUnit(std::string_view password, std::uint8_t* data, std::size_t length);
void DecryptUnit(std::string_view password, std::uint8_t* data, std::size_t length);

} // namespace compression
