/*
 * Puts a short-lived warning on the screen when the store reports a problem. showWhenNeeded
 * creates the object, onStart fixes its text and start time, onGui draws it and onFrame removes
 * it.
 */
#include "game/flow/save_problem_notice.h"

#include "game/flow/stored_settings.h"
#include "platform/core/log.h"
#include "platform/gui/gui.h"
#include "platform/render/screen.h"

namespace offroad {

std::string SaveProblemNotice::text(int language, const std::string& path) {
    return (language == 1 ? "Прогресс не может быть сохранён: " : "Progress cannot be saved: ") +
           path;
}

bool SaveProblemNotice::showWhenNeeded(eng::Engine& engine) {
    // hasStore is tested first, since the second test already uses the store.
    if (!engine.hasStore() || engine.store().saveProblem().empty()) return false;
    eng::Object* o = engine.createObject("SaveProblemNotice");
    // Keeps the notice alive when a scene load clears the other objects.
    engine.dontDestroyOnLoad(o);
    o->addComponent<SaveProblemNotice>();
    return true;
}

void SaveProblemNotice::onStart() {
    const eng::KeyValueStore& store = engine().store();
    text_ = text(storedLanguage(engine()), store.path());
    shownAt_ = time().unscaledTime;
    eng::Log::warning("told the player: progress cannot be saved to " + store.path() + " (" +
                      store.saveProblem() + ")");
}

void SaveProblemNotice::onFrame() {
    // Unscaled time keeps running when the game is paused or slowed: put up at 20 s, the notice
    // goes on the first frame at 28 s or later.
    if (time().unscaledTime - shownAt_ >= kShowSeconds) engine().destroy(&object());
}

void SaveProblemNotice::onGui() {
    eng::Gui* gui = eng::Gui::of(engine());
    if (!gui) return;
    const eng::Screen* screen = eng::Screen::of(engine());
    // A 960 x 640 screen gives a factor of 2 on both axes.
    float sx = screen ? static_cast<float>(screen->width()) / 480.0f : 1.0f;
    float sy = screen ? static_cast<float>(screen->height()) / 320.0f : 1.0f;
    gui->setMatrix(eng::Mat4::trs({0, 0, 0}, eng::Quat::identity(), {sx, sy, 1}));
    eng::GuiStyle style;
    style.fontSize = 12;
    style.alignment = eng::TextAnchor::MiddleCenter;
    style.wordWrap = true;
    style.normal.textColor = eng::Color{1.0f, 0.85f, 0.3f, 1.0f};
    gui->box(eng::Rect(16, 4, 400, 34), ""); // clear of the quit button, top right
    gui->label(eng::Rect(20, 4, 392, 34), text_, style);
}

} // namespace offroad
