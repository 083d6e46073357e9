/*
 * Pins down the automation interface of the control: which members and events exist, under which
 * ids and names, and how calls through them behave. Handwritten rows are compared with the
 * production table and with Qt's meta-object, so a change to one must be made in all three. The
 * later tests look names up and call members through invoke, checking the error, the value and the
 * arguments that come back. Rows that call members share one control within a test, so state set
 * by one row lasts into the next.
 */
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/dispatch_table.h"

#include <QMetaMethod>

#include <string>

#include <gtest/gtest.h>

using namespace pexorin;
using namespace pexorin::dispatch;

namespace {

constexpr Kind Method = Kind::Method;
constexpr Kind Property = Kind::Property;

// The control's contract written out on its own, not read from the production table, so that the
// table is checked against it. Arguments read "name type" in order; type is a property's type or
// a method's result, "" for none; "" for no help string.
struct ContractMember {
    // Ids may be negative, as AboutBox's is, and need not be consecutive: 4, 48, 52 and 53 have no
    // row among the members.
    int dispid;
    const char *name;
    Kind kind;
    const char *type;
    const char *arguments;
    // Compared character by character, so the spelling and even the space at the end of
    // SetImageSequenceOverlay's text have to match the table.
    const char *help;
};

struct ContractEvent {
    // Event ids are numbered apart from member ids: 1 is Position among the members and Complete
    // among the events.
    int dispid;
    const char *name;
    const char *arguments;
    const char *help;
};

// Members in dispatch-id order; events in the type library's order.
const ContractMember contract[] = {
    {-552, "AboutBox", Method, "", "", ""},
    {1, "Position", Property, "double", "", "Get/set playing position in seconds"},
    {2, "Duration", Property, "double", "", "Returns duration of current video file in seconds"},
    {3, "DebugMode", Property, "BOOL", "",
     "If set to 1, Pexor will output diagnostic messages in case of an error."},
    {5, "VideoOutput", Property, "RendererEnum", "", "Specify video output device"},
    {6, "FramesPerSecond", Property, "float", "", "Get/Set frames-per-second value"},
    {7, "OpenFile", Method, "long", "Filename BSTR, StartTime double, EndTime double, X long",
     "Open video file and prepare playback in specified range. Use 0,0 to play whole file."},
    {8, "Close", Method, "", "", "Close file/live preview"},
    {9, "Start", Method, "long", "", "Start playback"},
    {10, "Stop", Method, "long", "", "Stop playback"},
    {11, "SetPreviewWindow", Method, "long", "Index long, hWnd long",
     "Sets one of 10 preview windows where main video output is duplicated"},
    {12, "SetTextOverlay", Method, "",
     "Index long, Caption BSTR, X long, Y long, FontName BSTR, FontSize long, fbold long, fitalic "
     "long, FColor long, BColor long, ScrollX long, ScrollY long",
     "Adds text overlay with optional automatic scroll"},
    {13, "SetBitmapOverlay", Method, "",
     "Index long, hBmp long, X long, Y long, TransparentColor long, Alpha long, ScrollX long, "
     "ScrollY long", "Adds bitmap overlay using Windows bitmap handle"},
    {14, "MoveOverlay", Method, "",
     "Index long, NewX long, NewY long, NewW long, NewH long, L long, V long",
     "Update bitmap overlay position"},
    {15, "SetImgSeqOverlay", Method, "long",
     "Index long, ImagePath LPWSTR, StartFrame long, EndFrame long, X long, Y long, "
     "TransparentColor long, Alpha long", "Create animated overlay from images in folder"},
    {16, "SetOverlayAlpha", Method, "", "Index long, NewAlpha long",
     "Sets alpha value of bitmap overlay. 0=Transparent, 255=fully opaque"},
    {17, "SetDestRect", Method, "", "X long, Y long, W long, H long",
     "Specify main video destination rectangle"},
    {18, "OpenLive", Method, "long",
     "VideoDeviceIndex long, VideoInputIndex long, VideoWidth long, VideoHeight long, "
     "AudioDeviceIndex long, J long", "Show live video preview from camera in main video window"},
    {19, "SetChromaKey", Method, "long", "Index long, TransparentColor long, Tolerance long",
     "Enable chroma-key effect on specified bitmap overlay"},
    {20, "SetLiveOverlay", Method, "",
     "Index long, VideoDeviceIndex long, VideoInputIndex long, VideoWidth long, VideoHeight long, "
     "X long, Y long, TransparentColor long, Alpha long, ScrollX long, ScrollY long, "
     "AudioDeviceIndex long, J long", "Adds bitmap overlay from live camera source"},
    {21, "VideoWidth", Method, "long", "", "Returns video width"},
    {22, "VideoHeight", Method, "long", "", "Returns video height"},
    {23, "AudioOutput", Property, "AudioRendererEnum", "", "Specify audio output device"},
    {24, "Volume", Property, "long", "", "Get/Set audio volume. 0=silence, 100=full volume"},
    {25, "UpdateBitmapOverlayFromWindow", Method, "long", "Index long, hWnd long", ""},
    {26, "SetRTFOverlay", Method, "long",
     "Index long, txtRTF BSTR, Left long, Top long, Height long, ScrollX long, ScrollY long, "
     "BackColor long, OutlineWidth long, OutlineColor long, Alpha long",
     "Adds bitmap ovarlay from RTF text"},
    {27, "Interlace", Property, "BOOL", "",
     "If set to TRUE, output video will be interlaced for smooth text scrolling on TV screen."},
    {28, "StartCapture", Method, "long", "Filename BSTR, VideoCodec BSTR, AudioCodec BSTR",
     "Start capture"},
    {29, "StopCapture", Method, "long", "", "StopCapture"},
    {30, "StartBroadcast", Method, "long", "Port long, WMProfile LPWSTR", "StartBroadcast"},
    {31, "SetVideoOverlay", Method, "",
     "Index long, VideoFile BSTR, X long, Y long, TransparentColor long, Alpha long, LoopIt long",
     "Adds video overlay from video file"},
    {32, "SetImageSequenceOverlay", Method, "",
     "Index long, Filepath BSTR, X long, Y long, TransparentColor long, Alpha long, bLoop long",
     "Adds PNG/TGA image sequence overlay "},
    {33, "FsCommand", Method, "long", "Index long, Command BSTR, Args BSTR",
     "Send FsCommand to SWF player"},
    {34, "StartBroadcastPush", Method, "long",
     "URL LPWSTR, Username LPWSTR, Password LPWSTR, WMProfile LPWSTR", "StartBroadcastPush"},
    {35, "FilterString", Property, "BSTR", "", "property FilterString"},
    {36, "SetPreviewWindowLIVE", Method, "long", "Index long, hWnd long",
     "Sets one of 10 Live windows where Live video Input is duplicated"},
    {37, "VolumeLayer", Property, "long", "",
     "Get/Set audio volume of Layer. 0=silence, 100=full volume"},
    {38, "SetCloneWindow", Method, "long", "Index long, hWnd long",
     "Sets Preview of base Video Layer as CLEAN channel"},
    {39, "SetZoder", Method, "long", "Index long, hWnd long", "Sets Zorder of layers"},
    {40, "StartVideoLayer", Method, "long", "Index long, Mode long",
     "Starts Video Layer from 0 Position"},
    {41, "DeviceString", Property, "BSTR", "", "property DeviceString"},
    {42, "TVTString", Property, "BSTR", "", "property TVTString"},
    {43, "DVMixer", Property, "long", "", "Specify If its DV mixer"},
    {44, "RunEffect", Method, "long", "Index long, Transition long, Speed long",
     "Run Transition on Layers"},
    {45, "DeinterlaceInput", Property, "long", "", ""},
    {46, "StartDelayTV", Method, "long", "URL LPWSTR, Username LPWSTR, Password LPWSTR, hWnd long",
     "StartDelayTV"},
    {47, "GetAudioLevel", Method, "long", "Left long*, Right long*",
     "Gets current audio ouput levels (0-100)"},
    {49, "SetLayerVolume", Method, "", "Index long, X long", "change volume of overlay"},
    {50, "SetEndPoint", Method, "long",
     "Index long, txtRTF BSTR, Left long, Top long, Height long, ScrollX long, ScrollY long, "
     "BackColor long, OutlineWidth long, OutlineColor long, Alpha long", "Sets Endpoint"},
    {51, "GetDevices", Method, "BSTR", "VideoAudio long",
     "Gets list of live video sources delimited by a semicolon"},
    {54, "ShowProperty", Method, "", "URL LPWSTR, Username LPWSTR, Password LPWSTR, hWnd long",
     "ShowProperty"},
    {55, "FrameSize", Property, "FrameSizeEnum", "", "Specify video output size"},
    {56, "GetOutDevices", Method, "BSTR", "VideoAudio long",
     "Gets list of external renderers delimited by a semicolon"},
};
// Rows are matched with the table by position, not by id, so OpenComplete with id 52 has to stay
// between 5 and 7.
const ContractEvent contractEvents[] = {
    {1, "Complete", "", "Notifies completion of file playback"},
    {2, "ScrollOver", "Index long", "Notifies that bitmap overlay has scrolled-out of the screen"},
    {3, "LayerComplete", "Index long", "Notifies that bitmap sequence overlay has completed"},
    {4, "Started", "", ""},
    {5, "ScrollOverLR", "Index long", "method ScrollOverLR"},
    {52, "OpenComplete", "", "Notifies loading of file"},
    {7, "LayerVideoComplete", "Index long", "Notifies that Video overlay has completed"},
    {53, "FrameComplete", "Index long, fno long",
     "Notifies that bitmap sequence overlay has completed"},
};

// Compares the name, the number of parameters and the method type, not the parameter types. Qt
// counts inherited methods too, so the search covers base classes. The method type matters because
// Qt keeps signals, slots and invokable methods apart: a member declared as a slot would not
// satisfy a search for Method.
bool hasInvokable(const QMetaObject *mo, const char *name, int arguments, QMetaMethod::MethodType type)
{
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == type && m.name() == name && m.parameterCount() == arguments)
            return true;
    }
    return false;
}

// Turns a table entry's arguments into the contract's notation, so that order, names and types are
// checked in one comparison. Two arguments give, for example, "Index long, hWnd long"; no
// arguments give an empty string.
std::string argumentsText(const std::vector<Argument> &arguments)
{
    std::string text;
    for (const Argument &a : arguments)
        text += (text.empty() ? "" : ", ") + std::string(a.name) + ' ' + a.type;
    return text;
}

} // namespace

TEST(DispatchTable, MembersMatchTheContractAndLateBindOnTheControl)
{
    const auto &table = members();
    // Fatal, because the loop indexes both arrays with one counter and would read past the end of
    // a shorter contract.
    ASSERT_EQ(table.size(), std::size(contract));
    for (size_t i = 0; i < table.size(); ++i) {
        const Member &m = table[i];
        const ContractMember &want = contract[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(m.dispid, want.dispid);
        EXPECT_STREQ(m.name, want.name);
        EXPECT_EQ(m.kind, want.kind);
        EXPECT_STREQ(m.type, want.type);
        EXPECT_EQ(argumentsText(m.arguments), want.arguments);
        EXPECT_STREQ(m.help, want.help);
        // The lookup has to return the table's own entry and not a copy, which is why addresses
        // are compared.
        EXPECT_EQ(memberById(want.dispid), &m);
        // The host can also bind the same member through the control's meta-object.
        const QMetaObject *mo = &Pexor::staticMetaObject;
        // indexOfProperty gives -1 for an unknown name, so 0 or more means found.
        if (want.kind == Kind::Property)
            EXPECT_GE(mo->indexOfProperty(want.name), 0);
        else
            EXPECT_TRUE(
                hasInvokable(mo, want.name, int(m.arguments.size()), QMetaMethod::Method));
    }
}

TEST(DispatchTable, EventsMatchTheContractAndTheControlsSignals)
{
    const auto &table = events();
    ASSERT_EQ(table.size(), std::size(contractEvents));
    for (size_t i = 0; i < table.size(); ++i) {
        const Event &e = table[i];
        const ContractEvent &want = contractEvents[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(e.dispid, want.dispid);
        EXPECT_STREQ(e.name, want.name);
        EXPECT_EQ(argumentsText(e.arguments), want.arguments);
        EXPECT_STREQ(e.help, want.help);
        // An event must exist as a Qt signal with the same name and parameter count; an ordinary
        // method of that name is not enough.
        EXPECT_TRUE(hasInvokable(&Pexor::staticMetaObject, want.name, int(e.arguments.size()),
                                 QMetaMethod::Signal));
    }
}

// Lookup covers members only, so Complete, which is an event, is unknown. SetZorder and SetZoder
// both lead to 39, although the table lists only the second spelling.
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
        // Starts with a value other than 0, so the check below also proves that a successful
        // lookup writes 0 instead of leaving the variable alone. Failure must be read from this
        // value and not from the sign of the id: AboutBox succeeds with -552, while a failed
        // lookup returns -1.
        uint32_t error = 12345;
        EXPECT_EQ(idOfName(c.name, &error), c.dispid);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DispatchTable, InvokeReportsTheAutomationErrors)
{
    Pexor pexor;
    // Each row asks for one kind of failure. SetChromaKey needs three arguments and gets two,
    // Close takes none and gets one, and 1e12 lies beyond a 32-bit long, whose limit is
    // 2147483647. Ids 48 and 4 belong to no member and 52 belongs to an event, so all three report
    // the same error.
    const struct {
        const char *what;
        int dispid;
        QVariantList args;
        // Auto leaves invoke to choose between a call, a read and a write. PropertyPut insists on
        // a write, which a method such as Start cannot accept.
        Flags flags;
        uint32_t error;
        // Null where the row does not check the message.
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
    // Neither the refused write of 12.5 nor the failed open may leave a duration behind.
    EXPECT_EQ(pexor.Duration(), 0.0);
}

TEST(DispatchTable, InvokeConvertsArgumentsAndReadsAndWritesProperties)
{
    Pexor pexor;
    // A row shows conversion as well as storage: put is written, and got is what a read must then
    // return. Text becomes a number for Volume, 0 and -1 become false and true for the BOOL
    // properties, and VolumeLayer keeps -5 without holding it to the range 0 to 100.
    const struct {
        int dispid;
        QVariant put;
        // Carries the property's own type. FramesPerSecond is a float, so the expected value is
        // 29.97f and not the double 29.97, which differs slightly.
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
        // With no flags given, the argument count decides for a property: one argument writes, an
        // empty list reads. A failed write ends the test, since the read would then return an
        // older value, perhaps one left by an earlier row with the same id.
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
