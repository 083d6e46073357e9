#pragma once

#include <QString>

// What one on-air graphic asks of another, each implemented by the part that does it. The output
// window's graphics hand each part the others it uses; tests hand in recorders.

// The FLC strip, as the scroll ads start an animation of the ads folder in it and hide it (the
// animation runs on to its end).
class FlcStrip {
public:
    virtual ~FlcStrip() = default;
    virtual void startFlcAd(const QString &adName) = 0;
    virtual void hideFlcStrip() = 0;
};

// The scroll advertisements' GIF graphic on the fifth GIF control: a stored path (a bare name
// lies in the images folder), the graphic's top offset and alpha.
class ScrollAdGif {
public:
    virtual ~ScrollAdGif() = default;
    virtual void startScrollAdGif(const QString &file, int topOffset, int alpha) = 0;
    virtual void stopScrollAdGif() = 0;
};

// The outside signage player the scrolls bring up and park; left and top in twips.
class SignageWindow {
public:
    virtual ~SignageWindow() = default;
    virtual void LoadScala() = 0;
    virtual void PlaceScalaWindow(double left, double top) = 0;
};

// The scroll engine as a scroll layer's end restarts it.
class ScrollRestart {
public:
    virtual ~ScrollRestart() = default;
    virtual void PUSH2NEXTSCROLL() = 0;
    virtual void StartScrollnowx() = 0;
};

// The scroll script as the FLC strip walks it on at its end: the walk plays from record, and
// CurrentAdRecord takes the record that played.
class ScriptWalk {
public:
    virtual ~ScriptWalk() = default;
    virtual void playFromRecord(int record) = 0;
};
