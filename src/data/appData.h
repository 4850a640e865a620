#pragma once

// The app's static tables: the addresses of our data files, the language table with the
// image assets, the font roles and the sound samples (colours, widget defaults and styles are in
// styles.h). Start-up turns them into the working tables LANGUAGE, ASSETS and FONT.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/appState.h"
#include "data/styles.h"

namespace data {

// ---------------------------------------------------------------- remote addresses

inline constexpr std::string_view APP_DATA_PATH = "/app/resource/SMR_APP_DATA.json";
inline constexpr std::string_view VIDEO_LIST_PATH = "/app/resource/SMR_YOUTUBE_VIDEO_LIST.json";
inline constexpr std::string_view CLUB_DATA_PATH = "/app/resource/SMR_CLUB_DATA.json";
inline constexpr std::string_view NETWORK_TEST_PATH = "/app/resource/network.json";
inline constexpr std::string_view PRIVACY_POLICY_PATH = "/privacy-policy/";

// Our web server, for example "https://example.org" (without a scheme, https is assumed;
// trailing slashes are dropped). Empty by default: then every server address below is empty, so
// requests fail at once and the app runs on its shipped copies.
void setServerHost(std::string_view host);
const std::string& serverHost();
// The app's web site (same form); the privacy policy lives below it.
void setWebsite(std::string_view address);
const std::string& website();

std::string SMR_allAppDatatUrl();
std::string SMR_videoChannelListUrl();
std::string SMR_communityDatabaseUrl();
std::string SMR_networkAvailableTest();
std::string SMR_privacyPolicyUrl();

// ---------------------------------------------------------------- images and languages

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Asset {
    std::string name;  // the image file's path in the resource folder
    Size size;         // units on a 320-wide screen
    Size scaledSize;   // size times scale; set when the language is loaded
    double scale = 1;  // content width / 320; set when the language is loaded
};
using AssetTable = std::map<std::string, Asset, std::less<>>;
using StringTable = std::map<std::string, std::string, std::less<>>;

// One row of the image-asset table.
struct AssetRow {
    std::string_view name;
    std::string_view file;
    double width, height;
};
std::span<const AssetRow> imageAssetRows();

struct Language {
    std::string title;
    std::string flag;
    StringTable strings;
    AssetTable images;
};

// SMR_languages: only "default" carries strings and images.
struct LanguageTable {
    int version = 0;
    std::map<std::string, Language, std::less<>> content;
};
const LanguageTable& SMR_languages();

// ---------------------------------------------------------------- fonts

// A font role and the font file that stands for it, relative to the resource folder. The roles
// "normal" and "bold" are the platform's own text faces.
struct FontRole {
    std::string_view role;
    std::string_view file;
};
std::span<const FontRole> FONTS();

// ---------------------------------------------------------------- sound samples

// The one place that names the sample files' format: WAV, except in the browser page, whose build
// encodes them as Ogg Vorbis (a tenth of the bytes to download; web/stage-resources.cmake).
#ifdef STRUMORA_OGG_SAMPLES
inline constexpr std::string_view SAMPLE_EXTENSION = ".ogg";
#else
inline constexpr std::string_view SAMPLE_EXTENSION = ".wav";
#endif

struct SampleEntry {
    std::string key;   // "D3", "Ds3", ... "B5"; "progressionBeat"
    std::string file;  // relative to the resource folder: "audio/C#4.wav", "audio/stick.wav"
};

// SMR_audio: the 34 notes D3 to B5 in rising order, no chord samples, and the beat click.
struct SampleTable {
    int version = 0;
    std::vector<SampleEntry> notes;
    std::vector<SampleEntry> chords;
    std::vector<SampleEntry> misc;
};
const SampleTable& SMR_audio();

// ---------------------------------------------------------------- the style set

// SMR_styles: the font roles, the colours, the widget defaults and the styles together.
struct StyleSet {
    int version;
    std::span<const FontRole> FONTS;
    const ColorTable& COLOURS;
    const WidgetDefaults& DEFAULTS;
    std::span<const NamedStyle> STYLES;
};
StyleSet SMR_styles();

// ---------------------------------------------------------------- working tables

// The working tables are a part of the app state; the names are references to its members.
struct WorkingTables {
    StringTable LANGUAGE;  // the loaded language's strings
    AssetTable ASSETS;     // the loaded language's images, scaled to the screen
    StringTable FONT;      // font role -> font file in the resource folder
};
inline StringTable& LANGUAGE = appPart<WorkingTables>().LANGUAGE;
inline AssetTable& ASSETS = appPart<WorkingTables>().ASSETS;
inline StringTable& FONT = appPart<WorkingTables>().FONT;

// The scale of every image: content width / 320 (1 for a width that is not a positive number).
double scaleForContentWidth(double contentWidth);

// The images with scale and scaledSize set for that scale.
AssetTable scaledAssets(const AssetTable& images, double scale);

// Copies the language's strings into LANGUAGE and its images, scaled for the content width, into
// ASSETS, replacing what they held, and returns the scale (the value of DISPLAY_SCALE). A language
// that is not in the table leaves both empty.
double loadLanguage(std::string_view name, double contentWidth);

// Fills FONT from the font roles.
void buildFontTable();

// The asset of that name in ASSETS, or nothing.
const Asset* findAsset(std::string_view name);

// Empties LANGUAGE, ASSETS and FONT (a fresh app in tests).
void resetWorkingTables();

}  // namespace data
