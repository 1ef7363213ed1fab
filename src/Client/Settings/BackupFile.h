#pragma once

#include "define.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <set>

class QDataStream;

// A configuration backup file: a snapshot of one processor's configuration, written by the
// backup page and played back into a processor of the same model. It is a Qt 5.13 data stream
// (big-endian): the magic number, the format version word of "1.0.0.4", the device properties,
// the network settings, the resolution list, the accounts, the input groups, the screen groups
// and the scenes, then the matrix part (scene table and routing) of a processor in matrix mode
// or the open windows of one in splicing mode. There is no section table and no checksum.
//
// The reader takes nothing on trust: a file is used only once every section has been read
// whole, the stream ends with the mode part, and contentProblem() finds nothing that could not
// go into a command for the connected processor.
class BackupFile
{
public:
    static constexpr qint32 kMagic = 0x20221125;
    static constexpr const char *kVersion = "1.0.0.4";
    // Far above what 128 scenes of many windows take; larger files are not read.
    static constexpr qint64 kMaxSize = 64 * 1024 * 1024;
    // Scene numbers the processor keeps (0-based).
    static constexpr int kMaxScenes = 128;
    // Window indexes that fit the window id (group * 4000 + window * 4 + 1).
    static constexpr int kMaxWindows = 1000;

    enum class Status { Valid, BadMagic, BadVersion, Invalid };

    // The port counts of the connected processor that bound the file's indexes.
    struct Limits {
        int inputs = 0;
        int outputs = 0;
    };

    NET_SDK::_DEV_INFO device;
    NET_SDK::_NET_CFG network;
    std::set<NET_SDK::RESOLUTION_INFO> resolutions;
    std::set<NET_SDK::USER_INFO> users;
    std::set<NET_SDK::INPUT_GROUP_INFO> inputGroups;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> screenGroups;
    std::set<NET_SDK::_SCENE_INFO> scenes;
    // Matrix part: the processor's matrix scene table as "{Qscene}" returned it (kept byte for
    // byte) and the routing, output to input.
    QByteArray sceneTable;
    std::map<int, int> routing;
    // Splicing part: the open windows of every screen group.
    std::set<NET_SDK::_WINDOW_INFO> windows;

    bool isMatrix() const { return device.mode == 1; }

    // Reads the magic, the version word (logged) and the device properties.
    Status readHead(QDataStream &in);
    // Reads the sections after the device properties, with the mode part of the device's mode.
    // Invalid when a section is cut short, a count is larger than the bytes behind it, a text or
    // the scene table that must be there is null, the two lengths of the scene table differ, or
    // bytes follow the mode part.
    Status readBody(QDataStream &in);
    // Reads a whole file held in memory.
    Status read(const QByteArray &bytes);

    // The first value that must not reach the processor, named by section and record (never by
    // its content); empty when there is none. Texts that go into command lines carry no CR, LF,
    // "{" or "}"; addresses are dotted IPv4 addresses, the MAC six hex pairs; indexes, levels and
    // ports lie in the processor's ranges.
    QString contentProblem(const Limits &limits) const;

    // Same model as the processor: mode, device type and the input and output card counts.
    bool sameModel(const NET_SDK::_DEV_INFO &processor) const;

    // The whole file.
    void write(QDataStream &out) const;
    QByteArray toBytes() const;

    // The format version word ("1.0.0.4" packed four bits a number: 0x01000004).
    static qint32 versionWord();
};
