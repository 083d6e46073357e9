/*
 * Checks how an analog input is reached through crossbars and how the control lists its devices. A
 * fake crossbar records the output and input pairs it was told to connect, and a fake device table
 * returns whatever lists a test has put in it. The routing tests compare the recorded pairs with
 * the expected switching. The device tests change the shared table between calls to see which
 * results are enumerated afresh and which are kept.
 */
#include "player/Pexor.h"
#include "player/device_sources.h"
#include "player/input_router.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

using namespace pexorin;

namespace {

using Pin = FakeCrossbar::Pin;

// A pin's position in its vector is the index that routing calls use. Its values are the connector
// type, the index of the related pin on the same side or -1 for none, and, where given, the
// crossbar and output pin that feed it.
std::shared_ptr<FakeCrossbar> crossbar(std::vector<Pin> inputs, std::vector<Pin> outputs)
{
    auto x = std::make_shared<FakeCrossbar>();
    x->inputs = std::move(inputs);
    x->outputs = std::move(outputs);
    return x;
}

// The device hangs on output 0 of the crossbar. The caller keeps its own shared pointer and can
// still read what was routed.
Device deviceBehind(std::shared_ptr<Crossbar> x)
{
    Device d;
    d.hasAnalogInput = true;
    d.analogInput = {std::move(x), 0};
    return d;
}

QStringList routeNames(const InputRouter &r)
{
    QStringList names;
    for (int i = 0; i < r.routeCount(); ++i) {
        QString n;
        EXPECT_EQ(r.InputName(i, &n), 0);
        names << n;
    }
    return names;
}

} // namespace

TEST(InputRouter, OneCrossbarWithSoundInputsBesideTheVideoOnes)
{
    // Tuner, audio tuner, composite, audio line, S-Video; output 0 video, 1 sound.
    auto x = crossbar({{1, 1}, {4096, 0}, {2, 3}, {4097, 2}, {3, -1}}, {{12, 1}, {4105, 0}});
    const Device d = deviceBehind(x);

    CrossbarSetup none = setUpCrossbar(d, -1);
    // Five input pins give three routes, because pins 1 and 3 carry sound and are not choices of
    // their own. Routes 0, 1 and 2 are therefore pins 0, 2 and 4.
    EXPECT_EQ(none.routes, 3);
    EXPECT_EQ(none.inputNames, "%Video Tuner%Video Composite%Video SVideo");
    EXPECT_TRUE(x->routed.empty()) << "-1 switches nothing";

    CrossbarSetup beyond = setUpCrossbar(d, 5);
    EXPECT_EQ(beyond.inputNames, none.inputNames);
    EXPECT_TRUE(x->routed.empty());
    EXPECT_NE(beyond.router->SelectInput(3), 0);

    // Composite has a related sound pin on both sides: video then sound. S-Video has none.
    CrossbarSetup composite = setUpCrossbar(d, 1);
    using Routes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(x->routed, (Routes{{0, 2}, {1, 3}}));
    EXPECT_EQ(composite.router->currentRoute(), 1);
    x->routed.clear();
    EXPECT_EQ(composite.router->SelectInput(2), 0);
    EXPECT_EQ(x->routed, (Routes{{0, 4}}));
    const RouteHop &hop = composite.router->routes()[2].front();
    EXPECT_EQ(hop.audioInput, -1);
    EXPECT_EQ(hop.audioOutput, 1);
    EXPECT_EQ(hop.outputType, 12);
}

TEST(InputRouter, TwoCrossbarsInARowAndAnUnroutableInput)
{
    // The far crossbar's composite and S-Video lead to the near one's input 0; the near one has
    // a tuner of its own on input 1 and an RGB input 2 it cannot route.
    auto far = crossbar({{2, -1}, {3, -1}}, {{12, -1}});
    auto near = crossbar({{12, -1, {far, 0}}, {1, -1}, {4, -1}}, {{12, -1}});
    near->unroutable = {{0, 2}};
    // Routes follow input order, and a linked input is replaced by the inputs behind it: near's
    // input 0 becomes far's two inputs, then near's own tuner follows. Its input 2 is dropped
    // because output 0 with input 2 is marked unroutable.
    InputRouter r({near, 0});
    ASSERT_EQ(r.routeCount(), 3);
    EXPECT_EQ(routeNames(r), QStringList({"Video Composite", "Video SVideo", "Video Tuner"}));
    const InputRoute &first = r.routes()[0];
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].crossbar, far);
    EXPECT_EQ(first[0].depth, 1);
    EXPECT_EQ(first[1].crossbar, near);
    EXPECT_EQ(first[1].depth, 0);
    EXPECT_EQ(r.routes()[2].size(), 1u);

    // The far crossbar is switched first, then the one next to the device.
    EXPECT_EQ(r.SelectInput(1), 0);
    using Routes = std::vector<std::pair<int, int>>;
    // Route 1 is far's S-Video, so far connects its input 1, and near connects input 0, where far
    // is attached.
    EXPECT_EQ(far->routed, (Routes{{0, 1}}));
    EXPECT_EQ(near->routed, (Routes{{0, 0}}));
    // A failing routing call is the result.
    near->routeStatus = static_cast<int32_t>(0x80004005);
    EXPECT_EQ(r.SelectInput(0), static_cast<int32_t>(0x80004005));
}

TEST(InputRouter, NoAnalogInputOrNoCrossbarGivesNoRoutes)
{
    Device webcam;
    // Without an analog input no router is made, whereas an analog input with no crossbar gives a
    // router without routes. Callers must check the pointer before using it.
    CrossbarSetup a = setUpCrossbar(webcam, 0);
    EXPECT_EQ(a.routes, 0);
    EXPECT_FALSE(a.router);
    EXPECT_TRUE(a.inputNames.isEmpty());

    Device bare;
    bare.hasAnalogInput = true; // the pin, with nothing in front of it
    CrossbarSetup b = setUpCrossbar(bare, 0);
    ASSERT_TRUE(b.router);
    EXPECT_EQ(b.routes, 0);
    EXPECT_TRUE(b.inputNames.isEmpty());
    QString name;
    EXPECT_NE(b.router->InputName(0, &name), 0);
    EXPECT_NE(b.router->SelectInput(0), 0);

    // Only sound inputs: no route either.
    InputRouter sound({crossbar({{4097, -1}}, {{12, -1}}), 0});
    EXPECT_EQ(sound.routeCount(), 0);
}

TEST(InputRouter, ConnectorNames)
{
    // Rows probe the edges of the named ranges, 1 to 13 for video and 4096 to 4105 for sound.
    const std::pair<int, const char *> table[] = {
        {1, "Video Tuner"},   {3, "Video SVideo"},      {13, "Video Encoder"},
        {4096, "Audio Tuner"}, {4105, "Audio Decoder"}, {0, "Unknown"},
        {14, "Unknown"},      {4106, "Unknown"},        {-1, "Unknown"}};
    for (const auto &[type, name] : table)
        EXPECT_EQ(ConnectorName(type), name) << type;
}

namespace {

DevicePtr named(const QString &name, Device::NameRead read = Device::NameRead::Ok)
{
    auto d = std::make_shared<Device>();
    d->name = name;
    d->nameRead = read;
    return d;
}

class DeviceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = std::make_shared<FakeDeviceTable>();
        // The fixture and the installed source share one table, so a test can change the lists
        // after a control exists. TearDown removes it so that later tests do not see it.
        setDeviceSource(table);
    }
    void TearDown() override { setDeviceSource(nullptr); }

    testing_support::TestRoot root;
    std::shared_ptr<FakeDeviceTable> table;
};

} // namespace

TEST_F(DeviceListTest, ListsAndTheirErrors)
{
    Pexor p;
    table->videoCapture = {named("Cam A"), named("Cam B")};
    table->audioCapture = {named("Mic")};
    table->videoRenderers = {named("Screen")};
    EXPECT_EQ(p.GetDevices(0), "Cam A;Cam B;");
    EXPECT_EQ(p.GetDevices(1), "Mic;");
    EXPECT_EQ(p.GetDevices(7), "Mic;");
    EXPECT_EQ(p.GetOutDevices(0), "Screen;");
    EXPECT_EQ(p.GetOutDevices(1), "Error: 2") << "no audio renderer";
    // An empty list and a failed enumeration share the text "Error: 2"; only the status differs, 1
    // for empty and negative for failure.
    EXPECT_EQ(p.status(), 1);

    const struct {
        std::vector<DevicePtr> devices;
        const char *want;
    } cases[] = {
        {{named("One"), named("", Device::NameRead::NoName), named("Three")}, "Error: 5Three;"},
        {{named("One"), named("Two", Device::NameRead::NoPropertyBag)}, "Error: 4"},
        {{named("", Device::NameRead::NoName), named("Two", Device::NameRead::NoPropertyBag),
          named("Three")},
         "Error: 4Three;"},
        {{}, "Error: 2"},
    };
    // A device that cannot be read replaces the text gathered so far with its error, and later
    // names are appended to that. In the first row "One;" becomes "Error: 5" and then "Error:
    // 5Three;". After two failures the later error stays, so 5 gives way to 4.
    for (const auto &c : cases) {
        table->audioCapture = c.devices;
        EXPECT_EQ(p.GetDevices(1), c.want);
    }
    table->failAll = true;
    EXPECT_EQ(p.GetDevices(0), "Error: 2");
    EXPECT_LT(p.status(), 0);
}

TEST_F(DeviceListTest, TablesFillOnceAndDeviceStringReportsEachRefresh)
{
    Pexor p;
    // No video device yet: every refresh enumerates.
    table->audioCapture = {named("Mic 1"), named("", Device::NameRead::NoName), named("Mic 3")};
    // The nameless device keeps its place as an empty entry, seen as the doubled percent sign
    // before Mic 3.
    p.RefreshDeviceTables();
    EXPECT_EQ(p.DeviceString(), "%VIDEO:%%AUDIO:%%Mic 1%%Mic 3");
    EXPECT_FALSE(p.videoDevice(0));

    table->videoCapture = {named("Cam")};
    table->audioCapture = {named("Mic 1"), named("Mic 2")};
    // The first refresh found no video device, so this one enumerates again and replaces the audio
    // entries. Finding Cam then closes the tables.
    p.RefreshDeviceTables();
    EXPECT_EQ(p.DeviceString(), "%VIDEO:%%AUDIO:%%Mic 1%Mic 2");
    EXPECT_EQ(p.videoDevice(0)->name, "Cam");
    EXPECT_FALSE(p.videoDevice(1));

    // Later devices are listed but not taken into the tables.
    table->videoCapture.push_back(named("Late Cam"));
    p.RefreshDeviceTables();
    EXPECT_EQ(p.DeviceString(), "%VIDEO:%");
    EXPECT_EQ(p.GetDevices(0), "Cam;Late Cam;");
    EXPECT_FALSE(p.videoDevice(1));

    table->failAll = true;
    // A fresh control is used because p's tables are already filled.
    Pexor q;
    q.RefreshDeviceTables();
    EXPECT_EQ(q.DeviceString(), "%VIDEO:%%AUDIO:%");
}

TEST_F(DeviceListTest, MoreThanAHundredDevicesFillTheFirstHundred)
{
    for (int i = 0; i < 130; ++i) {
        table->videoCapture.push_back(named(QStringLiteral("Cam %1").arg(i)));
        table->audioCapture.push_back(named(QStringLiteral("Mic %1").arg(i)));
    }
    Pexor p;
    p.RefreshDeviceTables();
    EXPECT_EQ(p.videoDevice(99)->name, "Cam 99");
    EXPECT_FALSE(p.videoDevice(100));
    EXPECT_FALSE(p.videoDevice(-1));
    EXPECT_EQ(p.audioDevice(99)->name, "Mic 99");
    EXPECT_FALSE(p.audioDevice(100));
    EXPECT_TRUE(p.DeviceString().endsWith("%Mic 98%Mic 99"));
    EXPECT_EQ(p.GetDevices(0).count(';'), 130) << "the list is not held to the table";
}
