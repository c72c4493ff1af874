#pragma once
// A spawn point of toy trains: for each kind it releases (small, large, very
// long), a copy of that kind's template appears at the point's position and
// rotation 1 s after the level starts and then every interval of that kind,
// until the level's shared count of release attempts passes its total.

#include <string>

#include "platform/core/Component.h"

namespace game {

class AI_Spawn : public engine::Component {
public:
    /// Game seconds from the start to each kind's first release.
    static constexpr double kFirstRelease = 1.0;

    bool is_smallTrain = false;
    bool is_largeTrain = false;
    bool is_very_longTrain = false;
    /// Seconds between two releases of each kind (positive).
    int small_train_time = 10;
    int large_train_time = 10;
    int very_long_train_time = 10;
    /// Names of the three train templates.
    std::string small_Train;
    std::string large_Train;
    std::string Very_long_Train;

    void GenerateSmallTrain() { Generate("GenerateSmallTrain", small_Train); }
    void GenerateLargeTrain() { Generate("GenerateLargeTrain", large_Train); }
    void GenerateVeryLongTrain() { Generate("GenerateVeryLongTrain", Very_long_Train); }

    void Awake() override;

private:
    /// One release attempt of the kind scheduled as `method`.
    void Generate(const char* method, const std::string& templateName);
};

}  // namespace game
