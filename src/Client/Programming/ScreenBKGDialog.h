#pragma once

#include "define.h"

#include <FancyDialog.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

namespace Ui {
class ScreenBKGDialog;
}

class QGraphicsScene;
class ScreenBKGWidget;
class UICanvasScreenItem;

// The wall background dialog of the Programming page: a picture for the current screen group
// is cut into one tile per screen by the Updater, previewed on the wall, uploaded per output
// over the board link and switched on; or the background is switched off.
class ScreenBKGDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ScreenBKGDialog(QWidget *parent = nullptr);

    ScreenBKGWidget *bkgWidget() const { return m_widget; }

private:
    ScreenBKGWidget *m_widget = nullptr;
};

class ScreenBKGWidget : public QWidget
{
    Q_OBJECT

public:
    // Waits of the dialog; the defaults are the processor's and the Updater's.
    struct Timing {
        int switchPause = 500;    // an output shows the picture source this long per tile
        int cutterWait = 30000;   // the Updater's time to cut a picture
    };
    static Timing timing();
    static void setTiming(const Timing &timing);
    // The Updater program; "Updater" beside the Client unless set.
    static void setCutterProgram(const QString &program);

    explicit ScreenBKGWidget(QWidget *parent = nullptr);
    ~ScreenBKGWidget() override;

    Ui::ScreenBKGDialog *ui() const { return m_ui; }
    QGraphicsScene *scene() const { return m_scene; }
    // The preview tiles, one per cell of the group in row-major order.
    QList<UICanvasScreenItem *> tiles() const { return m_tiles; }
    // The picture of each tile as cut or downloaded (null when it has none).
    QList<QImage> pictures() const { return m_pictures; }

public slots:
    void downloadBKG();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonBrowse_clicked();
    void on_pushButtonUpload_clicked();
    void on_pushButtonClose_clicked();

private:
    void setPicture(int tile, const QImage &picture);
    void setProgress(int value);
    // The upload between the guards and the boxes; false with the box text in `error`, the
    // number of the wall's windows that could not be opened again in `lost`.
    bool upload(QString *error, int *lost);
    // The tiles of group g, from the transfer's start to the background switched on.
    bool uploadTiles(int g, QString *error);

    Ui::ScreenBKGDialog *m_ui;
    QGraphicsScene *m_scene = nullptr;
    QList<UICanvasScreenItem *> m_tiles;
    QList<QImage> m_pictures;
    QString m_picturePath;
};
