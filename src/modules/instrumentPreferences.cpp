#include "modules/instrumentPreferences.h"

#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "modules/appGlobals.h"
#include "modules/preferences.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ukecode/TunerReading.h"
#include "ukecode/Uke.h"

namespace {

// The engine's preference store; one is made (in the data root) when the engine has none yet.
platform::Preferences& store() {
    platform::Engine& engine = platform::engine();
    if (platform::Preferences* existing = engine.service<platform::Preferences>()) return *existing;
    return engine.setService(std::make_unique<platform::Preferences>());
}

bool stored(const platform::Preferences& prefs, const std::string& key) {
    return prefs.getBool(PREFERENCE_CATEGORY, key).value_or(false);
}

// The flags of earlier files, one per tuning and per capo fret; they are removed once the tuning and
// the capo are stored as values.
std::vector<std::string> legacyFlags() {
    std::vector<std::string> keys;
    for (const ukecode::TuningSpec& spec : ukecode::TUNINGS) keys.push_back(tuningPreferenceKey(spec.name));
    for (int fret = 1; fret <= ukecode::MAX_CAPO; ++fret) keys.push_back(capoPreferenceKey(fret));
    return keys;
}

// Every sample is played at the reference pitch: resampled once as it is decoded.
void applyReferenceToAudio() {
    platform::Engine* engine = platform::Engine::current();
    platform::Audio* audio = engine != nullptr ? engine->service<platform::Audio>() : nullptr;
    if (audio != nullptr)
        (void)audio->setPitchRatio(INSTRUMENT_PREFERENCES.referenceHz / ukecode::STANDARD_REFERENCE_HZ);
}

void storeAndApply() {
    platform::Preferences& prefs = store();
    const bool storedValues =
        prefs.setValues(PREFERENCE_CATEGORY, {{TUNING_PREFERENCE_KEY, INSTRUMENT_PREFERENCES.tuning},
                                              {CAPO_PREFERENCE_KEY, INSTRUMENT_PREFERENCES.capo}});
    if (!storedValues || !prefs.remove(PREFERENCE_CATEGORY, legacyFlags()))
        platform::log("The tuning and capo could not be stored");
    APPLY_INSTRUMENT_PREFERENCES();
}

}  // namespace

std::string tuningPreferenceKey(std::string_view tuning) {
    // "low-g" -> "optionTuningLowG": each word capitalised, the dashes left out.
    std::string key = "optionTuning";
    bool startOfWord = true;
    for (char c : tuning) {
        if (c == '-') {
            startOfWord = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        key += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return key;
}

std::string capoPreferenceKey(int fret) {
    return "optionCapo" + std::to_string(fret);
}

void READ_INSTRUMENT_PREFERENCES() {
    INSTRUMENT_PREFERENCES = {};
    const platform::Preferences& prefs = store();
    if (std::optional<std::string> tuning = prefs.getString(PREFERENCE_CATEGORY, TUNING_PREFERENCE_KEY);
        tuning && ukecode::findTuning(*tuning))
        INSTRUMENT_PREFERENCES.tuning = *tuning;
    if (std::optional<double> capo = prefs.getNumber(PREFERENCE_CATEGORY, CAPO_PREFERENCE_KEY);
        capo && *capo == static_cast<int>(*capo) && ukecode::isCapoFret(static_cast<int>(*capo)))
        INSTRUMENT_PREFERENCES.capo = static_cast<int>(*capo);
    if (std::optional<double> reference = prefs.getNumber(PREFERENCE_CATEGORY, REFERENCE_PREFERENCE_KEY);
        reference && ukecode::isReferencePitch(*reference))
        INSTRUMENT_PREFERENCES.referenceHz = *reference;
    if (prefs.get(PREFERENCE_CATEGORY, TUNING_PREFERENCE_KEY) ||
        prefs.get(PREFERENCE_CATEGORY, CAPO_PREFERENCE_KEY))
        return;
    // A file of an earlier version: one flag per tuning and per capo fret.
    for (const ukecode::TuningSpec& spec : ukecode::TUNINGS) {
        if (stored(prefs, tuningPreferenceKey(spec.name))) {
            INSTRUMENT_PREFERENCES.tuning = spec.name;
            break;
        }
    }
    for (int fret = 1; fret <= ukecode::MAX_CAPO; ++fret) {
        if (stored(prefs, capoPreferenceKey(fret))) {
            INSTRUMENT_PREFERENCES.capo = fret;
            break;
        }
    }
}

void APPLY_INSTRUMENT_PREFERENCES() {
    applyReferenceToAudio();
    if (!MY_UKE) return;
    // Both were checked before they were kept; a failure leaves the instrument as it was.
    if (!MY_UKE->applyTuning(INSTRUMENT_PREFERENCES.tuning) || !MY_UKE->setCapo(INSTRUMENT_PREFERENCES.capo))
        platform::log("Cannot apply tuning " + INSTRUMENT_PREFERENCES.tuning + " with capo " +
                      std::to_string(INSTRUMENT_PREFERENCES.capo));
}

bool applyTuning(std::string_view name) {
    if (!ukecode::findTuning(name)) return false;
    INSTRUMENT_PREFERENCES.tuning = std::string(name);
    storeAndApply();
    return true;
}

bool setReferencePitch(double hz) {
    if (!ukecode::isReferencePitch(hz)) return false;
    INSTRUMENT_PREFERENCES.referenceHz = hz;
    applyReferenceToAudio();
    if (!store().setValues(PREFERENCE_CATEGORY, {{REFERENCE_PREFERENCE_KEY, hz}}))
        platform::log("The reference pitch could not be stored");
    return true;
}

bool setCapo(int fret) {
    if (!ukecode::isCapoFret(fret)) return false;
    INSTRUMENT_PREFERENCES.capo = fret;
    storeAndApply();
    return true;
}
