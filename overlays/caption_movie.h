#pragma once

#include <QByteArray>
#include <QString>

// The caption movie kept beside the breaking-news samples in the program's folder: a name field
// bound to "txtname" over a heading field bound to "txtheading", both HTML, a few seconds long.
QString captionMoviePath(); // a stored path
QByteArray captionMovie();
// Writes the movie when it is missing; false when it could not be written.
bool ensureCaptionMovie();

// The HTML the caption movie's fields take: the text with "&", "<" and ">" escaped inside the
// wrapper, at SIZE size x 3 for the name and size x 2.5 for the heading.
QString captionNameHtml(const QString &fontName, int size, const QString &name);
QString captionHeadingHtml(const QString &fontName, int size, const QString &heading);
