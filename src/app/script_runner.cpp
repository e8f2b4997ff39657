/*
 * Carries out a parsed script line by line and turns the outcome into an exit status. run() finds
 * each command and calls its handler, which reports trouble in one of two ways: failure() counts
 * it and lets the script go on, bad() returns the false that stops it. Frames for the timed
 * commands pass through runFrames(), which gives up once the game wants to quit. print and expect
 * share printForm(), so an expectation is checked against the very text a print would show;
 * changing that text means changing how expect() cuts it apart.
 */
#include "app/script_runner.h"

#include "app/script_values.h"
#include "platform/data/component_registry.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

namespace offroad {

using namespace script_values;

// The host and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

int ScriptRunner::run(const Script& script) {
    if (!script.error.empty()) {
        err_ << "script error: " << script.error << "\n";
        return 2;
    }
    for (auto& line : script.lines) {
        // Relies on the parser giving every line at least one word and a word count that fits the
        // command; neither is checked again here.
        const ScriptCommand* command = findScriptCommand(line.words[0]);
        if (!command) {
            bad(line, "unknown command '" + line.words[0] + "'");
            return 2;
        }
        // The handler has already written its reason through bad() when it returns false.
        if (!(this->*command->run)(line)) return 2;
        // A quit is not a failure: the remaining lines, expects among them, are skipped and the
        // status tells only of what ran.
        if (host_.engine().quitRequested()) break;
    }
    return failures_ > 0 ? 1 : 0;
}

eng::Object* ScriptRunner::object(const std::string& path) const {
    // Inactive objects are included, which is how "print active" can answer false and not just
    // missing.
    return host_.engine().findIncludingInactive(path);
}

eng::Input* ScriptRunner::input(const ScriptLine& line) {
    eng::Input* in = eng::Input::of(host_.engine());
    if (!in) failure(line, "this build has no input back end");
    return in;
}

void ScriptRunner::runFrames(long n) {
    for (long i = 0; i < n && !host_.engine().quitRequested(); ++i)
        host_.frame(host_.options().frameTime);
}

void ScriptRunner::runSeconds(double seconds, long atLeast) {
    // Counted up front: frame times added up in a float stop growing over a long wait.
    const double dt = host_.options().frameTime;
    // Rounds up to whole frames: with a frame time of 0.02, 0.05 s gives 3 frames. The small
    // allowance keeps 0.04 s at 2 when the division lands a hair above. The clamp comes before the
    // cast, as a double too large for a long must not be converted.
    double n = std::ceil((seconds - 1e-6) / dt);
    runFrames(std::max(atLeast, static_cast<long>(std::clamp(n, 0.0, 1e12))));
}

void ScriptRunner::failure(const ScriptLine& line, const std::string& what) {
    ++failures_;
    // Failures go to the same stream as print, so they appear in order among the printed lines;
    // script errors go to the other one.
    out_ << "FAILED line " << line.number << ": " << what << std::endl;
}

bool ScriptRunner::bad(const ScriptLine& line, const std::string& why) {
    err_ << "script error: line " << line.number << ": " << why << "\n";
    return false;
}

bool ScriptRunner::printForm(const std::vector<std::string>& w, size_t& at, std::string& shown,
                             std::string& error) {
    eng::Engine& engine = host_.engine();
    // Checks that n words are left before they are read, and names the last word taken when they
    // are not. It reads w[at - 1], so callers must start with at of 1 or more.
    auto need = [&](size_t n) {
        if (at + n > w.size()) {
            error = "'" + w[at - 1] + "' needs " + std::to_string(n) + " more words";
            return false;
        }
        return true;
    };
    if (!need(1)) return false;
    // From here each form moves at past the words it uses. expect() takes its expected value from
    // that place, and print() demands that nothing is left there.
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
        // A missing link is shown as a value, not reported as an error, so "expect field PATH
        // CLASS NAME missing object" can hold.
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
        // Three numbers in a row are a point; otherwise a single word is the other object's path.
        // That leaves the rest for expect: "distance car 0 0 5 below 3" stops before "below", and
        // so does "distance car flag below 3". A half-read p does not matter, as it is overwritten
        // or the result is "missing".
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
    if (!printForm(w, at, shown, error)) return bad(line, error);
    if (at >= w.size()) return bad(line, "expect needs a value");
    // Several words are joined by single spaces, so a value of more than one word needs no quotes.
    std::string expected = joinFrom(w, at);
    // A value written in quotes is a string, even when it looks like a number.
    const bool expectString = at + 1 == w.size() && line.quoted[at];
    const std::string& form = w[1];
    bool ok = false;
    if (form == "store") {
        std::string prefix = "store " + w[2];
        // Skips the prefix and one space: for "store lap = 3" that leaves "= 3", and the next line
        // cuts it to "3". A key that is not there leaves "absent".
        std::string value = shown.substr(prefix.size() + 1);
        if (value.rfind("= ", 0) == 0) value = value.substr(2);
        // Absence is compared as plain text, so it matches only itself.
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
        // The build index is optional: "expect scene menu" checks the name alone, "expect scene
        // menu 2" both.
        ok = name == en && (ei.empty() || ei == index);
    } else if (form == "field") {
        // Strings were written out as JSON with their quotes, so parsing the text gives back the
        // field's own type, and a quoted "5" does not match the number 5.
        std::string value = shown.substr(shown.find(" = ") + 3);
        ok =
            sameValue(expectString ? eng::Json(expected) : parseLoose(expected), parseLoose(value));
    } else if (form == "distance") {
        // "above D" or "below D" metres.
        std::istringstream ex(expected);
        std::string how;
        float limit = 0, d = 0;
        std::string value = shown.substr(shown.find(" = ") + 3);
        // "missing" does not read as a number, so both above and below fail for a missing object.
        // The limit itself is outside both.
        if ((ex >> how >> limit) && toFloat(value, d))
            ok = how == "above" ? d > limit : (how == "below" && d < limit);
    } else if (form == "position") {
        // Skips "position ", which is 9 characters, the path and a space: for "position car 1 2 3"
        // that is 13, leaving "1 2 3". With a missing object the reads fail and ok stays false.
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
    // An unmet expectation is counted and the script goes on, so one run can report several.
    if (!ok) failure(line, "expected " + expected + ", found: " + shown);
    return true;
}

} // namespace offroad
