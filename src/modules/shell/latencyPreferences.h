#pragma once

// The output latency the player measured (scenes/latencyCalibration.h), kept in the preference
// store: per output device under "outputLatencyByDevice" ({"<device name>": ms}) when the platform
// names the device, else as the one value "outputLatencyMs". Applied to the audio service, which
// draws what goes with a sound that much later.

#include <optional>
#include <string>

inline constexpr const char* LATENCY_DEVICE_KEY = "outputLatencyByDevice";
inline constexpr const char* LATENCY_KEY = "outputLatencyMs";

// The stored latency of the device ("" for none named), or none; a stored value that is not a
// number within the calibration's range is ignored.
std::optional<double> storedLatencyMs(const std::string& deviceName);
// Stores it and applies it to the audio service; false when the store could not be written.
bool storeLatencyMs(const std::string& deviceName, double ms);
// Applies the stored latency of the audio service's device (0 without one).
void applyStoredLatency();
