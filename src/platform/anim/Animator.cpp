/*
 * A state machine over a ClipPlayer, where each state's clip is stored under the state's name.
 * Triggers and Play look a state up and pass it to Enter, which makes it current and starts its
 * clip. Advance moves the player on, tells the listeners which states' clips ended, and follows
 * the current state's `next`. Because names link the player to the states, the name an ended clip
 * reports can be compared with `current_` directly.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
/// Chains of states that end at once (clips of no length) stop after this many.
constexpr int kMaxChain = 16;
}  // namespace

void Animator::AddState(AnimatorState state) {
    if (defaultState_.empty()) defaultState_ = state.name;
    if (state.clip != nullptr) {
        // Keyed by the state's name rather than the clip's own, so several states can share one
        // clip, each with its own speed.
        player_.Add(state.clip, state.name);
        player_.SetSpeed(state.name, state.speed);
    }
    for (AnimatorState& s : states_) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

void Animator::AddTrigger(std::string trigger, std::string state) {
    for (auto& [name, target] : triggers_) {
        if (name == trigger) {
            target = std::move(state);
            return;
        }
    }
    triggers_.emplace_back(std::move(trigger), std::move(state));
}

void Animator::SetTrigger(std::string_view trigger) {
    // Without a matching entry the trigger's own name is taken as the state's; an entry in the
    // table wins over a state of the same name.
    std::string_view stateName = trigger;
    for (const auto& [name, target] : triggers_) {
        if (name == trigger) {
            stateName = target;
            break;
        }
    }
    const AnimatorState* state = Find(stateName);
    if (state == nullptr) {
        LogWarning("Animator on '" + Name() + "' has no trigger or state '" + std::string(trigger) + "'");
        return;
    }
    Enter(*state);
}

bool Animator::Play(std::string_view name) {
    const AnimatorState* state = Find(name);
    if (state == nullptr) {
        LogWarning("Animator on '" + Name() + "' has no state '" + std::string(name) + "'");
        return false;
    }
    Enter(*state);
    return true;
}

double Animator::StateTime() const { return player_.Time(current_); }

int Animator::AddClipEndedListener(std::function<void(const std::string&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animator::RemoveClipEndedListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->first == id) {
            listeners_.erase(it);
            return;
        }
    }
}

void Animator::Advance(double seconds) {
    std::vector<std::string> ended = player_.Advance(GetGameObject(), seconds);
    // Each pass handles the clips that ended in the one before. If "open" leads to "opened" and
    // that clip has no length, pass 0 enters "opened" and pass 1 reports its end. Two such states
    // leading to each other would never finish, so the limit breaks off and drops the ends still
    // waiting.
    for (int chain = 0; chain < kMaxChain && !ended.empty(); ++chain) {
        std::vector<std::string> next;
        for (const std::string& stateName : ended) {
            // Copy: listeners may add or remove listeners.
            const auto listeners = listeners_;
            for (const auto& [id, listener] : listeners) listener(stateName);
            if (stateName != current_) continue;  // a listener moved on, or the state was left while fading out
            const AnimatorState* state = Find(stateName);
            if (state == nullptr || state->next.empty()) continue;
            if (const AnimatorState* following = Find(state->next)) {
                Enter(*following);
                // A following clip of no length ends at once; let it lead on too.
                next = player_.Advance(GetGameObject(), 0.0);
            } else {
                LogWarning("Animator on '" + Name() + "': state '" + stateName + "' leads to unknown '" + state->next +
                           "'");
            }
        }
        ended = std::move(next);
    }
}

void Animator::Start() {
    // A state entered before Start, by a trigger or Play, is kept.
    if (current_.empty() && !defaultState_.empty()) {
        if (const AnimatorState* state = Find(defaultState_)) Enter(*state);
    }
}

void Animator::Update() { Advance(GetEngine().Clock().DeltaTime()); }

const AnimatorState* Animator::Find(std::string_view name) const {
    for (const AnimatorState& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    if (state.clip == nullptr) {
        // Stopping the player keeps an earlier state's clip from moving the pose on.
        player_.Stop();
        return;
    }
    // Restarting makes entering the current state again play its clip from the beginning.
    player_.CrossFade(state.name, state.fadeIn, /*restart=*/true);
    if (IsActiveAndEnabled()) player_.Sample(GetGameObject());
}

}  // namespace engine
