#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <optional>

namespace orvanta {

// The checks the write validators share. Each raises an ArgumentError whose name is the
// given field name and whose value is the value under test.
class ValidationHelpers {
public:
    static constexpr int minBpm = 20;
    static constexpr int maxBpm = 320;
    static constexpr int minBeatsPerBar = 1;
    static constexpr int maxBeatsPerBar = 32;
    static constexpr int minVolumePercent = 0;
    static constexpr int maxVolumePercent = 100;
    static constexpr std::array<int, 6> allowedBeatUnits{1, 2, 4, 8, 16, 32};

    static bool isAllowedBeatUnit(int value);

    // "<name> must be between <min> and <max>." unless min <= value <= max.
    static void requireInRange(const QString& name, long long min, long long max, long long value);
    // "<name> must be greater than or equal to <min>." (or message) unless value >= min.
    static void requireMinimum(const QString& name, long long min, long long value,
                               const std::optional<QString>& message = std::nullopt);
    // message unless the text is present and not empty after trimming white space.
    static void requireText(const QString& name, const QString& message, const std::optional<QString>& value);
    // "Beat unit must be one of [1, 2, 4, 8, 16, 32]." unless the value is an allowed beat unit.
    static void requireBeatUnit(int value, const QString& name);

    // How a duration appears as an error's value: seconds, such as "1.5 s".
    static QString durationText(std::chrono::microseconds duration);
};

}  // namespace orvanta
