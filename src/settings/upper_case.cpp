// Case mapping by code point ranges; anything it does not know (and any malformed byte)
// is copied unchanged.
#include "settings/upper_case.h"

#include <cstdint>

namespace {

uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ, not the division sign
    if (c == 0xFF) return 0x178;                             // ÿ
    // Latin Extended-A: upper and lower alternate, even-odd from Ā, odd-even from Ĺ to Ň
    // and from Ź to Ž; ĸ has no upper case.
    if (c == 0x131) return 'I';  // dotless i
    if (c >= 0x100 && c <= 0x137) return c & ~1u;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 0 ? c - 1 : c;
    if (c >= 0x14A && c <= 0x177) return c & ~1u;
    if (c == 0x17F) return 'S';    // long s
    if (c == 0x3AC) return 0x386;  // Greek letters with tonos
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek, not final sigma
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;  // ѐ..џ
    return c;
}

void Append(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Two- and three-byte sequences cover every letter mapped here.
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
        bool wellFormed = length > 0 && i + length <= text.size();
        uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
        for (size_t k = 1; wellFormed && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        if (!wellFormed || (length == 2 && c < 0x80) || (length == 3 && c < 0x800)) {
            out += text[i++];  // not a character this knows: kept as it is
            continue;
        }
        if (c == 0xDF) {
            out += "SS";  // ß has no single upper-case letter in common use
        } else {
            Append(out, UpperOf(c));
        }
        i += length;
    }
    return out;
}
