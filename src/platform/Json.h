#pragma once

// JSON values are nlohmann::json; include this header only where JSON is handled, since the
// library is slow to compile.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

using Json = nlohmann::json;

struct JsonError {
    std::size_t position = 0;  // 1-based position of the byte at which decoding failed
    std::string message;
};

struct JsonResult {
    Json value;
    bool ok = false;
    JsonError error;  // meaningful when !ok
};

// Decodes text; never throws.
[[nodiscard]] JsonResult decodeJson(std::string_view text);

enum class JsonLayout { Compact, Indented };

// Encodes on one line or indented; never throws (invalid UTF-8 is replaced).
std::string encodeJson(const Json& value, JsonLayout layout = JsonLayout::Compact);

}  // namespace platform
