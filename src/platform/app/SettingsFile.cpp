#include "platform/app/SettingsFile.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::json;

bool ReadText(const Json& j, const char* key, std::string& into, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = std::string("setting '") + key + "' must be a text";
        return false;
    }
    into = j[key].get<std::string>();
    return true;
}

bool ReadInt(const Json& j, const char* key, int& into, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& value = j[key];
    if (!value.is_number_integer()) {
        error = std::string("setting '") + key + "' must be a whole number";
        return false;
    }
    // A number beyond the int's range would wrap round to another value.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        error = std::string("setting '") + key + "' is out of range";
        return false;
    }
    into = value.get<int>();
    return true;
}

bool ReadNumber(const Json& j, const char* key, double& into, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        error = std::string("setting '") + key + "' must be a number";
        return false;
    }
    into = j[key].get<double>();
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& into, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        error = std::string("setting '") + key + "' must be true or false";
        return false;
    }
    into = j[key].get<bool>();
    return true;
}

}  // namespace

bool ParseSettings(const std::string& json, Settings& out, std::string& error, std::vector<std::string>& warnings) {
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        error = "the settings are not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the settings must be a JSON object";
        return false;
    }
    static const char* const kKnown[] = {"config_host", "counter_host",     "tls_ca_file", "store_page_url",
                                         "channel_url", "ads_app_key",      "game_id",     "is_portrait",
                                         "house_ads_seconds"};
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || key == k;
        if (!known) warnings.push_back("unknown setting '" + key + "' ignored");
    }
    Settings s = out;
    const bool ok = ReadText(j, "config_host", s.config_host, error) &&
                    ReadText(j, "counter_host", s.counter_host, error) &&
                    ReadText(j, "tls_ca_file", s.tls_ca_file, error) &&
                    ReadText(j, "store_page_url", s.store_page_url, error) &&
                    ReadText(j, "channel_url", s.channel_url, error) &&
                    ReadText(j, "ads_app_key", s.ads_app_key, error) && ReadInt(j, "game_id", s.game_id, error) &&
                    ReadBool(j, "is_portrait", s.is_portrait, error) &&
                    ReadNumber(j, "house_ads_seconds", s.house_ads_seconds, error);
    if (!ok) return false;
    if (s.house_ads_seconds < 0.0) {
        error = "setting 'house_ads_seconds' must not be negative";
        return false;
    }
    out = s;
    return true;
}

bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error, std::vector<std::string>& warnings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the settings file '" + path + "'";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!ParseSettings(ss.str(), out, error, warnings)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
