#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QSettings;

namespace pexorin {
class CDSGraph;
struct CaptureControl;
struct Device;
struct LiveJob;
class Compositor;
class EventPump;
class OutputGraph;
struct RendererContext;
} // namespace pexorin

// The player and compositor control: plays media and composes every overlay layer into the
// output frame. One instance lives on each window that needs a player. Its members, properties
// and events carry the contract's names and argument order so a host can late-bind them; a
// member that fails the way the contract says throws pexorin::AutomationError.
class Pexor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Position READ Position WRITE setPosition)
    Q_PROPERTY(double Duration READ Duration WRITE setDuration)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
    Q_PROPERTY(int VideoOutput READ VideoOutput WRITE setVideoOutput)
    Q_PROPERTY(float FramesPerSecond READ FramesPerSecond WRITE setFramesPerSecond)
    Q_PROPERTY(int AudioOutput READ AudioOutput WRITE setAudioOutput)
    Q_PROPERTY(int Volume READ Volume WRITE setVolume)
    Q_PROPERTY(int VolumeLayer READ VolumeLayer WRITE setVolumeLayer)
    Q_PROPERTY(bool Interlace READ Interlace WRITE setInterlace)
    Q_PROPERTY(QString FilterString READ FilterString WRITE setFilterString)
    Q_PROPERTY(QString DeviceString READ DeviceString WRITE setDeviceString)
    Q_PROPERTY(QString TVTString READ TVTString WRITE setTVTString)
    Q_PROPERTY(int DVMixer READ DVMixer WRITE setDVMixer)
    Q_PROPERTY(int DeinterlaceInput READ DeinterlaceInput WRITE setDeinterlaceInput)
    Q_PROPERTY(int FrameSize READ FrameSize WRITE setFrameSize)

public:
    enum RendererEnum { VMR7 = 0, VMR9 = 1, DeckLink = 2, Virt = 3 };
    Q_ENUM(RendererEnum)
    enum AudioRendererEnum { Default = 0, DeckLinkAudio = 1 };
    Q_ENUM(AudioRendererEnum)
    enum FrameSizeEnum { PAL = 0, HHD = 1, FHD = 2 };
    Q_ENUM(FrameSizeEnum)
    enum SWF_Flags { PlayLoop = 1, TransparentBackground = 2 };
    Q_ENUM(SWF_Flags)

    explicit Pexor(QWidget *parent = nullptr);
    ~Pexor() override;

    // The media framework the control plays through, as "GStreamer x.y.z".
    static QString mediaFrameworkVersion();

    // Properties.
    double Position();
    void setPosition(double seconds);
    double Duration();
    void setDuration(double seconds); // always refused
    bool DebugMode() const { return m_DebugMode; }
    void setDebugMode(bool on) { m_DebugMode = on; }
    int VideoOutput() const { return m_VideoOutput; }
    void setVideoOutput(int value) { m_VideoOutput = value; }
    float FramesPerSecond() const { return m_FramesPerSecond; }
    void setFramesPerSecond(float value) { m_FramesPerSecond = value; }
    int AudioOutput() const { return m_AudioOutput; }
    void setAudioOutput(int value) { m_AudioOutput = value; }
    int Volume() const { return m_Volume; }
    void setVolume(int value);
    int VolumeLayer() const { return m_VolumeLayer; }
    void setVolumeLayer(int value) { m_VolumeLayer = value; }
    bool Interlace() const { return m_Interlace; }
    void setInterlace(bool on);
    QString FilterString() const { return m_FilterString; }
    void setFilterString(const QString &text) { m_FilterString = text; }
    QString DeviceString() const { return m_DeviceString; }
    void setDeviceString(const QString &text) { m_DeviceString = text; }
    QString TVTString() const { return m_TVTString; }
    void setTVTString(const QString &text) { m_TVTString = text; }
    int DVMixer() const { return m_DVMixer; }
    void setDVMixer(int value) { m_DVMixer = value; }
    int DeinterlaceInput() const { return m_DeinterlaceInput; }
    void setDeinterlaceInput(int value);
    int FrameSize() const { return m_FrameSize; }
    void setFrameSize(int value) { m_FrameSize = value; }

    // Methods.
    Q_INVOKABLE void AboutBox();
    Q_INVOKABLE int OpenFile(const QString &Filename, double StartTime, double EndTime, int X);
    Q_INVOKABLE void Close();
    Q_INVOKABLE int Start();
    Q_INVOKABLE int Stop();
    Q_INVOKABLE int SetPreviewWindow(int Index, int hWnd);
    Q_INVOKABLE void SetTextOverlay(int Index, const QString &Caption, int X, int Y,
                                    const QString &FontName, int FontSize, int fbold, int fitalic,
                                    int FColor, int BColor, int ScrollX, int ScrollY);
    Q_INVOKABLE void SetBitmapOverlay(int Index, int hBmp, int X, int Y, int TransparentColor,
                                      int Alpha, int ScrollX, int ScrollY);
    // The same from a picture (a null picture empties the slot).
    void SetBitmapOverlay(int Index, const QImage &bitmap, int X, int Y, int TransparentColor,
                          int Alpha, int ScrollX, int ScrollY);
    Q_INVOKABLE void MoveOverlay(int Index, int NewX, int NewY, int NewW, int NewH, int L, int V);
    Q_INVOKABLE int SetImgSeqOverlay(int Index, const QString &ImagePath, int StartFrame,
                                     int EndFrame, int X, int Y, int TransparentColor, int Alpha);
    Q_INVOKABLE void SetOverlayAlpha(int Index, int NewAlpha);
    Q_INVOKABLE void SetDestRect(int X, int Y, int W, int H);
    Q_INVOKABLE int OpenLive(int VideoDeviceIndex, int VideoInputIndex, int VideoWidth,
                             int VideoHeight, int AudioDeviceIndex, int J);
    Q_INVOKABLE int SetChromaKey(int Index, int TransparentColor, int Tolerance);
    Q_INVOKABLE void SetLiveOverlay(int Index, int VideoDeviceIndex, int VideoInputIndex,
                                    int VideoWidth, int VideoHeight, int X, int Y,
                                    int TransparentColor, int Alpha, int ScrollX, int ScrollY,
                                    int AudioDeviceIndex, int J);
    Q_INVOKABLE int VideoWidth() const { return m_videoWidth; }
    Q_INVOKABLE int VideoHeight() const { return m_videoHeight; }
    // The output frame's size, with which every layer is laid: a host that moves a layer
    // passes it as the reference size to keep the layer whole.
    Q_INVOKABLE QSize OutputFrameSize() const;
    Q_INVOKABLE int UpdateBitmapOverlayFromWindow(int Index, int hWnd);
    Q_INVOKABLE int SetRTFOverlay(int Index, const QString &txtRTF, int Left, int Top, int Height,
                                  int ScrollX, int ScrollY, int BackColor, int OutlineWidth,
                                  int OutlineColor, int Alpha);
    Q_INVOKABLE int StartCapture(const QString &Filename, const QString &VideoCodec,
                                 const QString &AudioCodec);
    Q_INVOKABLE int StopCapture();
    Q_INVOKABLE int StartBroadcast(int Port, const QString &WMProfile);
    Q_INVOKABLE void SetVideoOverlay(int Index, const QString &VideoFile, int X, int Y,
                                     int TransparentColor, int Alpha, int LoopIt);
    Q_INVOKABLE void SetImageSequenceOverlay(int Index, const QString &Filepath, int X, int Y,
                                             int TransparentColor, int Alpha, int bLoop);
    Q_INVOKABLE int FsCommand(int Index, const QString &Command, const QString &Args);
    Q_INVOKABLE int StartBroadcastPush(const QString &URL, const QString &Username,
                                       const QString &Password, const QString &WMProfile);
    Q_INVOKABLE int SetPreviewWindowLIVE(int Index, int hWnd);
    Q_INVOKABLE int SetCloneWindow(int Index, int hWnd);
    // The type library spells it SetZoder; both names reach the same member.
    Q_INVOKABLE int SetZorder(int Index, int hWnd);
    Q_INVOKABLE int SetZoder(int Index, int hWnd) { return SetZorder(Index, hWnd); }
    Q_INVOKABLE int StartVideoLayer(int Index, int Mode);
    Q_INVOKABLE int RunEffect(int Index, int Transition, int Speed);
    Q_INVOKABLE int StartDelayTV(const QString &URL, const QString &Username,
                                 const QString &Password, int hWnd);
    Q_INVOKABLE int GetAudioLevel(int &Left, int &Right);
    Q_INVOKABLE void SetLayerVolume(int Index, int X);
    Q_INVOKABLE int SetEndPoint(int Index, const QString &txtRTF, int Left, int Top, int Height,
                                int ScrollX, int ScrollY, int BackColor, int OutlineWidth,
                                int OutlineColor, int Alpha);
    Q_INVOKABLE QString GetDevices(int VideoAudio);
    Q_INVOKABLE void ShowProperty(const QString &URL, const QString &Username,
                                  const QString &Password, int hWnd);
    Q_INVOKABLE QString GetOutDevices(int VideoAudio);

    // Persisted properties, kept with the host window's settings under group.
    void saveProperties(QSettings &settings, const QString &group) const;
    void loadProperties(QSettings &settings, const QString &group);
    // A new control's values: the load with nothing saved.
    void resetProperties();
    // Set when a member changed what the host saves.
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Result of the last platform call made by a member.
    int32_t status() const { return m_status; }

    // Posts a numbered window message to the control from any thread; it is handled on the
    // control's thread. The compositor and the graphs get this as their PostMessageFn.
    void postMessage(int message, int64_t wParam, int64_t lParam);

    // The first open calls this: sets the output frame size from FrameSize and, when there is
    // none yet, builds the output graph fed by the compositor. False when it cannot run.
    bool ensureOutputGraph();
    pexorin::OutputGraph *outputGraph() const { return m_output.get(); }
    pexorin::Compositor &compositor() { return *m_compositor; }

    // The host names the file it will open next and its start: a second later that graph is
    // built and prerolled in the background, and an OpenFile of the same name and start takes
    // it at once instead of building it (sooner, it builds its own). Another name, an OpenFile
    // of anything else, or Close drops it.
    void prepareNext(const QString &Filename, double StartTime);
    // The name of the graph named to be prepared, empty when there is none; its graph once
    // its build has begun.
    QString preparedName() const;
    const pexorin::CDSGraph *preparedGraph() const;

    // Serial of the current playback graph (0 = none): OpenFile gives each graph a new one, and
    // the playback events carry it so a late event of a closed graph can be told apart.
    int graphSerial() const;

    // Hand-over of playback and layer graphs by the members that build them.
    pexorin::CDSGraph *currentGraph() const { return m_current.get(); }
    pexorin::CDSGraph *previousGraph() const { return m_previous.get(); }
    void setCurrentGraph(std::unique_ptr<pexorin::CDSGraph> graph);
    void setPreviousGraph(std::unique_ptr<pexorin::CDSGraph> graph);
    pexorin::CDSGraph *layerGraph(int index) const;
    void setLayerGraph(int index, std::unique_ptr<pexorin::CDSGraph> graph);
    // The 100 ms end-time check; the first open starts it.
    void startEndTimeTimer();
    bool endTimeTimerActive() const;

    // Reports a failed graph call in the debug box when DebugMode is on.
    void debugBox(int32_t code);

    // ---- live inputs
    // Fills the capture device tables on the first call that finds a video capture device and
    // rewrites DeviceString; each live open and live layer calls it first.
    void RefreshDeviceTables();
    // The table entries (nullptr beyond the devices), 0 to 99.
    std::shared_ptr<const pexorin::Device> videoDevice(int index) const;
    std::shared_ptr<const pexorin::Device> audioDevice(int index) const;
    // How long OpenLive waits for its worker (10 000 ms); tests shorten it.
    void setLiveWait(int ms);

    // ---- capture: the branch, server, push account and delay window (null before the first).
    pexorin::CaptureControl *captureControl() const { return m_capture.get(); }

signals:
    // The playback events carry the serial of the graph that raised them as a trailing argument.
    void Complete(int serial = 0);
    void ScrollOver(int Index);
    void LayerComplete(int Index);
    void Started(int serial = 0);
    void ScrollOverLR(int Index);
    void OpenComplete(int serial = 0);
    void LayerVideoComplete(int Index);
    void FrameComplete(int Index, int fno);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class pexorin::EventPump;

    struct Preparation;
    struct Live;

    void applyVolume();
    void liveWorker(pexorin::LiveJob &job);
    void dropPrepared();
    void startPreparation();
    // Stop and seeking drop the sound queued for the output.
    void dropQueuedAudio();
    void loadFrom(const std::function<QVariant(const char *)> &value);
    void paintMirrors();
    // ---- layer graphs
    void placeLayer(int Index, int X, int Y, int ScrollX, int ScrollY);
    // Stores a graph call's status; a failure shows the debug box.
    void keepLayerStatus(int32_t status);
    // A picture put into a slot by a member ends the layer graph that writes it.
    void dropLayerGraphWriting(int slot);

    std::unique_ptr<pexorin::Compositor> m_compositor;
    std::unique_ptr<pexorin::RendererContext> m_rendererContext;
    int m_lastSerial = 0;
    std::unique_ptr<pexorin::CDSGraph> m_current;
    std::unique_ptr<pexorin::CDSGraph> m_previous;
    std::unique_ptr<Preparation> m_prepared;
    int m_preparations = 0;
    std::unique_ptr<pexorin::OutputGraph> m_output;
    std::array<std::unique_ptr<pexorin::CDSGraph>, 50> m_layerGraphs;
    std::unique_ptr<pexorin::EventPump> m_pump;
    std::unique_ptr<Live> m_live;
    std::unique_ptr<pexorin::CaptureControl> m_capture;
    int32_t m_status = 0;
    bool m_modified = false;
    std::atomic<bool> m_mirrorPaintQueued{false};

    bool m_DebugMode = false;
    QString m_FilterString;
    QString m_DeviceString;
    QString m_TVTString;
    int m_DVMixer = 0;
    float m_FramesPerSecond = 25.0f;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    int m_AudioOutput = 0;
    int m_FrameSize = 0;
    int m_Volume = 100;
    int m_VolumeLayer = 100;
    bool m_Interlace = false;
    int m_DeinterlaceInput = 0;
    int m_VideoOutput = 0;
};
