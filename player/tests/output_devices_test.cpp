/*
 * Looks up output devices in a fake table whose lists, names and listing failure each test sets by
 * hand. The audio searches are checked by pointer, so the test can tell apart entries whose names
 * are equal or differ only in case.
 */
#include "player/output_devices.h"

#include <gtest/gtest.h>

using namespace pexorin;

namespace {

DevicePtr named(const char *name, Device::NameRead read = Device::NameRead::Ok)
{
    auto d = std::make_shared<Device>();
    d->name = QString::fromUtf8(name);
    d->nameRead = read;
    return d;
}

} // namespace

TEST(OutputDevices, CardRenderersPairByName)
{
    FakeDeviceTable t;
    // Two entries fit the card, and the first in table order is expected.
    t.videoRenderers = {named("Kelvane Test Video Renderer"), named("DeckLink Video Render 1"),
                        named("DECKLINK Video Render 2")};
    t.audioRenderers = {named("decklink audio render 1"), named("DeckLink Audio Render 2"),
                        named("DeckLink Audio Render 1")};
    const DevicePtr video = findCardVideoRenderer(t);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->name, QStringLiteral("DeckLink Video Render 1"));
    const DevicePtr audio = findCardAudioRenderer(t);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio, t.audioRenderers[2]); // the exact name, not the one in another case

    // The card's audio renderer is missing; then no card at all; then a listing that fails.
    t.audioRenderers.pop_back();
    EXPECT_FALSE(findCardAudioRenderer(t));
    // The audio list still holds "DeckLink Audio Render 2", but without a card among the video
    // renderers there is no name to pair it with.
    t.videoRenderers = {named("Kelvane Test Video Renderer"), named("Deck Link")};
    EXPECT_FALSE(findCardVideoRenderer(t));
    EXPECT_FALSE(findCardAudioRenderer(t));
    t.videoRenderers = {named("DeckLink Video Render 1")};
    // A matching renderer is in the table here, so the empty result can only come from the failed
    // listing.
    t.failAll = true;
    EXPECT_FALSE(findCardVideoRenderer(t));
}

TEST(OutputDevices, VirtualAudioDeviceByItsExactName)
{
    FakeDeviceTable t;
    // Three near misses: another case, extra text at the end, and the right text with its name
    // marked as not read.
    t.audioRenderers = {named("speaker (e2eSoft VAudio)"), named("Speaker (e2eSoft VAudio) 2"),
                        named("Speaker (e2eSoft VAudio)", Device::NameRead::NoName)};
    EXPECT_FALSE(findVirtualAudioDevice(t));
    t.audioRenderers.push_back(named("Speaker (e2eSoft VAudio)"));
    t.audioRenderers.push_back(named("Speaker (e2eSoft VAudio)"));
    // Of two equal entries the earlier one, at index 3, is expected.
    EXPECT_EQ(findVirtualAudioDevice(t), t.audioRenderers[3]);
}
