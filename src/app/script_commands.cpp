// The automation commands: one table entry and one small function each.
#include "app/script_commands.h"

#include "app/script_runner.h"
#include "app/script_values.h"
#include "platform/data/component_registry.h"
#include "platform/data/load_context.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace offroad {

using namespace script_values;

namespace {

constexpr float kCanvasWidth = 480.0f, kCanvasHeight = 320.0f;
// More frames than any script can mean; keeps a huge count a whole number.
constexpr double kMaxFrames = 1e12;

} // namespace

const ScriptCommand* findScriptCommand(const std::string& name) {
    using R = ScriptRunner;
    // The minimums and maximums are what let the handlers index line.words without checking: a
    // handler may read up to its minimum, so lowering one here needs a new check there. The array
    // is static, so the pointer handed out stays valid after the call. Both click names run one
    // handler, which tells them apart by its first word.
    static const ScriptCommand kCommands[] = {
        {"frames", 2, 2, &R::frames},
        {"wait", 2, 2, &R::wait},
        {"click", 3, 3, &R::click},
        {"click-px", 3, 3, &R::click},
        {"ui", 2, 2, &R::ui},
        {"key", 2, 2, &R::key},
        {"hold", 3, 3, &R::hold},
        {"axis", 3, 3, &R::axis},
        {"load", 2, 2, &R::load},
        {"call", 4, -1, &R::call},
        {"set", 4, 5, &R::set},
        {"teleport", 3, 6, &R::teleport},
        {"print", 2, 6, &R::print},
        {"expect", 3, -1, &R::expect},
        {"screenshot", 2, 2, &R::screenshot},
        {"drive", 6, 6, &R::drive},
        {"focus", 2, 2, &R::focus},
    };
    // The match is exact and case counts.
    for (const ScriptCommand& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

bool ScriptRunner::frames(const ScriptLine& line) {
    double n;
    // Writing !(n >= 0) instead of n < 0 also turns away a NaN. The test is on the value, not the
    // spelling: "1e3" passes as 1000, "2.5" fails against its floor. The upper limit has to be
    // checked before the cast to long below.
    if (!toNumber(line.words[1], n) || !(n >= 0) || n != std::floor(n) || n > kMaxFrames)
        return bad(line, "frames takes a whole number");
    runFrames(static_cast<long>(n));
    return true;
}

bool ScriptRunner::wait(const ScriptLine& line) {
    double s;
    if (!toNumber(line.words[1], s) || !(s >= 0)) return bad(line, "wait takes seconds");
    // No least count is passed, so "wait 0" runs no frame at all.
    runSeconds(s);
    return true;
}

bool ScriptRunner::click(const ScriptLine& line) {
    const auto& w = line.words;
    float x, y;
    if (!toFloat(w[1], x) || !toFloat(w[2], y)) return bad(line, w[0] + " takes two numbers");
    eng::Input* in = input(line);
    // input() has already counted the failure; returning true lets the rest of the script run, and
    // run() ends with 1 instead of 2.
    if (!in) return true;
    eng::Vec2 px{x, y};
    if (w[0] == "click") {
        // The canvas lies below the screen's top inset (a banner over the game).
        const eng::Screen* screen = eng::Screen::of(host_.engine());
        const float top = screen ? screen->topInset() : 0;
        // Scales canvas units to screen pixels, with y stretched only over the part below the
        // inset. On a 960 x 720 screen with an inset of 80, "click 240 160" gives x = 240 * 960 /
        // 480 = 480 and y = 80 + 160 * 640 / 320 = 400. click-px skips this and uses its numbers
        // as they are.
        px = {x * host_.screenWidth() / kCanvasWidth,
              top + y * (host_.screenHeight() - top) / kCanvasHeight};
    }
    in->setMousePosition(px);
    // Press and release each get a frame of their own; without the frame between them the game
    // would never run with the button down.
    in->setMouseButton(0, true);
    runFrames(1);
    in->setMouseButton(0, false);
    runFrames(1);
    return true;
}

bool ScriptRunner::ui(const ScriptLine& line) {
    const std::string& path = line.words[1];
    // The lookup finds inactive objects too, so a button that is switched off is reported by the
    // second message, if the host refuses it, and not as a missing object.
    eng::Object* o = object(path);
    if (!o)
        failure(line, "no object '" + path + "'");
    else if (!host_.pressUiButton || !host_.pressUiButton(*o))
        failure(line, "'" + path + "' has no scene UI button that can be pressed");
    // The frame runs after a failure as well, so the command takes the same time either way.
    runFrames(1);
    return true;
}

bool ScriptRunner::key(const ScriptLine& line) {
    eng::Key k = eng::keyFromName(line.words[1]);
    // The name is checked before any input changes, so a bad script never leaves a key down.
    if (k == eng::Key::None) return bad(line, "unknown key '" + line.words[1] + "'");
    eng::Input* in = input(line);
    if (!in) return true;
    in->setKey(k, true);
    runFrames(1);
    in->setKey(k, false);
    runFrames(1);
    return true;
}

bool ScriptRunner::hold(const ScriptLine& line) {
    eng::Key k = eng::keyFromName(line.words[1]);
    if (k == eng::Key::None) return bad(line, "unknown key '" + line.words[1] + "'");
    double seconds;
    if (!toNumber(line.words[2], seconds) || !(seconds >= 0))
        return bad(line, "hold takes seconds");
    eng::Input* in = input(line);
    if (!in) return true;
    in->setKey(k, true);
    // The least count of 1 makes "hold KEY 0" still run one frame with the key down before it is
    // released.
    runSeconds(seconds, 1);
    in->setKey(k, false);
    runFrames(1);
    return true;
}

bool ScriptRunner::axis(const ScriptLine& line) {
    float v;
    if (!toFloat(line.words[2], v)) return bad(line, "axis takes a value");
    // No frame runs here and the override is not taken back, so it is the following commands'
    // frames that feel it.
    if (eng::Input* in = input(line)) in->overrideAxis(line.words[1], v);
    return true;
}

// Steers OBJECT towards the point (X, Z) by the Horizontal axis and holds up to KMH by
// the Vertical one, as a player with a steady hand would, then lets go.
bool ScriptRunner::drive(const ScriptLine& line) {
    const auto& w = line.words;
    eng::Engine& engine = host_.engine();
    eng::Object* o = object(w[1]);
    float x, z, seconds, kmh;
    if (!toFloat(w[2], x) || !toFloat(w[3], z) || !toFloat(w[4], seconds) || !toFloat(w[5], kmh) ||
        seconds < 0)
        return bad(line, "drive OBJECT X Z SECONDS KMH");
    if (!o) {
        failure(line, "no object '" + w[1] + "'");
        return true;
    }
    eng::Input* in = input(line);
    if (!in) return true;
    // The same fixed step is given to each frame and used for the speed estimate, so the two
    // agree.
    const float dt = host_.options().frameTime;
    eng::Vec3 last = o->transform().position();
    for (float elapsed = 0; elapsed + 1e-6f < seconds && !engine.quitRequested(); elapsed += dt) {
        eng::Vec3 at = o->transform().position(), ahead = o->transform().forward();
        // Speed comes from the ground covered since the previous pass, leaving out height, so a
        // fall does not count as driving. On the first pass both positions are equal and the speed
        // is 0.
        float speed = dt > 0 ? eng::Vec3{at.x - last.x, 0, at.z - last.z}.magnitude() / dt : 0;
        last = at;
        // Degrees to turn, right positive, as the world's yaw counts.
        float error = std::atan2(x - at.x, z - at.z) - std::atan2(ahead.x, ahead.z);
        // Wraps the difference into half a turn either way, so the shorter turn is taken: 350
        // degrees becomes -10.
        error = std::remainder(error, 2 * eng::kPi) * eng::kRad2Deg;
        // Steering grows with the error and is full from 30 degrees on: 15 degrees off gives 0.5,
        // 90 gives 1.
        in->overrideAxis("Horizontal", std::clamp(error / 30.0f, -1.0f, 1.0f));
        // Metres per second times 3.6 is km/h: at 10 m/s (36 km/h) a KMH of 40 keeps the throttle
        // on, while 30 drops it to 0. It coasts down and never brakes.
        in->overrideAxis("Vertical", speed * 3.6f < kmh ? 1.0f : 0.0f);
        host_.frame(dt);
    }
    // NaN, not 0, is what lets go of the two axes; one more frame then runs without the steering.
    in->overrideAxis("Horizontal", std::nanf(""));
    in->overrideAxis("Vertical", std::nanf(""));
    runFrames(1);
    return true;
}

bool ScriptRunner::focus(const ScriptLine& line) {
    const std::string& how = line.words[1];
    if (how != "lost" && how != "gained") return bad(line, "focus takes lost or gained");
    host_.engine().setFocused(how == "gained");
    runFrames(1);
    return true;
}

bool ScriptRunner::load(const ScriptLine& line) {
    eng::Engine& engine = host_.engine();
    engine.loadScene(line.words[1]);
    runFrames(1);
    // The result is asked for only after a frame has run; keep that order.
    if (engine.lastLoadFailed()) failure(line, "scene '" + line.words[1] + "' did not load");
    return true;
}

bool ScriptRunner::call(const ScriptLine& line) {
    const auto& w = line.words;
    eng::Object* o = object(w[1]);
    auto& reg = eng::ComponentRegistry::instance();
    // Each lookup copes with the one before it having failed, so the chain below can name the
    // first missing link: object, component, operation, then argument count.
    eng::Component* c = o ? reg.componentOf(*o, w[2]) : nullptr;
    const eng::ClassInfo* info = reg.find(w[2]);
    const eng::OperationInfo* op = info ? info->operation(w[3]) : nullptr;
    // The table's minimum of 4 words keeps begin() + 4 within the vector; with exactly 4 the list
    // is empty and suits an operation of arity 0.
    std::vector<std::string> args(w.begin() + 4, w.end());
    if (!o)
        failure(line, "no object '" + w[1] + "'");
    else if (!c)
        failure(line, "'" + w[1] + "' has no " + w[2]);
    else if (!op)
        failure(line, w[2] + " has no operation " + w[3]);
    else if (static_cast<int>(args.size()) != op->arity)
        failure(line, w[3] + " takes " + std::to_string(op->arity) + " arguments");
    else {
        // An argument the operation rejects by throwing becomes a failure of this line, and the
        // script carries on.
        try {
            op->call(*c, args);
        } catch (const std::exception& e) {
            failure(line, std::string("bad argument: ") + e.what());
        }
    }
    return true;
}

bool ScriptRunner::set(const ScriptLine& line) {
    // "store" is a reserved word here: an object with that path cannot be reached by set.
    return line.words[1] == "store" ? setStore(line) : setField(line);
}

bool ScriptRunner::setStore(const ScriptLine& line) {
    const auto& w = line.words;
    // The table allows 4 or 5 words because set has two forms, so each form checks its own count.
    if (w.size() != 4) return bad(line, "set store KEY VALUE");
    const std::string& v = w[3];
    // The spelling picks the stored type: "3" is kept as an int, "3.0" and "3e0" as floats.
    bool isFloat = v.find_first_of(".eE") != std::string::npos;
    float f;
    if (!toFloat(v, f)) return bad(line, "set store takes a number");
    if (isFloat)
        host_.engine().store().setFloat(w[2], f);
    else
        host_.engine().store().setInt(w[2], static_cast<int>(std::lround(f)));
    return true;
}

bool ScriptRunner::setField(const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 5) return bad(line, "set OBJECT COMPONENT FIELD VALUE");
    eng::Object* o = object(w[1]);
    auto& reg = eng::ComponentRegistry::instance();
    eng::Component* c = o ? reg.componentOf(*o, w[2]) : nullptr;
    const eng::ClassInfo* info = reg.find(w[2]);
    const eng::FieldInfo* field = info ? info->field(w[3]) : nullptr;
    if (!o) {
        failure(line, "no object '" + w[1] + "'");
    } else if (!c) {
        failure(line, "'" + w[1] + "' has no " + w[2]);
    } else if (!field) {
        failure(line, w[2] + " has no field " + w[3]);
    } else {
        try {
            eng::LoadContext ctx(host_.engine(), "script line " + std::to_string(line.number));
            // Quotes decide the type: "5" in quotes reaches the field as a string, a bare 5 as a
            // number. quoted runs parallel to words, so index 4 is the value's own flag.
            field->read(*c, line.quoted[4] ? eng::Json(w[4]) : parseLoose(w[4]), ctx);
            // References can only be resolved once the read has gone through the context, and they
            // use the same lookup as the commands, inactive objects included.
            ctx.resolveReferences([&](const std::string& p) { return object(p); });
        } catch (const std::exception& e) {
            failure(line, e.what());
        }
    }
    return true;
}

bool ScriptRunner::teleport(const ScriptLine& line) {
    const auto& w = line.words;
    eng::Object* o = object(w[1]);
    if (!o) {
        failure(line, "no object '" + w[1] + "'");
        return true;
    }
    float x, y, z, extra = 0;
    eng::Vec3 pos;
    // The object keeps its own rotation unless a YAW is given; going to another object takes only
    // that one's position.
    eng::Quat rot = o->transform().rotation();
    // Three numbers are tried first. With five or six words that are not numbers there is no
    // second reading, and the line is a bad script.
    if (w.size() >= 5 && toFloat(w[2], x) && toFloat(w[3], y) && toFloat(w[4], z)) {
        pos = {x, y, z};
        if (w.size() == 6) {
            if (!toFloat(w[5], extra)) return bad(line, "teleport YAW must be a number");
            // A given YAW replaces the whole rotation, so any pitch or roll is levelled out.
            rot = eng::Quat::euler(0, extra, 0);
        }
    } else if (w.size() <= 4) {
        eng::Object* other = object(w[2]);
        if (w.size() == 4 && !toFloat(w[3], extra))
            return bad(line, "teleport DY must be a number");
        if (!other) {
            failure(line, "no object '" + w[2] + "'");
            return true;
        }
        // With the other object at (1, 2, 3), a DY of 1.5 gives (1, 3.5, 3).
        pos = other->transform().position() + eng::Vec3{0, extra, 0};
    } else {
        return bad(line, "teleport OBJECT X Y Z [YAW] or teleport OBJECT OTHER [DY]");
    }
    o->transform().setPosition(pos);
    o->transform().setRotation(rot);
    // This host hook is optional, and it is called after the move is complete.
    if (host_.stopBody) host_.stopBody(*o);
    return true;
}

bool ScriptRunner::print(const ScriptLine& line) {
    size_t at = 1;
    std::string shown, error;
    // An unknown form or too few words ends the script; a missing object does not, since it is
    // simply part of the text shown.
    if (!printForm(line.words, at, shown, error)) return bad(line, error);
    // The table's maximum fits only the longest form, so leftovers of shorter ones, as in "print
    // time now", are caught here.
    if (at != line.words.size()) return bad(line, "too many words for print");
    out_ << shown << std::endl; // flushed: a reader of a pipe sees each line as it comes
    return true;
}

bool ScriptRunner::screenshot(const ScriptLine& line) {
    // A missing hook is a failure and not a bad script, so the same script can run on to its end
    // in such a build.
    if (!host_.screenshot)
        failure(line, "this build cannot take screenshots");
    else if (!host_.screenshot(line.words[1]))
        failure(line, "could not write " + line.words[1]);
    return true;
}

} // namespace offroad
