/*
 * Works out height and grade at a distance along a line directly from its list of grade changes.
 * Grade and Height walk the changes over the spans given by CurveStart and CurveEnd, and Lowest
 * and Highest compare Height at the TurningPoints. The walks stop at the first curve not yet
 * reached, so changes must be sorted and their curves must not overlap.
 */
#include "level/HeightProfile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

HeightProfile::HeightProfile(std::vector<Change> changes, float curveRadius)
    : changes_(std::move(changes)), radius_(curveRadius) {}

float HeightProfile::CurveLength(size_t index) const {
    // The first change is measured from level track. With a radius of 2000, going from 0 to 0.03
    // at 500 m takes 60 m, from 470 to 530.
    const float before = index == 0 ? 0.0f : changes_[index - 1].grade;
    return radius_ * std::fabs(changes_[index].grade - before);
}

float HeightProfile::CurveStart(size_t index) const { return changes_[index].from - 0.5f * CurveLength(index); }
float HeightProfile::CurveEnd(size_t index) const { return changes_[index].from + 0.5f * CurveLength(index); }

float HeightProfile::Grade(float distance) const {
    float grade = 0.0f;
    for (size_t i = 0; i < changes_.size(); ++i) {
        const float a = CurveStart(i);
        if (distance <= a) break;
        const float b = CurveEnd(i);
        // A change to the same grade has a curve of no length, where a equals b. Any distance past
        // a then fails this test, so the division by zero is never reached.
        if (distance < b) return grade + (changes_[i].grade - grade) * (distance - a) / (b - a);
        grade = changes_[i].grade;
    }
    return grade;
}

float HeightProfile::Height(float distance) const {
    // Stretch by stretch: the even grade before each vertical curve, then the
    // curve, over which the grade turns linearly (so the height is a parabola).
    float height = 0.0f;
    float at = 0.0f;
    float grade = 0.0f;
    for (size_t i = 0; i < changes_.size(); ++i) {
        const float a = CurveStart(i);
        const float b = CurveEnd(i);
        if (distance <= a) break;
        height += grade * (a - at);
        const float next = changes_[i].grade;
        const float into = std::min(distance, b) - a;
        const float length = b - a;
        // The second term is the area under the turning grade. For a rise from 0 to 0.03 over 60
        // m, the full curve adds 0.5 * 0.03 * 60 = 0.9 m.
        height += grade * into + (length > 0.0f ? 0.5f * (next - grade) * into * into / length : 0.0f);
        if (distance < b) return height;
        at = b;
        grade = next;
    }
    return height + grade * (std::max(distance, at) - at);
}

bool HeightProfile::LevelBetween(float from, float to) const {
    for (size_t i = 0; i < changes_.size(); ++i) {
        if (CurveLength(i) > 0.0f && CurveStart(i) < to && CurveEnd(i) > from) return false;
    }
    // With no curve reaching into the stretch its grade is constant, so the midpoint speaks for
    // all of it. Curves that only touch an end do not count.
    return Grade(0.5f * (from + to)) == 0.0f;
}

std::vector<float> HeightProfile::TurningPoints(float length) const {
    // Heights are extreme at the ends or where the grade turns through 0, which
    // happens only inside a vertical curve.
    std::vector<float> at = {0.0f, length};
    for (size_t i = 0; i < changes_.size(); ++i) {
        const float before = i == 0 ? 0.0f : changes_[i - 1].grade;
        const float after = changes_[i].grade;
        // Only a change that keeps the same non-zero sign is passed over; one that starts or ends
        // level still counts.
        if ((before > 0.0f) == (after > 0.0f) && before != 0.0f && after != 0.0f) continue;
        // Equal grades get here only when both are 0, and are split off to avoid dividing 0 by 0.
        // Otherwise, 0.02 turning to -0.01 over 60 m crosses zero 60 * 0.02 / 0.03 = 40 m into the
        // curve.
        const float zero = before == after ? CurveStart(i) : CurveStart(i) + CurveLength(i) * before / (before - after);
        at.push_back(std::clamp(zero, 0.0f, length));
    }
    return at;
}

float HeightProfile::Lowest(float length) const {
    float lowest = 0.0f;
    for (const float d : TurningPoints(length)) lowest = std::min(lowest, Height(d));
    return lowest;
}

float HeightProfile::Highest(float length) const {
    float highest = 0.0f;
    for (const float d : TurningPoints(length)) highest = std::max(highest, Height(d));
    return highest;
}

}  // namespace game
