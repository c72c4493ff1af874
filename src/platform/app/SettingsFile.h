#pragma once
// Reading the settings of a run from their file (--settings FILE, JSON). Every
// key has a built-in default; a missing key keeps it, an unknown key is a
// warning, a malformed file is an error (a syntax error names its line and
// column). Each key has its range: hosts are "" or host[:port] with a port from 1
// to 65535; links are http or https, at most 2048 characters; the CA file a path
// of at most 4096; the ads key at most 256 characters; no text holds control
// characters; game_id is from 0 to 2147483647; house_ads_seconds from 0 to 60.
// Messages quote at most 80 characters of a value.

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
