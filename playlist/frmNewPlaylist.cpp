/*
 * Builds the window that holds the offline grid and ties its life to the working window's offline
 * mode. Form_Load places it relative to the working window and has that window write the headings,
 * so the mode has to be on before the load. Closing it, by the button or otherwise, goes through
 * closeEvent to Form_Unload, which gives the working window its Save button back and ends the
 * mode.
 */
#include "playlist/frmNewPlaylist.h"

#include "core/dialogs.h"
#include "platform/units.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

KELVANE_REGISTER_WINDOW(frmNewPlaylist);

frmNewPlaylist::frmNewPlaylist()
{
    setObjectName(QStringLiteral("frmNewPlaylist"));
    setWindowTitle(QStringLiteral("Offline Playlist"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumHeight(24);
    FlexG = new PlaylistGridView(1, this);
    FlexG->setObjectName(QStringLiteral("FlexG"));
    FlexG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = new QPushButton(QStringLiteral("E&xit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addWidget(FlexG, 1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    resize(700, 300);
    connect(Command1, &QPushButton::clicked, this, &frmNewPlaylist::Command1_Click);
}

void frmNewPlaylist::Form_Load()
{
    if (frmMovieData *w = workingWindow()) {
        move(w->x() + platform::twipsToPixels(2400), w->y() + platform::twipsToPixels(5650));
        setUpSmallWindow(this);
        // The mode is already on, so the headings land in this grid.
        w->grid().PutGRIDHeadings();
    } else {
        setUpSmallWindow(this);
    }
}

void frmNewPlaylist::ClearPL()
{
    // Changing a window flag hides a visible widget in Qt, so the state is read first and the
    // window shown again afterwards. A hidden window stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown)
        show();
    AskYesNo(QStringLiteral("Clear!"), QStringLiteral("Clear Offline List?"), QStringLiteral("17"));
}

void frmNewPlaylist::Command1_Click()
{
    close();
}

void frmNewPlaylist::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the steps below, so a second close event cannot switch off a mode that was turned
    // on again later.
    m_unloaded = true;
    if (frmMovieData *w = workingWindow()) {
        w->cmdSave->setEnabled(true);
        w->OfflinePlaylistMode = 0;
    }
}

void frmNewPlaylist::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}
