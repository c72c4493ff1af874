#pragma once
// Reading the settings of a run from their file (--settings FILE, JSON). Every
// key has a built-in default; a missing key keeps it, an unknown key is a
// warning, a malformed file is an error.

#include <string>
#include <vector>

#include "platform/core/Settings.h"

namespace engine {

/// Reads a settings file over the defaults. Returns false with `error` set when the
/// file cannot be read or is not a JSON object of the right value types; unknown
/// keys are reported in `warnings`.
bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error, std::vector<std::string>& warnings);

/// Same, from JSON text.
bool ParseSettings(const std::string& json, Settings& out, std::string& error, std::vector<std::string>& warnings);

}  // namespace engine
