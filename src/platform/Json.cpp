#include "platform/Json.h"

#include <exception>

namespace platform {

namespace {

// The library's messages begin with "[json.exception.parse_error.101] "; the tag means nothing to a
// reader of the log, so it is dropped.
std::string withoutExceptionTag(std::string message) {
    if (message.starts_with("[json.exception.")) {
        if (auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

}  // namespace

JsonResult decodeJson(std::string_view text) {
    JsonResult result;
    try {
        result.value = Json::parse(text.begin(), text.end());
        result.ok = true;
    } catch (const Json::parse_error& e) {
        result.error.position = e.byte;
        result.error.message = withoutExceptionTag(e.what());
    } catch (const std::exception& e) {
        result.error.message = withoutExceptionTag(e.what());
    }
    if (!result.ok) result.value = Json();
    return result;
}

std::string encodeJson(const Json& value, JsonLayout layout) {
    return value.dump(layout == JsonLayout::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
