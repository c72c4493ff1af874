#pragma once
// Settings of a run (--settings FILE, JSON). Every key has a built-in default; a
// missing key keeps it, an unknown key is a warning, a malformed file is an error.

#include <string>
#include <vector>

namespace engine {

struct Settings {
    std::string config_host;   ///< host[:port] of the remote configuration; "" = offline
    std::string counter_host;  ///< host[:port] of the install counter; "" = no ping
    std::string tls_ca_file;   ///< extra CA bundle trusted for the configuration endpoint
    std::string store_page_url = "https://play.google.com/store/apps/details?id=com.zelkor.trainsim";
    std::string channel_url = "https://www.youtube.com/@zelkorgames";
    std::string ads_app_key = "5ea7c0de";  ///< the advertising application key
    int game_id = 5;
    bool is_portrait = false;
    double house_ads_seconds = 5.0;
};

/// Reads a settings file over the defaults. Returns false with `error` set when the
/// file cannot be read or is not a JSON object of the right value types; unknown
/// keys are reported in `warnings`.
bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error, std::vector<std::string>& warnings);

/// Same, from JSON text.
bool ParseSettings(const std::string& json, Settings& out, std::string& error, std::vector<std::string>& warnings);

}  // namespace engine
