/*
 * Decodes one code point per call: the first byte gives the length, each further byte adds six
 * bits, and the finished value is checked for range. The caller keeps `at` inside the text, as the
 * first byte is read without a test.
 */
#include "platform/gui/utf8.h"

namespace eng {

char32_t decodeUtf8(std::string_view s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(at);
    if (b0 < 0x80) {
        ++at;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++at;
        return kReplacementChar;
    }
    if (at + extra >= s.size()) {
        ++at;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(at + i);
        if ((b & 0xC0) != 0x80) {
            ++at;
            return kReplacementChar;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return kReplacementChar;
    }
    at += extra + 1;
    return cp;
}

} // namespace eng
