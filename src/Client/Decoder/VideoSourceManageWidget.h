#pragma once

#include <QWidget>

namespace Ui {
class VideoSourceManageWidget;
}

class QTreeWidgetItem;

namespace com::kq::protobuf {
class VideoSource;
class VideoSourceGroupManage;
} // namespace com::kq::protobuf

// The video source management tab: the logged-in decoder's camera sources as named groups in a
// tree. Groups and sources are added, edited and deleted locally; Save numbers the sources in
// tree order and replaces the decoder's whole list with the tree, then lets the side panel read
// its sources again.
class VideoSourceManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoSourceManageWidget(QWidget *parent = nullptr);
    ~VideoSourceManageWidget() override;

    // The list Save sends: one group per top-level row, the sources numbered from 0.
    com::kq::protobuf::VideoSourceGroupManage groupsFromTree() const;

    Ui::VideoSourceManageWidget *ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButtonRefresh_clicked();
    void on_pushButtonAddGroup_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonDelete_clicked();
    void on_pushButtonClear_clicked();
    void on_pushButtonSave_clicked();
    void on_treeWidgetVideoSource_itemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    void initConnect();
    // Column 0's data and columns 1 to 4 from the record.
    static void writeSource(QTreeWidgetItem *item, const com::kq::protobuf::VideoSource &source);

    Ui::VideoSourceManageWidget *m_ui;
};
