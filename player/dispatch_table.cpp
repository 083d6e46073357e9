/*
 * Exposes the control's methods and properties by number and by name, and runs them with loosely
 * typed arguments. One table describes each member and holds small functions that convert the
 * arguments and call the control. A caller turns a name into an id with idOfName and passes the id
 * with a list of variants to invoke, which finds the entry, checks the argument count, runs it and
 * packs the outcome into a Result. Failed conversions travel as AutomationError exceptions and end
 * in invoke. Events have a table of their own, which invoke does not use.
 */
#include "player/dispatch_table.h"

#include "player/Pexor.h"
#include "player/automation_error.h"

#include "platform/value_rules.h"

#include <cmath>

namespace pexorin::dispatch {

namespace {

// Argument conversion as the automation layer coerces variants.
struct Args {
    // Borrowed: the list must outlive the Args. No accessor checks its index, so a table entry may
    // read just the positions it declares; invoke compares the count before the call.
    QVariantList &v;

    int32_t l(int i) const
    {
        // A Bool becomes -1 or 0, the automation values of true and false, and not the 1 that
        // QVariant's own number conversion gives.
        if (v[i].metaType().id() == QMetaType::Bool)
            return v[i].toBool() ? -1 : 0;
        const double n = d(i);
        // Text such as "nan" or "inf" parses as a number, so it has to be caught here. NaN
        // compares false with both limits below and would reach a cast whose behaviour is
        // undefined.
        if (!std::isfinite(n))
            throw AutomationError(errors::TypeMismatch, QStringLiteral("Type mismatch."));
        // The limits apply to the rounded value, so 2147483647.4 is accepted as 2147483647, while
        // 2147483648 raises Overflow. With ties going to the even neighbour, 2.5 arrives as 2 and
        // 3.5 as 4.
        const double r = platform::roundHalfEven(n);
        if (r < INT32_MIN || r > INT32_MAX)
            throw AutomationError(errors::Overflow, QStringLiteral("Overflow."));
        return static_cast<int32_t>(r);
    }
    double d(int i) const
    {
        const QVariant &a = v[i];
        bool ok = false;
        // Text is trimmed and read in the C locale: " 1.5 " gives 1.5, while "1,5" and an empty
        // string are a type mismatch. Other kinds go through QVariant's conversion, which also
        // reports whether it worked.
        const double d = a.metaType().id() == QMetaType::QString
                             ? a.toString().trimmed().toDouble(&ok)
                             : a.toDouble(&ok);
        if (!ok || !a.isValid())
            throw AutomationError(errors::TypeMismatch, QStringLiteral("Type mismatch."));
        return d;
    }
    // Besides a Bool, the words true and false are understood in any case. Other input goes
    // through l, so -1 and "2" are true, 0.4 rounds to 0 and is false, and "yes" raises a type
    // mismatch.
    bool b(int i) const
    {
        const QVariant &a = v[i];
        if (a.metaType().id() == QMetaType::Bool)
            return a.toBool();
        if (a.metaType().id() == QMetaType::QString) {
            const QString t = a.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        return l(i) != 0;
    }
    // Unlike the number accessors, this one does not throw: a variant without a text form gives an
    // empty string, and a number gives its digits.
    QString s(int i) const { return v[i].toString(); }
};

QVariant none()
{
    return {};
}

// Leaves the getter and setter empty, so a method entry may be used through call alone. Calling an
// empty std::function throws std::bad_function_call, which invoke does not catch; it goes by kind
// instead.
Member method(int dispid, const char *name, const char *result, std::vector<Argument> arguments,
              const char *help, std::function<QVariant(Pexor &, QVariantList &)> call)
{
    return Member{dispid, name, Kind::Method, result, std::move(arguments), help, std::move(call),
                  {}, {}};
}

// The mirror of method: call stays empty, and so does the argument list, even though a put takes
// one value. invoke therefore counts a property's arguments without consulting the list.
Member property(int dispid, const char *name, const char *type, const char *help,
                std::function<QVariant(Pexor &)> get,
                std::function<void(Pexor &, const QVariant &)> put)
{
    return Member{dispid, name, Kind::Property, type, {}, help, {}, std::move(get), std::move(put)};
}

// Property setters convert their one value like a method argument.
template <typename F>
std::function<void(Pexor &, const QVariant &)> putter(F f)
{
    // Args works on a list, so the value is copied into a list of one and the setter reads it at
    // index 0. That list lives until f returns, as long as the Args refers to it. A conversion
    // that throws does so before the control's setter is entered.
    return [f](Pexor &p, const QVariant &value) {
        QVariantList one{value};
        f(p, Args{one});
    };
}

// Wraps body as a function without captures. The (void) avoids an unused-variable warning in
// entries that take no arguments. Body must return a value on each path, and as a single macro
// argument it may have commas just inside parentheses; braces do not protect them.
#define CALL(body) [](Pexor & p, QVariantList & v) -> QVariant { Args a{v}; (void)a; body }

// The number given to an accessor is a position in the argument list of the same entry, so both
// have to change together. The accessor picks the conversion; the type text is a description that
// no code here reads. Conversions finish before the control's member is entered, so a bad argument
// leaves the control as it was. When one call has several bad arguments, C++ does not fix which of
// them is reported.
std::vector<Member> buildMembers()
{
    const Argument Index{"Index", "long"}, hWnd{"hWnd", "long"}, X{"X", "long"}, Y{"Y", "long"};
    const Argument TransparentColor{"TransparentColor", "long"}, Alpha{"Alpha", "long"};
    const Argument ScrollX{"ScrollX", "long"}, ScrollY{"ScrollY", "long"};
    const Argument URL{"URL", "LPWSTR"}, Username{"Username", "LPWSTR"},
        Password{"Password", "LPWSTR"};
    // Used by SetRTFOverlay and SetEndPoint, whose functions both read positions 0 to 10. The list
    // has eleven entries to match; adding or removing one changes the count that invoke demands of
    // both.
    const std::vector<Argument> rtfArgs{Index,
                                        {"txtRTF", "BSTR"},
                                        {"Left", "long"},
                                        {"Top", "long"},
                                        {"Height", "long"},
                                        ScrollX,
                                        ScrollY,
                                        {"BackColor", "long"},
                                        {"OutlineWidth", "long"},
                                        {"OutlineColor", "long"},
                                        Alpha};
    // GetAudioLevel is the one entry that changes its arguments: it converts both incoming values,
    // passes them to the control and writes the two integers back into v. Id 39 is listed as
    // SetZoder but calls SetZorder, and idOfName accepts either spelling. Ids may have gaps, as at
    // 4 and 48, but must be unique, because memberById stops at the first match.
    return {
        method(-552, "AboutBox", "", {}, "", CALL(p.AboutBox(); return none();)),
        property(
            1, "Position", "double", "Get/set playing position in seconds",
            [](Pexor &p) { return QVariant(p.Position()); },
            putter([](Pexor &p, Args a) { p.setPosition(a.d(0)); })),
        property(
            2, "Duration", "double", "Returns duration of current video file in seconds",
            [](Pexor &p) { return QVariant(p.Duration()); },
            putter([](Pexor &p, Args a) { p.setDuration(a.d(0)); })),
        property(
            3, "DebugMode", "BOOL",
            "If set to 1, Pexor will output diagnostic messages in case of an error.",
            [](Pexor &p) { return QVariant(p.DebugMode()); },
            putter([](Pexor &p, Args a) { p.setDebugMode(a.b(0)); })),
        property(
            5, "VideoOutput", "RendererEnum", "Specify video output device",
            [](Pexor &p) { return QVariant(p.VideoOutput()); },
            putter([](Pexor &p, Args a) { p.setVideoOutput(a.l(0)); })),
        property(
            6, "FramesPerSecond", "float", "Get/Set frames-per-second value",
            [](Pexor &p) { return QVariant(p.FramesPerSecond()); },
            putter([](Pexor &p, Args a) { p.setFramesPerSecond(static_cast<float>(a.d(0))); })),
        method(7, "OpenFile", "long",
               {{"Filename", "BSTR"}, {"StartTime", "double"}, {"EndTime", "double"}, X},
               "Open video file and prepare playback in specified range. Use 0,0 to play whole "
               "file.",
               CALL(return p.OpenFile(a.s(0), a.d(1), a.d(2), a.l(3));)),
        method(8, "Close", "", {}, "Close file/live preview", CALL(p.Close(); return none();)),
        method(9, "Start", "long", {}, "Start playback", CALL(return p.Start();)),
        method(10, "Stop", "long", {}, "Stop playback", CALL(return p.Stop();)),
        method(11, "SetPreviewWindow", "long", {Index, hWnd},
               "Sets one of 10 preview windows where main video output is duplicated",
               CALL(return p.SetPreviewWindow(a.l(0), a.l(1));)),
        method(12, "SetTextOverlay", "",
               {Index,
                {"Caption", "BSTR"},
                X,
                Y,
                {"FontName", "BSTR"},
                {"FontSize", "long"},
                {"fbold", "long"},
                {"fitalic", "long"},
                {"FColor", "long"},
                {"BColor", "long"},
                ScrollX,
                ScrollY},
               "Adds text overlay with optional automatic scroll",
               CALL(p.SetTextOverlay(a.l(0), a.s(1), a.l(2), a.l(3), a.s(4), a.l(5), a.l(6),
                                     a.l(7), a.l(8), a.l(9), a.l(10), a.l(11));
                    return none();)),
        method(13, "SetBitmapOverlay", "",
               {Index, {"hBmp", "long"}, X, Y, TransparentColor, Alpha, ScrollX, ScrollY},
               "Adds bitmap overlay using Windows bitmap handle",
               CALL(p.SetBitmapOverlay(a.l(0), a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6),
                                       a.l(7));
                    return none();)),
        method(14, "MoveOverlay", "",
               {Index,
                {"NewX", "long"},
                {"NewY", "long"},
                {"NewW", "long"},
                {"NewH", "long"},
                {"L", "long"},
                {"V", "long"}},
               "Update bitmap overlay position",
               CALL(p.MoveOverlay(a.l(0), a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6));
                    return none();)),
        method(15, "SetImgSeqOverlay", "long",
               {Index,
                {"ImagePath", "LPWSTR"},
                {"StartFrame", "long"},
                {"EndFrame", "long"},
                X,
                Y,
                TransparentColor,
                Alpha},
               "Create animated overlay from images in folder",
               CALL(return p.SetImgSeqOverlay(a.l(0), a.s(1), a.l(2), a.l(3), a.l(4), a.l(5),
                                              a.l(6), a.l(7));)),
        method(16, "SetOverlayAlpha", "", {Index, {"NewAlpha", "long"}},
               "Sets alpha value of bitmap overlay. 0=Transparent, 255=fully opaque",
               CALL(p.SetOverlayAlpha(a.l(0), a.l(1)); return none();)),
        method(17, "SetDestRect", "", {X, Y, {"W", "long"}, {"H", "long"}},
               "Specify main video destination rectangle",
               CALL(p.SetDestRect(a.l(0), a.l(1), a.l(2), a.l(3)); return none();)),
        method(18, "OpenLive", "long",
               {{"VideoDeviceIndex", "long"},
                {"VideoInputIndex", "long"},
                {"VideoWidth", "long"},
                {"VideoHeight", "long"},
                {"AudioDeviceIndex", "long"},
                {"J", "long"}},
               "Show live video preview from camera in main video window",
               CALL(return p.OpenLive(a.l(0), a.l(1), a.l(2), a.l(3), a.l(4), a.l(5));)),
        method(19, "SetChromaKey", "long", {Index, TransparentColor, {"Tolerance", "long"}},
               "Enable chroma-key effect on specified bitmap overlay",
               CALL(return p.SetChromaKey(a.l(0), a.l(1), a.l(2));)),
        method(20, "SetLiveOverlay", "",
               {Index,
                {"VideoDeviceIndex", "long"},
                {"VideoInputIndex", "long"},
                {"VideoWidth", "long"},
                {"VideoHeight", "long"},
                X,
                Y,
                TransparentColor,
                Alpha,
                ScrollX,
                ScrollY,
                {"AudioDeviceIndex", "long"},
                {"J", "long"}},
               "Adds bitmap overlay from live camera source",
               CALL(p.SetLiveOverlay(a.l(0), a.l(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6),
                                     a.l(7), a.l(8), a.l(9), a.l(10), a.l(11), a.l(12));
                    return none();)),
        method(21, "VideoWidth", "long", {}, "Returns video width", CALL(return p.VideoWidth();)),
        method(22, "VideoHeight", "long", {}, "Returns video height",
               CALL(return p.VideoHeight();)),
        property(
            23, "AudioOutput", "AudioRendererEnum", "Specify audio output device",
            [](Pexor &p) { return QVariant(p.AudioOutput()); },
            putter([](Pexor &p, Args a) { p.setAudioOutput(a.l(0)); })),
        property(
            24, "Volume", "long", "Get/Set audio volume. 0=silence, 100=full volume",
            [](Pexor &p) { return QVariant(p.Volume()); },
            putter([](Pexor &p, Args a) { p.setVolume(a.l(0)); })),
        method(25, "UpdateBitmapOverlayFromWindow", "long", {Index, hWnd}, "",
               CALL(return p.UpdateBitmapOverlayFromWindow(a.l(0), a.l(1));)),
        method(26, "SetRTFOverlay", "long", rtfArgs, "Adds bitmap ovarlay from RTF text",
               CALL(return p.SetRTFOverlay(a.l(0), a.s(1), a.l(2), a.l(3), a.l(4), a.l(5),
                                           a.l(6), a.l(7), a.l(8), a.l(9), a.l(10));)),
        property(
            27, "Interlace", "BOOL",
            "If set to TRUE, output video will be interlaced for smooth text scrolling on TV "
            "screen.",
            [](Pexor &p) { return QVariant(p.Interlace()); },
            putter([](Pexor &p, Args a) { p.setInterlace(a.b(0)); })),
        method(28, "StartCapture", "long",
               {{"Filename", "BSTR"}, {"VideoCodec", "BSTR"}, {"AudioCodec", "BSTR"}},
               "Start capture", CALL(return p.StartCapture(a.s(0), a.s(1), a.s(2));)),
        method(29, "StopCapture", "long", {}, "StopCapture", CALL(return p.StopCapture();)),
        method(30, "StartBroadcast", "long", {{"Port", "long"}, {"WMProfile", "LPWSTR"}},
               "StartBroadcast", CALL(return p.StartBroadcast(a.l(0), a.s(1));)),
        method(31, "SetVideoOverlay", "",
               {Index, {"VideoFile", "BSTR"}, X, Y, TransparentColor, Alpha, {"LoopIt", "long"}},
               "Adds video overlay from video file",
               CALL(p.SetVideoOverlay(a.l(0), a.s(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6));
                    return none();)),
        method(32, "SetImageSequenceOverlay", "",
               {Index, {"Filepath", "BSTR"}, X, Y, TransparentColor, Alpha, {"bLoop", "long"}},
               "Adds PNG/TGA image sequence overlay ",
               CALL(p.SetImageSequenceOverlay(a.l(0), a.s(1), a.l(2), a.l(3), a.l(4), a.l(5),
                                              a.l(6));
                    return none();)),
        method(33, "FsCommand", "long", {Index, {"Command", "BSTR"}, {"Args", "BSTR"}},
               "Send FsCommand to SWF player",
               CALL(return p.FsCommand(a.l(0), a.s(1), a.s(2));)),
        method(34, "StartBroadcastPush", "long", {URL, Username, Password, {"WMProfile", "LPWSTR"}},
               "StartBroadcastPush",
               CALL(return p.StartBroadcastPush(a.s(0), a.s(1), a.s(2), a.s(3));)),
        property(
            35, "FilterString", "BSTR", "property FilterString",
            [](Pexor &p) { return QVariant(p.FilterString()); },
            putter([](Pexor &p, Args a) { p.setFilterString(a.s(0)); })),
        method(36, "SetPreviewWindowLIVE", "long", {Index, hWnd},
               "Sets one of 10 Live windows where Live video Input is duplicated",
               CALL(return p.SetPreviewWindowLIVE(a.l(0), a.l(1));)),
        property(
            37, "VolumeLayer", "long", "Get/Set audio volume of Layer. 0=silence, 100=full volume",
            [](Pexor &p) { return QVariant(p.VolumeLayer()); },
            putter([](Pexor &p, Args a) { p.setVolumeLayer(a.l(0)); })),
        method(38, "SetCloneWindow", "long", {Index, hWnd},
               "Sets Preview of base Video Layer as CLEAN channel",
               CALL(return p.SetCloneWindow(a.l(0), a.l(1));)),
        method(39, "SetZoder", "long", {Index, hWnd}, "Sets Zorder of layers",
               CALL(return p.SetZorder(a.l(0), a.l(1));)),
        method(40, "StartVideoLayer", "long", {Index, {"Mode", "long"}},
               "Starts Video Layer from 0 Position",
               CALL(return p.StartVideoLayer(a.l(0), a.l(1));)),
        property(
            41, "DeviceString", "BSTR", "property DeviceString",
            [](Pexor &p) { return QVariant(p.DeviceString()); },
            putter([](Pexor &p, Args a) { p.setDeviceString(a.s(0)); })),
        property(
            42, "TVTString", "BSTR", "property TVTString",
            [](Pexor &p) { return QVariant(p.TVTString()); },
            putter([](Pexor &p, Args a) { p.setTVTString(a.s(0)); })),
        property(
            43, "DVMixer", "long", "Specify If its DV mixer",
            [](Pexor &p) { return QVariant(p.DVMixer()); },
            putter([](Pexor &p, Args a) { p.setDVMixer(a.l(0)); })),
        method(44, "RunEffect", "long", {Index, {"Transition", "long"}, {"Speed", "long"}},
               "Run Transition on Layers", CALL(return p.RunEffect(a.l(0), a.l(1), a.l(2));)),
        property(
            45, "DeinterlaceInput", "long", "",
            [](Pexor &p) { return QVariant(p.DeinterlaceInput()); },
            putter([](Pexor &p, Args a) { p.setDeinterlaceInput(a.l(0)); })),
        method(46, "StartDelayTV", "long", {URL, Username, Password, hWnd}, "StartDelayTV",
               CALL(return p.StartDelayTV(a.s(0), a.s(1), a.s(2), a.l(3));)),
        method(47, "GetAudioLevel", "long", {{"Left", "long*"}, {"Right", "long*"}},
               "Gets current audio ouput levels (0-100)", CALL({
                   int left = a.l(0);
                   int right = a.l(1);
                   const int r = p.GetAudioLevel(left, right);
                   v[0] = left;
                   v[1] = right;
                   return r;
               })),
        method(49, "SetLayerVolume", "", {Index, X}, "change volume of overlay",
               CALL(p.SetLayerVolume(a.l(0), a.l(1)); return none();)),
        method(50, "SetEndPoint", "long", rtfArgs, "Sets Endpoint",
               CALL(return p.SetEndPoint(a.l(0), a.s(1), a.l(2), a.l(3), a.l(4), a.l(5), a.l(6),
                                         a.l(7), a.l(8), a.l(9), a.l(10));)),
        method(51, "GetDevices", "BSTR", {{"VideoAudio", "long"}},
               "Gets list of live video sources delimited by a semicolon",
               CALL(return p.GetDevices(a.l(0));)),
        method(54, "ShowProperty", "", {URL, Username, Password, hWnd}, "ShowProperty",
               CALL(p.ShowProperty(a.s(0), a.s(1), a.s(2), a.l(3)); return none();)),
        property(
            55, "FrameSize", "FrameSizeEnum", "Specify video output size",
            [](Pexor &p) { return QVariant(p.FrameSize()); },
            putter([](Pexor &p, Args a) { p.setFrameSize(a.l(0)); })),
        method(56, "GetOutDevices", "BSTR", {{"VideoAudio", "long"}},
               "Gets list of external renderers delimited by a semicolon",
               CALL(return p.GetOutDevices(a.l(0));)),
    };
}

#undef CALL

} // namespace

// Built once, on the first call; other threads wait until it is finished. The table does not
// change or move afterwards, so pointers from memberById stay valid until the program shuts down.
const std::vector<Member> &members()
{
    static const std::vector<Member> table = buildMembers();
    return table;
}

// Event ids are a numbering of their own: 1 is Complete here and Position among the members. The
// order is not by id, as 52 stands between 5 and 7, so an event has to be found by its id field
// and not by its place.
const std::vector<Event> &events()
{
    static const std::vector<Event> table{
        {1, "Complete", {}, "Notifies completion of file playback"},
        {2, "ScrollOver", {{"Index", "long"}},
         "Notifies that bitmap overlay has scrolled-out of the screen"},
        {3, "LayerComplete", {{"Index", "long"}},
         "Notifies that bitmap sequence overlay has completed"},
        {4, "Started", {}, ""},
        {5, "ScrollOverLR", {{"Index", "long"}}, "method ScrollOverLR"},
        {52, "OpenComplete", {}, "Notifies loading of file"},
        {7, "LayerVideoComplete", {{"Index", "long"}}, "Notifies that Video overlay has completed"},
        {53, "FrameComplete", {{"Index", "long"}, {"fno", "long"}},
         "Notifies that bitmap sequence overlay has completed"},
    };
    return table;
}

// The pointer refers into the static table and must not be freed. nullptr means that no member has
// the id, as for 4, or for 52, which belongs to an event.
const Member *memberById(int dispid)
{
    for (const Member &m : members()) {
        if (m.dispid == dispid)
            return &m;
    }
    return nullptr;
}

// Names match in any case, so "volume" gives 24. An unknown name gives -1, and UnknownName in
// error if the caller passed one. Failure has to be tested as -1 and not as a negative id, since
// AboutBox has -552.
int idOfName(const QString &name, uint32_t *error)
{
    // Cleared first, so a code left from an earlier call does not survive a successful lookup.
    if (error)
        *error = 0;
    // The control's own name table answers to the intended spelling as well.
    if (name.compare(QLatin1String("SetZorder"), Qt::CaseInsensitive) == 0)
        return 39;
    for (const Member &m : members()) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.dispid;
    }
    if (error)
        *error = errors::UnknownName;
    return -1;
}

// args is taken by value, so a method may write into it without touching the caller's list.
// Refusals and failed conversions come back in error and errorText and are not thrown.
Result invoke(Pexor &control, int dispid, QVariantList args, Flags flags)
{
    Result r;
    const Member *m = memberById(dispid);
    auto fail = [&r](uint32_t code, const QString &text) {
        r.error = code;
        r.errorText = text;
        return r;
    };
    if (!m)
        return fail(errors::MemberNotFound, QStringLiteral("Member not found."));
    try {
        if (m->kind == Kind::Method) {
            // A method cannot be assigned to, so a put gets the same answer as an unknown id. With
            // other flags the method is called.
            if (flags == Flags::PropertyPut)
                return fail(errors::MemberNotFound, QStringLiteral("Member not found."));
            // The count must match exactly, as no argument is optional. This also keeps the
            // accessors' indexes within the list. The cast avoids comparing a signed with an
            // unsigned size.
            if (args.size() != static_cast<qsizetype>(m->arguments.size()))
                return fail(errors::BadParamCount, QStringLiteral("Invalid number of parameters."));
            r.value = m->call(control, args);
        } else {
            // Auto decides by the count: Volume with no argument reads, with one it writes. Two
            // arguments under Auto count as a read and fail the check below, as does a PropertyPut
            // without a value.
            const bool put = flags == Flags::PropertyPut
                             || (flags == Flags::Auto && args.size() == 1);
            if (args.size() != (put ? 1 : 0))
                return fail(errors::BadParamCount, QStringLiteral("Invalid number of parameters."));
            if (put)
                m->put(control, args[0]);
            else
                r.value = m->get(control);
        }
    } catch (const AutomationError &e) {
        // Reached from a failed conversion or an AutomationError thrown inside the call, with
        // value still unassigned. The arguments go back as they stood at the throw; exceptions of
        // unrelated types pass on to the caller.
        r.arguments = args;
        return fail(e.code(), e.text());
    }
    // Moved after the call, since the call may have replaced elements. After GetAudioLevel,
    // position 0 holds the left level and position 1 the right one.
    r.arguments = std::move(args);
    return r;
}

} // namespace pexorin::dispatch
