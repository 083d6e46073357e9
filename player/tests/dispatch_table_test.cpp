#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/dispatch_table.h"

#include <QMetaMethod>

#include <gtest/gtest.h>

using namespace pexorin;
using namespace pexorin::dispatch;

namespace {

struct Row {
    int dispid;
    const char *name;
    Kind kind;
    int arguments;
};

// The contract's members, in dispatch-id order.
const Row contract[] = {
    {-552, "AboutBox", Kind::Method, 0},
    {1, "Position", Kind::Property, 0},
    {2, "Duration", Kind::Property, 0},
    {3, "DebugMode", Kind::Property, 0},
    {5, "VideoOutput", Kind::Property, 0},
    {6, "FramesPerSecond", Kind::Property, 0},
    {7, "OpenFile", Kind::Method, 4},
    {8, "Close", Kind::Method, 0},
    {9, "Start", Kind::Method, 0},
    {10, "Stop", Kind::Method, 0},
    {11, "SetPreviewWindow", Kind::Method, 2},
    {12, "SetTextOverlay", Kind::Method, 12},
    {13, "SetBitmapOverlay", Kind::Method, 8},
    {14, "MoveOverlay", Kind::Method, 7},
    {15, "SetImgSeqOverlay", Kind::Method, 8},
    {16, "SetOverlayAlpha", Kind::Method, 2},
    {17, "SetDestRect", Kind::Method, 4},
    {18, "OpenLive", Kind::Method, 6},
    {19, "SetChromaKey", Kind::Method, 3},
    {20, "SetLiveOverlay", Kind::Method, 13},
    {21, "VideoWidth", Kind::Method, 0},
    {22, "VideoHeight", Kind::Method, 0},
    {23, "AudioOutput", Kind::Property, 0},
    {24, "Volume", Kind::Property, 0},
    {25, "UpdateBitmapOverlayFromWindow", Kind::Method, 2},
    {26, "SetRTFOverlay", Kind::Method, 11},
    {27, "Interlace", Kind::Property, 0},
    {28, "StartCapture", Kind::Method, 3},
    {29, "StopCapture", Kind::Method, 0},
    {30, "StartBroadcast", Kind::Method, 2},
    {31, "SetVideoOverlay", Kind::Method, 7},
    {32, "SetImageSequenceOverlay", Kind::Method, 7},
    {33, "FsCommand", Kind::Method, 3},
    {34, "StartBroadcastPush", Kind::Method, 4},
    {35, "FilterString", Kind::Property, 0},
    {36, "SetPreviewWindowLIVE", Kind::Method, 2},
    {37, "VolumeLayer", Kind::Property, 0},
    {38, "SetCloneWindow", Kind::Method, 2},
    {39, "SetZoder", Kind::Method, 2},
    {40, "StartVideoLayer", Kind::Method, 2},
    {41, "DeviceString", Kind::Property, 0},
    {42, "TVTString", Kind::Property, 0},
    {43, "DVMixer", Kind::Property, 0},
    {44, "RunEffect", Kind::Method, 3},
    {45, "DeinterlaceInput", Kind::Property, 0},
    {46, "StartDelayTV", Kind::Method, 4},
    {47, "GetAudioLevel", Kind::Method, 2},
    {49, "SetLayerVolume", Kind::Method, 2},
    {50, "SetEndPoint", Kind::Method, 11},
    {51, "GetDevices", Kind::Method, 1},
    {54, "ShowProperty", Kind::Method, 4},
    {55, "FrameSize", Kind::Property, 0},
    {56, "GetOutDevices", Kind::Method, 1},
};

bool hasInvokable(const QMetaObject *mo, const char *name, int arguments, QMetaMethod::MethodType type)
{
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == type && m.name() == name && m.parameterCount() == arguments)
            return true;
    }
    return false;
}

} // namespace

TEST(DispatchTable, MembersMatchTheContractAndLateBindOnTheControl)
{
    const auto &table = members();
    ASSERT_EQ(table.size(), std::size(contract));
    for (size_t i = 0; i < table.size(); ++i) {
        const Member &m = table[i];
        const Row &want = contract[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(m.dispid, want.dispid);
        EXPECT_STREQ(m.name, want.name);
        EXPECT_EQ(m.kind, want.kind);
        EXPECT_EQ(int(m.arguments.size()), want.arguments);
        EXPECT_EQ(memberById(want.dispid), &m);
        // The host can also bind the same member through the control's meta-object.
        const QMetaObject *mo = &Pexor::staticMetaObject;
        if (want.kind == Kind::Property)
            EXPECT_GE(mo->indexOfProperty(want.name), 0);
        else
            EXPECT_TRUE(hasInvokable(mo, want.name, want.arguments, QMetaMethod::Method));
    }
    EXPECT_STREQ(memberById(12)->arguments[1].name, "Caption");
    EXPECT_STREQ(memberById(47)->arguments[0].type, "long*");
    EXPECT_STREQ(memberById(7)->help,
                 "Open video file and prepare playback in specified range. Use 0,0 to play "
                 "whole file.");
}

TEST(DispatchTable, EventsMatchTheContractAndTheControlsSignals)
{
    const struct {
        int dispid;
        const char *name;
        int arguments;
    } want[] = {{1, "Complete", 0},     {2, "ScrollOver", 1},   {3, "LayerComplete", 1},
                {4, "Started", 0},      {5, "ScrollOverLR", 1}, {52, "OpenComplete", 0},
                {7, "LayerVideoComplete", 1}, {53, "FrameComplete", 2}};
    const auto &table = events();
    ASSERT_EQ(table.size(), std::size(want));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(table[i].dispid, want[i].dispid);
        EXPECT_STREQ(table[i].name, want[i].name);
        EXPECT_EQ(int(table[i].arguments.size()), want[i].arguments);
        EXPECT_TRUE(hasInvokable(&Pexor::staticMetaObject, want[i].name, want[i].arguments,
                                 QMetaMethod::Signal));
    }
    EXPECT_STREQ(table[7].arguments[1].name, "fno");
}

TEST(DispatchTable, NamesLookUpWithoutRegardToCase)
{
    const struct {
        const char *name;
        int dispid;
        uint32_t error;
    } cases[] = {
        {"SetZorder", 39, 0},  {"SetZoder", 39, 0},     {"SETZORDER", 39, 0},
        {"openfile", 7, 0},    {"AboutBox", -552, 0},   {"Position", 1, 0},
        {"FrameSize", 55, 0},  {"GetOutDevices", 56, 0}, {"Complete", -1, errors::UnknownName},
        {"NoSuchMember", -1, errors::UnknownName},       {"", -1, errors::UnknownName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t error = 12345;
        EXPECT_EQ(idOfName(c.name, &error), c.dispid);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DispatchTable, InvokeReportsTheAutomationErrors)
{
    Pexor pexor;
    const struct {
        const char *what;
        int dispid;
        QVariantList args;
        Flags flags;
        uint32_t error;
        const char *text;
    } cases[] = {
        {"id not in the table", 48, {}, Flags::Auto, errors::MemberNotFound, nullptr},
        {"an event's id", 52, {}, Flags::Auto, errors::MemberNotFound, nullptr},
        {"unused id", 4, {}, Flags::Auto, errors::MemberNotFound, nullptr},
        {"too few arguments", 19, {1, 2}, Flags::Auto, errors::BadParamCount, nullptr},
        {"too many arguments", 8, {1}, Flags::Auto, errors::BadParamCount, nullptr},
        {"put on a method", 9, {1}, Flags::PropertyPut, errors::MemberNotFound, nullptr},
        {"text for a long", 16, {3, "abc"}, Flags::Auto, errors::TypeMismatch, nullptr},
        {"long overflow", 16, {3, 1e12}, Flags::Auto, errors::Overflow, nullptr},
        {"open fails", 7, {"a.avi", 0.0, 0.0, 0}, Flags::Auto, errors::CantConnectVideo,
         "Can't connect video..."},
        {"Duration is read-only", 2, {12.5}, Flags::PropertyPut, errors::SetNotSupported,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = invoke(pexor, c.dispid, c.args, c.flags);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(r.ok());
        if (c.text) {
            EXPECT_EQ(r.errorText, c.text);
        }
    }
    EXPECT_EQ(pexor.Duration(), 0.0);
}

TEST(DispatchTable, InvokeConvertsArgumentsAndReadsAndWritesProperties)
{
    Pexor pexor;
    const struct {
        int dispid;
        QVariant put;
        QVariant got;
    } cases[] = {
        {24, 70, 70},
        {24, QString("55"), 55},
        {24, 2.5, 2},          // whole numbers round half to even
        {24, 3.5, 4},
        {37, -5, -5},
        {3, true, true},
        {3, 0, false},
        {27, -1, true},
        {6, QString("29.97"), 29.97f},
        {5, 2, 2},
        {55, 1280, 1280},
        {35, QString("%a%b"), QString("%a%b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dispid);
        ASSERT_TRUE(invoke(pexor, c.dispid, {c.put}).ok());
        const Result r = invoke(pexor, c.dispid, {});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value, c.got);
    }
    // By-reference arguments come back; with no audio source they are left as they were.
    const Result levels = invoke(pexor, 47, {5, 6});
    ASSERT_TRUE(levels.ok());
    EXPECT_EQ(levels.value, 0);
    EXPECT_EQ(levels.arguments, (QVariantList{5, 6}));
}
