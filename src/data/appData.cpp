/*
 * Builds the app's fixed tables and copies them into working tables that can be emptied and
 * refilled. The language and sound tables are each built once, on first call, and stay constant
 * afterwards. loadLanguage then fills LANGUAGE and ASSETS, and buildFontTable fills FONT; neither
 * depends on the other, but findAsset finds nothing until a language with images is loaded. The
 * two base addresses live in the app state too, and each full address is put together from them on
 * every call, so a changed base takes effect at once.
 */
#include "data/appData.h"

#include <cmath>

namespace data {

namespace {

// A part of the app state, so resetAppState() makes both addresses empty again.
struct Addresses {
    std::string serverHost;
    std::string website;
};

Addresses& addresses() {
    return appPart<Addresses>();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string normaliseBase(std::string_view address) {
    while (!address.empty() && isBlank(address.front())) address.remove_prefix(1);
    while (!address.empty() && (isBlank(address.back()) || address.back() == '/')) address.remove_suffix(1);
    if (address.empty()) return {};
    std::string base(address);
    if (base.find("://") == std::string::npos) base = "https://" + base;
    return base;
}

// The base has lost its trailing slashes and every path constant starts with one, so plain joining
// puts exactly one slash between them. An empty base gives an empty result, never a path without a
// host.
std::string under(const std::string& base, std::string_view path) {
    return base.empty() ? std::string() : base + std::string(path);
}

}  // namespace

void setServerHost(std::string_view host) {
    addresses().serverHost = normaliseBase(host);
}
// The reference is to the stored string itself, so it shows the new value after a later
// setServerHost; copy it to keep the old one.
const std::string& serverHost() {
    return addresses().serverHost;
}
void setWebsite(std::string_view address) {
    addresses().website = normaliseBase(address);
}
const std::string& website() {
    return addresses().website;
}

std::string SMR_allAppDatatUrl() {
    return under(serverHost(), APP_DATA_PATH);
}
std::string SMR_videoChannelListUrl() {
    return under(serverHost(), VIDEO_LIST_PATH);
}
std::string SMR_communityDatabaseUrl() {
    return under(serverHost(), CLUB_DATA_PATH);
}
std::string SMR_networkAvailableTest() {
    return under(serverHost(), NETWORK_TEST_PATH);
}
std::string SMR_privacyPolicyUrl() {
    return under(website(), PRIVACY_POLICY_PATH);
}

// ---------------------------------------------------------------- languages

namespace {

LanguageTable makeLanguageTable() {
    LanguageTable table;
    const std::pair<const char*, const char*> titles[] = {
        {"default", "English US"}, {"englishUK", "English UK"}, {"french", "Français"},
        {"german", "Deutsche"},    {"spanish", "Español"},      {"chinese", "中文"},
        {"japanese", "日本語"},
    };
    for (const auto& [key, title] : titles) table.content[key] = Language{title, "flag.png", {}, {}};

    Language& english = table.content["default"];
    english.strings = {
        {"appTitle", "Strumora"},    {"name", "Text"},
        {"tunerHelp", "Tuner Help"}, {"chordLibraryHelp", "Chord library help"},
        {"scaleHelp", "Scale help"}, {"aboutTextHelp", "About help"},
    };
    for (const AssetRow& row : imageAssetRows()) {
        // The row's name becomes the map key, while Asset::name receives the file path. scaledSize
        // stays 0 x 0 here, because the scale is known only when loadLanguage runs.
        english.images[std::string(row.name)] = Asset{std::string(row.file), {row.width, row.height}, {}, 1};
    }
    return table;
}

}  // namespace

const LanguageTable& SMR_languages() {
    static const LanguageTable table = makeLanguageTable();
    return table;
}

// ---------------------------------------------------------------- fonts

namespace {

// Rounded sans faces for titles, buttons and table rows; a handwritten script for the lettering;
// DejaVu, which covers the most glyphs, for plain text and for any glyph another face lacks, and
// its oblique and monospaced faces for a song sheet's comments and tab blocks.
constexpr FontRole FONT_ROLES[] = {
    {"title", "fonts/Comfortaa-Bold.ttf"},
    {"button", "fonts/Comfortaa-Regular.ttf"},
    {"tableRow", "fonts/Quicksand-Regular.ttf"},
    {"normal", "fonts/DejaVuSans.ttf"},
    {"bold", "fonts/DejaVuSans-Bold.ttf"},
    {"italic", "fonts/DejaVuSans-Oblique.ttf"},
    {"mono", "fonts/DejaVuSansMono.ttf"},
    {"script", "fonts/DancingScript-Regular.otf"},
    {"scriptLight", "fonts/DancingScript-Regular.otf"},
    {"scriptBold", "fonts/DancingScript-Bold.otf"},
    {"fallback", "fonts/DejaVuSans.ttf"},
    {"fallbackBold", "fonts/DejaVuSans-Bold.ttf"},
};

}  // namespace

std::span<const FontRole> FONTS() {
    return FONT_ROLES;
}

// ---------------------------------------------------------------- sound samples

namespace {

SampleTable makeSampleTable() {
    // Keys spell a sharp "s"; file names spell it "#".
    static const char* const KEY_NAMES[] = {"C", "Cs", "D", "Ds", "E", "F", "Fs", "G", "Gs", "A", "As", "B"};
    static const char* const FILE_NAMES[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const std::string ext(SAMPLE_EXTENSION);
    SampleTable table;
    // D3, the low string of a baritone, is the lowest note any tuning sounds; E6, the 17th fret
    // (the neck's last) of D tuning's B4 string, is the highest.
    constexpr int LOWEST = 3 * 12 + 2;  // semitones above C0
    constexpr int HIGHEST = 6 * 12 + 4;
    for (int note = LOWEST; note <= HIGHEST; ++note) {
        const std::string o = std::to_string(note / 12);
        // Note 39, for example, is octave 39 / 12 = 3 and step 39 % 12 = 3, giving the key "Ds3"
        // and the file "audio/D#3" plus the extension. The loop runs from 38 to 76, so it adds 39
        // notes in rising order.
        table.notes.push_back({KEY_NAMES[note % 12] + o, "audio/" + (FILE_NAMES[note % 12] + o) + ext});
    }
    table.misc.push_back({"progressionBeat", "audio/stick" + ext});
    table.misc.push_back({"metronomeAccent", "audio/stick_accent" + ext});
    return table;
}

}  // namespace

const SampleTable& SMR_audio() {
    static const SampleTable table = makeSampleTable();
    return table;
}

StyleSet SMR_styles() {
    return StyleSet{0, FONTS(), COLOR, DEFAULTS, STYLES()};
}

// ---------------------------------------------------------------- working tables

double scaleForContentWidth(double contentWidth) {
    // The finite test is needed for NaN, which would pass the comparison with 0 and spread into
    // every scaled size.
    if (!std::isfinite(contentWidth) || contentWidth <= 0) return 1;
    return contentWidth / 320;
}

// Works on a copy and multiplies size, not scaledSize, so scaling an already scaled table again
// does not compound. At scale 1.5 a 50 x 50 image gets a scaledSize of 75 x 75.
AssetTable scaledAssets(const AssetTable& images, double scale) {
    AssetTable scaled = images;
    for (auto& [name, asset] : scaled) {
        asset.scale = scale;
        asset.scaledSize = {asset.size.width * scale, asset.size.height * scale};
    }
    return scaled;
}

double loadLanguage(std::string_view name, double contentWidth) {
    const double scale = scaleForContentWidth(contentWidth);
    // Clearing first is what leaves both tables empty for an unknown name. The name is still read
    // after this, so it must not be a view into a string these tables hold. "french" and the other
    // languages without strings and images also leave both empty, yet the scale is returned all
    // the same.
    LANGUAGE.clear();
    ASSETS.clear();
    const auto& languages = SMR_languages().content;
    if (auto found = languages.find(name); found != languages.end()) {
        LANGUAGE = found->second.strings;
        ASSETS = scaledAssets(found->second.images, scale);
    }
    return scale;
}

void buildFontTable() {
    FONT.clear();
    for (const FontRole& role : FONTS()) FONT[std::string(role.role)] = std::string(role.file);
}

// The pointer leads into ASSETS, so it must not be kept across loadLanguage or a reset, which
// destroy the entries.
const Asset* findAsset(std::string_view name) {
    auto found = ASSETS.find(name);
    return found != ASSETS.end() ? &found->second : nullptr;
}

// The part is made again in the same storage, so the names LANGUAGE, ASSETS and FONT stay bound.
// Both loadLanguage and buildFontTable must run again before the tables are of use.
void resetWorkingTables() {
    resetAppPart<WorkingTables>();
}

}  // namespace data
