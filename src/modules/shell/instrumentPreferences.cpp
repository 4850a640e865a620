/*
 * Keeps the tuning, the capo, the reference pitch and the player's own tunings in
 * INSTRUMENT_PREFERENCES, writes them to the preference store and passes them on to MY_UKE and the
 * audio. READ_INSTRUMENT_PREFERENCES fills the shared state but applies nothing, so
 * APPLY_INSTRUMENT_PREFERENCES has to follow it. A change is checked first, then made in the
 * shared state, stored and applied. A failed write is logged and the change stays in force for the
 * run. The tuning in use is held by name and looked up again when it is applied.
 */
#include "modules/shell/instrumentPreferences.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "modules/shell/appGlobals.h"
#include "modules/shell/preferences.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ukecode/theory/TunerReading.h"
#include "ukecode/theory/Uke.h"

namespace {

// A flag that is absent counts as not set.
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
    // Without an engine or an audio service nothing is applied; the pitch stays in
    // INSTRUMENT_PREFERENCES for a later call.
    platform::Engine* engine = platform::Engine::current();
    platform::Audio* audio = engine != nullptr ? engine->service<platform::Audio>() : nullptr;
    if (audio != nullptr)
        (void)audio->setPitchRatio(INSTRUMENT_PREFERENCES.referenceHz / ukecode::STANDARD_REFERENCE_HZ);
}

// Builds the whole list anew for each write, in the shape READ_INSTRUMENT_PREFERENCES takes apart
// again.
platform::Json customTuningsJson() {
    platform::Json list = platform::Json::array();
    for (const CustomTuning& tuning : INSTRUMENT_PREFERENCES.customTunings)
        list.push_back({{"name", tuning.name}, {"strings", ukecode::openStringsText(tuning.strings)}});
    return list;
}

// Serves two purposes: whether a name can be chosen, and whether a new custom name is already
// taken.
bool knownTuning(std::string_view name) {
    return ukecode::findTuning(name) || findCustomTuning(name) != nullptr;
}

// Tuning and capo are written together, because one stored value is enough to make the reader
// ignore the old flags.
void storeAndApply() {
    platform::Preferences& prefs = preferenceStore();
    const bool storedValues =
        prefs.setValues(PREFERENCE_CATEGORY, {{TUNING_PREFERENCE_KEY, INSTRUMENT_PREFERENCES.tuning},
                                              {CAPO_PREFERENCE_KEY, INSTRUMENT_PREFERENCES.capo}});
    // The old flags are removed only after the values were stored, so a failed write leaves them
    // to be read at the next start.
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
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        key += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return key;
}

std::string capoPreferenceKey(int fret) {
    return "optionCapo" + std::to_string(fret);
}

void READ_INSTRUMENT_PREFERENCES() {
    // Starting from the defaults also empties the custom list, so that a second read does not take
    // its own earlier entries for duplicates.
    INSTRUMENT_PREFERENCES = {};
    const platform::Preferences& prefs = preferenceStore();
    // The player's own tunings first, so that the tuning in use may be one of them; an entry that is
    // not a tuning any more (edited by hand) is left out.
    if (const platform::Json* list = prefs.get(PREFERENCE_CATEGORY, CUSTOM_TUNINGS_PREFERENCE_KEY);
        list != nullptr && list->is_array()) {
        for (const platform::Json& entry : *list) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                !entry.contains("strings") || !entry["strings"].is_string())
                continue;
            const std::string name = entry["name"].get<std::string>();
            const std::optional<ukecode::OpenStrings> strings =
                ukecode::parseOpenStrings(entry["strings"].get<std::string>());
            // knownTuning sees the entries kept so far, so of two with the same name the first
            // wins, and a built-in name cannot be taken over.
            if (name.empty() || !strings || knownTuning(name) ||
                !ukecode::checkOpenStrings(*strings).empty()) {
                platform::log("A stored tuning of the player's own is left out: " + entry.dump());
                continue;
            }
            INSTRUMENT_PREFERENCES.customTunings.push_back({name, *strings});
        }
    }
    if (std::optional<std::string> tuning = prefs.getString(PREFERENCE_CATEGORY, TUNING_PREFERENCE_KEY);
        tuning && knownTuning(*tuning))
        INSTRUMENT_PREFERENCES.tuning = *tuning;
    // Only whole frets count: 2.0 equals its truncated value 2 and is kept, while 2.5 is compared
    // with 2 and dropped, leaving the capo at 0.
    if (std::optional<double> capo = prefs.getNumber(PREFERENCE_CATEGORY, CAPO_PREFERENCE_KEY);
        capo && *capo == static_cast<int>(*capo) && ukecode::isCapoFret(static_cast<int>(*capo)))
        INSTRUMENT_PREFERENCES.capo = static_cast<int>(*capo);
    if (std::optional<double> reference = prefs.getNumber(PREFERENCE_CATEGORY, REFERENCE_PREFERENCE_KEY);
        reference && ukecode::isReferencePitch(*reference))
        INSTRUMENT_PREFERENCES.referenceHz = *reference;
    // Presence decides here, not validity: with an unusable stored tuning the default stays and
    // the old flags are not consulted.
    if (prefs.get(PREFERENCE_CATEGORY, TUNING_PREFERENCE_KEY) ||
        prefs.get(PREFERENCE_CATEGORY, CAPO_PREFERENCE_KEY))
        return;
    // A file of an earlier version: one flag per tuning and per capo fret.
    for (const ukecode::TuningSpec& spec : ukecode::TUNINGS) {
        // The first flag set, in the order of TUNINGS, wins.
        if (stored(prefs, tuningPreferenceKey(spec.name))) {
            INSTRUMENT_PREFERENCES.tuning = spec.name;
            break;
        }
    }
    for (int fret = 1; fret <= ukecode::MAX_CAPO; ++fret) {
        // The lowest fret wins: with flags for 2 and 5 the capo goes on 2.
        if (stored(prefs, capoPreferenceKey(fret))) {
            INSTRUMENT_PREFERENCES.capo = fret;
            break;
        }
    }
}

void APPLY_INSTRUMENT_PREFERENCES() {
    // Comes before the MY_UKE check because the samples follow the reference pitch even when there
    // is no instrument yet.
    applyReferenceToAudio();
    if (!MY_UKE) return;
    // Both were checked before they were kept; a failure leaves the instrument as it was.
    const CustomTuning* custom = findCustomTuning(INSTRUMENT_PREFERENCES.tuning);
    // A custom tuning is applied by its strings, a built-in one by its name.
    const bool tuned = custom != nullptr ? ukecode::tuneTo(*MY_UKE, custom->strings)
                                         : MY_UKE->applyTuning(INSTRUMENT_PREFERENCES.tuning);
    // When the tuning fails, the capo is not tried.
    if (!tuned || !MY_UKE->setCapo(INSTRUMENT_PREFERENCES.capo))
        platform::log("Cannot apply tuning " + INSTRUMENT_PREFERENCES.tuning + " with capo " +
                      std::to_string(INSTRUMENT_PREFERENCES.capo));
}

bool applyTuning(std::string_view name) {
    if (!knownTuning(name)) return false;
    INSTRUMENT_PREFERENCES.tuning = std::string(name);
    storeAndApply();
    return true;
}

// Leaves out storeAndApply, since tuning and capo do not change. True means the pitch was
// accepted, even if writing it failed.
bool setReferencePitch(double hz) {
    if (!ukecode::isReferencePitch(hz)) return false;
    INSTRUMENT_PREFERENCES.referenceHz = hz;
    applyReferenceToAudio();
    if (!preferenceStore().setValues(PREFERENCE_CATEGORY, {{REFERENCE_PREFERENCE_KEY, hz}}))
        platform::log("The reference pitch could not be stored");
    return true;
}

// The pointer leads into the customTunings vector, so it must not be kept across a save, a delete
// or a fresh read.
const CustomTuning* findCustomTuning(std::string_view name) {
    for (const CustomTuning& tuning : INSTRUMENT_PREFERENCES.customTunings)
        if (tuning.name == name) return &tuning;
    return nullptr;
}

std::string tuningDisplayName(std::string_view name) {
    if (const std::optional<ukecode::TuningSpec> spec = ukecode::findTuning(name))
        return std::string(spec->displayName);
    if (const CustomTuning* custom = findCustomTuning(name))
        return custom->name + " (" + ukecode::openStringsText(custom->strings) + ")";
    // An unknown name is shown as it is.
    return std::string(name);
}

std::string tuningShortDisplayName(std::string_view name) {
    const std::string display = tuningDisplayName(name);
    // A custom name is returned whole, because the player may have put " (" into it and the cut
    // below would shorten it.
    if (findCustomTuning(name) != nullptr) return std::string(name);
    return display.substr(0, display.find(" ("));
}

// All checks come before the first change, so a returned message means that neither the list nor
// the store was touched.
std::string saveCustomTuning(std::string_view oldName, std::string_view name, std::string_view strings) {
    if (name.empty()) return "Give the tuning a name";
    // Keeping the same name is allowed, so that only the strings can be changed.
    if (name != oldName && knownTuning(name))
        return "There is a tuning called " + std::string(name) + " already";
    // Names are also compared as shown: "Low G" is refused although the built-in tuning is known
    // as "low-g".
    for (const ukecode::TuningSpec& spec : ukecode::TUNINGS)
        if (tuningShortDisplayName(spec.name) == name)
            return "There is a tuning called " + std::string(name) + " already";
    const std::optional<ukecode::OpenStrings> open = ukecode::parseOpenStrings(strings);
    if (!open) return "Write the four strings as notes with octaves, string 1 first: A3 D4 F#4 B4";
    if (std::string why = ukecode::checkOpenStrings(*open); !why.empty()) return why;
    std::vector<CustomTuning>& list = INSTRUMENT_PREFERENCES.customTunings;
    auto existing =
        std::find_if(list.begin(), list.end(), [&](const CustomTuning& t) { return t.name == oldName; });
    if (!oldName.empty() && existing == list.end())
        return "There is no tuning called " + std::string(oldName);
    // Custom names are never empty, so an empty oldName finds nothing and a new entry is appended.
    // A change is made in place and keeps its position.
    if (existing == list.end()) {
        list.push_back({std::string(name), *open});
    } else {
        existing->name = std::string(name);
        existing->strings = *open;
    }
    const bool inUse = !oldName.empty() && INSTRUMENT_PREFERENCES.tuning == oldName;
    // The tuning in use must follow a rename, or its name would no longer be found.
    if (inUse) INSTRUMENT_PREFERENCES.tuning = std::string(name);
    if (!preferenceStore().setValues(PREFERENCE_CATEGORY,
                                     {{CUSTOM_TUNINGS_PREFERENCE_KEY, customTuningsJson()}}))
        platform::log("The tunings of the player's own could not be stored");
    // Needed even without a rename, as the instrument still has the old strings.
    if (inUse) storeAndApply();
    return "";
}

bool deleteCustomTuning(std::string_view name) {
    std::vector<CustomTuning>& list = INSTRUMENT_PREFERENCES.customTunings;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const CustomTuning& t) { return t.name == name; });
    if (found == list.end()) return false;
    list.erase(found);
    if (!preferenceStore().setValues(PREFERENCE_CATEGORY,
                                     {{CUSTOM_TUNINGS_PREFERENCE_KEY, customTuningsJson()}}))
        platform::log("The tunings of the player's own could not be stored");
    if (INSTRUMENT_PREFERENCES.tuning == name) {
        // The deleted name can no longer be looked up, so the standard tuning replaces it in the
        // store and on the instrument; the capo stays.
        INSTRUMENT_PREFERENCES.tuning = std::string(ukecode::STANDARD_TUNING.name);
        storeAndApply();
    }
    return true;
}

// Fret 0 takes the capo off.
bool setCapo(int fret) {
    if (!ukecode::isCapoFret(fret)) return false;
    INSTRUMENT_PREFERENCES.capo = fret;
    storeAndApply();
    return true;
}
