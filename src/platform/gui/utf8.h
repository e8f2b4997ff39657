#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

// The replacement character, for bytes that are not UTF-8.
constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `at` and moves `at` past it. Malformed or
// truncated sequences, overlong forms and surrogates read as U+FFFD (one byte
// consumed), so broken text still shows and never stalls.
char32_t decodeUtf8(std::string_view text, size_t& at);

} // namespace eng
