#pragma once
#include <cstdint>
#include <string_view>

namespace orvanne::runtime {

// The perfect-hash functions of the embedded asset table. tools/embed_assets.mjs computes
// the same values when it lays the table out; the two must change together.

/// Seeded 32-bit FNV-1a with a final avalanche.
constexpr std::uint32_t asset_hash(std::string_view key, std::uint32_t seed) {
    std::uint32_t x = 0x811C9DC5u ^ seed;
    for (const char c : key) {
        x ^= static_cast<unsigned char>(c);
        x *= 0x01000193u;
    }
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

/// The bucket of a key, which selects its displacement pair.
constexpr std::uint32_t asset_bucket(std::string_view key, std::uint32_t seed, std::uint32_t buckets) {
    return asset_hash(key, seed) % buckets;
}

/// The slot of a key given its bucket's displacement pair.
constexpr std::uint32_t asset_slot(std::string_view key, std::uint32_t seed, std::uint32_t d1,
                                   std::uint32_t d2, std::uint32_t slots) {
    const std::uint64_t f1 = asset_hash(key, seed ^ 0x9E3779B9u);
    const std::uint64_t f2 = asset_hash(key, seed ^ 0x7F4A7C15u);
    return static_cast<std::uint32_t>((f1 % slots + (d1 * f2) % slots + d2) % slots);
}

}  // namespace orvanne::runtime
