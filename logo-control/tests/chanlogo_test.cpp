/*
 * Checks the control from its host's side: loading and saving through a property bag, change
 * signals, drawing and clicks through the mask, and when it is on screen. Small solid pictures and
 * a round mask are built in memory, and results are read from a grab of the host widget or from
 * childAt. Pictures are compared by the address of their image, which proves sharing and not just
 * equal pixels.
 */
#include "logo-control/Chanlogo.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Picture filled(QColor colour, QSize size = { 60, 40 })
{
    auto image = Picture::create(size, QImage::Format_ARGB32);
    image->fill(colour);
    return image;
}

// White inside a circle, black outside it.
Picture roundMask(QSize size = { 60, 40 })
{
    auto image = Picture::create(size, QImage::Format_ARGB32);
    image->fill(Qt::black);
    QPainter p(image.data());
    // The default pen would draw a black outline and so take the rim of the ellipse out of the
    // mask.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(QPoint(0, 0), size));
    return image;
}

PropertyBag bagOf(const QList<std::pair<const char *, Picture>> &entries)
{
    PropertyBag bag;
    for (const auto &[name, picture] : entries)
        bag.WriteProperty(QString::fromLatin1(name), QVariant::fromValue(picture));
    return bag;
}

} // namespace

TEST(Chanlogo, SavedPropertiesReadTheLaterNameAndWriteAllFourInOrder)
{
    // m and n have equal pixels but are separate images, so the address shows which of the two was
    // loaded.
    const Picture a = filled(Qt::red), b = filled(Qt::green), m = roundMask(), n = roundMask();
    const struct {
        const char *what;
        PropertyBag bag;
        Picture mask, picture;
    } cases[] = {
        { "old names only", bagOf({ { "MaskPicture", m }, { "Picture", a } }), m, a },
        { "P2 beats Picture", bagOf({ { "Picture", a }, { "P2", b } }), {}, b },
        { "P1 beats MaskPicture, in any order",
            bagOf({ { "P1", n }, { "MaskPicture", m }, { "Picture", a } }), n, a },
        { "empty", PropertyBag(), {}, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Chanlogo logo;
        // Both pictures are set before the load, so a bag that lacks one must clear it. The
        // "empty" case expects two nulls, and "P2 beats Picture" a null mask.
        logo.setP1(filled(Qt::white));
        logo.setP2(filled(Qt::blue));
        logo.ReadProperties(c.bag);
        // Shared, not copied.
        EXPECT_EQ(logo.P1().data(), c.mask.data());
        EXPECT_EQ(logo.P2().data(), c.picture.data());
    }

    Chanlogo logo;
    logo.setP1(m);
    logo.setP2(a);
    PropertyBag saved;
    logo.WriteProperties(saved);
    // The bag keeps the order written, so this also fixes the order of the saved names.
    EXPECT_EQ(saved.names(), (QStringList { "MaskPicture", "Picture", "P1", "P2" }));
    EXPECT_EQ(saved.ReadProperty("Picture")->value<Picture>().data(), a.data());
    EXPECT_EQ(saved.ReadProperty("P2")->value<Picture>().data(), a.data());
    EXPECT_EQ(saved.ReadProperty("MaskPicture")->value<Picture>().data(), m.data());
    EXPECT_EQ(saved.ReadProperty("P1")->value<Picture>().data(), m.data());
}

TEST(Chanlogo, EachSetAnnouncesItsPropertyAndIsReachableByName)
{
    Chanlogo logo;
    QSignalSpy changed(&logo, &Chanlogo::PropertyChanged);
    const Picture mask = roundMask(), picture = filled(Qt::red);
    // Setting by name goes through the declared property to setP1, so it emits the signal as a
    // direct call does. A true result also shows that the Picture type converts.
    EXPECT_TRUE(logo.setProperty("P1", QVariant::fromValue(mask)));
    logo.setP2(picture);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), "P1");
    EXPECT_EQ(changed.at(1).at(0).toString(), "P2");
    EXPECT_EQ(logo.property("P2").value<Picture>().data(), picture.data());
    // Reading a bag is the host's load, not a change to save.
    logo.ReadProperties(PropertyBag());
    EXPECT_EQ(changed.size(), 2);
}

TEST(Chanlogo, DrawsAndTakesClicksOnlyThroughTheMask)
{
    QWidget host;
    host.resize(100, 80);
    // The host has to paint its own blue background, so that a pixel the logo leaves out can be
    // told from a drawn one.
    host.setAutoFillBackground(true);
    QPalette blue = host.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    host.setPalette(blue);
    auto *logo = new Chanlogo(&host);
    logo->setGeometry(20, 20, 60, 40);

    // Without a mask nothing shows and the host gets the clicks.
    logo->setP2(filled(Qt::red));
    // The control sits at (20, 20), so the host's (50, 40) is its own (30, 20), the centre.
    QImage frame = host.grab().toImage();
    EXPECT_EQ(frame.pixelColor(50, 40), QColor(Qt::blue));
    EXPECT_EQ(host.childAt(50, 40), nullptr);

    // A transparent mask pixel is outside as a black one is.
    Picture mask = roundMask();
    // The pixel has to change before setP1, which works out the area at that moment.
    mask->setPixelColor(30, 20, Qt::transparent);
    logo->setP1(mask);
    frame = host.grab().toImage();
    const struct {
        QPoint at;
        bool inside;
    } points[] = {
        { { 50, 40 }, false }, // the transparent pixel at the centre
        { { 40, 40 }, true }, { { 60, 30 }, true },
        { { 21, 21 }, false }, // corners of the control, outside the circle
        { { 78, 58 }, false }, { { 10, 10 }, false }, // beside the control
    };
    // Each point is checked twice, by the colour drawn and by the widget found there, so drawing
    // and clicking cannot drift apart unnoticed.
    for (const auto &p : points) {
        SCOPED_TRACE(testing::Message() << p.at.x() << "," << p.at.y());
        EXPECT_EQ(frame.pixelColor(p.at), p.inside ? QColor(Qt::red) : QColor(Qt::blue));
        EXPECT_EQ(host.childAt(p.at), p.inside ? logo : nullptr);
    }
}

// Being on screen needs both the host's wish and a mask with an area. The steps change one at a
// time.
TEST(Chanlogo, IsOnScreenOnlyWhileItsMaskGivesItAnAreaAndTheHostShowsIt)
{
    QWidget host;
    host.resize(100, 80);
    auto *logo = new Chanlogo(&host);
    logo->setGeometry(20, 20, 60, 40);
    host.show();
    // Drawing nothing, it stays off the screen: nothing over a video is painted for it.
    EXPECT_FALSE(logo->isVisible());
    logo->show();
    EXPECT_FALSE(logo->isVisible());

    logo->setP1(roundMask());
    EXPECT_TRUE(logo->isVisible());
    // The new mask below has an area, but the remembered hide outweighs it until the host calls
    // show again.
    logo->hide();
    logo->setP1(roundMask());
    EXPECT_FALSE(logo->isVisible()) << "the host's hide holds when a mask comes";
    logo->show();
    EXPECT_TRUE(logo->isVisible());
    // Taking the mask away hides the control without the host calling hide.
    logo->setP1(Picture());
    EXPECT_FALSE(logo->isVisible());
}
