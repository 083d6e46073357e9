#pragma once

#include <QString>

#include <array>

// The per-item instruction file: section [General] of an INI file beside a video (or the data
// folder's liveinstru.ini and blankinstru.ini), keys IC, LOGO1 to LOGO4 and SCROLL.
struct VideoInstructions {
    QString IC;
    std::array<QString, 4> LOGO;
    QString SCROLL;

    // A missing file or key reads as empty; values cleaned by TrimNulls.
    static VideoInstructions read(const QString &file);
    // Writes IC, LOGO1 to LOGO4 and SCROLL in that order; other keys of the file stay. False
    // when a key could not be written.
    bool write(const QString &file) const;

    // Digit at position 1 to 6 of a code: its numeric value, 0 when missing or no digit.
    static int digit(const QString &code, int position);
};

// What a file means when an item starts.
struct InstructionPlan {
    bool apply = false; // false: an empty code, nothing changes
    // Full path of the picture of logo slots 1 to 4; empty hides the slot.
    std::array<QString, 4> logoPicture;
    bool hideScrolls = false;
    bool deleteFile = false;
};

// A logo value that holds a path separator or names a parent folder counts as empty: the key
// names a file of the data folder.
InstructionPlan planInstructions(const VideoInstructions &file, const QString &dataFolder);
