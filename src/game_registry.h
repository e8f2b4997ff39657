#pragma once

namespace offroad {

// Makes every engine and game component class known to scene data.
void registerAllComponents();

} // namespace offroad
