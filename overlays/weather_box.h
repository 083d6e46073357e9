#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

struct PlayoutPorts;
class QLabel;
class QWidget;
class WindowCopy;

// The weather box: one city of the weather table at a time in picWeatherBox, its minimum for 3
// seconds, then its maximum, then the next city; tmrWeather steps it and copies the panel onto
// the weather layer once a step.
class WeatherBox : public QObject {
    Q_OBJECT
    // What the working window's video squeeze reads.
    Q_PROPERTY(bool picWeatherBox_Visible READ visible)
    // The box on air that a break or the squeeze took off, to come back when they end; the
    // squeeze sets and clears it by name.
    Q_PROPERTY(bool OverlaysHiddenForAd READ OverlaysHiddenForAd WRITE setOverlaysHiddenForAd)

public:
    WeatherBox(QWidget &window, const PlayoutPorts &ports);

    QWidget *picWeatherBox;
    QLabel *lblCity;
    QLabel *lbltemp;
    QLabel *lblMinMax;
    QLabel *imgWeatherIcon;
    std::array<QLabel *, 36> picIcon {};
    // tmrWeather, which steps the panel and copies it.
    WindowCopy *tmrWeather = nullptr;
    void attach(WindowCopy *copy);

    struct City {
        QString city, min, max, icon;
    };
    // Entries 1 to WeatherCityCount - 1 at indexes 0 up.
    QVector<City> cities;
    int WeatherCityCount = 1;
    int WeatherIndex = 1;

    bool visible() const;
    bool OverlaysHiddenForAd() const { return m_hiddenForAd; }

public slots:
    void ShowWeatherData();
    void tmrWeather_Timer();
    void KeyForWeatherPressed();
    // A box that is shown is laid again at the layout's place and copied on from there.
    void PlaceWeatherBox();
    void setOverlaysHiddenForAd(bool hidden) { m_hiddenForAd = hidden; }

private:
    // One step of the rotation; false while no city is loaded.
    bool step();
    void setConsoleCaption(const QString &caption);

    QWidget &m_window;
    const PlayoutPorts &m_ports;
    bool m_hiddenForAd = false;
};
