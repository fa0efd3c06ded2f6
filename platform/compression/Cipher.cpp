/*
 * Encrypts and decrypts a buffer in place under a password. Both directions build a Keyed, walk
 * the whole 16-byte blocks while folding ciphertext into the feedback, and hand a shorter
 * remainder to Tail. They must keep the feedback in step block for block.
 */
#include "compression/Cipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/ripemd.h>

namespace compression {
namespace {

using Block = std::array<std::uint8_t, 16>;

struct Keyed {
    explicit Keyed(std::string_view password)
    {
        const Block key = Ripemd128(password.data(), password.size());
        enc.SetKey(key.data(), key.size());
        dec.SetKey(key.data(), key.size());
        feedback.fill(0xFF);
        enc.ProcessBlock(feedback.data());
    }
    CryptoPP::AES::Encryption enc;
    CryptoPP::AES::Decryption dec;
    Block feedback;

    // The tail shorter than a block is XORed with AES(feedback), both ways.
    void Tail(std::uint8_t* data, std::size_t r)
    {
        // Uses the encryptor even when decrypting: XOR with the same pad undoes itself.
        Block pad = feedback;
        enc.ProcessBlock(pad.data());
        for (std::size_t i = 0; i < r; ++i)
            data[i] ^= pad[i];
    }
};

} // namespace

Block Ripemd128(const void* data, std::size_t length)
{
    Block digest{};
    CryptoPP::RIPEMD128 hash;
    hash.CalculateDigest(digest.data(), static_cast<const CryptoPP::byte*>(data), length);
    return digest;
}

void EncryptUnit(std::string_view password, std::uint8_t* data, std::size_t length)
{
    Keyed k(password);
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        std::uint8_t* p = data + i;
        for (int j = 0; j < 16; ++j)
            p[j] ^= k.feedback[j];
        k.enc.ProcessBlock(p);
        // The feedback gathers the ciphertext so far, so equal plaintext blocks in one unit
        // encrypt differently.
        for (int j = 0; j < 16; ++j)
            k.feedback[j] ^= p[j];
    }
    // A 40-byte unit has two blocks and an 8-byte tail.
    if (i < length)
        k.Tail(data + i, length - i);
}

void DecryptUnit(std::string_view password, std::uint8_t* data, std::size_t length)
{
    Keyed k(password);
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        std::uint8_t* p = data + i;
        Block c;
        // Decryption overwrites the block, and the feedback still needs its ciphertext afterwards.
        std::copy(p, p + 16, c.begin());
        k.dec.ProcessBlock(p);
        for (int j = 0; j < 16; ++j) {
            p[j] ^= k.feedback[j];
            k.feedback[j] ^= c[j];
        }
    }
    if (i < length)
        k.Tail(data + i, length - i);
}

} // namespace compression
