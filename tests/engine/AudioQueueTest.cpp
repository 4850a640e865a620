// The queue of sounds placed by sample: where they begin in the mixed output, across mixing calls
// of any size, late, cancelled, and without a device.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/AudioQueue.h"

namespace {

using platform::AudioQueue;
using platform::QueuedSound;

// A mono sound of n frames, every sample `level`.
struct Tone {
    // The QueuedSound made by at() points into this vector and carries the Tone's address as its
    // tag, so it is valid only while the Tone stays alive and in place.
    std::vector<std::int16_t> samples;
    Tone(int n, std::int16_t level) : samples(static_cast<std::size_t>(n), level) {}
    QueuedSound at(std::int64_t frame, int group = 0, float gain = 1) const {
        return {.tag = this,
                .startFrame = frame,
                .samples = samples.data(),
                .frames = static_cast<std::int64_t>(samples.size()),
                .gain = gain,
                .group = group};
    }
};

// Mixes total frames in calls of `block` frames and returns the output.
std::vector<std::int16_t> mixAll(AudioQueue& queue, int total, int block) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(total), 0);
    // The last call takes what remains: 3000 frames in blocks of 256 are eleven full calls and one
    // of 184. The offset counts samples, so this helper fits one-channel queues only.
    for (int at = 0; at < total; at += block) queue.mix(out.data() + at, std::min(block, total - at));
    return out;
}

// The first frame at or after `from` that is not silent, or -1.
int onset(const std::vector<std::int16_t>& out, int from = 0) {
    for (int i = from; i < static_cast<int>(out.size()); ++i)
        if (out[static_cast<std::size_t>(i)] != 0) return i;
    return -1;
}

TEST(AudioQueue, SoundsBeginAtTheirFrameWhateverTheMixingCalls) {
    // The starts 511, 512 and 513 lie around the edge of a 512-frame call, block 1 makes each
    // frame its own call, and 4096 mixes all 3000 frames at once.
    for (int block : {1, 7, 256, 512, 4096}) {
        AudioQueue queue(1);
        const Tone tone(100, 1000);
        for (std::int64_t start : {3, 511, 512, 513, 2000}) queue.add(tone.at(start));
        const std::vector<std::int16_t> out = mixAll(queue, 3000, block);
        std::vector<std::int16_t> expected(3000, 0);
        // Overlapping sounds add up: the ones from 511, 512 and 513 all sound in frames 513 to
        // 610, where 3000 is expected.
        for (int start : {3, 511, 512, 513, 2000})
            for (int i = start; i < start + 100; ++i) expected[static_cast<std::size_t>(i)] += 1000;
        EXPECT_EQ(out, expected) << "block " << block;
        std::vector<std::int64_t> started;
        for (const auto& s : queue.takeStarted()) started.push_back(s.startFrame);
        EXPECT_EQ(started, (std::vector<std::int64_t>{3, 511, 512, 513, 2000})) << "block " << block;
        EXPECT_EQ(queue.pending(), 0u);
        EXPECT_EQ(queue.position(), 3000);
    }
}

TEST(AudioQueue, LoudSumsSaturateAndGainScales) {
    AudioQueue queue(2);
    // Samples are interleaved left and right, so these four are two frames. The two loud sounds
    // add up to 60000 and -60000 and are held at the 16-bit limits, while the soft one begins at
    // frame 2 and gives 30000 * 0.5 = 15000.
    const std::vector<std::int16_t> stereo = {30000, -30000, 30000, -30000};
    QueuedSound loud{.samples = stereo.data(), .frames = 2};
    queue.add(loud);
    queue.add(loud);
    QueuedSound soft = loud;
    soft.startFrame = 2;
    soft.gain = 0.5F;
    queue.add(soft);
    std::vector<std::int16_t> out(8, 0);
    queue.mix(out.data(), 4);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32768, 32767, -32768, 15000, -15000, 15000, -15000}));
}

TEST(AudioQueue, ALateSoundBeginsAtTheNextCallAndSaysSo) {
    AudioQueue queue(1);
    const Tone tone(10, 500);
    std::vector<std::int16_t> out(256, 0);
    queue.mix(out.data(), 256);
    queue.add(tone.at(100));  // frame 100 was mixed already
    std::vector<std::int16_t> next(256, 0);
    // This call covers frames 256 to 511, so the late sound fills its first ten samples and output
    // from index 10 on is silent.
    queue.mix(next.data(), 256);
    EXPECT_EQ(onset(next), 0);
    EXPECT_EQ(onset(next, 10), -1) << "the whole sound, once";
    const auto started = queue.takeStarted();
    ASSERT_EQ(started.size(), 1u);
    // The report keeps both the frame asked for and the frame where the sound really began, so the
    // delay can be worked out as 256 - 100 = 156.
    EXPECT_EQ(started[0].requestedFrame, 100);
    EXPECT_EQ(started[0].startFrame, 256);
}

TEST(AudioQueue, CancelTakesBackOnlyTheGroupsSoundsNotBegun) {
    AudioQueue queue(1);
    const Tone tone(1000, 100);
    // This sound covers frames 10 to 1009, so it has begun but not ended when the first 512 frames
    // are mixed. The other three are still waiting.
    const auto begun = queue.add(tone.at(10, 1));
    const auto later = queue.add(tone.at(600, 1));
    const auto last = queue.add(tone.at(900, 1));
    const auto other = queue.add(tone.at(700, 2));
    std::vector<std::int16_t> out(512, 0);
    queue.mix(out.data(), 512);
    // The second argument limits the cancelling to later sounds: with 800 the one at 900 goes and
    // the one at 600 stays, until the call without a limit takes it.
    EXPECT_EQ(queue.cancel(1, 800), (std::vector<std::uint64_t>{last}));
    EXPECT_EQ(queue.cancel(1), (std::vector<std::uint64_t>{later})) << "the begun one plays on";
    (void)begun;
    std::vector<std::int16_t> more(1024, 0);
    queue.mix(more.data(), 1024);
    EXPECT_EQ(more[0], 100) << "the first sound goes on";
    // Index 188 is frame 700, where the first sound and group 2 give 100 each. The cancelled sound
    // from frame 600 would have made it 300.
    EXPECT_EQ(more[700 - 512], 200) << "group 2 untouched";
    std::vector<std::uint64_t> ids;
    for (const auto& s : queue.takeStarted()) ids.push_back(s.id);
    // Cancelled sounds are not reported as started.
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{begun, other}));
}

TEST(AudioQueue, WithoutADeviceTheStreamFollowsTheClock) {
    AudioQueue queue(2);
    // These sounds have no samples; only their timing matters here.
    queue.add({.startFrame = 800});
    queue.add({.startFrame = 100});
    queue.add({.startFrame = 1600});
    queue.advanceTo(800);
    std::vector<std::int64_t> frames;
    for (const auto& s : queue.takeStarted()) frames.push_back(s.startFrame);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{100, 800})) << "in frame order, the frame reached included";
    queue.add({.startFrame = 10});  // already passed: begins where the stream stood
    queue.advanceTo(900);
    const auto late = queue.takeStarted();
    ASSERT_EQ(late.size(), 1u);
    // The stream stood at 800 when the sound was added, so it begins there and not at 900, where
    // the advance ends.
    EXPECT_EQ(late[0].startFrame, 800);
    queue.advanceTo(500);
    EXPECT_EQ(queue.position(), 900) << "never backwards";
    // The one still waiting is the sound at frame 1600.
    EXPECT_EQ(queue.pending(), 1u);
}

}  // namespace
