#pragma once

#include "platform/core/component.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/math/color.h"

#include <memory>

namespace eng {

template <class C>
class Fields;

// An image filling its object's UiRect (scene UI); no sprite draws flat colour.
class UiImage : public Component {
public:
    Sprite sprite;                // scene data: an image path
    Color color = Color::white(); // tint
    RectOffset border;            // 9-slice edges, texture pixels

    static void describe(Fields<UiImage>& f);

    void setSprite(std::shared_ptr<Texture> t) { sprite.texture = std::move(t); }
    const Texture* texture() const { return sprite.texture.get(); }
    void setColor(Color c) { color = c; }
};

} // namespace eng
