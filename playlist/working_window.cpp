/*
 * Finds or loads the working window by name; the cast gives nullptr for a window of another type.
 */
#include "playlist/working_window.h"

#include "platform/windows.h"
#include "playlist/frmMovieData.h"

namespace {

const QString kWorking = QStringLiteral("frmMovieData");

} // namespace

frmMovieData *workingWindow()
{
    return qobject_cast<frmMovieData *>(platform::windows::find(kWorking));
}

frmMovieData *loadWorkingWindow()
{
    return qobject_cast<frmMovieData *>(platform::windows::load(kWorking));
}
