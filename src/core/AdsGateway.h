#pragma once
// The game's only way to the advertising service: a process-wide gateway whose
// operations go to the ads service registered in the current engine's services.
// Without one (or with the --no-ads backend) nothing is ever ready, nothing is
// shown and no reward is sent.

#include <functional>
#include <string>

namespace engine {
class AdsService;
class Object;
}  // namespace engine

namespace game {

class AdsGateway {
public:
    AdsGateway() = delete;

    /// The reward notification: sent once per completed rewarded video. Handlers
    /// are added to (and removed from) the current engine's ads service.
    class VideoRewardedNotification {
    public:
        /// Adds `handler`; with an `owner` (a component or object) it is dropped once
        /// the owner has been destroyed. Returns an id for RemoveListener, 0 when
        /// there is no ads service.
        int AddListener(std::function<void()> handler, const engine::Object* owner = nullptr);
        void RemoveListener(int id);
        /// Handlers currently registered (0 without an ads service).
        size_t ListenerCount() const;
    };

    /// Initialises the service with the application key; later calls are harmless.
    static void start(const std::string& appKey);
    /// The app was paused (true) or resumed (false).
    static void notifyPause(bool paused);
    /// A full-screen ad is being fetched; no result.
    static void prepareFullScreenAd();
    /// True only if showFullScreenAd can show one now.
    static bool fullScreenAdReady();
    /// Shows a full-screen ad over the game; the game neither waits nor reacts.
    static void showFullScreenAd();
    /// True only if a rewarded video can play now.
    static bool rewardedVideoReady();
    /// Plays a rewarded video; the reward comes as onVideoRewarded.
    static void playRewardedVideo();
    /// Prepares a banner of the standard size at the top edge.
    static void prepareTopBanner();
    /// Shows the prepared banner; the game never hides it.
    static void revealBanner();

    static VideoRewardedNotification onVideoRewarded;

    /// The service the gateway talks to, or null.
    static engine::AdsService* Service();
};

}  // namespace game
