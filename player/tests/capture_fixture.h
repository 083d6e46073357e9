#pragma once

#include "player/Pexor.h"
#include "player/output_graph.h"
#include "player/tests/media_fixtures.h"
#include "testing/test_root.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// What a recorded file or stream holds, decoded back.
struct Decoded {
    int frames = 0;
    int width = 0;
    int height = 0;
    double fps = 0;
    QImage firstFrame;   // a frame from the middle of the video
    int audioBlocks = 0;
    double audioRms = 0; // of the first channel, full scale 32768
    int audioRate = 0;
    double audioSeconds = 0; // length of the sound decoded
    QString error;
};

// Decodes a file (or any URI) to the end: video as BGRx pictures, sound as 16-bit samples.
Decoded decodeMedia(const QString &uriOrPath, int timeoutMs = 30000);

// A control whose output runs at 360 x 288, 25 frames a second, playing a blue clip with a
// 440 Hz tone and a red square laid over it at (RedX, RedY).
class CaptureTest : public ::testing::Test {
public:
    static constexpr int RedX = 200;
    static constexpr int RedY = 100;
    static constexpr int RedSize = 60;

protected:

    void SetUp() override;
    void TearDown() override;
    // A new control whose output has this FrameSize, playing the clip under the red square.
    void startOutput(int frameSize);
    // Lets the output run for n more frames, pulling them from the tap.
    void runFrames(int n);
    // Names of the output pipeline's elements, sorted.
    QStringList outputElements() const;
    QString native(const QString &stored) const { return root.native(stored); }

    testing_support::TestRoot root;
    std::unique_ptr<Pexor> pexor;
    // Time stamps of every tap frame pulled, in order.
    std::vector<uint64_t> tapTimes;
};

// Whether the red square and the blue clip are where they belong in a decoded frame of the
// 360 x 288 output (scaled to the frame's size).
void expectOverlayAndClip(const Decoded &d);
