#pragma once

// Our data files arrive by download at start-up, are kept in the documents folder and fall
// back to the copies shipped in the resource folder's "data/".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

namespace platform {
struct HttpResponse;
}

enum class DataFileSource {
    Download,   // the body that just arrived
    Documents,  // the copy kept from an earlier run
    Resource,   // the shipped copy
    None,       // no usable copy anywhere: an empty object
};

struct DataFileLoad {
    platform::Json value = platform::Json::object();
    DataFileSource source = DataFileSource::None;
    bool saved = false;  // the download replaced the documents copy
};

// A usable file: by default a JSON object.
using DataFileCheck = std::function<bool(const platform::Json&)>;

enum class JsonKind { Array, Object, Text, Number };
struct RequiredMember {
    const char* key;
    JsonKind kind;
};
// A check for a JSON object that has each of the members, of its kind. A reply of valid JSON but of
// another shape ("{}", an error object) must not replace a good stored copy.
DataFileCheck requireMembers(std::vector<RequiredMember> members);

// The app-data file: an object with the lists "Preferences", "Messages" and "Progressions".
bool isAppDataFile(const platform::Json& value);

// Handles the reply to a data-file download and loads the file:
// - a reply that is a network error or has a status outside 200 to 299 is a failed request: nothing
//   is saved;
// - a body that does not decode (logged as "Decode failed at <position>: <message>") or is not usable
//   (isUsable) is not saved either, so a good documents copy from an earlier run is kept and used;
// - a good body replaces the documents copy, unchanged, and is used;
// then, when nothing new arrived, the documents copy is used if it decodes and is usable (a stored
// copy of the wrong shape counts as one that does not decode), else the resource copy
// "data/<fileName>". With build::USE_LOCAL_DOWNLOAD_LIST the resource copy is always
// used (a good download is still saved).
DataFileLoad loadDownloadedDataFile(const platform::HttpResponse& response, std::string_view fileName,
                                    const DataFileCheck& isUsable = {});

// Loads the file without a download: the documents copy if it decodes and is usable (unless
// build::USE_LOCAL_DOWNLOAD_LIST is set), else the resource copy "data/<fileName>", else None.
DataFileLoad loadKeptDataFile(std::string_view fileName, const DataFileCheck& isUsable = {});
