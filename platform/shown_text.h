// Text from the wire made safe to show: a node's name ends up in the log, the tree and the script
// runner's output, where a control character would break a line or forge one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// utf8 with every control character (U+0000..U+001F, U+007F, U+0080..U+009F) replaced by U+FFFD.
std::string ControlCharactersReplaced(std::string_view utf8);

}  // namespace platform
