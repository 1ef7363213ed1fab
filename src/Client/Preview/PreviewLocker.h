#pragma once

// Pauses the live preview around a long transfer (background and caption uploads, restores,
// upgrades): the players stop when it is made and play again exactly once, at startPlay() or
// at the end of its scope, whichever comes first. Both steps look at whether the preview is
// on at that moment.
class PreviewLocker
{
public:
    PreviewLocker();
    ~PreviewLocker();
    PreviewLocker(const PreviewLocker &) = delete;
    PreviewLocker &operator=(const PreviewLocker &) = delete;

    void startPlay();

private:
    bool m_restarted = false;
};
