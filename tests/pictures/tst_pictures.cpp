/*
 * Renders toolbar and application icons to pixels and judges the pixels. render32 turns an icon
 * into an image of fixed format, and visiblePixels and differingPixels reduce images to counts
 * that the tests hold against thresholds. The slots whose names end in _data fill the rows that
 * the test of the same name then runs through. The toolbar test builds a real main window and
 * compares its buttons pair by pair, with kSharedPictures saying which pairs must look the same.
 */
#include "core/editing/ProgramDocument.h"
#include "core/record/Kinds.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/main.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace {

// The motion toolbar's buttons that show one picture between them, by
// caption; every other two buttons of a toolbar show pictures of their own.
const QList<QStringList> kSharedPictures = {
    {"相对调速", "绝对调速"}, {"相对移动", "绝对移动"}, {"输入判断", "高电平跳转"},
    {"直线插补轴", "圆弧插补轴"}, {"直线相对", "直线绝对"}, {"顺圆相对", "顺圆绝对"},
    {"逆圆相对", "逆圆绝对"},
};

// The order of the two captions does not matter. Captions found in no group, or in different
// groups, give false and so must have distinct pictures.
bool sharePicture(const QString &a, const QString &b)
{
    for (const QStringList &group : kSharedPictures)
        if (group.contains(a) && group.contains(b))
            return true;
    return false;
}

// The one pixel format matters: images are compared with ==, and their channels are read as plain
// values not multiplied by alpha.
QImage render32(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int visiblePixels(const QImage &image)
{
    int n = 0;
    // The comparison adds 0 or 1 for a pixel, so faint edges with alpha of 64 or less count as
    // empty.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 64;
    return n;
}

// Pixels whose colour differs clearly, not by antialiasing noise.
int differingPixels(const QImage &a, const QImage &b)
{
    // The loops run over the size of a, so b must be at least as large.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The four channel differences are summed: a grey shift of 30 in red, green and blue
            // gives 90 and is ignored, a shift of 40 gives 120 and counts.
            const int d = qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q))
                        + qAbs(qBlue(p) - qBlue(q)) + qAbs(qAlpha(p) - qAlpha(q));
            n += d > 96;
        }
    return n;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void listsHoldEnoughPictures()
    {
        QVERIFY(il_MainCount() >= 3);
        QVERIFY(il_MotionCount() >= 74);
    }

    void everyPictureRenders_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::addColumn<int>("number");
        for (int i = 0; i < il_MainCount(); ++i)
            QTest::addRow("il_Main %d", i) << false << i;
        // Rows come from the list's own count, so an added picture is tested without a change
        // here.
        for (int i = 0; i < il_MotionCount(); ++i)
            QTest::addRow("il_Motion %d", i) << true << i;
    }

    void everyPictureRenders()
    {
        QFETCH(bool, motion);
        QFETCH(int, number);
        const QIcon icon = motion ? il_Motion(number) : il_Main(number);
        QVERIFY(!icon.isNull());
        const QImage image = render32(icon);
        // Checked before the pixels are counted, as the threshold of 32 * 32 / 8 = 128 supposes a
        // full square.
        QCOMPARE(image.size(), QSize(32, 32));
        // A picture covers a good part of its square, not a stray dot.
        QVERIFY2(visiblePixels(image) >= 32 * 32 / 8,
                 qPrintable(QStringLiteral("only %1 visible pixels").arg(visiblePixels(image))));
    }

    void numbersOutsideTheListsHaveNoPicture()
    {
        QVERIFY(il_Main(-1).isNull());
        QVERIFY(il_Main(il_MainCount()).isNull());
        QVERIFY(il_Motion(-1).isNull());
        QVERIFY(il_Motion(il_MotionCount()).isNull());
    }

    void toolbarButtonsShowTheirOwnPictures_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::newRow("tlb_System") << false;
        QTest::newRow("tlb_Motion") << true;
    }

    void toolbarButtonsShowTheirOwnPictures()
    {
        QFETCH(bool, motion);
        ProgramDocument document;
        TMainFrm main(document);
        const QList<QToolButton *> buttons =
            (motion ? main.tlb_Motion : main.tlb_System)->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), motion ? KindCount + 1 : 3);

        std::vector<QImage> images;
        for (const QToolButton *b : buttons) {
            QCOMPARE(b->iconSize(), QSize(32, 32));
            images.push_back(render32(b->icon()));
        }
        // At least 1 pixel in 12 must change between any two pictures.
        const int enough = 32 * 32 / 12;
        // Counts the sharing pairs actually met, so the final comparison fails if a group in
        // kSharedPictures matches no buttons.
        int shared = 0;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            for (qsizetype j = i + 1; j < buttons.size(); ++j) {
                const QString a = buttons[i]->text(), b = buttons[j]->text();
                if (sharePicture(a, b)) {
                    QVERIFY2(images[size_t(i)] == images[size_t(j)], qPrintable(a + " / " + b));
                    ++shared;
                    continue;
                }
                // The threshold is 1024 / 12, which integer division makes 85 pixels.
                const int differing = differingPixels(images[size_t(i)], images[size_t(j)]);
                QVERIFY2(differing >= enough, qPrintable(QStringLiteral("%1 and %2 differ in %3 pixels only")
                                                             .arg(a, b).arg(differing)));
            }
        QCOMPARE(shared, motion ? int(kSharedPictures.size()) : 0);
    }

    void applicationIconRendersAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 256})
            QTest::addRow("%d", size) << size;
    }

    void applicationIconRendersAtEverySize()
    {
        QFETCH(int, size);
        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        // QIcon may hand back a pixmap smaller than asked for, which the size comparison catches.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(visiblePixels(image.convertToFormat(QImage::Format_ARGB32)) >= size * size / 2);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
