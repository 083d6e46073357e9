/*
 * Builds three small SWF movies in memory and writes the missing ones to the program's folder.
 * ensureBreakingNewsSamples() goes through the numbers 1 to 3, asks for each path and, where no
 * file is found, writes the bytes that breakingNewsSampleMovie() makes. The movies share one
 * layout and differ by their row of kLooks: three colours and a length in frames.
 */
#include "core/breaking_news_samples.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

struct SampleLook {
    QColor background;
    QColor band;
    QColor text;
    int frames;
};

const SampleLook kLooks[3] = {
    { QColor(150, 0, 0), QColor(255, 255, 255), QColor(255, 255, 255), 75 },
    { QColor(0, 40, 120), QColor(255, 200, 0), QColor(255, 255, 255), 100 },
    { QColor(20, 20, 20), QColor(200, 0, 0), QColor(255, 230, 0), 125 },
};

} // namespace

QString breakingNewsSamplePath(int n)
{
    return platform::paths::join(
        platform::paths::appPath(), QStringLiteral("BNSamples\\sample%1.swf").arg(n));
}

QByteArray breakingNewsSampleMovie(int n)
{
    // Numbers outside 1 to 3 take the nearest look: 0 gives the first, 7 the third.
    const SampleLook &look = kLooks[std::clamp(n, 1, 3) - 1];
    platform::SwfWriter movie(QSize(720, 110), 25);
    movie.setBackground(look.background);
    movie.defineFont(1, QStringLiteral("Arial"), true);
    // The band that slides in under the text marks each sample apart.
    platform::SwfEditText band;
    band.id = 2;
    band.bounds = QRect(0, 0, 720, 12);
    band.color = look.band;
    band.border = true;
    movie.defineEditText(band);
    platform::SwfEditText text;
    text.id = 3;
    text.bounds = QRect(20, 24, 680, 70);
    text.fontId = 1;
    text.fontHeight = 40;
    text.color = look.text;
    text.align = platform::SwfEditText::Align::Center;
    text.variable = QStringLiteral("text1");
    movie.defineEditText(text);
    movie.place(1, 2, QPoint(-720, 94));
    movie.place(2, 3);
    for (int frame = 0; frame < look.frames; ++frame) {
        // The band moves 36 pixels a frame: frame 1 puts it at x = -684, frame 20 at 0, where
        // min() holds it for the rest of the movie.
        const int slide = std::min(720, frame * 720 / 20);
        movie.move(1, QPoint(slide - 720, 94));
        movie.showFrame();
    }
    return movie.bytes();
}

bool ensureBreakingNewsSamples()
{
    bool ok = true;
    for (int n = 1; n <= 3; ++n) {
        const QString native = platform::paths::toNative(breakingNewsSamplePath(n));
        if (QFile::exists(native))
            continue;
        QDir().mkpath(QFileInfo(native).absolutePath());
        // The write stands before && ok, so an earlier failure does not skip the later samples.
        ok = platform::writeFileAtomically(native, breakingNewsSampleMovie(n)) && ok;
    }
    return ok;
}
