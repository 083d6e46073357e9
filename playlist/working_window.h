#pragma once

class frmMovieData;

// The working window, frmMovieData, while it is loaded; nullptr otherwise.
frmMovieData *workingWindow();
// The working window, loaded first when it is not (its load builds the console).
frmMovieData *loadWorkingWindow();
