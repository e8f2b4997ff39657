// A contact sheet: every image scaled into a grid cell over a checkerboard, to review the art.
#pragma once

#include "image.h"

#include <vector>

namespace imagegen {

// `zoom` enlarges small images by whole pixel factors to fill their cell.
Image contactSheet(const std::vector<Image>& images, int cell = 160, int columns = 9,
                   bool zoom = false);

} // namespace imagegen
