#include "core/certificates/Pkcs12KeyDerivation.h"

#include <algorithm>

namespace Korvane::Pallox::Core::Certificates {
namespace {

// Repeats the source to fill the destination (which is a whole number of blocks).
void FillRepeated(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) {
    // The source must not be empty, because the index is taken modulo its size; a caller with an
    // optional source has to test it first. The last repetition may be cut: 3 source bytes abc
    // over 8 bytes give abcabcab.
    for (std::size_t i = 0; i < destination.size(); ++i) {
        destination[i] = source[i % source.size()];
    }
}

std::size_t RoundUpToBlocks(std::size_t size, std::size_t block) {
    // With a block of 64, sizes 1 to 64 give 64 and 65 gives 128. Size 0 stays 0, so an empty salt
    // or password takes no room at all.
    return block * ((size + block - 1) / block);
}

// block = (block + addend + 1) mod 2^(8 * size), both big-endian and of the same size.
void AddPlusOne(std::span<std::uint8_t> block, std::span<const std::uint8_t> addend) {
    unsigned carry = 1;
    // The walk starts at the last byte, the least significant one, and the initial carry supplies
    // the plus one. For 00 FF plus 00 01 the sums are 0x101, then 0x01, which gives 01 01. A carry
    // out of the first byte is dropped, and that is the modulus.
    for (std::size_t i = block.size(); i-- > 0;) {
        const unsigned sum = block[i] + addend[i] + carry;
        block[i] = static_cast<std::uint8_t>(sum & 0xFFU);
        carry = sum >> 8U;
    }
}

} // namespace

WipedBuffer<std::uint8_t> Pkcs12PasswordBytes(const Base::SecretText* password) {
    if (password == nullptr) {
        return {};
    }
    const auto units = password->Units();
    WipedBuffer<std::uint8_t> bytes(2 * units.size() + 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes.Span()[2 * i] = static_cast<std::uint8_t>(units[i] >> 8U);
        bytes.Span()[2 * i + 1] = static_cast<std::uint8_t>(units[i] & 0xFFU);
    }
    return bytes;
}

WipedBuffer<std::uint8_t> Pbkdf2PasswordBytes(const Base::SecretText* password) {
    if (password == nullptr) {
        return {};
    }
    const auto units = password->Units();
    WipedBuffer<std::uint8_t> bytes(3 * units.size());
    std::size_t size = 0;
    const auto put = [&bytes, &size](std::uint32_t byte) {
        bytes.Span()[size++] = static_cast<std::uint8_t>(byte);
    };
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t point = units[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10U) + (units[i + 1] - 0xDC00U);
            ++i;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = 0xFFFD;
        }
        if (point < 0x80) {
            put(point);
        } else if (point < 0x800) {
            put(0xC0 | (point >> 6U));
            put(0x80 | (point & 0x3FU));
        } else if (point < 0x10000) {
            put(0xE0 | (point >> 12U));
            put(0x80 | ((point >> 6U) & 0x3FU));
            put(0x80 | (point & 0x3FU));
        } else {
            put(0xF0 | (point >> 18U));
            put(0x80 | ((point >> 12U) & 0x3FU));
            put(0x80 | ((point >> 6U) & 0x3FU));
            put(0x80 | (point & 0x3FU));
        }
    }
    WipedBuffer<std::uint8_t> result(size);
    std::copy_n(bytes.Data(), size, result.Data());
    return result;
}

WipedBuffer<std::uint8_t> DerivePkcs12Key(const IPkcs12Digest& digest, std::span<const std::uint8_t> password,
                                          std::span<const std::uint8_t> salt, std::uint8_t purpose,
                                          std::uint64_t iterations, std::size_t length) {
    const std::size_t u = digest.OutputSize();
    const std::size_t v = digest.BlockSize();
    const std::size_t saltSize = RoundUpToBlocks(salt.size(), v);
    const std::size_t passwordSize = RoundUpToBlocks(password.size(), v);

    // D || I, where I = S || P; the rounds hash it whole first, then their own output.
    WipedBuffer<std::uint8_t> input(v + saltSize + passwordSize);
    // The purpose fills a whole block, so one password and salt give different output for a key,
    // an IV and a MAC key.
    std::fill_n(input.Data(), v, purpose);
    const auto i = input.Span().subspan(v);
    // Both guards keep an empty source out of FillRepeated. An absent password therefore adds no
    // block, while the empty one arrives as two zero bytes and fills a block, so the two derive
    // different keys.
    if (!salt.empty()) {
        FillRepeated(salt, i.first(saltSize));
    }
    if (!password.empty()) {
        FillRepeated(password, i.subspan(saltSize));
    }

    // With a 20-byte digest and a length of 24 this is 40 bytes, made in two passes.
    WipedBuffer<std::uint8_t> key(RoundUpToBlocks(length, u));
    WipedBuffer<std::uint8_t> a(u);
    WipedBuffer<std::uint8_t> b(v);
    for (std::size_t produced = 0; produced < key.Size(); produced += u) {
        digest.Hash(input.Span(), a.Span());
        // The hash above counts as the first iteration. Input and output are the same span here,
        // so a digest must allow that overlap.
        for (std::uint64_t round = 1; round < iterations; ++round) {
            digest.Hash(a.Span(), a.Span());
        }
        std::copy_n(a.Data(), u, key.Data() + produced);
        FillRepeated(a.Span(), b.Span());
        for (std::size_t offset = 0; offset < i.size(); offset += v) {
            AddPlusOne(i.subspan(offset, v), b.Span());
        }
    }
    WipedBuffer<std::uint8_t> result(length);
    std::copy_n(key.Data(), length, result.Data());
    return result;
}

WipedBuffer<std::uint8_t> DerivePbkdf2Key(const IPkcs12Digest& digest, std::span<const std::uint8_t> password,
                                          std::span<const std::uint8_t> salt, std::uint64_t iterations,
                                          std::size_t length) {
    const std::size_t h = digest.OutputSize();
    WipedBuffer<std::uint8_t> key(RoundUpToBlocks(length, h));
    // The salt is followed by room for a four-byte block number, the only part that changes from
    // block to block.
    WipedBuffer<std::uint8_t> first(salt.size() + 4);
    WipedBuffer<std::uint8_t> u(h);
    std::ranges::copy(salt, first.Data());
    // Block numbers start at 1 while offsets start at 0: with a 20-byte digest and a length of 24,
    // blocks 1 and 2 land at offsets 0 and 20.
    for (std::uint32_t block = 1; static_cast<std::size_t>(block - 1) * h < key.Size(); ++block) {
        for (std::size_t i = 0; i < 4; ++i) {
            // Big-endian: the shifts are 24, 16, 8 and 0.
            first.Span()[salt.size() + i] = static_cast<std::uint8_t>(block >> (8U * (3 - i)));
        }
        // A view into the key, so the XOR below accumulates in place.
        const auto t = key.Span().subspan(static_cast<std::size_t>(block - 1) * h, h);
        digest.Hmac(password, first.Span(), u.Span());
        std::ranges::copy(u.Span(), t.begin());
        // u carries the latest HMAC and t the XOR of those so far. One iteration skips the loop
        // and leaves the first HMAC as the block.
        for (std::uint64_t round = 1; round < iterations; ++round) {
            digest.Hmac(password, u.Span(), u.Span());
            for (std::size_t i = 0; i < h; ++i) {
                t[i] = static_cast<std::uint8_t>(t[i] ^ u.Span()[i]);
            }
        }
    }
    WipedBuffer<std::uint8_t> result(length);
    std::copy_n(key.Data(), length, result.Data());
    return result;
}

} // namespace Korvane::Pallox::Core::Certificates
