#pragma once

#include "platform/gui/font.h"
#include "platform/gui/gui_style.h"

#include <string_view>
#include <vector>

namespace eng {

// One line of laid-out text: a byte range of the string and its width in pixels.
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};

// Breaks text into lines at '\n' and, when `wrapWidth` > 0, before the word that
// would cross it (mid-word only when a single word is wider than the line).
void breakLines(GlyphAtlas& atlas, std::string_view text, float wrapWidth,
                std::vector<TextLine>& lines);

// Height in pixels of `lineCount` lines, from the top of the first to the bottom of the last.
inline float blockHeight(const GlyphAtlas& atlas, size_t lineCount) {
    if (lineCount == 0) return 0;
    return (lineCount - 1) * atlas.lineHeight() + atlas.ascent() + atlas.descent();
}

// Where a line starts (x) and where the first baseline lies (y), in pixels from the
// content box's top left, for an alignment.
float lineStartX(TextAnchor a, float boxWidth, float lineWidth);
float firstBaselineY(TextAnchor a, float boxHeight, const GlyphAtlas& atlas, size_t lineCount);

} // namespace eng
