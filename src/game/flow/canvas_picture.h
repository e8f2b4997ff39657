#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/math/rect.h"
#include "platform/render/render_codecs.h"
#include "platform/render/texture.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A picture on the 480 x 320 GUI canvas, with an optional caption in the stored
// language: the menu's background, the loading overlay. Pictures draw in scene
// order, so one placed after the menu's controls covers them.
class CanvasPicture : public eng::Component {
public:
    static void describe(eng::Fields<CanvasPicture>& f);

    std::shared_ptr<eng::Texture> picture; // stretched over `rect`; none: caption only
    eng::Rect rect{0, 0, 480, 320};        // canvas units
    std::vector<std::string> caption;      // one text per language; empty: no caption
    eng::Rect captionRect{0, 0, 480, 320};
    eng::GuiStyle captionStyle;
    eng::Color captionShadow{0, 0, 0, 0}; // drawn 1.5 units down and right; alpha 0: none

    void onEnable() override;
    void onGui() override;

private:
    int language_ = 0; // read from the store when the picture shows
};

} // namespace offroad
