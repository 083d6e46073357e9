/*
 * Shows a single centred notice and answers its two session slots by counting and logging the
 * request; neither slot starts anything.
 */
#include "core/frmMovieData.h"

#include "platform/windows.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmMovieData);

frmMovieData::frmMovieData()
{
    setObjectName(QStringLiteral("frmMovieData"));
    setWindowTitle(QStringLiteral("Playlist and Schedule"));
    lblNotice = new QLabel(QStringLiteral("Sessions cannot be started yet."), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblNotice);
    resize(800, 600);
}

void frmMovieData::cmdStartPlaylist_Click()
{
    // The count goes up with each call and nothing here sets it back, so two requests leave 2.
    ++startPlaylistCalls;
    qInfo().noquote() << "frmMovieData: Start Play asked, but playlist sessions are not built yet";
}

void frmMovieData::cmdStartLive_Click()
{
    ++startLiveCalls;
    qInfo().noquote() << "frmMovieData: Start Live asked, but live sessions are not built yet";
}
