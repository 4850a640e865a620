/*
 * Chooses which copy of a JSON data file to use: the new download, the documents copy or the
 * shipped one, taking the first that decodes and passes the caller's check.
 * loadDownloadedDataFile() judges and saves a reply, then falls back on loadKeptDataFile() if it
 * cannot use it. With build::USE_LOCAL_DOWNLOAD_LIST set, only the shipped copy is used, though a
 * good reply is still saved.
 */
#include "modules/shell/dataFiles.h"

#include "data/settings.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "utils/helpers/loadsave.h"

namespace {

// An empty check accepts an object with any members, but no bare array, string or number.
bool usable(const platform::Json& value, const DataFileCheck& check) {
    return check ? check(value) : value.is_object();
}

bool isKind(const platform::Json& value, JsonKind kind) {
    switch (kind) {
        case JsonKind::Array:
            return value.is_array();
        case JsonKind::Object:
            return value.is_object();
        case JsonKind::Text:
            return value.is_string();
        case JsonKind::Number:
            return value.is_number();
    }
    return false;
}

}  // namespace

DataFileCheck requireMembers(std::vector<RequiredMember> members) {
    // The list is moved into the returned check, so it outlives this call. Further members are
    // allowed: a check for an array "Clubs" accepts {"Clubs": [], "x": 1} and refuses {"Clubs":
    // {}}.
    return [members = std::move(members)](const platform::Json& value) {
        if (!value.is_object()) return false;
        for (const RequiredMember& member : members) {
            auto it = value.find(member.key);
            if (it == value.end() || !isKind(*it, member.kind)) return false;
        }
        return true;
    };
}

bool isAppDataFile(const platform::Json& value) {
    static const DataFileCheck check = requireMembers(
        {{"Preferences", JsonKind::Array}, {"Messages", JsonKind::Array}, {"Progressions", JsonKind::Array}});
    return check(value);
}

DataFileLoad loadDownloadedDataFile(const platform::HttpResponse& response, std::string_view fileName,
                                    const DataFileCheck& isUsable) {
    const std::string name(fileName);
    DataFileLoad load;
    std::optional<platform::Json> downloaded;

    if (response.networkError) {
        platform::log("Download of " + name + " failed: " + response.errorText);
    } else if (response.status < 200 || response.status > 299) {
        platform::log("Download of " + name + " failed with status " + std::to_string(response.status));
    } else {
        std::optional<platform::Json> decoded = loadsave::decodeTable(response.body);
        if (decoded && !usable(*decoded, isUsable)) {
            platform::log(
                "Download of " + name +
                " is not a usable data file (its members are missing or of the wrong type); not saved");
        } else if (decoded) {
            // Saved only after the check, so a bad reply cannot replace a good documents copy. The
            // text is stored as received, and a failed save does not stop the decoded value from
            // being used in this run.
            load.saved = loadsave::saveString(response.body, name);
            if (!load.saved) platform::log("Could not save " + name + " in the documents folder");
            downloaded = std::move(decoded);
        }
    }

    if (downloaded && !build::USE_LOCAL_DOWNLOAD_LIST) {
        load.value = std::move(*downloaded);
        load.source = DataFileSource::Download;
        return load;
    }
    DataFileLoad kept = loadKeptDataFile(name, isUsable);
    // loadKeptDataFile() does not set saved, so the result is carried over; finishRefresh() relies
    // on it to store the new version.
    kept.saved = load.saved;
    return kept;
}

DataFileLoad loadKeptDataFile(std::string_view fileName, const DataFileCheck& isUsable) {
    const std::string name(fileName);
    DataFileLoad load;
    if (!build::USE_LOCAL_DOWNLOAD_LIST) {
        if (std::optional<platform::Json> kept = loadsave::loadTable(name); kept && usable(*kept, isUsable)) {
            load.value = std::move(*kept);
            load.source = DataFileSource::Documents;
            return load;
        } else if (kept) {
            // Reached only when the stored copy decoded but failed the check; an absent copy
            // passes on to the shipped one without a log line.
            platform::log("The stored " + name + " is not a usable data file; using the shipped copy");
        }
    }
    if (std::optional<platform::Json> shipped =
            loadsave::loadTable("data/" + name, platform::Folder::Resource);
        shipped && usable(*shipped, isUsable)) {
        load.value = std::move(*shipped);
        load.source = DataFileSource::Resource;
        return load;
    }
    platform::log("No usable copy of " + name + "; going on without it");
    // The value and source keep their defaults here, so callers must cope with a load that holds
    // no data.
    return load;
}
