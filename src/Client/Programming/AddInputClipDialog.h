#pragma once

#include <FancyDialog.h>

class AddInputClipWidget;

// Defines one clip (crop rectangle, 0 to 3) of one input: the operator sets it in source
// pixels over the input's live picture (black when the input is not previewed). Accepted only
// once the processor stored the clip.
class AddInputClipDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddInputClipDialog(QWidget *parent = nullptr);
    AddInputClipDialog(const QString &text, QWidget *parent = nullptr);

    void setIndexCard(int index);
    void setIndexClip(int index);

    AddInputClipWidget *clipWidget() const { return m_widget; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AddInputClipWidget *m_widget = nullptr;
};
