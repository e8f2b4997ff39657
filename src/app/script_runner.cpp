#include "app/script_runner.h"

#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/data/load_context.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace offroad {

namespace {

constexpr float kCanvasWidth = 480.0f, kCanvasHeight = 320.0f;

bool toFloat(const std::string& s, float& v) {
    std::istringstream in(s);
    in >> v;
    return !in.fail() && in.eof();
}

std::string formatNumber(double v) {
    std::ostringstream o;
    o << std::setprecision(9) << v;
    return o.str();
}

std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i)
        s += (i > from ? " " : "") + w[i];
    return s;
}

// Parses a value typed in a script: JSON when it is JSON, else a bare string.
eng::Json parseLoose(const std::string& text) {
    try {
        return eng::Json::parse(text);
    } catch (const eng::Json::parse_error&) {
        return text;
    }
}

// Numbers compare by value, strings exactly, arrays element by element.
bool sameValue(const eng::Json& a, const eng::Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

} // namespace

ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

int ScriptRunner::run(const Script& script) {
    if (!script.error.empty()) {
        err_ << "script error: " << script.error << "\n";
        return 2;
    }
    for (auto& line : script.lines) {
        if (!execute(line)) return 2;
        if (host_.engine().quitRequested()) break;
    }
    return failures_ > 0 ? 1 : 0;
}

eng::Object* ScriptRunner::object(const std::string& path) const {
    return host_.engine().findIncludingInactive(path);
}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !host_.engine().quitRequested(); ++i)
        host_.frame(host_.options().frameTime);
}

void ScriptRunner::failure(const ScriptLine& line, const std::string& what) {
    ++failures_;
    out_ << "FAILED line " << line.number << ": " << what << "\n";
}

bool ScriptRunner::execute(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    eng::Engine& engine = host_.engine();
    eng::Input* input = eng::Input::of(engine);
    auto bad = [&](const std::string& why) {
        err_ << "script error: line " << line.number << ": " << why << "\n";
        return false;
    };
    auto needInput = [&]() {
        if (!input) failure(line, "this build has no input back end");
        return input != nullptr;
    };

    if (cmd == "frames") {
        float n;
        if (!toFloat(w[1], n) || n < 0 || n != std::floor(n))
            return bad("frames takes a whole number");
        frames(static_cast<int>(n));
    } else if (cmd == "wait") {
        float s;
        if (!toFloat(w[1], s) || s < 0) return bad("wait takes seconds");
        float elapsed = 0;
        while (elapsed + 1e-6f < s && !engine.quitRequested()) {
            host_.frame(host_.options().frameTime);
            elapsed += host_.options().frameTime;
        }
    } else if (cmd == "click" || cmd == "click-px") {
        float x, y;
        if (!toFloat(w[1], x) || !toFloat(w[2], y)) return bad(cmd + " takes two numbers");
        if (!needInput()) return true;
        eng::Vec2 px{x, y};
        if (cmd == "click") {
            // The canvas lies below the screen's top inset (a banner over the game).
            const eng::Screen* screen = eng::Screen::of(engine);
            const float top = screen ? screen->topInset() : 0;
            px = {x * host_.screenWidth() / kCanvasWidth,
                  top + y * (host_.screenHeight() - top) / kCanvasHeight};
        }
        input->setMousePosition(px);
        input->setMouseButton(0, true);
        frames(1);
        input->setMouseButton(0, false);
        frames(1);
    } else if (cmd == "ui") {
        eng::Object* o = object(w[1]);
        if (!o) {
            failure(line, "no object '" + w[1] + "'");
        } else if (!host_.pressUiButton || !host_.pressUiButton(*o)) {
            failure(line, "'" + w[1] + "' has no scene UI button that can be pressed");
        }
        frames(1);
    } else if (cmd == "key" || cmd == "hold") {
        eng::Key k = eng::keyFromName(w[1]);
        if (k == eng::Key::None) return bad("unknown key '" + w[1] + "'");
        float seconds = 0;
        if (cmd == "hold" && (!toFloat(w[2], seconds) || seconds < 0))
            return bad("hold takes seconds");
        if (!needInput()) return true;
        input->setKey(k, true);
        if (cmd == "key") {
            frames(1);
        } else {
            float elapsed = 0;
            do {
                host_.frame(host_.options().frameTime);
                elapsed += host_.options().frameTime;
            } while (elapsed + 1e-6f < seconds && !engine.quitRequested());
        }
        input->setKey(k, false);
        frames(1);
    } else if (cmd == "axis") {
        float v;
        if (!toFloat(w[2], v)) return bad("axis takes a value");
        if (needInput()) input->overrideAxis(w[1], v);
    } else if (cmd == "drive") {
        // Steers OBJECT towards the point (X, Z) by the Horizontal axis and holds up to
        // KMH by the Vertical one, as a player with a steady hand would, then lets go.
        eng::Object* o = object(w[1]);
        float x, z, seconds, kmh;
        if (!toFloat(w[2], x) || !toFloat(w[3], z) || !toFloat(w[4], seconds) ||
            !toFloat(w[5], kmh) || seconds < 0)
            return bad("drive OBJECT X Z SECONDS KMH");
        if (!o) {
            failure(line, "no object '" + w[1] + "'");
            return true;
        }
        if (!needInput()) return true;
        const float dt = host_.options().frameTime;
        eng::Vec3 last = o->transform().position();
        for (float elapsed = 0; elapsed + 1e-6f < seconds && !engine.quitRequested();
             elapsed += dt) {
            eng::Vec3 at = o->transform().position(), ahead = o->transform().forward();
            float speed = dt > 0 ? eng::Vec3{at.x - last.x, 0, at.z - last.z}.magnitude() / dt : 0;
            last = at;
            // Degrees to turn, right positive, as the world's yaw counts.
            float error = std::atan2(x - at.x, z - at.z) - std::atan2(ahead.x, ahead.z);
            error = std::remainder(error, 2 * eng::kPi) * eng::kRad2Deg;
            input->overrideAxis("Horizontal", std::clamp(error / 30.0f, -1.0f, 1.0f));
            input->overrideAxis("Vertical", speed * 3.6f < kmh ? 1.0f : 0.0f);
            host_.frame(dt);
        }
        input->overrideAxis("Horizontal", std::nanf(""));
        input->overrideAxis("Vertical", std::nanf(""));
        frames(1);
    } else if (cmd == "focus") {
        if (w[1] != "lost" && w[1] != "gained") return bad("focus takes lost or gained");
        engine.setFocused(w[1] == "gained");
        frames(1);
    } else if (cmd == "load") {
        engine.loadScene(w[1]);
        frames(1);
        if (engine.lastLoadFailed()) failure(line, "scene '" + w[1] + "' did not load");
    } else if (cmd == "call") {
        eng::Object* o = object(w[1]);
        auto& reg = eng::ComponentRegistry::instance();
        eng::Component* c = o ? reg.componentOf(*o, w[2]) : nullptr;
        const eng::ClassInfo* info = reg.find(w[2]);
        const eng::OperationInfo* op = info ? info->operation(w[3]) : nullptr;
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
            try {
                op->call(*c, args);
            } catch (const std::exception& e) {
                failure(line, std::string("bad argument: ") + e.what());
            }
        }
    } else if (cmd == "set") {
        if (w[1] == "store") {
            if (w.size() != 4) return bad("set store KEY VALUE");
            const std::string& v = w[3];
            bool isFloat = v.find_first_of(".eE") != std::string::npos;
            float f;
            if (!toFloat(v, f)) return bad("set store takes a number");
            if (isFloat)
                engine.store().setFloat(w[2], f);
            else
                engine.store().setInt(w[2], static_cast<int>(std::lround(f)));
        } else {
            if (w.size() != 5) return bad("set OBJECT COMPONENT FIELD VALUE");
            eng::Object* o = object(w[1]);
            auto& reg = eng::ComponentRegistry::instance();
            eng::Component* c = o ? reg.componentOf(*o, w[2]) : nullptr;
            const eng::ClassInfo* info = reg.find(w[2]);
            const eng::FieldInfo* field = info ? info->field(w[3]) : nullptr;
            if (!c || !field) {
                failure(line, !o ? "no object '" + w[1] + "'"
                                 : (!c ? "'" + w[1] + "' has no " + w[2]
                                       : w[2] + " has no field " + w[3]));
            } else {
                try {
                    eng::LoadContext ctx(engine, "script line " + std::to_string(line.number));
                    field->read(*c, line.quoted[4] ? eng::Json(w[4]) : parseLoose(w[4]), ctx);
                    ctx.resolveReferences([&](const std::string& p) { return object(p); });
                } catch (const std::exception& e) {
                    failure(line, e.what());
                }
            }
        }
    } else if (cmd == "teleport") {
        eng::Object* o = object(w[1]);
        if (!o) {
            failure(line, "no object '" + w[1] + "'");
            return true;
        }
        float x, y, z, extra = 0;
        eng::Vec3 pos;
        eng::Quat rot = o->transform().rotation();
        if (w.size() >= 5 && toFloat(w[2], x) && toFloat(w[3], y) && toFloat(w[4], z)) {
            pos = {x, y, z};
            if (w.size() == 6) {
                if (!toFloat(w[5], extra)) return bad("teleport YAW must be a number");
                rot = eng::Quat::euler(0, extra, 0);
            }
        } else if (w.size() <= 4) {
            eng::Object* other = object(w[2]);
            if (w.size() == 4 && !toFloat(w[3], extra)) return bad("teleport DY must be a number");
            if (!other) {
                failure(line, "no object '" + w[2] + "'");
                return true;
            }
            pos = other->transform().position() + eng::Vec3{0, extra, 0};
        } else {
            return bad("teleport OBJECT X Y Z [YAW] or teleport OBJECT OTHER [DY]");
        }
        o->transform().setPosition(pos);
        o->transform().setRotation(rot);
        if (host_.stopBody) host_.stopBody(*o);
    } else if (cmd == "print") {
        size_t at = 1;
        std::string shown, error;
        if (!printForm(w, at, shown, error)) return bad(error);
        if (at != w.size()) return bad("too many words for print");
        out_ << shown << "\n";
    } else if (cmd == "expect") {
        return expect(line);
    } else if (cmd == "screenshot") {
        if (!host_.screenshot)
            failure(line, "this build cannot take screenshots");
        else if (!host_.screenshot(w[1]))
            failure(line, "could not write " + w[1]);
    }
    return true;
}

bool ScriptRunner::printForm(const std::vector<std::string>& w, size_t& at, std::string& shown,
                             std::string& error) {
    eng::Engine& engine = host_.engine();
    auto need = [&](size_t n) {
        if (at + n > w.size()) {
            error = "'" + w[at - 1] + "' needs " + std::to_string(n) + " more words";
            return false;
        }
        return true;
    };
    if (!need(1)) return false;
    const std::string what = w[at++];
    if (what == "store") {
        if (!need(1)) return false;
        const std::string key = w[at++];
        auto& s = engine.store();
        if (!s.hasKey(key))
            shown = "store " + key + " absent";
        else
            shown =
                "store " + key + " = " +
                (s.isFloat(key) ? formatNumber(s.getFloat(key)) : std::to_string(s.getInt(key)));
    } else if (what == "scene") {
        shown = "scene " + engine.sceneName() + " " + std::to_string(engine.sceneBuildIndex());
    } else if (what == "active") {
        if (!need(1)) return false;
        const std::string path = w[at++];
        eng::Object* o = object(path);
        shown =
            "active " + path + " " + (!o ? "missing" : (o->activeInHierarchy() ? "true" : "false"));
    } else if (what == "field") {
        if (!need(3)) return false;
        std::string path = w[at], cls = w[at + 1], name = w[at + 2];
        at += 3;
        eng::Object* o = object(path);
        auto& reg = eng::ComponentRegistry::instance();
        eng::Component* c = o ? reg.componentOf(*o, cls) : nullptr;
        const eng::ClassInfo* info = reg.find(cls);
        const eng::FieldInfo* f = info ? info->field(name) : nullptr;
        std::string value =
            !o ? "missing object"
               : (!c ? "missing component" : (!f ? "unknown field" : f->write(*c).dump()));
        shown = "field " + path + " " + cls + " " + name + " = " + value;
    } else if (what == "position") {
        if (!need(1)) return false;
        const std::string path = w[at++];
        eng::Object* o = object(path);
        if (!o) {
            shown = "position " + path + " missing";
        } else {
            eng::Vec3 p = o->transform().position();
            shown = "position " + path + " " + formatNumber(p.x) + " " + formatNumber(p.y) + " " +
                    formatNumber(p.z);
        }
    } else if (what == "distance") {
        // distance OBJECT OTHER, or distance OBJECT X Y Z: metres between them.
        if (!need(2)) return false;
        const std::string path = w[at++];
        eng::Object* o = object(path);
        eng::Vec3 p;
        std::string to;
        bool found = true;
        if (at + 3 <= w.size() && toFloat(w[at], p.x) && toFloat(w[at + 1], p.y) &&
            toFloat(w[at + 2], p.z)) {
            to = w[at] + " " + w[at + 1] + " " + w[at + 2];
            at += 3;
        } else {
            to = w[at++];
            eng::Object* other = object(to);
            if (other) p = other->transform().position();
            found = other != nullptr;
        }
        shown = "distance " + path + " " + to + " = " +
                (!o || !found ? std::string("missing")
                              : formatNumber((o->transform().position() - p).magnitude()));
    } else if (what == "timescale") {
        shown = "timescale " + formatNumber(engine.time().timeScale);
    } else if (what == "time") {
        shown = "time " + formatNumber(engine.time().time);
    } else {
        error = "unknown print form '" + what + "'";
        return false;
    }
    return true;
}

bool ScriptRunner::expect(const ScriptLine& line) {
    const auto& w = line.words;
    size_t at = 1;
    std::string shown, error;
    if (!printForm(w, at, shown, error)) {
        err_ << "script error: line " << line.number << ": " << error << "\n";
        return false;
    }
    if (at >= w.size()) {
        err_ << "script error: line " << line.number << ": expect needs a value\n";
        return false;
    }
    std::string expected = joinFrom(w, at);
    // A value written in quotes is a string, even when it looks like a number.
    const bool expectString = at + 1 == w.size() && line.quoted[at];
    const std::string& form = w[1];
    bool ok = false;
    if (form == "store") {
        std::string prefix = "store " + w[2];
        std::string value = shown.substr(prefix.size() + 1);
        if (value.rfind("= ", 0) == 0) value = value.substr(2);
        ok = (expected == "absent" || value == "absent")
                 ? expected == value
                 : sameValue(parseLoose(expected), parseLoose(value));
    } else if (form == "scene") {
        std::istringstream in(shown.substr(6));
        std::string name, index;
        in >> name >> index;
        std::istringstream ex(expected);
        std::string en, ei;
        ex >> en >> ei;
        ok = name == en && (ei.empty() || ei == index);
    } else if (form == "field") {
        std::string value = shown.substr(shown.find(" = ") + 3);
        ok =
            sameValue(expectString ? eng::Json(expected) : parseLoose(expected), parseLoose(value));
    } else if (form == "distance") {
        // "above D" or "below D" metres.
        std::istringstream ex(expected);
        std::string how;
        float limit = 0, d = 0;
        std::string value = shown.substr(shown.find(" = ") + 3);
        if ((ex >> how >> limit) && toFloat(value, d))
            ok = how == "above" ? d > limit : (how == "below" && d < limit);
    } else if (form == "position") {
        std::istringstream a(shown.substr(9 + w[2].size() + 1)), b(expected);
        float x, y, z, ex, ey, ez;
        if ((a >> x >> y >> z) && (b >> ex >> ey >> ez))
            ok =
                std::fabs(x - ex) < 1e-3f && std::fabs(y - ey) < 1e-3f && std::fabs(z - ez) < 1e-3f;
    } else {
        // active, timescale, time: the last word(s) of what print shows.
        std::string value = shown.substr(shown.rfind(' ') + 1);
        ok = (form == "active") ? value == expected
                                : sameValue(parseLoose(expected), parseLoose(value));
    }
    if (!ok) failure(line, "expected " + expected + ", found: " + shown);
    return true;
}

} // namespace offroad
