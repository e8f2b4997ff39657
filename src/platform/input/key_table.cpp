/*
 * Translates between keys, their script names and SDL scancodes by linear search through one
 * constant table. A second table adds spellings that are accepted when parsing but never given
 * back by keyName. Lookups that find nothing return Key::None or "none" rather than fail.
 */
#include "platform/input/key_table.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace eng {

namespace {

// Names must be lower case without spaces, underscores or hyphens, because keyFromName strips
// those from its input before comparing. A key without a row here has no name and no scancode.
const KeyInfo kKeys[] = {
    {Key::Left, "left", SDL_SCANCODE_LEFT},
    {Key::Right, "right", SDL_SCANCODE_RIGHT},
    {Key::Up, "up", SDL_SCANCODE_UP},
    {Key::Down, "down", SDL_SCANCODE_DOWN},
    {Key::W, "w", SDL_SCANCODE_W},
    {Key::A, "a", SDL_SCANCODE_A},
    {Key::S, "s", SDL_SCANCODE_S},
    {Key::D, "d", SDL_SCANCODE_D},
    {Key::Space, "space", SDL_SCANCODE_SPACE},
    {Key::Escape, "escape", SDL_SCANCODE_ESCAPE},
    {Key::Return, "return", SDL_SCANCODE_RETURN},
    {Key::Backspace, "backspace", SDL_SCANCODE_BACKSPACE},
    {Key::Tab, "tab", SDL_SCANCODE_TAB},
    {Key::LeftShift, "leftshift", SDL_SCANCODE_LSHIFT},
    {Key::LeftControl, "leftcontrol", SDL_SCANCODE_LCTRL},
    {Key::C, "c", SDL_SCANCODE_C},
    {Key::M, "m", SDL_SCANCODE_M},
    {Key::R, "r", SDL_SCANCODE_R},
    {Key::F11, "f11", SDL_SCANCODE_F11},
    {Key::P, "p", SDL_SCANCODE_P},
    {Key::Q, "q", SDL_SCANCODE_Q},
    {Key::E, "e", SDL_SCANCODE_E},
    {Key::F, "f", SDL_SCANCODE_F},
    {Key::G, "g", SDL_SCANCODE_G},
    {Key::H, "h", SDL_SCANCODE_H},
    {Key::L, "l", SDL_SCANCODE_L},
    {Key::N, "n", SDL_SCANCODE_N},
    {Key::T, "t", SDL_SCANCODE_T},
    {Key::Num1, "1", SDL_SCANCODE_1},
    {Key::Num2, "2", SDL_SCANCODE_2},
    {Key::Num3, "3", SDL_SCANCODE_3},
    {Key::Num4, "4", SDL_SCANCODE_4},
    {Key::Num5, "5", SDL_SCANCODE_5},
};

// Other spellings scripts may use.
struct Alias {
    const char* name;
    Key key;
};
// The same spelling rule holds here: "Left Arrow" becomes "leftarrow" and gives Key::Left.
const Alias kAliases[] = {
    {"enter", Key::Return},        {"esc", Key::Escape},       {"shift", Key::LeftShift},
    {"lshift", Key::LeftShift},    {"ctrl", Key::LeftControl}, {"lctrl", Key::LeftControl},
    {"control", Key::LeftControl}, {"leftarrow", Key::Left},   {"rightarrow", Key::Right},
    {"uparrow", Key::Up},          {"downarrow", Key::Down},   {"alpha1", Key::Num1},
    {"alpha2", Key::Num2},         {"alpha3", Key::Num3},      {"alpha4", Key::Num4},
    {"alpha5", Key::Num5},
};

} // namespace

const KeyInfo* keyTableBegin() {
    return std::begin(kKeys);
}
const KeyInfo* keyTableEnd() {
    return std::end(kKeys);
}

// Main names are tried before aliases, so an alias equal to a main name would have no effect. The
// cast to unsigned char is needed because std::tolower is undefined for negative char values.
Key keyFromName(const std::string& name) {
    std::string n;
    for (char c : name)
        if (c != ' ' && c != '_' && c != '-')
            n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KeyInfo& k : kKeys)
        if (n == k.name) return k.key;
    for (const Alias& a : kAliases)
        if (n == a.name) return a.key;
    return Key::None;
}

// Key::None and Key::Count have no row, so both give "none".
const char* keyName(Key key) {
    for (const KeyInfo& k : kKeys)
        if (k.key == key) return k.name;
    return "none";
}

Key keyFromScancode(int scancode) {
    for (const KeyInfo& k : kKeys)
        if (k.scancode == scancode) return k.key;
    return Key::None;
}

} // namespace eng
