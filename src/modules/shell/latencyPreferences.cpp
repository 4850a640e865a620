/*
 * Stores a measured audio latency in milliseconds, per output device or under one general key when
 * the device has no name, and hands it to the audio service. Storing applies the value at once;
 * applyStoredLatency looks it up again for the current output device.
 */
#include "modules/shell/latencyPreferences.h"

#include <cmath>
#include <memory>

#include "modules/shell/preferences.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Preferences.h"
#include "ukecode/theory/LatencyCalibration.h"

namespace {

constexpr const char* CATEGORY = "app";

// Anything missing, not a number, not finite or beyond CALIBRATION_MAX_MS in either direction
// counts as not stored; negative values are allowed.
std::optional<double> usable(const platform::Json* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double ms = value->get<double>();
    if (!std::isfinite(ms) || std::abs(ms) > ukecode::CALIBRATION_MAX_MS) return std::nullopt;
    return ms;
}

}  // namespace

std::optional<double> storedLatencyMs(const std::string& deviceName) {
    const platform::Preferences& prefs = preferenceStore();
    if (deviceName.empty()) return usable(prefs.get(CATEGORY, LATENCY_KEY));
    const platform::Json* devices = prefs.get(CATEGORY, LATENCY_DEVICE_KEY);
    // A named device without a value of its own does not fall back to the general one.
    if (devices == nullptr || !devices->is_object()) return std::nullopt;
    const auto found = devices->find(deviceName);
    return found != devices->end() ? usable(&*found) : std::nullopt;
}

bool storeLatencyMs(const std::string& deviceName, double ms) {
    platform::Preferences& prefs = preferenceStore();
    bool stored = false;
    if (deviceName.empty()) {
        stored = prefs.set(CATEGORY, LATENCY_KEY, ms);
    } else {
        // The other devices' values are kept.
        const platform::Json* devices = prefs.get(CATEGORY, LATENCY_DEVICE_KEY);
        // Works on a copy, as set replaces the whole object; a stored value that is not an object
        // is dropped for an empty one.
        platform::Json next =
            devices != nullptr && devices->is_object() ? *devices : platform::Json::object();
        next[deviceName] = ms;
        stored = prefs.set(CATEGORY, LATENCY_DEVICE_KEY, std::move(next));
    }
    // Applied even when the write failed; the result tells only about the store.
    if (auto* audio = platform::engine().service<platform::Audio>()) audio->setMeasuredLatencyMs(ms);
    return stored;
}

void applyStoredLatency() {
    auto* audio = platform::engine().service<platform::Audio>();
    if (audio == nullptr) return;
    // Without a stored value 0 is set, which clears what an earlier device left behind.
    audio->setMeasuredLatencyMs(storedLatencyMs(audio->outputDeviceName()).value_or(0));
}
