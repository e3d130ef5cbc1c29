#include "mainwindow/Pictures.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <functional>
#include <iterator>
#include <vector>

namespace {

struct ToolbarPicture {
    const char *buttons;
    int number;
};

// The motion toolbar's picture numbers; buttons that share a number are
// listed together.
const ToolbarPicture kMotionPictures[] = {
    {"任务开始", 10},        {"参数设置", 37},         {"归零", 64},
    {"相对/绝对调速", 26},   {"相对/绝对移动", 27},    {"延时", 22},
    {"运动判断", 15},        {"输入判断/高电平跳转", 59}, {"跳转到", 16},
    {"低电平跳转", 58},      {"光隔输出", 69},         {"OC输出", 68},
    {"循环头", 71},          {"循环尾", 70},           {"直线参数", 13},
    {"直线/圆弧插补轴", 62}, {"直线相对/绝对", 73},    {"直线状态", 24},
    {"圆弧参数", 12},        {"顺圆相对/绝对", 28},    {"逆圆相对/绝对", 72},
    {"圆弧状态", 21},        {"删除指令", 11},
};

const ToolbarPicture kMainPictures[] = {
    {"新建工程", 0}, {"保存工程", 1}, {"打开工程", 2},
};

QImage render32(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

int visiblePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 64;
    return n;
}

// Pixels whose colour differs clearly, not by antialiasing noise.
int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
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

    void toolbarPicturesDifferFromEachOther_data()
    {
        QTest::addColumn<bool>("motion");
        QTest::newRow("tlb_System") << false;
        QTest::newRow("tlb_Motion") << true;
    }

    void toolbarPicturesDifferFromEachOther()
    {
        QFETCH(bool, motion);
        QList<ToolbarPicture> pictures;
        if (motion)
            pictures = QList<ToolbarPicture>(std::begin(kMotionPictures), std::end(kMotionPictures));
        else
            pictures = QList<ToolbarPicture>(std::begin(kMainPictures), std::end(kMainPictures));
        const std::function<QIcon(int)> list = motion ? il_Motion : il_Main;

        std::vector<QImage> images;
        for (const ToolbarPicture &p : pictures)
            images.push_back(render32(list(p.number)));

        // At least 1 pixel in 12 must change between any two pictures.
        const int enough = 32 * 32 / 12;
        for (qsizetype i = 0; i < qsizetype(images.size()); ++i)
            for (qsizetype j = i + 1; j < qsizetype(images.size()); ++j) {
                const int differing = differingPixels(images[i], images[j]);
                QVERIFY2(differing >= enough,
                         qPrintable(QStringLiteral("%1 (%2) and %3 (%4) differ in %5 pixels only")
                                        .arg(QString::fromUtf8(pictures[i].buttons)).arg(pictures[i].number)
                                        .arg(QString::fromUtf8(pictures[j].buttons)).arg(pictures[j].number)
                                        .arg(differing)));
            }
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
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(visiblePixels(image.convertToFormat(QImage::Format_ARGB32)) >= size * size / 2);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
