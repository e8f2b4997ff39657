/*
 * Picks a control's background and text colour by walking a chain of states and taking the first
 * that sets the value, so the two can come from different states.
 */
#include "platform/gui/gui_style.h"

namespace eng {

namespace {

// The chain of states to look through, most specific first.
template <class F>
auto firstSet(const GuiStyle& s, bool hovered, bool pressed, bool on, F get)
    -> decltype(get(s.normal)) {
    const GuiStyleState* chain[4];
    int n = 0;
    if (on) chain[n++] = &s.onNormal;
    // A control that is on looks through active and hover even when it is neither pressed nor
    // hovered.
    if (pressed || on) chain[n++] = &s.active;
    if (hovered || pressed || on) chain[n++] = &s.hover;
    chain[n++] = &s.normal;
    for (int i = 0; i < n; ++i)
        if (auto v = get(*chain[i])) return v;
    return {};
}

} // namespace

const Texture* GuiStyle::backgroundFor(bool hovered, bool pressed, bool on) const {
    return firstSet(*this, hovered, pressed, on,
                    [](const GuiStyleState& st) -> const Texture* { return st.background.get(); });
}

Color GuiStyle::textColorFor(bool hovered, bool pressed, bool on) const {
    auto c =
        firstSet(*this, hovered, pressed, on, [](const GuiStyleState& st) { return st.textColor; });
    return c ? *c : Color::white();
}

} // namespace eng
