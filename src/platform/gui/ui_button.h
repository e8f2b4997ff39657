#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

template <class C>
class Fields;

// A pressable area of scene UI (its object's UiRect). A click (press and release
// inside) calls the operation bound in scene data, e.g.
//   {"class": "UiButton", "fields": {"target": "mainSceneObject",
//    "component": "mainSceneScript", "operation": "OnPauseClick"}}
// and any listeners added in code. While pressed, the object's UiImage darkens.
class UiButton : public Component {
public:
    Ref<Object> target;    // the object with the component to call
    std::string component; // its class name in the component registry
    std::string operation; // a public operation of that class, taking no arguments
    bool interactable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1}; // multiplies the image while pressed

    static void describe(Fields<UiButton>& f);

    // Runs the bound operation and the listeners; false if the binding does not
    // resolve (reported in the log).
    bool click();
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    bool pressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

} // namespace eng
