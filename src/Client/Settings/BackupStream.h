#pragma once

#include "define.h"

#include <QDataStream>

#include <set>

// Stream forms of the records that only the configuration backup file carries: the device
// properties, the screen groups with their cells and polling plans, and the scenes with their
// windows (the other records keep the forms of the device list files, RecordStream.h).
//
// Readers assign a record only when it was read whole. Every count is checked against the
// bytes the stream still holds before anything is read for it: a count that cannot fit marks
// the stream ReadCorruptData, a record cut short ReadPastEnd; callers test in.status().
QDataStream &operator<<(QDataStream &out, const NET_SDK::_DEV_INFO &device);
QDataStream &operator>>(QDataStream &in, NET_SDK::_DEV_INFO &device);
QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCREEN_MAP_INFO &cell);
QDataStream &operator>>(QDataStream &in, NET_SDK::_SCREEN_MAP_INFO &cell);
QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCREEN_GROUP_INFO &group);
QDataStream &operator>>(QDataStream &in, NET_SDK::_SCREEN_GROUP_INFO &group);
QDataStream &operator<<(QDataStream &out, const NET_SDK::_SCENE_INFO &scene);
QDataStream &operator>>(QDataStream &in, NET_SDK::_SCENE_INFO &scene);

// Sets: a qint32 count, then the records in set order. The readers insert each record read
// (a repeated key keeps the first); a count of 0 or less reads nothing more.
QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups);
QDataStream &operator>>(QDataStream &in, std::set<NET_SDK::_SCREEN_GROUP_INFO> &groups);
QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_SCENE_INFO> &scenes);
QDataStream &operator>>(QDataStream &in, std::set<NET_SDK::_SCENE_INFO> &scenes);
QDataStream &operator<<(QDataStream &out, const std::set<NET_SDK::_WINDOW_INFO> &windows);

namespace BackupStream {

// Smallest stream forms (texts empty, no lists), for the count checks.
constexpr int kCellSize = 7 * 4 + 8;
constexpr int kGroupSize = 4 + 4 + 1 + 9 * 4 + 1 + 4 + 1 + 4 + 4 + 4 + 4;
constexpr int kSceneSize = 4 + 4 + 4 + 6 * 4 + 4;

// The record a cell or a scene window is read over.
NET_SDK::_SCREEN_MAP_INFO defaultCell();

} // namespace BackupStream
