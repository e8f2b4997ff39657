#pragma once

#include <string>

namespace eng {

// The per-user folder the system gives a program for its data, made if missing and
// ending in "/"; empty when there is none (the caller then uses the working directory).
std::string userDataFolder(const std::string& organisation, const std::string& program);

} // namespace eng
