/*
 * Asks GStreamer's discoverer what a file contains and copies the answer into plain values. The
 * path becomes a URI, the discoverer examines it while the caller waits, and the first video and
 * first audio stream fill the result. A failure at one of these steps ends the reading through the
 * same small helper, which stores the reason and returns nothing.
 */
#include "player/media_facts.h"

#include "player/graph.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <memory>

namespace pexorin {

namespace {

// For GObject types such as the discoverer and its info; a unique_ptr does not call its deleter on
// null, so a failed creation needs no check here.
template <typename T>
struct Unref {
    void operator()(T *p) const { g_object_unref(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref<T>>;

struct FreeString {
    void operator()(gchar *p) const { g_free(p); }
};

// The caps come with a reference of their own, released once the description is made. Missing caps
// or a missing description give an empty string.
QString codecOf(GstDiscovererStreamInfo *stream)
{
    GstCaps *caps = gst_discoverer_stream_info_get_caps(stream);
    if (!caps)
        return {};
    std::unique_ptr<gchar, FreeString> text(gst_pb_utils_get_codec_description(caps));
    gst_caps_unref(caps);
    return text ? QString::fromUtf8(text.get()) : QString();
}

} // namespace

std::optional<MediaFacts> readMediaFacts(const QString &nativePath, QString *error, int timeoutMs)
{
    ensureGStreamer();
    const auto fail = [error](const QString &why) -> std::optional<MediaFacts> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    GError *failure = nullptr;
    std::unique_ptr<gchar, FreeString> uri(
        gst_filename_to_uri(nativePath.toLocal8Bit().constData(), &failure));
    if (!uri) {
        const QString why = failure ? QString::fromUtf8(failure->message) : QString();
        // Cleared before each way out and before the next call, because GLib expects an error
        // pointer to be null when it is passed in.
        g_clear_error(&failure);
        return fail(why);
    }
    Owned<GstDiscoverer> discoverer(
        gst_discoverer_new(GstClockTime(timeoutMs) * GST_MSECOND, &failure));
    if (!discoverer) {
        const QString why = failure ? QString::fromUtf8(failure->message) : QString();
        g_clear_error(&failure);
        return fail(why);
    }
    Owned<GstDiscovererInfo> info(
        gst_discoverer_discover_uri(discoverer.get(), uri.get(), &failure));
    const GstDiscovererResult result
        = info ? gst_discoverer_info_get_result(info.get()) : GST_DISCOVERER_ERROR;
    // Missing plugins still count as an answer: the streams are described even if this computer
    // cannot decode them.
    if (result != GST_DISCOVERER_OK && result != GST_DISCOVERER_MISSING_PLUGINS) {
        QString why = failure ? QString::fromUtf8(failure->message) : QString();
        // A timeout replaces the library's message; 2500 ms reads as "no answer within 2.5 s".
        if (result == GST_DISCOVERER_TIMEOUT)
            why = QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0);
        g_clear_error(&failure);
        return fail(why.isEmpty() ? QStringLiteral("not a media file") : why);
    }
    g_clear_error(&failure);

    MediaFacts facts;
    const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
    if (GST_CLOCK_TIME_IS_VALID(duration))
        facts.seconds = double(duration) / GST_SECOND;
    if (GstDiscovererStreamInfo *top = gst_discoverer_info_get_stream_info(info.get())) {
        // For a bare stream the top entry is the stream itself, so container stays empty.
        if (GST_IS_DISCOVERER_CONTAINER_INFO(top))
            facts.container = codecOf(top);
        gst_discoverer_stream_info_unref(top);
    }
    if (GList *videos = gst_discoverer_info_get_video_streams(info.get())) {
        auto *video = static_cast<GstDiscovererVideoInfo *>(videos->data);
        facts.hasVideo = true;
        facts.videoCodec = codecOf(GST_DISCOVERER_STREAM_INFO(video));
        facts.width = int(gst_discoverer_video_info_get_width(video));
        facts.height = int(gst_discoverer_video_info_get_height(video));
        const guint denominator = gst_discoverer_video_info_get_framerate_denom(video);
        // A still image has no meaningful rate and keeps 0, as does a zero denominator. 30000/1001
        // gives about 29.97.
        if (denominator != 0 && !gst_discoverer_video_info_is_image(video))
            facts.framesPerSecond
                = double(gst_discoverer_video_info_get_framerate_num(video)) / denominator;
        gst_discoverer_stream_info_list_free(videos);
    }
    if (GList *audios = gst_discoverer_info_get_audio_streams(info.get())) {
        auto *audio = static_cast<GstDiscovererAudioInfo *>(audios->data);
        facts.hasAudio = true;
        facts.audioCodec = codecOf(GST_DISCOVERER_STREAM_INFO(audio));
        facts.sampleRate = int(gst_discoverer_audio_info_get_sample_rate(audio));
        facts.channels = int(gst_discoverer_audio_info_get_channels(audio));
        gst_discoverer_stream_info_list_free(audios);
    }
    return facts;
}

} // namespace pexorin
