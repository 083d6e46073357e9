#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class FileListBox;
class Playout;

// Fillers: short videos of a filler folder in a random order until the clock reaches the next
// row's time.
class Fillers : public QObject {
    Q_OBJECT
    Q_PROPERTY(short PLAYINGFILLER READ PLAYINGFILLER WRITE setPLAYINGFILLER)
    // The filler list's entry count, for the time-based playout.
    Q_PROPERTY(int fileFillersCount READ fileFillersCount)
    // How many files the session's filler order holds (0: none made).
    Q_PROPERTY(int FillerCount READ FillerCount)

public:
    explicit Fillers(Playout &playout);
    ~Fillers() override;

    FileListBox &fileFillers() { return *m_fileFillers; }
    QTimer tmrFillerOver;

    // SetFillerPath's steps; fillno by reference: 0 becomes 10.
    void setFillerFolder(int16_t &fillno);

    short PLAYINGFILLER() const;
    void setPLAYINGFILLER(short value);
    int fileFillersCount() const;
    int FillerCount() const;

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    // The caller's number stays as it is.
    void SetFillerPath(short fillno);
    void SelectFirstFiller();
    void MakeRandomChart2011();
    void MakeRandomNosList();
    void PlayFillers();

public:
    void fileFillers_Click();
    void tmrFillerOver_Timer();
    // The folders of the extra categories, read when the output window loads.
    void LoadExtraCategoryFolders();
    // The clock time the fillers end at: from the next row's Time, checked once a second.
    void setEnd(const QDateTime &end);

    // A random order in which no entry keeps its place (n >= 2); random numbers in [0, 1).
    static void ShuffleFillerOrder(
        int32_t n, std::vector<int32_t> &order, const std::function<double()> &random);
    // Random numbers in [0, 1) for the order; tests set their own.
    std::function<double()> random;

private:
    Playout &p;
    FileListBox *m_fileFillers;
    QDateTime m_end;
    int32_t m_failuresInARow = 0;
};
