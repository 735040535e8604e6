#pragma once
#include <string>
#include <string_view>

namespace orvanne::runtime {

/// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

/// The bytes as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

/// Cuts a stream of bytes that arrive in pieces into text at character boundaries: the bytes of a
/// character split between two pieces are held back until the rest arrives.
class Utf8Splitter {
public:
    /// Appends bytes and answers the text that is now whole (possibly empty); ill-formed
    /// sequences become U+FFFD so that the text after them still comes through.
    std::string push(std::string_view bytes);
    /// The bytes held back for a character not yet whole.
    std::size_t pending() const { return pending_.size(); }

private:
    std::string pending_;
};

}  // namespace orvanne::runtime
