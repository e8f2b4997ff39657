/*
 * Sets a caption once at the start, with storedLanguage choosing the entry; without a UiText or
 * any texts the object is left as it is.
 */
#include "game/flow/translated_text.h"

#include "game/flow/stored_settings.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_text.h"

namespace offroad {

void TranslatedText::describe(eng::Fields<TranslatedText>& f) {
    f.field("texts", &TranslatedText::texts);
}

void TranslatedText::onStart() {
    eng::UiText* t = object().getComponent<eng::UiText>();
    if (!t || texts.empty()) return;
    const size_t language = static_cast<size_t>(storedLanguage(engine()));
    t->setText(language < texts.size() ? texts[language] : texts.front());
}

} // namespace offroad
