#pragma once

#include <QList>
#include <QString>

#include <utility>

#include <memory>

namespace platform {

// Private-profile (INI) files with the Windows rules. Files are given as stored paths and
// resolved through paths::toNative; their text is in the 8-bit code page.
namespace profile {

// Reads section/key. Section and key names match without regard to case and to blanks around
// them; the value is trimmed and loses matching surrounding quotes. At most bufferSize - 1
// characters arrive. A missing file, section or key, or an empty value, gives defaultValue
// (cut the same way). Returns the text; *copied gets its length.
QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue, int bufferSize, int *copied = nullptr);

// The file read once for many keys, with readString's rules; later changes to the file are not
// seen. A missing file reads as empty.
class Reader {
public:
    explicit Reader(const QString &file);
    ~Reader();

    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       int bufferSize, int *copied = nullptr) const;

private:
    struct Contents;
    std::unique_ptr<const Contents> m_contents;
};

// Writes section/key = value. An existing entry is replaced on its own line (the key keeps its
// spelling in the file); a new key goes at the end of its section; a new section at the end of
// the file. Every other line is kept byte for byte (a last line cut after its CR gets the LF)
// and the file is replaced atomically. Lines written end with CR LF; any CRs before a LF end a
// line, for the reader as for the writer.
// False when the folder is missing or the file cannot be written.
bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value);
// Several entries of one section in one rewrite, each by writeString's rules and in the given
// order; the file is replaced once, or not at all.
bool writeStrings(
    const QString &file, const QString &section, const QList<std::pair<QString, QString>> &entries);

} // namespace profile
} // namespace platform
