/*
 * Shows the weather of a list of cities in a small panel and keeps its picture on the weather
 * layer. KeyForWeatherPressed toggles the box; switching on goes through ShowWeatherData, which
 * reads the cities, starts the timer and lays the first picture. After that each timeout calls
 * step, which fills the labels for the current city, alternating its minimum and maximum, and then
 * has the WindowCopy copy the panel. The panel's own visibility is the on-air state, which the
 * key, the placing and the break handling all go by.
 */
#include "overlays/weather_box.h"
#include "overlays/overlay_graphics.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "overlays/window_copy.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "playout/playout_ports.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kWidth = 125;
constexpr int kHeight = 75;

// The panel owns the label. The font is sized in pixels, so the text keeps its proportion to the
// fixed panel whatever the screen's resolution.
QLabel *label(QWidget *panel, const char *name, QRect place, int pixels, Qt::Alignment align)
{
    auto *l = named(new QLabel(panel), QString::fromLatin1(name));
    l->setGeometry(place);
    l->setAlignment(align);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    l->setFont(font);
    QPalette white = l->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(white);
    return l;
}

} // namespace

// The panel and the icon labels are children of the window, which deletes them; the pointers kept
// here own nothing.
WeatherBox::WeatherBox(QWidget &window, const PlayoutPorts &ports)
    : picWeatherBox(named(new QWidget(&window), QStringLiteral("picWeatherBox")))
    , m_window(window)
    , m_ports(ports)
{
    picWeatherBox->resize(kWidth, kHeight);
    picWeatherBox->setAutoFillBackground(true);
    QPalette navy = picWeatherBox->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 96));
    picWeatherBox->setPalette(navy);
    picWeatherBox->hide();
    lblCity = label(picWeatherBox, "lblCity", QRect(2, 1, kWidth - 4, 20), 14, Qt::AlignCenter);
    imgWeatherIcon = named(new QLabel(picWeatherBox), QStringLiteral("imgWeatherIcon"));
    imgWeatherIcon->setGeometry(4, 22, 50, 50);
    lblMinMax = label(picWeatherBox, "lblMinMax", QRect(58, 24, 64, 18), 13, Qt::AlignCenter);
    lbltemp = label(picWeatherBox, "lbltemp", QRect(58, 44, 64, 28), 20, Qt::AlignCenter);
    // These hidden labels only store the condition pictures; step copies a pixmap from the one
    // whose index fits the city's icon.
    for (int i = 0; i < int(picIcon.size()); ++i) {
        picIcon[size_t(i)] = named(new QLabel(&window), QStringLiteral("picIcon(%1)").arg(i));
        picIcon[size_t(i)]->setPixmap(QPixmap::fromImage(WeatherCondition::picture(i)));
        picIcon[size_t(i)]->hide();
    }
}

void WeatherBox::attach(WindowCopy *copy)
{
    tmrWeather = copy;
    copy->setBox(0, picWeatherBox);
    // The copy's own tick comes first and finds nothing changed; the step then copies.
    connect(copy->timer(), &QTimer::timeout, this, &WeatherBox::tmrWeather_Timer);
}

bool WeatherBox::visible() const
{
    // Tells whether the panel would show if the window did, so a hidden output window does not
    // make the box count as off.
    return picWeatherBox->isVisibleTo(&m_window);
}

void WeatherBox::setConsoleCaption(const QString &caption)
{
    if (m_ports.working)
        m_ports.working->setCmdWeatherBoxCaption(caption);
}

void WeatherBox::ShowWeatherData()
{
    const SettingsStore &s = store();
    const std::optional<QList<WeatherRecord>> table = readWeatherCities();
    // A table without a city is as empty as one without records: nothing to put on air.
    if (!table || table->isEmpty()) {
        // KeyForWeatherPressed has already set the caption to "Stop"; it goes back because no box
        // comes up.
        setConsoleCaption(QStringLiteral("Start"));
        platform::windows::show(QStringLiteral("frmWeather"));
        return;
    }
    cities.clear();
    for (const WeatherRecord &r : *table)
        cities.append({ r.City, r.Min, r.Max, r.Icon });
    // One more than the number of cities, the value at which step wraps: with 3 cities it is 4,
    // and an index raised from 3 to 4 returns to 1.
    WeatherCityCount = int(cities.size()) + 1;
    // step flips this label, so starting from "MAX" makes the first picture show the minimum.
    lblMinMax->setText(QStringLiteral("MAX"));
    if (tmrWeather)
        tmrWeather->start();
    WeatherIndex = 1;
    // Fills and shows the panel before the grab below; otherwise the layer would start with old or
    // empty labels.
    step();
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerWeather),
        picWeatherBox->grab().toImage(), s.WEATHERLEFT, s.WEATHERTOP, -1, s.WeatherAlpha, 0, 0);
}

void WeatherBox::tmrWeather_Timer()
{
    if (!step() || !tmrWeather)
        return;
    // The mark is needed because tick copies only a changed box, and the direct tick puts the new
    // texts on the layer now instead of at the next timeout, 3000 ms later.
    tmrWeather->markChanged();
    tmrWeather->tick();
}

// Each city takes two steps, minimum then maximum, and the index moves on after the maximum. Two
// cities run 1 MIN, 1 MAX, 2 MIN, 2 MAX, then 1 MIN again. Returns false, changing nothing, when
// there are no cities.
bool WeatherBox::step()
{
    if (cities.isEmpty())
        return false;
    // The index counts from 1 and must be in range before the list is read; a shorter list could
    // leave it past the end.
    if (WeatherIndex < 1 || WeatherIndex > cities.size())
        WeatherIndex = 1;
    const City &c = cities[WeatherIndex - 1];
    lblCity->setText(c.city);
    imgWeatherIcon->setPixmap(picIcon[size_t(WeatherCondition::iconIndex(c.icon))]->pixmap());
    if (lblMinMax->text() != QLatin1String("MAX")) {
        lblMinMax->setText(QStringLiteral("MAX"));
        lbltemp->setText(c.max);
        ++WeatherIndex;
        if (WeatherIndex >= WeatherCityCount)
            WeatherIndex = 1;
    } else {
        lblMinMax->setText(QStringLiteral("MIN"));
        lbltemp->setText(c.min);
    }
    // This is what brings the panel up, and so what makes visible() true for the next key press.
    picWeatherBox->setVisible(true);
    return true;
}

void WeatherBox::KeyForWeatherPressed()
{
    if (visible()) {
        setConsoleCaption(QStringLiteral("Start"));
        picWeatherBox->hide();
        if (tmrWeather)
            tmrWeather->stop();
        m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerWeather), 0);
        return;
    }
    // Set before the data is read, so that ShowWeatherData can put "Start" back when there is no
    // city.
    setConsoleCaption(QStringLiteral("Stop"));
    ShowWeatherData();
}

void WeatherBox::PlaceWeatherBox()
{
    // A box that is off stays off: placing it would otherwise put it on air without the key.
    if (picWeatherBox->isHidden())
        return;
    const SettingsStore &s = store();
    const int layer = layerIndex(OverlayLayerTable::LayerWeather);
    m_ports.Pexor1->SetBitmapOverlay(layer, picWeatherBox->grab().toImage(), s.WEATHERLEFT,
        s.WEATHERTOP, -1, s.WeatherAlpha, 0, 0);
    m_ports.Pexor1->UpdateBitmapOverlayFromWindow(layer, picWeatherBox);
}

KELVANE_REGISTER_PROVIDER(frmPlay, WeatherBox);

const OnAirGraphic &weatherBoxGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic
        = GraphicOf<WeatherBox>("weather box")
              .layers({ LayerWeather })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<WeatherBox>(g.window(), g.ports());
              })
              .refresh("tmrWeather", 3000, { LayerWeather },
                  [](WeatherBox &w, WindowCopy &c) { w.attach(&c); })
              .place(OnAirGraphics::Place::WeatherBox,
                  [](WeatherBox &w, QSize) { w.PlaceWeatherBox(); })
              // The box on air leaves for the break and comes back after it, as does one set to
              // start with the session; a box already back on air stays, as the key toggles.
              .at(OnAirGraphics::BreakHide::WeatherBox,
                  [](const Act<WeatherBox> &w) {
                      // The key toggles, so pressing it for a box that is off would put it on air
                      // just as the break starts. The flag records that the break took the box
                      // off.
                      if (w.showing()) {
                          w(KELVANE_PROCEDURE(KeyForWeatherPressed));
                          w(KELVANE_PROCEDURE(setOverlaysHiddenForAd), true);
                      }
                  })
              .at(OnAirGraphics::BreakReturn::WeatherBox,
                  [](const Act<WeatherBox> &w) {
                      // With WeatherOnStartup 0 and a box that was off before the break, the flag
                      // is not set and nothing is pressed.
                      if (store().WeatherOnStartup != 1 && !w.value("OverlaysHiddenForAd").toBool())
                          return;
                      // Cleared even if the box is already showing, so this break's mark cannot
                      // bring the box back after a later one.
                      w(KELVANE_PROCEDURE(setOverlaysHiddenForAd), false);
                      if (!w.showing())
                          w(KELVANE_PROCEDURE(KeyForWeatherPressed));
                  })
              .showing([](WeatherBox &w) { return w.visible(); });
    return graphic;
}
