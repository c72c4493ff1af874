#pragma once
// Choosing and installing the ads backend of a run.

#include <memory>
#include <string>

namespace engine {

class AdsService;
class Engine;
struct Settings;

/// The backend for a run: the never-ready NoAdsBackend with `noAds` (--no-ads),
/// otherwise a HouseAdsBackend whose ads last `settings.house_ads_seconds`. A
/// house backend made here shows and times nothing until it is ticked and given
/// a presenter: use InstallAdsBackend in the app.
std::shared_ptr<AdsService> MakeAdsBackend(bool noAds, const Settings& settings);

/// Makes the backend, registers it as the engine's AdsService and, for house
/// ads, adds the HouseAdsSystem that runs and shows them; the house ads
/// advertise `gameName` (the window's title). Call once, after the engine's
/// services exist and before the first scene loads.
AdsService& InstallAdsBackend(Engine& engine, bool noAds, const Settings& settings,
                              const std::string& gameName = "trainsim");

}  // namespace engine
