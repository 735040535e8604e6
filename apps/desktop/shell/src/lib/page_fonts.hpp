#pragma once

namespace orvanne::shell {

/// Has WebKit's processes look up the families of the page's font stacks that come before the
/// ones Linux systems have through the program's font configuration (see font_config.hpp), when
/// the user's runtime folder is known.
void use_page_font_config();

}  // namespace orvanne::shell
