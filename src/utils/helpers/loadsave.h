#pragma once

// JSON files in the documents, caches, temporary or resource folder (documents by default).
// Naming any other folder is a programming error and throws std::invalid_argument.

#include <optional>
#include <string_view>

#include "platform/Files.h"
#include "platform/Json.h"

namespace loadsave {

using platform::Folder;

// Replaces the file with the text, unchanged. False when it cannot be written: the resource folder
// is read-only, and a name that climbs out of its folder ("..") is refused.
[[nodiscard]] bool saveString(std::string_view text, std::string_view fileName,
                              Folder folder = Folder::Documents);

// Replaces the file with the JSON encoding of the value; results as saveString.
[[nodiscard]] bool saveTable(const platform::Json& value, std::string_view fileName,
                             Folder folder = Folder::Documents);

// The decoded text, or nothing when it does not decode; the failure is logged as
// "Decode failed at <position>: <message>".
[[nodiscard]] std::optional<platform::Json> decodeTable(std::string_view text);

// The decoded file, or nothing when it is missing or does not decode; a decoding failure is logged
// as "Decode failed at <position>: <message>".
[[nodiscard]] std::optional<platform::Json> loadTable(std::string_view fileName,
                                                      Folder folder = Folder::Documents);

}  // namespace loadsave
