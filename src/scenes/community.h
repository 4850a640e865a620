#pragma once

// The community screens: the community menu ("community"), the club directory ("communityClubs")
// and the list of community pages of one kind ("communityFeed").

#include <string>
#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"

inline constexpr const char* COMMUNITY_SCENE = "community";

// The navigation parameters of the communityClubs screen: where its back button and the back key
// lead (a scene name without "scenes.").
struct CommunityClubsRequest {
    std::string returnAddress = "title";
    bool ignoreHelp = false;
};

// The navigation parameters of the communityFeed screen: which kind of page it lists ("facebook",
// "websites", "podcasts", "youtube", "shops" or "events").
struct CommunityFeedRequest {
    std::string kind;
    bool ignoreHelp = false;
};

// The button that leads to the community menu (id "community", the pill "Ukulele Clubs" in the
// family of the about page's buttons), centred at (x, y). It carries its own touch callback, so it
// works in any widget list.
wtf_02::WidgetSpec communityButtonSpec(double x, double y);

// The community menu's and the club directory's help pages.
std::vector<wtf_02::LineRecord> communityHelpPage();
std::vector<wtf_02::LineRecord> communityClubsHelpPage();
