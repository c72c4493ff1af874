/*
 * Turns JSON text into a Settings value, checking the type and range of each known key.
 * LoadSettingsFile reads the file and passes its text to ParseSettings, which parses it, warns of
 * unknown keys and runs one reader per setting on a working copy. The readers share a contract: an
 * absent key is a success that changes nothing, and a bad value sets the error and returns false.
 * The copy reaches the caller only when all readers succeed, so a failed read leaves the caller's
 * settings as they were.
 */
#include "platform/app/SettingsFile.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Files.h"

namespace engine {

namespace {

using Json = nlohmann::json;

/// What a text setting may hold.
enum class TextKind { Host, Link, Path, Key };

// Ties a JSON key to the member it fills, through a pointer to member, so that ReadText can serve
// all the text settings.
struct TextRule {
    const char* key;
    std::string Settings::*field;
    TextKind kind;
};

// A new text setting needs a row here and its key in kKnown of ParseSettings; without the latter
// it would be read and still be reported as unknown.
const TextRule kTexts[] = {
    {"config_host", &Settings::config_host, TextKind::Host},
    {"counter_host", &Settings::counter_host, TextKind::Host},
    {"tls_ca_file", &Settings::tls_ca_file, TextKind::Path},
    {"store_page_url", &Settings::store_page_url, TextKind::Link},
    {"channel_url", &Settings::channel_url, TextKind::Link},
    {"ads_app_key", &Settings::ads_app_key, TextKind::Key},
};

/// Longest house ad, seconds.
constexpr double kMaxHouseAdSeconds = 60.0;

std::string Quote(const std::string& text) {
    constexpr size_t kQuoteLength = 80;
    // The length is counted in bytes: a text of 100 comes out as its first 80 and three dots, so a
    // huge value cannot flood the message.
    return "'" + (text.size() <= kQuoteLength ? text : text.substr(0, kQuoteLength) + "...") + "'";
}

bool HasControlCharacters(const std::string& text) {
    for (const char c : text) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed, and would pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

/// "" or host[:port]: a name or address of letters, digits, '.', '-' (or an
/// address in brackets), and a port from 1 to 65535.
bool IsHost(const std::string& text) {
    if (text.empty()) return true;
    if (text.size() > 261) return false;
    std::string host = text;
    std::string port;
    if (text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        // For "[::1]:8080" the closing bracket is at 4, which gives the host "::1" and the port
        // "8080". The brackets are what tell the address's own colons from the one before the
        // port.
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            port = text.substr(close + 2);
        }
        for (const char c : host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
    } else {
        const size_t colon = text.find(':');
        // The first colon splits the text, so a second one ends up in the port and fails the digit
        // check there.
        if (colon != std::string::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
        }
        for (const char c : host) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
        }
    }
    if (host.empty()) return false;
    // Tells "name:" from "name": both leave the port empty, but only the one without a colon is
    // accepted.
    if (text.find(':') != std::string::npos && text[0] != '[' && port.empty()) return false;
    if (!port.empty()) {
        // At most five digits keeps std::stoi within an int; 99999 is the largest it can meet and
        // the range check then refuses it.
        if (port.size() > 5) return false;
        for (const char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        const int number = std::stoi(port);
        if (number < 1 || number > 65535) return false;
    }
    return true;
}

/// Why `value` cannot be the text setting of `rule`, or "".
std::string TextProblem(const TextRule& rule, const std::string& value) {
    switch (rule.kind) {
        case TextKind::Host:
            return IsHost(value) ? "" : "must be \"\" or host[:port] (port 1 to 65535)";
        case TextKind::Link:
            if (value.size() > 2048) return "must be a link of at most 2048 characters";
            // A search from position 0 only matches a prefix. The match is case-sensitive, and an
            // empty link fails it, so a link can be left out of the file but not blanked.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) return "must be an http or https link";
            return HasControlCharacters(value) || value.find(' ') != std::string::npos ? "must be a link without spaces" : "";
        case TextKind::Path:
            if (value.size() > 4096) return "must be a path of at most 4096 characters";
            return HasControlCharacters(value) ? "must be a path without control characters" : "";
        case TextKind::Key:
            if (value.size() > 256) return "must be at most 256 characters";
            return HasControlCharacters(value) ? "must be a text without control characters" : "";
    }
    return "";
}

bool ReadText(const Json& j, const TextRule& rule, Settings& into, std::string& error) {
    // This check has to come first: on a const Json, operator[] must not be used with a key that
    // is absent.
    if (!j.contains(rule.key)) return true;
    if (!j[rule.key].is_string()) {
        error = std::string("setting '") + rule.key + "' must be a text";
        return false;
    }
    std::string value = j[rule.key].get<std::string>();
    if (const std::string problem = TextProblem(rule, value); !problem.empty()) {
        error = std::string("setting '") + rule.key + "' " + problem + ", not " + Quote(value);
        return false;
    }
    into.*rule.field = std::move(value);
    return true;
}

bool ReadInt(const Json& j, const char* key, int min, int max, int& into, std::string& error) {
    if (!j.contains(key)) return true;
    const Json& value = j[key];
    // A number written as 5.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!value.is_number_integer()) {
        error = std::string("setting '") + key + "' must be a whole number";
        return false;
    }
    // A number beyond the int's range would wrap round to another value.
    const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                                 : value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
    // For an unsigned value only the upper bound was compared, which is enough as long as min is
    // not above 0.
    if (!fits) {
        error = std::string("setting '") + key + "' is out of range (" + std::to_string(min) + " to " +
                std::to_string(max) + ")";
        return false;
    }
    // The range check is what keeps this narrowing exact: 4294967301 would otherwise become 5.
    into = value.get<int>();
    return true;
}

bool ReadNumber(const Json& j, const char* key, double min, double max, double& into, std::string& error) {
    if (!j.contains(key)) return true;
    // Whole numbers pass too, so 7 is read as 7.0.
    if (!j[key].is_number()) {
        error = std::string("setting '") + key + "' must be a number";
        return false;
    }
    const double value = j[key].get<double>();
    if (!(value >= min && value <= max)) {
        std::ostringstream range;
        // The stream prints the bounds as "0 to 60", where std::to_string would write six
        // decimals.
        range << min << " to " << max;
        error = std::string("setting '") + key + "' is out of range (" + range.str() + ")";
        return false;
    }
    into = value;
    return true;
}

bool ReadBool(const Json& j, const char* key, bool& into, std::string& error) {
    if (!j.contains(key)) return true;
    // Neither 0 and 1 nor the quoted words are converted.
    if (!j[key].is_boolean()) {
        error = std::string("setting '") + key + "' must be true or false";
        return false;
    }
    into = j[key].get<bool>();
    return true;
}

/// Line and column (from 1) of the byte `offset` (from 0) of `text`.
std::string LineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ParseSettings(const std::string& json, Settings& out, std::string& error, std::vector<std::string>& warnings) {
    Json j;
    // The parse_error handler must stay ahead of the one for Json::exception, its base class, or
    // the position would never be reported.
    try {
        j = Json::parse(json);
    } catch (const Json::parse_error& e) {
        // The parser's byte count runs one past the character it stopped at.
        const size_t at = e.byte > 0 ? e.byte - 1 : 0;
        error = "the settings are not valid JSON: the reading stopped at " + LineAndColumn(json, at);
        return false;
    } catch (const Json::exception&) {
        // A number beyond a double's range ("1e400").
        error = "the settings are not valid JSON: a number beyond any range";
        return false;
    }
    if (!j.is_object()) {
        error = "the settings must be a JSON object";
        return false;
    }
    static const char* const kKnown[] = {"config_host", "counter_host",     "tls_ca_file", "store_page_url",
                                         "channel_url", "ads_app_key",      "game_id",     "is_portrait",
                                         "house_ads_seconds"};
    // Runs before the values are checked, so warnings may have been added even when the result is
    // false.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || key == k;
        if (!known) warnings.push_back("unknown setting " + Quote(key) + " ignored");
    }
    // Starts from what the caller passed in, which is how a missing key keeps its default.
    Settings s = out;
    for (const TextRule& rule : kTexts) {
        if (!ReadText(j, rule, s, error)) return false;
    }
    // The chain stops at the first failure, so the error describes that one and is not overwritten
    // by a later reader.
    const bool ok = ReadInt(j, "game_id", 0, std::numeric_limits<int>::max(), s.game_id, error) &&
                    ReadBool(j, "is_portrait", s.is_portrait, error) &&
                    ReadNumber(j, "house_ads_seconds", 0.0, kMaxHouseAdSeconds, s.house_ads_seconds, error);
    if (!ok) return false;
    out = s;
    return true;
}

bool LoadSettingsFile(const std::string& path, Settings& out, std::string& error, std::vector<std::string>& warnings) {
    std::string text;
    std::string why;
    if (!ReadFileCapped(path, FileCaps::kSettings, text, &why)) {
        error = "cannot read the settings file: " + why;
        return false;
    }
    if (!ParseSettings(text, out, error, warnings)) {
        // ParseSettings does not know where its text came from, so the path is put in front here.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine
