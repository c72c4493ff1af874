#pragma once
// Settings of a run: hosts, links, keys and tunables with their built-in
// defaults. The app fills them from the --settings file (JSON) before the first
// scene loads and registers them as an engine service; engine services and game
// code read them from there (`engine.GetServices().Get<Settings>()`).

#include <string>

namespace engine {

struct Settings {
    std::string config_host;   ///< host[:port] of the remote configuration; "" = offline
    std::string counter_host;  ///< host[:port] of the install counter; "" = no ping
    /// The install counter's scheme: plain HTTP, or in a browser the page's own
    /// (a page loaded over HTTPS may not send plain HTTP). Not read from the file.
    std::string counter_scheme = "http";
    std::string tls_ca_file;   ///< extra CA bundle trusted for the configuration endpoint
    std::string store_page_url = "https://play.google.com/store/apps/details?id=com.zelkor.trainsim";
    std::string channel_url = "https://www.youtube.com/@zelkorgames";
    std::string ads_app_key = "5ea7c0de";  ///< the advertising application key
    int game_id = 5;
    bool is_portrait = false;
    double house_ads_seconds = 5.0;
};

}  // namespace engine
