#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace orvanne::runtime {

/// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file of the XDG config
/// folder, else $HOME/Documents.
std::filesystem::path document_dir();

/// Reads XDG_DOCUMENTS_DIR from the text of a user-dirs file, with "$HOME" expanded.
std::optional<std::filesystem::path> documents_entry(std::string_view user_dirs_text,
                                                     const std::filesystem::path& home);

}  // namespace orvanne::runtime
