// The input clip dialog against the simulated chassis and the RTSP test server: start values
// and limits from the input's picture size, the stored clip loaded without corrections, the
// corrections that keep the clip inside the picture, the mapping of the rectangle onto the
// preview, the "{Ivcut:" line and a refused one, the live picture of a previewed input (given
// back when the dialog closes) and the black area of one that is not, the title, and the input
// tree's menu entries that open it.
#include "PreviewFixture.h"
#include "ProgrammingTest.h"

#include "Programming/AddInputClipDialog.h"
#include "Programming/AddInputClipWidget.h"
#include "Programming/CustomVideoFilter.h"
#include "FakeProcessor.h"
#include "Common/MessageBoxDialog.h"
#include "ModalAnswer.h"
#include "Screenshot.h"
#include "ui_AddInputClipWidget.h"

#include <Player.h>
#include <VideoRenderer.h>

#include <QLabel>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace ProgrammingTest;
using PreviewFixture::colorNear;

namespace {

struct Values {
    int x, y, w, h;
};

Values values(AddInputClipWidget *widget)
{
    Ui::AddInputClipDialog *ui = widget->ui();
    return {ui->spinBoxX->value(), ui->spinBoxY->value(), ui->spinBoxWidth->value(), ui->spinBoxHeight->value()};
}

QString text(const Values &v)
{
    return QStringLiteral("%1,%2,%3x%4").arg(v.x).arg(v.y).arg(v.w).arg(v.h);
}

QString maxima(AddInputClipWidget *widget)
{
    Ui::AddInputClipDialog *ui = widget->ui();
    return QStringLiteral("%1,%2,%3x%4")
        .arg(ui->spinBoxX->maximum())
        .arg(ui->spinBoxY->maximum())
        .arg(ui->spinBoxWidth->maximum())
        .arg(ui->spinBoxHeight->maximum());
}

} // namespace

class tst_AddInputClipDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void addOnPreviewedInput();
    void editLoadsStoredClipUnchanged();
    void keptInsideThePicture_data();
    void keptInsideThePicture();
    void sourceSize_data();
    void sourceSize();
    void rectangleMapping();
    void inputNotPreviewedShowsBlack();
    void refusedClipKeepsDialogOpen();
    void titleOfFourthClip();
    void treeMenuOpensDialog();

private:
    // Shown (not run modally) for input `port`, clip `clip`, until its 100 ms placement ran.
    std::unique_ptr<AddInputClipDialog> open(int port, int clip);

    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<PreviewFixture::Streams> m_streams;
};

void tst_AddInputClipDialog::initTestCase()
{
    PageHarness::Options options;
    options.advanced = true;
    m_harness = std::make_unique<PageHarness>(options);
    PreviewFixture::sixteenInputs(m_harness->chassis());
    m_harness->chassis()->setPortSignal(7, false);
    m_harness->chassis()->setInputResolution(6, 1280, 720);
    m_harness->chassis()->setInputResolution(7, 1280, 720);
    m_streams = std::make_unique<PreviewFixture::Streams>(m_harness->chassis());
    QVERIFY2(m_streams->start(), qPrintable(m_streams->errorString()));
    QVERIFY(m_harness->login());
}

void tst_AddInputClipDialog::init()
{
    m_harness->clearLines();
}

void tst_AddInputClipDialog::cleanupTestCase()
{
    // The streams let go of the chassis before the harness takes it away.
    m_streams.reset();
    m_harness.reset();
}

std::unique_ptr<AddInputClipDialog> tst_AddInputClipDialog::open(int port, int clip)
{
    auto dialog = std::make_unique<AddInputClipDialog>();
    dialog->setIndexCard(port);
    dialog->setIndexClip(clip);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    CustomVideoFilter *filter = dialog->clipWidget()->filter();
    if (!filter || !QTest::qWaitFor([filter] { return filter->rect().width() > 0; }, 2000))
        return nullptr;
    return dialog;
}

void tst_AddInputClipDialog::addOnPreviewedInput()
{
    PreviewManage *preview = PreviewManage::getInstance();
    const int lent = preview->lentCount();
    std::unique_ptr<AddInputClipDialog> dialog = open(1, 0);
    QVERIFY(dialog);
    AddInputClipWidget *widget = dialog->clipWidget();
    QCOMPARE(text(values(widget)), QStringLiteral("100,100,480x270"));
    QCOMPARE(maxima(widget), QStringLiteral("1920,1080,1920x1080"));
    QCOMPARE(m_harness->lines(), QStringList{"{Qinres:2}"});
    // The live picture of input 1, from the channel that previews it.
    QVERIFY(widget->isBorrowed());
    QCOMPARE(widget->renderer()->player(), preview->player(1));
    QCOMPARE(preview->lentCount(), lent + 1);
    QTRY_VERIFY_WITH_TIMEOUT(colorNear(PreviewFixture::shownColor(widget->renderer()),
                                       TestSupport::RtspServer::inputColor(1)),
                             12000);
    TestSupport::saveScreenshot(dialog.get(), QStringLiteral("input_clip_dialog_live"));

    m_harness->clearLines();
    widget->ui()->pushButtonOk->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Ivcut:2,1,1,100,100,480,270}"});
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    // Closed: the renderer went back and is gone.
    QCOMPARE(preview->lentCount(), lent);
    QVERIFY(!widget->renderer());
    const NET_SDK::CARD_PORT_INFO port = ProcLinkManage::getInstance()->getInputCardPortInfo(1);
    QCOMPARE(int(port.clips.size()), 1);
    QCOMPARE(port.clips.begin()->w, 480);
}

void tst_AddInputClipDialog::editLoadsStoredClipUnchanged()
{
    // A stored clip that reaches past the picture: loading it corrects nothing, which shows
    // that no value slot ran.
    m_harness->chassis()->setClip(3, 2, 1600, 0, 480, 540);
    QVERIFY(m_harness->reload());
    std::unique_ptr<AddInputClipDialog> dialog = open(3, 2);
    QVERIFY(dialog);
    QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("1600,0,480x540"));
    // The next edit is corrected.
    dialog->clipWidget()->ui()->spinBoxY->setValue(10);
    QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("1600,10,480x540"));
    dialog->clipWidget()->ui()->spinBoxX->setValue(1601);
    QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("1440,10,480x540"));
    m_harness->chassis()->setClip(3, 2, 0, 0, 0, 0);
}

void tst_AddInputClipDialog::keptInsideThePicture_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("X past the right edge") << "spinBoxX" << 1800 << "1440,100,480x270";
    QTest::newRow("Y past the bottom") << "spinBoxY" << 1000 << "100,810,480x270";
    QTest::newRow("width past the right edge") << "spinBoxWidth" << 1900 << "100,100,1820x270";
    QTest::newRow("height past the bottom") << "spinBoxHeight" << 1050 << "100,100,480x980";
    QTest::newRow("width never below 64") << "spinBoxWidth" << 10 << "100,100,64x270";
    QTest::newRow("height never below 64") << "spinBoxHeight" << 1 << "100,100,480x64";
    QTest::newRow("inside: unchanged") << "spinBoxX" << 1440 << "1440,100,480x270";
}

void tst_AddInputClipDialog::keptInsideThePicture()
{
    QFETCH(QString, box);
    QFETCH(int, typed);
    QFETCH(QString, result);
    std::unique_ptr<AddInputClipDialog> dialog = open(2, 1);
    QVERIFY(dialog);
    auto *spinBox = dialog->clipWidget()->findChild<QSpinBox *>(box);
    QVERIFY(spinBox);
    spinBox->setValue(typed);
    QCOMPARE(text(values(dialog->clipWidget())), result);
    // With width 1600 and X 400: the width becomes 1520.
    if (QTest::currentDataTag() == QLatin1String("inside: unchanged")) {
        dialog->clipWidget()->ui()->spinBoxX->setValue(400);
        dialog->clipWidget()->ui()->spinBoxWidth->setValue(1600);
        QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("400,100,1520x270"));
    }
}

void tst_AddInputClipDialog::sourceSize_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("limits");
    QTest::newRow("1280 x 720 input") << 6 << "1280,720,1280x720";
    // Without a signal the size the processor reports means nothing.
    QTest::newRow("1280 x 720 input without signal") << 7 << "1920,1080,1920x1080";
}

void tst_AddInputClipDialog::sourceSize()
{
    QFETCH(int, port);
    QFETCH(QString, limits);
    std::unique_ptr<AddInputClipDialog> dialog = open(port, 0);
    QVERIFY(dialog);
    QCOMPARE(maxima(dialog->clipWidget()), limits);
    QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("100,100,480x270"));
}

void tst_AddInputClipDialog::rectangleMapping()
{
    std::unique_ptr<AddInputClipDialog> dialog = open(1, 1);
    QVERIFY(dialog);
    AddInputClipWidget *widget = dialog->clipWidget();
    // The mapping is linear because the picture fills the whole renderer widget.
    widget->renderer()->widget()->setFixedSize(840, 473);
    widget->ui()->spinBoxWidth->setValue(480);
    widget->ui()->spinBoxX->setValue(960);
    widget->ui()->spinBoxY->setValue(270);
    widget->ui()->spinBoxHeight->setValue(540);
    QCOMPARE(widget->filter()->rect(), QRectF(420.0, 270.0 / 1080 * 473, 210.0, 540.0 / 1080 * 473));
}

void tst_AddInputClipDialog::inputNotPreviewedShowsBlack()
{
    // Input 12 is not on the preview page: a private renderer shows the black area and the
    // three outlines, and nothing is lent.
    PreviewManage *preview = PreviewManage::getInstance();
    QVERIFY(!preview->isPreviewing(12));
    const int lent = preview->lentCount();
    std::unique_ptr<AddInputClipDialog> dialog = open(12, 0);
    QVERIFY(dialog);
    AddInputClipWidget *widget = dialog->clipWidget();
    QVERIFY(!widget->isBorrowed());
    QCOMPARE(preview->lentCount(), lent);
    QWidget *area = widget->renderer()->widget();
    const QRectF rect = widget->filter()->rect();
    const QImage image = area->grab().toImage();
    TestSupport::saveScreenshot(dialog.get(), QStringLiteral("input_clip_dialog_no_preview"));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::black));
    QCOMPARE(image.pixelColor(rect.center().toPoint()), QColor(Qt::black));
    // The dashed red outline on the rectangle's top edge: red somewhere along its first dashes.
    bool red = false;
    for (int x = int(rect.left()); x < int(rect.left()) + 12; ++x)
        red = red || image.pixelColor(x, int(rect.top())) == QColor(Qt::red);
    QVERIFY(red);
    dialog->close();
}

void tst_AddInputClipDialog::refusedClipKeepsDialogOpen()
{
    std::unique_ptr<AddInputClipDialog> dialog = open(4, 0);
    QVERIFY(dialog);
    dialog->clipWidget()->ui()->spinBoxX->setValue(200);
    m_harness->chassis()->refuseNext("Ivcut");
    QString shown;
    TestSupport::answerModal<MessageBoxDialog>([&shown](MessageBoxDialog *box) {
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("labelMsg")))
            shown = label->text();
        box->reject();
    });
    m_harness->clearLines();
    dialog->clipWidget()->ui()->pushButtonOk->click();
    QCOMPARE(m_harness->lines(), QStringList{"{Ivcut:5,1,1,200,100,480,270}"});
    QCOMPARE(shown, QStringLiteral("保存输入信号裁剪方案失败！"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(text(values(dialog->clipWidget())), QStringLiteral("200,100,480x270"));
    QVERIFY(ProcLinkManage::getInstance()->getInputCardPortInfo(4).clips.empty());
    dialog->clipWidget()->ui()->pushButtonCancel->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_harness->lines().size(), 1);
}

void tst_AddInputClipDialog::titleOfFourthClip()
{
    std::unique_ptr<AddInputClipDialog> dialog = open(5, 3);
    QVERIFY(dialog);
    NET_SDK::CARD_PORT_INFO port = ProcLinkManage::getInstance()->getInputCardPortInfo(5);
    QCOMPARE(dialog->windowTitle(), port.displayName() + QStringLiteral("-裁剪-4"));
}

void tst_AddInputClipDialog::treeMenuOpensDialog()
{
    // Clips 0, 1 and 3 of input 9: "输入裁剪" opens the dialog for clip 2; accepted, the tree
    // shows it. "修改" on clip 1 opens it for clip 1.
    FakeChassis *chassis = m_harness->chassis();
    chassis->setClip(9, 0, 0, 0, 960, 540);
    chassis->setClip(9, 1, 960, 0, 960, 540);
    chassis->setClip(9, 3, 960, 540, 960, 540);
    QVERIFY(m_harness->reload());
    InputCardTreeWidget *tree = inputs(*m_harness)->tree();
    const auto menuOn = [tree](QTreeWidgetItem *row, const QString &choose) {
        tree->scrollToItem(row);
        PopupAnswer answer(choose);
        emit tree->customContextMenuRequested(tree->visualItemRect(row).center());
        return answer.entries;
    };
    QList<int> opened;
    TestSupport::answerModal<AddInputClipDialog>([&opened](AddInputClipDialog *dialog) {
        if (opened.isEmpty())
            opened << dialog->clipWidget()->getIndexCard() << dialog->clipWidget()->getIndexClip();
        dialog->clipWidget()->ui()->pushButtonOk->click();
    });
    QCOMPARE(menuOn(inputRow(*m_harness, 9), QStringLiteral("输入裁剪")), QStringList{"输入裁剪"});
    QTRY_COMPARE(opened, (QList<int>{9, 2}));
    QTRY_VERIFY(inputRow(*m_harness, 9, 2));
    QVERIFY(m_harness->lines().contains(QStringLiteral("{Ivcut:10,3,1,100,100,480,270}")));

    // Four clips now: no room for another.
    QCOMPARE(menuOn(inputRow(*m_harness, 9), QString()), QStringList{"输入裁剪 (off)"});
    opened.clear();
    TestSupport::answerModal<AddInputClipDialog>([&opened](AddInputClipDialog *dialog) {
        if (opened.isEmpty())
            opened << dialog->clipWidget()->getIndexCard() << dialog->clipWidget()->getIndexClip()
                   << dialog->clipWidget()->ui()->spinBoxX->value();
        dialog->clipWidget()->ui()->pushButtonCancel->click();
    });
    QCOMPARE(menuOn(inputRow(*m_harness, 9, 1), QStringLiteral("修改")), (QStringList{"删除", "修改"}));
    QTRY_COMPARE(opened, (QList<int>{9, 1, 960}));
}

QTEST_MAIN(tst_AddInputClipDialog)
#include "tst_AddInputClipDialog.moc"
