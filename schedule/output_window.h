#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The output window frmPlay as the time-based playout and the playback controls call it.
class OutputWindowPort {
public:
    virtual ~OutputWindowPort() = default;

    virtual void PlayTopVideo() = 0;
    virtual void LiveStart() = 0;
    // fillno 0 stands for 10.
    virtual void SetFillerPath(int16_t fillno) = 0;
    virtual void MakeRandomChart2011() = 0;
    virtual void PlayFillers() = 0;
    virtual int16_t PLAYINGFILLER() = 0;
    virtual void setPLAYINGFILLER(int16_t value) = 0;
    virtual void setPLAYINGSPOTADSCURRENTLY(int16_t value) = 0;
    virtual void setSCROLLS_ALREADY_INITED(int16_t value) = 0;
    // The filler file list fileFillers: its entry count, and selecting its first entry.
    virtual int fileFillersCount() = 0;
    virtual void selectFirstFiller() = 0;
    // tmrGapToShowControls with the interval, enabled.
    virtual void enableGapToShowControls(int milliseconds) = 0;
    virtual void EnableLogos() = 0;
    // tmrForScrollStart enabled: its handler starts the scroll engine when it fires.
    virtual void enableScrollStart() = 0;
    virtual void tmrForScrollStart_Timer() = 0;

    // Only while the window is loaded: a key or an alignment never loads it.
    virtual bool isLoaded() = 0;
    virtual void Form_KeyDown(int keyCode, int shift) = 0;
    virtual void DeletePowerOffVideos() = 0;
};

// The output window reached through output_link. The calls of the time-based playout load it when
// it is not loaded, except after Stop (SessionStopped 1): a load would start a session again.
class OutputWindowByName : public OutputWindowPort {
public:
    void PlayTopVideo() override;
    void LiveStart() override;
    void SetFillerPath(int16_t fillno) override;
    void MakeRandomChart2011() override;
    void PlayFillers() override;
    int16_t PLAYINGFILLER() override;
    void setPLAYINGFILLER(int16_t value) override;
    void setPLAYINGSPOTADSCURRENTLY(int16_t value) override;
    void setSCROLLS_ALREADY_INITED(int16_t value) override;
    int fileFillersCount() override;
    void selectFirstFiller() override;
    void enableGapToShowControls(int milliseconds) override;
    void EnableLogos() override;
    void enableScrollStart() override;
    void tmrForScrollStart_Timer() override;
    bool isLoaded() override;
    void Form_KeyDown(int keyCode, int shift) override;
    void DeletePowerOffVideos() override;
};
