#pragma once

// Pauses the heartbeat of the processor link while it lives (when the link
// manages the heartbeat around requests). Internal to the library.
class AutoHeart
{
public:
    AutoHeart();
    ~AutoHeart();

    AutoHeart(const AutoHeart &) = delete;
    AutoHeart &operator=(const AutoHeart &) = delete;
};
