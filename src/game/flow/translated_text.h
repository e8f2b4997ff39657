#pragma once

#include "platform/core/engine.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Fills the UiText of its object, before the first frame, with the entry of
// `texts` for the stored language (the first entry when there are fewer): fixed
// captions of scene UI such as a dialog's Yes and No.
class TranslatedText : public eng::Component {
public:
    static void describe(eng::Fields<TranslatedText>& f);

    std::vector<std::string> texts; // one per language: English, Russian

    void onStart() override;
};

} // namespace offroad
