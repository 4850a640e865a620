// The two start-up downloads of the news feed and the video list take their places in the chain
// here until their modules exist: each goes straight on to the next step.

#include "modules/initialisation.h"
#include "platform/Log.h"

void DOWNLOAD_TWITTER_FEED(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_TWITTER_FEED");
    CHAIN(record);
}

void DOWNLOAD_VIDEO_LIST(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_VIDEO_LIST");
    CHAIN(record);
}
