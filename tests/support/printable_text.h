// Host texts in failure messages.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// ASCII as it stands, anything else as \uXXXX.
std::string Printable(std::u16string_view text);

} // namespace harness
