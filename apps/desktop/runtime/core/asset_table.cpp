/*
 * Looks up embedded files through a two-level perfect hash and decompresses their Brotli bodies on
 * request. A path's bucket supplies a displacement pair, the pair supplies one slot, and the path
 * stored there decides whether it is a hit. Each get decompresses afresh, as nothing is cached
 * here.
 */
#include "core/asset_table.hpp"

#include <brotli/decode.h>

#include <memory>

#include "core/asset_hash.hpp"

namespace orvanne::runtime {

namespace {
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
}  // namespace

std::optional<std::string> brotli_decompress(std::string_view compressed) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;
    // The stream is decoded in rounds of at most 64 KiB, so the uncompressed size need not be
    // known beforehand.
    std::string out;
    const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    std::size_t available_in = compressed.size();
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        std::uint8_t* next_out = buffer;
        std::size_t available_out = sizeof buffer;
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
        // Bytes left over after the end of the stream count as corruption, so the body must be
        // exactly one stream.
        if (result == BROTLI_DECODER_RESULT_SUCCESS) return available_in == 0 ? std::optional(out) : std::nullopt;
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        return std::nullopt;  // an error, or input that ends inside the stream
    }
}

const AssetEntry* AssetProvider::find(std::string_view path) const {
    const auto slots = static_cast<std::uint32_t>(data_.entries.size());
    const auto buckets = static_cast<std::uint32_t>(data_.displacements.size());
    // Both sizes serve as divisors in the hash functions, so an empty table has to return before
    // them.
    if (slots == 0 || buckets == 0) return nullptr;
    const AssetDisplacement d = data_.displacements[asset_bucket(path, data_.seed, buckets)];
    const AssetEntry& entry = data_.entries[asset_slot(path, data_.seed, d.d1, d.d2, slots)];
    // The hash sends an unknown path to some slot too; only this comparison tells it from a real
    // entry.
    return entry.path == path ? &entry : nullptr;
}

std::optional<std::string> AssetProvider::get(std::string_view path) const {
    const AssetEntry* entry = find(path);
    if (!entry) return std::nullopt;
    // A body that does not decompress gives the same empty answer as an unknown path.
    return brotli_decompress(entry->body);
}

std::vector<std::string> AssetProvider::script_hashes(std::string_view) const {
    return {data_.script_hashes.begin(), data_.script_hashes.end()};
}

}  // namespace orvanne::runtime
