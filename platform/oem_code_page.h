// The OEM code page, the 8-bit character set of text-mode programs and
// devices; here code page 437. An edit that keeps its text within it passes
// every text it takes through it.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The text as it comes back from the OEM code page: a character the code
// page holds stays, any other (a surrogate pair counting as one character,
// a lone surrogate too) becomes one "?".
std::u16string ThroughOemCodePage(std::u16string_view text);

} // namespace plat
