// The wall caption picture: the operator's text made one line of command text, padded to the
// wall, measured, drawn and cut into the media board's slices.
#include "Programming/CaptionPicture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QtTest>

using namespace CaptionPicture;

class tst_CaptionPicture : public QObject
{
    Q_OBJECT

private slots:
    void lineText_data();
    void lineText();
    void fitContent();
    void fitContentOfLongText_data();
    void fitContentOfLongText();
    void padding();
    void pictureWidth_data();
    void pictureWidth();
    void paddedContentStaysWithinLimit();
    void slices_data();
    void slices();
    void renderedPixels();
    void decorations();

private:
    static QFont font(int pointSize = 48)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(pointSize);
        return f;
    }
};

void tst_CaptionPicture::lineText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Welcome 欢迎" << "Welcome 欢迎";
    QTest::newRow("pasted lines") << "one\r\ntwo\nthree" << "one  two three";
    QTest::newRow("braces") << "{Wclear:1}" << "Wclear:1";
    QTest::newRow("control characters") << QString("a\tb") + QChar(0x07) + "c" << "abc";
    QTest::newRow("commas stay") << "a,b" << "a,b";
}

void tst_CaptionPicture::lineText()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QCOMPARE(CaptionPicture::lineText(typed), line);
}

void tst_CaptionPicture::fitContent()
{
    QCOMPARE(CaptionPicture::fitContent(QString(511, 'a')), QString(511, 'a'));
    QCOMPARE(CaptionPicture::fitContent(QString(512, 'a')), QString(511, 'a'));
    // Three bytes a character: 170 characters take 510 bytes, 171 take 513.
    QCOMPARE(CaptionPicture::fitContent(QString(200, QChar(0x6b22))).size(), 170);
    // A character outside the basic plane goes whole.
    const QString emoji = QString(127, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100);
    const QString fitted = CaptionPicture::fitContent(emoji);
    QVERIFY(fitted.toUtf8().size() < 512);
    QVERIFY(!fitted.at(fitted.size() - 1).isHighSurrogate());
}

// What fitContent gives: the text with its last character (a surrogate pair as one) dropped
// until it takes fewer than 512 bytes.
QString droppedToFit(QString text)
{
    while (!text.isEmpty() && text.toUtf8().size() >= CaptionPicture::kContentLimit)
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
    return text;
}

// A caption as another client or the processor reports it may be of any length; the part that
// fits is the same however long the rest is.
void tst_CaptionPicture::fitContentOfLongText_data()
{
    QTest::addColumn<QString>("text");
    const QString mixed = QStringLiteral("Wall caption 大屏字幕 ") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("é");
    QTest::newRow("60000 ASCII characters") << QString(60000, 'w');
    QTest::newRow("60000 CJK characters") << QString(60000, QChar(0x5b57));
    QTest::newRow("mixed widths, 60000 characters") << mixed.repeated(60000 / mixed.size());
    QTest::newRow("a pair across the limit") << QString(509, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("three-byte character across the limit") << QString(510, 'a') + QChar(0x5b57);
    QTest::newRow("two-byte characters") << QString(300, QChar(0xe9));
}

void tst_CaptionPicture::fitContentOfLongText()
{
    QFETCH(QString, text);
    const QString fitted = CaptionPicture::fitContent(text);
    QCOMPARE(fitted, droppedToFit(text.left(600)));
    QVERIFY(fitted.toUtf8().size() < CaptionPicture::kContentLimit);
}

// Spaces fill the wall: half in front, half behind, the odd one behind.
void tst_CaptionPicture::padding()
{
    const QFont f = font();
    const QFontMetrics metrics(f);
    const QString text = QStringLiteral("Caption");
    const int t = metrics.boundingRect(text).width();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (const int wall : {3840, 3841, 3842, t + space, t - 1}) {
        const Layout layout = measure(text, f, wall);
        const int n = t < wall ? int(std::ceil(double(wall - t) / space)) : 0;
        const int front = n >= 2 ? n / 2 : 0;
        const int back = n >= 2 ? n / 2 + n % 2 : 0;
        QCOMPARE(layout.padded, QString(front, ' ') + text + QString(back, ' '));
        QCOMPARE(layout.textWidth, metrics.boundingRect(layout.padded).width());
        QCOMPARE(layout.height, metrics.boundingRect(layout.padded).height());
        QCOMPARE(layout.content, layout.padded);
    }
}

void tst_CaptionPicture::pictureWidth_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("12") << 12;
    QTest::newRow("48") << 48;
    QTest::newRow("255") << 255;
}

// The picture is the text's width rounded up to 256.
void tst_CaptionPicture::pictureWidth()
{
    QFETCH(int, pointSize);
    const QFont f = font(pointSize);
    for (const int wall : {1000, 1920, 3840, 7680}) {
        const Layout layout = measure(QStringLiteral("Wall caption 大屏字幕"), f, wall);
        QVERIFY(layout.width % 256 == 0);
        QVERIFY(layout.width >= layout.textWidth);
        QVERIFY(layout.width - layout.textWidth < 256);
    }
}

// The padding of a narrow text on a wide wall would make the caption text longer than the
// processor takes: the picture keeps it, the text keeps what fits.
void tst_CaptionPicture::paddedContentStaysWithinLimit()
{
    const QFont f = font(12);
    const QString text = QStringLiteral("字幕") + QString(400, 'x');
    const Layout layout = measure(text, f, 28672);
    QVERIFY(layout.padded.toUtf8().size() >= 512);
    QVERIFY(layout.content.toUtf8().size() < 512);
    QVERIFY(layout.content.contains(text));
    QVERIFY(layout.content.startsWith(' '));
    QVERIFY(layout.content.endsWith(' '));
    QVERIFY(layout.padded.contains(layout.content));
}

void tst_CaptionPicture::slices_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("1792") << 1792 << QList<int>{1792};
    QTest::newRow("3584") << 3584 << QList<int>{1792, 1792};
    QTest::newRow("3840") << 3840 << QList<int>{1792, 1792, 256};
    QTest::newRow("256") << 256 << QList<int>{256};
    QList<int> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen << 1792;
    QTest::newRow("28672") << 28672 << sixteen;
}

void tst_CaptionPicture::slices()
{
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    const QList<QRect> rects = CaptionPicture::slices(width, 300);
    QList<int> got;
    int x = 0;
    for (const QRect &r : rects) {
        QCOMPARE(r.x(), x);
        QCOMPARE(r.y(), 0);
        QCOMPARE(r.height(), 300);
        got << r.width();
        x += r.width();
    }
    QCOMPARE(got, widths);
    QVERIFY(CaptionPicture::slices(0, 300).isEmpty());
}

// Black text on white, its baseline at the font's descent above the bottom.
void tst_CaptionPicture::renderedPixels()
{
    const QFont f = font(72);
    const Layout layout = measure(QStringLiteral("I"), f, 0);
    const QImage picture = render(layout.padded, f, layout.width, layout.height);
    QCOMPARE(picture.size(), QSize(layout.width, layout.height));
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    const QFontMetrics metrics(f);
    const int baseline = layout.height - metrics.descent();
    // The stem of the "I" is black just above the baseline, in its middle; the corners and
    // the part right of the letter are white.
    const QRect ink = metrics.boundingRect(QStringLiteral("I"));
    const int stem = ink.x() + ink.width() / 2;
    QCOMPARE(picture.pixelColor(stem, baseline - 5), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(stem, baseline - metrics.capHeight() + 5), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(layout.width - 1, layout.height - 1), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(stem, baseline + 2), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(ink.right() + 20, baseline - 5), QColor(Qt::white));
}

// Strike-out and underline are solid bars across the text, also where they cross a letter.
void tst_CaptionPicture::decorations()
{
    QFont f = font(72);
    f.setStrikeOut(true);
    f.setUnderline(true);
    const QString text = QStringLiteral("  IoI  ");
    const Layout layout = measure(text, f, 0);
    const QImage picture = render(layout.padded, f, layout.width, layout.height);
    const QFontMetricsF metrics(f);
    const qreal baseline = layout.height - metrics.descent();
    const int strike = int(baseline - metrics.ascent() / 3 + metrics.lineWidth() / 2);
    const int under = int(baseline + metrics.underlinePos() + metrics.lineWidth() / 2);
    const int advance = int(metrics.horizontalAdvance(text));
    for (const int x : {2, advance / 2, advance - 3}) {
        QCOMPARE(picture.pixelColor(x, strike), QColor(Qt::black));
        QCOMPARE(picture.pixelColor(x, under), QColor(Qt::black));
    }
    // Without the decorations the spaces stay white.
    QFont plain = font(72);
    const QImage undecorated = render(layout.padded, plain, layout.width, layout.height);
    QCOMPARE(undecorated.pixelColor(2, strike), QColor(Qt::white));
    QCOMPARE(undecorated.pixelColor(2, under), QColor(Qt::white));
}

QTEST_MAIN(tst_CaptionPicture)
#include "tst_CaptionPicture.moc"
