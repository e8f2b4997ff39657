// Field declarations of the scene UI components, and the button's binding.
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/fields.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/gui/ui_button.h"
#include "platform/gui/ui_image.h"
#include "platform/gui/ui_text.h"

namespace eng {

void UiText::describe(Fields<UiText>& f) {
    f.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("fontStyle", &UiText::fontStyle)
        .field("wordWrap", &UiText::wordWrap);
    // Made callable by name, but not from a UiButton: click() accepts only operations without
    // arguments.
    f.operation("setText", &UiText::setText);
}

void UiImage::describe(Fields<UiImage>& f) {
    f.field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .field("border", &UiImage::border);
}

void UiButton::describe(Fields<UiButton>& f) {
    // These names are the keys scene data uses, so renaming one here cuts off data already
    // written. The listeners and the pressed state are left out, as they belong to the running
    // program.
    f.field("target", &UiButton::target)
        .field("component", &UiButton::component)
        .field("operation", &UiButton::operation)
        .field("interactable", &UiButton::interactable)
        .field("pressedTint", &UiButton::pressedTint);
}

bool UiButton::click() {
    bool ok = true;
    // An empty operation means no binding, which counts as success: a button may work through
    // listeners alone.
    if (!operation.empty()) {
        auto& reg = ComponentRegistry::instance();
        const ClassInfo* info = reg.find(component);
        const OperationInfo* op = info ? info->operation(operation) : nullptr;
        // Looked up by name at each click, so nothing found here has to stay valid between clicks.
        Component* c = target ? reg.componentOf(*target, component) : nullptr;
        const std::string where = "UI button on '" + object().name() + "': ";
        // The target is tested first because the next message reads its name; after that the first
        // failing step is the one logged.
        if (!target) {
            Log::error(where + "its target object is missing");
            ok = false;
        } else if (!info || !c) {
            Log::error(where + "'" + target->name() + "' has no component " + component);
            ok = false;
        } else if (!op || op->arity != 0) {
            Log::error(where + component + " has no operation " + operation + " without arguments");
            ok = false;
        } else {
            op->call(*c, {});
        }
    }
    // Copied: a listener may add listeners.
    auto listeners = listeners_;
    // Listeners run even when the binding failed; the result speaks only for the binding.
    for (auto& l : listeners)
        l();
    return ok;
}

} // namespace eng
