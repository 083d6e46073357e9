#pragma once

#include <QByteArray>
#include <QString>

// The three built-in breaking-news movies, kept in the program's folder: a 720 x 110 stage
// with the item shown in a text field bound to "text1".
QString breakingNewsSamplePath(int n); // n = 1 to 3, a stored path
QByteArray breakingNewsSampleMovie(int n);
// Writes the samples that are missing; false when one could not be written.
bool ensureBreakingNewsSamples();
