/*
 * Converts script words to values and back, and compares them so that a number printed as text
 * still matches.
 */
#include "app/script_values.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace offroad::script_values {

bool toNumber(const std::string& word, double& v) {
    std::istringstream in(word);
    in >> v;
    // Reading must also reach the end of the word: "12" does, "12px" stops early and is refused.
    return !in.fail() && in.eof();
}

bool toFloat(const std::string& word, float& v) {
    std::istringstream in(word);
    in >> v;
    return !in.fail() && in.eof();
}

std::string formatNumber(double v) {
    std::ostringstream o;
    // Nine significant digits are enough for a float to survive the trip through text.
    o << std::setprecision(9) << v;
    return o.str();
}

std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i)
        s += (i > from ? " " : "") + w[i];
    return s;
}

eng::Json parseLoose(const std::string& text) {
    try {
        return eng::Json::parse(text);
    } catch (const eng::Json::exception&) { // not JSON, or a number out of range (1e999)
        return text;
    }
}

bool sameValue(const eng::Json& a, const eng::Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // The tolerance is absolute up to 1 and relative beyond: 0.000001 near 0, but 1 at a
        // million.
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

} // namespace offroad::script_values
