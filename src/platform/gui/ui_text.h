#pragma once

#include "platform/core/component.h"
#include "platform/gui/gui_style.h"
#include "platform/math/color.h"

#include <string>

namespace eng {

template <class C>
class Fields;

// Text drawn in its object's UiRect (scene UI).
class UiText : public Component {
public:
    std::string text;
    int fontSize = 14; // canvas units
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool wordWrap = true;

    static void describe(Fields<UiText>& f);

    void setText(const std::string& t) { text = t; }
    void setColor(Color c) { color = c; }
};

} // namespace eng
