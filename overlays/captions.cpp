#include "overlays/captions.h"

#include "core/dialogs.h"
#include "core/news_text_files.h"
#include "platform/codepage.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"

#include <QFile>
#include <QWidget>

KELVANE_REGISTER_PROVIDER(frmPlay, Captions);

Captions::Captions(QWidget &window, const PlayoutPorts &ports)
    : picCaptionswf(named(new QWidget(&window), QStringLiteral("picCaptionswf")))
    , shCaptions(named(new platform::ShockwaveFlash(picCaptionswf), QStringLiteral("shCaptions")))
    , m_ports(ports)
{
    picCaptionswf->hide();
    picCaptionswf->resize(265, 66);
}

void Captions::ReadCaptions()
{
    // Emptied first: a shrunken file's old entries would come back on air.
    CaptionTables tables;
    QFile file(platform::paths::toNative(captionsPath()));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(53));
    } else {
        bool overflow = false;
        bool truncated = false;
        readCaptionRecords(platform::fromCodePage(file.readAll()), tables, &overflow, &truncated);
        if (overflow)
            ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(9));
        else if (truncated)
            ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(62));
    }
    OutputCaptions &captions = outputCaptions();
    captions.CaptionKeys = tables.keys;
    captions.CaptionNames = tables.names;
    captions.CaptionHeadings = tables.headings;
}

void Captions::ShowCaption(const QString &name, const QString &heading)
{
    captionName = name;
    captionHeading = heading;
    ++captionsShown;
}
