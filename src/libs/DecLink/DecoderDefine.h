#pragma once

#include "declink_export.h"

#include <QByteArray>
#include <QtGlobal>

// Frame header of the decoder protocol: 24 bytes, little-endian, ahead of every body.
typedef struct _DECODER_MSG_HEAD_T
{
    qint64 MSG_ID = 0;         // request identifier, echoed by the reply
    quint8 MSG_TYPE = 0;       // message class
    quint8 MSG_SUBTYPE = 0;    // operation within the class
    quint8 MSG_RET_CODE = 0;   // 0 in requests, the decoder's result in replies (1 success)
    quint8 RESERVED1 = 0;
    quint32 MSG_SIZE = 0;      // length of the body that follows
    quint8 RESERVED2[8] = {};
} DECODER_MSG_HEAD_T, *PDECODER_MSG_HEAD_T;

namespace DecoderFrame {
constexpr int HeadSize = 24;

// The 24 wire bytes of a header.
DECLINK_EXPORT QByteArray encodeHead(const DECODER_MSG_HEAD_T &head);
// Reads a header from the first 24 bytes; false when fewer are given.
DECLINK_EXPORT bool decodeHead(const QByteArray &bytes, DECODER_MSG_HEAD_T *head);
} // namespace DecoderFrame

// Message classes (MSG_TYPE) and their operations (MSG_SUBTYPE).
enum _DECODER_MSG_TYPE {
    DECODER_MSG_LOGIN = 1,
    DECODER_MSG_CONTROL = 2,
    DECODER_MSG_QUERY = 3,
    DECODER_MSG_SETTING = 4,
    DECODER_MSG_HEARTBEAT = 253,
};

enum _DECODER_MSG_SUBTYPE {
    DECODER_CONTROL_REBOOT = 1,
    DECODER_CONTROL_RESTORE_FACTORY = 2,
    DECODER_CONTROL_HOLD = 3,          // always waited for the long control wait
    DECODER_CONTROL_VIEW_MODE = 5,

    DECODER_QUERY_NETWORK = 1,
    DECODER_QUERY_ONVIF_SEARCH = 2,
    DECODER_QUERY_VIDEO_SOURCE = 3,
    DECODER_QUERY_DECODER = 4,
    DECODER_QUERY_VERSION = 7,

    DECODER_SET_NETWORK = 1,
    DECODER_SET_VIDEO_SOURCE = 3,
    DECODER_SET_DECODER = 4,
    DECODER_SET_CLOSE_CHANNEL = 6,
};

// Channel grid of a decoder: N means N x N channels.
enum _DECODER_WINDOW_STYLE {
    DECODER_WINDOW_STYLE_1 = 1,
    DECODER_WINDOW_STYLE_2,
    DECODER_WINDOW_STYLE_3,
    DECODER_WINDOW_STYLE_4,
    DECODER_WINDOW_STYLE_5,
    DECODER_WINDOW_STYLE_6,
    DECODER_WINDOW_STYLE_7,
    DECODER_WINDOW_STYLE_8,
};

// Subtype of a PTZ control message.
enum _MSG_DECODER_CONTROL_TYPE {
    DECODER_PTZ_STOP = 100,
    DECODER_PTZ_UP = 101,
    DECODER_PTZ_DOWN = 102,
    DECODER_PTZ_LEFT = 103,
    DECODER_PTZ_RIGHT = 104,
};

// Results of DecoderCommunication::sendData other than the decoder's own failure codes.
enum _DECODER_SEND_RESULT {
    DECODER_SEND_LOCKED = 0,          // another request holds the request lock
    DECODER_SEND_OK = 1,
    DECODER_SEND_SOCKET_DOWN = 14,    // the socket is not connected
    DECODER_SEND_WRITE_FAIL = 16,     // header or body not written whole
    DECODER_SEND_REPLY_BROKEN = 17,   // reply header incomplete or body stopped arriving
    DECODER_SEND_TIMEOUT = 18,        // no reply byte within the wait
    DECODER_SEND_BODY_TOO_LARGE = 19, // reply announces a body above the bound
    DECODER_SEND_SIZE_MISMATCH = 27,  // MSG_SIZE differs from the body length
    DECODER_SEND_NOT_LOGGED_IN = 34,  // no decoder link
};
