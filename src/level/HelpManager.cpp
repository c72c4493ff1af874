/*
 * Shows and hides the hint objects of a level, using named delayed calls for the timing. Awake
 * publishes the instance and schedules the panel and the end of the throttle hint. The brake,
 * camera, turn and warning hints each schedule their own hiding when shown, while the horn,
 * throttle and reverse hints set no timer of their own. The handlers are also exposed by name
 * through the operation table.
 */
#include "level/HelpManager.h"

#include "platform/core/GameObject.h"
#include <utility>

#include "platform/core/Operations.h"
#include "platform/core/ProcessState.h"

namespace game {

engine::Ref<HelpManager> HelpManager::instance;

namespace {
// The static reference outlives any one level, so it is cleared whenever the process state is
// reset.
const engine::ProcessReset kResetInstance([] { HelpManager::instance.Reset(); });
}  // namespace

namespace {

// Lets a scene leave out any hint object: a null one is skipped.
void Show(engine::GameObject* hint, bool shown) {
    if (hint != nullptr) hint->SetActive(shown);
}

}  // namespace

void HelpManager::Awake() {
    instance = this;
    Invoke("Delay", kPanelDelay, [this] { Delay(); });
    Invoke("SpeedOFF", kSpeedHintSeconds, [this] { SpeedOFF(); });
}

const engine::OperationTable* HelpManager::Operations() const {
    // The names are strings that callers look up, so renaming a method here means keeping its
    // string or changing the callers too.
    static const engine::OperationTable table = [] {
        auto builder = engine::OperationTable::For<HelpManager>();
        builder.Add("OnBrakeEnable", &HelpManager::OnBrakeEnable)
            .Add("OnCamEnable", &HelpManager::OnCamEnable)
            .Add("OnTurnEnable", &HelpManager::OnTurnEnable)
            .Add("OnWarningEnable", &HelpManager::OnWarningEnable)
            .Add("OnHornHelpEnable", &HelpManager::OnHornHelpEnable)
            .Add("OnSpeedHelpEnable", &HelpManager::OnSpeedHelpEnable)
            .Add("OnReverseEnable", &HelpManager::OnReverseEnable)
            .Add("OnHornDisable", &HelpManager::OnHornDisable)
            .Add("OnSpeedDisable", &HelpManager::OnSpeedDisable)
            .Add("OnBrakeDisable", &HelpManager::OnBrakeDisable)
            .Add("OnCamDisable", &HelpManager::OnCamDisable)
            .Add("OnTurnDisable", &HelpManager::OnTurnDisable)
            .Add("OnWarningDisable", &HelpManager::OnWarningDisable)
            .Add("Delay", &HelpManager::Delay)
            .Add("SpeedOFF", &HelpManager::SpeedOFF);
        return std::move(builder).Build();
    }();
    return &table;
}

// A hint shown again while up schedules a second hiding; the first still runs,
// so the hint goes the set time after its first showing.
void HelpManager::OnBrakeEnable() {
    Show(brake, true);
    // Shown at 10 s and again at 12 s, the hint goes at 15 s, not 17 s.
    Invoke("OnBrakeDisable", kBrakeHintSeconds, [this] { OnBrakeDisable(); });
}

void HelpManager::OnCamEnable() {
    Show(cam, true);
    Invoke("OnCamDisable", kHintSeconds, [this] { OnCamDisable(); });
}

void HelpManager::OnTurnEnable() {
    Show(turn, true);
    Invoke("OnTurnDisable", kHintSeconds, [this] { OnTurnDisable(); });
}

void HelpManager::OnWarningEnable() {
    Show(WarningText, true);
    Invoke("OnWarningDisable", kHintSeconds, [this] { OnWarningDisable(); });
}

void HelpManager::OnHornHelpEnable() { Show(horn, true); }
// Shown before the 8 s mark, this hint is hidden by the call scheduled in Awake; shown later, it
// stays until OnSpeedDisable or SpeedOFF is called.
void HelpManager::OnSpeedHelpEnable() { Show(speed, true); }
void HelpManager::OnReverseEnable() { Show(reverse, true); }
void HelpManager::OnHornDisable() { Show(horn, false); }
void HelpManager::OnSpeedDisable() { Show(speed, false); }
void HelpManager::OnBrakeDisable() { Show(brake, false); }
void HelpManager::OnCamDisable() { Show(cam, false); }
void HelpManager::OnTurnDisable() { Show(turn, false); }
void HelpManager::OnWarningDisable() { Show(WarningText, false); }
void HelpManager::Delay() { Show(HelpCanvas, true); }
void HelpManager::SpeedOFF() { OnSpeedDisable(); }

}  // namespace game
