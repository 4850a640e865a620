#pragma once

// The blocks the club directory screen stacks in its scroll view: the intro, the two steps, the
// contact block and the club list of a state. Each block is a group whose height is its laid-out
// height, spacing included, so blocks stack as they were laid out.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "classes/catalogue/CommunityDatabase.h"

namespace platform {
class Group;
}

namespace community_blocks {

inline constexpr const char* SELECT_COUNTRY = "SELECT COUNTRY";
inline constexpr const char* SELECT_STATE = "SELECT STATE / REGION";

std::shared_ptr<platform::Group> intro();
std::shared_ptr<platform::Group> stepOne();
std::shared_ptr<platform::Group> stepTwo();
// With the "Contact Us" button (id "contactUs"), whose taps go to onContact.
std::shared_ptr<platform::Group> contact(std::function<void()> onContact);

// The address a club's "visit" button opens: http or https with a host. A bare host and path
// ("www.example.org/club") is taken as an http address; any other scheme, or no host, gives nothing.
std::optional<std::string> visitAddress(std::string_view address);

// The cities of a state, each with its clubs: the city names (ids "city"), the clubs (ids "club"),
// a "visit" button (ids "visit1", "visit2", ... in list order) for each club with an address that
// can be opened, whose taps go to onVisit with the address, and a divider (id "divider") between
// two clubs of one city. The block's id is "clubList".
std::shared_ptr<platform::Group> clubList(std::span<const CommunityCity> cities,
                                          const std::function<void(const std::string&)>& onVisit);

}  // namespace community_blocks
