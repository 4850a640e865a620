// The version the app shows is the project version of the build.

#include <gtest/gtest.h>

#include <string>

#include "data/settings.h"
#include "utils/helpers/settings.h"

namespace {

// The title page's label reads "v " followed by this. A minor version with a trailing zero (1.50)
// would show as "1.5" here and no longer match the project version.
TEST(Version, TheShownVersionIsTheProjectVersion) {
    EXPECT_EQ(settings::getVersionText() + "." + std::to_string(build::BUILD_NUMBER),
              STRUMORA_PROJECT_VERSION);
}

}  // namespace
