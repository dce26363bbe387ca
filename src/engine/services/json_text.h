#pragma once
// JSON string literals: quotes, backslashes and control characters escaped, other bytes (UTF-8
// included) kept as they are.
#include <string>
#include <string_view>

namespace dl {

std::string jsonQuoted(std::string_view text);

}  // namespace dl
