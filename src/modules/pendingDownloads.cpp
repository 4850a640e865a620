// The start-up download of the news feed takes its place in the chain here until its module
// exists: it goes straight on to the next step.

#include "modules/initialisation.h"
#include "platform/Log.h"

void DOWNLOAD_TWITTER_FEED(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_TWITTER_FEED");
    CHAIN(record);
}
