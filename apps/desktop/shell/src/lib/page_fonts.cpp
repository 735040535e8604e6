#include "lib/page_fonts.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/font_config.hpp"

namespace orvanne::shell {

void use_page_font_config() {
    // The families that the page's font stacks (packages/app/styles/base/tokens.css) name before
    // Helvetica, Arial and sans-serif, and the logo's before its web font "Archivo Variable".
    static const std::vector<std::string> families = {
        "Neue Haas Grotesk Display Pro", "neue-haas-grotesk-display", "Neue Haas Grotesk Text Pro",
        "neue-haas-grotesk-text",        "Helvetica Neue",            "Archivo",
    };
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime_dir || runtime_dir[0] != '/') return;
    runtime::use_exact_family_font_config(families, std::filesystem::path(runtime_dir) / "fr.orvanne.notes-fonts.conf");
}

}  // namespace orvanne::shell
