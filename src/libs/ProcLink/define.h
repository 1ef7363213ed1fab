#pragma once

#include "proclink_export.h"

#include <QColor>
#include <QFont>
#include <QMetaEnum>
#include <QObject>
#include <QString>

#include <list>
#include <map>
#include <set>

// Records and enums of a video wall processor as the whole client sees it.
// Indexes are 0-based here (-1 = none); the protocol layer converts to the
// 1-based numbering of the wire. Records kept in sets are ordered by their key.
class PROCLINK_EXPORT NET_SDK : public QObject
{
    Q_OBJECT

public:
    explicit NET_SDK(QObject *parent = nullptr) : QObject(parent) {}
    ~NET_SDK() override = default;

    // Chassis sizes: the two numbers of a name are the input and output port counts.
    enum _DEVICE_TYPE {
        _G0 = 0,
        _A0 = 1,
        _04_04 = 16,
        _08_08 = 32,
        _12_12 = 48,
        _24_24 = 64,
        _36_36 = 80,
        _80_80 = 96,
        _Invalid = 255
    };
    Q_ENUM(_DEVICE_TYPE)

    // Card type codes; values between the named ones occur on the wire and are kept as they are.
    enum _CARD_TYPE {
        __NULL = 0,
        HDMI = 1,
        DVI = 2,
        VGA = 3,
        SDI = 4,
        HDBT = 5,
        IP_DECODER = 6,
        HDMI_4K = 17,
        HDMI_4K60 = 24,
        VALID_4K_END = 33,
        VALID_MAX = 254,
        TOTAL = 254
    };
    Q_ENUM(_CARD_TYPE)

    // Fan level sent with "{SetFanRpm:".
    enum _FAN_SPEED {
        FAN_LOW = 1,
        FAN_MIDDLE = 2,
        FAN_HIGH = 3
    };

    typedef struct _NET_CFG {
        QString ip;
        QString mac;
        QString submask;
        QString gateway;
        int port = 5000;
    } NET_CFG, *PNET_CFG;

    typedef struct _DEV_INFO {
        int mode = 2;
        int type = _12_12;
        QString name;
        QString serial;
        int fanRpm = FAN_MIDDLE;
        int baudrate = 115200;
        int inputCardCount = 0;
        int inputCount = 0;
        int outputCardCount = 0;
        int outputCount = 0;
        int standby = 0;
        bool join = false;
        int m = 1;
        int n = 1;
        QString lcdLine1Disp;
        QString lcdLine2Disp;
        QString edidDef1Name;
        QString edidDef2Name;
        QString ctrlHw;
        QString ctrlMcu;
        QString ctrlFpga;
        QString keyboardHw;
        QString keyboardMcu;
    } DEV_INFO, *PDEV_INFO;

    typedef struct _CARD_SLOT_INFO {
        int index = -1;
        int type = __NULL;
        QString hw;
        QString mcu;
        QString fpga;

        // The label the operator sees: the card name and the 1-based slot ("HDMI-1").
        QString name() const
        {
            return QStringLiteral("%1-%2").arg(getDefaultCardName(static_cast<_CARD_TYPE>(type))).arg(index + 1);
        }

        bool operator<(const _CARD_SLOT_INFO &other) const { return index < other.index; }
    } CARD_SLOT_INFO, *PCARD_SLOT_INFO;

    typedef struct _CARD_AUDIO_INFO {
        bool dmute = true;
        int dgain = 20;
        bool amute = true;
        int again = 20;
    } CARD_AUDIO_INFO, *PCARD_AUDIO_INFO;

    typedef struct _CARD_OSD_INFO {
        _CARD_OSD_INFO()
        {
            font.setPointSize(48);
        }

        QString content;
        bool uploadFlag = false;
        QFont font;
        bool visible = false;
        bool transparent = false;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        QColor foreground = Qt::white;
        QColor background = Qt::blue;
    } CARD_OSD_INFO, *PCARD_OSD_INFO;

    typedef struct _INPUTCARD_CLIP_INFO {
        int index;
        int x;
        int y;
        int w;
        int h;

        bool operator<(const _INPUTCARD_CLIP_INFO &other) const { return index < other.index; }
    } INPUTCARD_CLIP_INFO, *PINPUTCARD_CLIP_INFO;

    typedef struct _CARD_PORT_INFO {
        int index = -1;
        int card = -1;
        bool direction = false;
        int type = __NULL;
        int screenGroup = -1;
        bool signal = false;
        int videoMode = 0;
        int ores = -1;
        int edid = -1;
        QString name;
        int width = 1920;
        int height = 1080;
        int scanMode = 0;
        std::set<_INPUTCARD_CLIP_INFO> clips;
        _CARD_OSD_INFO osd;
        _CARD_AUDIO_INFO audio;
        QString extVer;
        QString ip;

        // The name the operator sees: the processor's name, else the card name, the 1-based
        // card slot and port ("HDMI 3-2"). The generated text is kept in `name`, so a
        // second call returns it unchanged. (The field `name` takes the plain spelling.)
        QString displayName()
        {
            if (!name.isEmpty())
                return name;
            name = getDefaultCardName(static_cast<_CARD_TYPE>(type));
            if (index < 0)
                return name;
            const int position = index % 4;
            // Cards of these types carry ports at positions 0 and 2 only: position 2 is port 2.
            const bool twoPort = type == IP_DECODER || (type >= 17 && type <= 23);
            const int number = (twoPort && position == 2) ? 2 : position + 1;
            name += QStringLiteral(" %1-%2").arg(index / 4 + 1).arg(number);
            return name;
        }

        bool operator<(const _CARD_PORT_INFO &other) const { return index < other.index; }
    } CARD_PORT_INFO, *PCARD_PORT_INFO;

    typedef struct _SCREEN_MAP_INFO {
        int index;
        int screenGroup;
        int outch;
        int x;
        int y;
        int w;
        int h;
        double spacing;

        bool operator<(const _SCREEN_MAP_INFO &other) const { return index < other.index; }
    } SCREEN_MAP_INFO, *PSCREEN_MAP_INFO;

    typedef struct _SCREEN_GROUP_INFO {
        int index = -1;
        QString name;
        bool enabled = false;
        int type = 0;
        int row = 2;
        int col = 2;
        int subRow = 2;
        int subCol = 2;
        int hspacing = 0;
        int vspacing = 0;
        int brightness = 50;
        int mode = 0;
        bool bkgValid = false;
        bool pollingStatus = false;
        int pollingIndex = -1;
        int timeCycle = 10;
        std::list<int> pollingList;
        std::set<_SCREEN_MAP_INFO> cells;
        int res = -1;

        bool operator<(const _SCREEN_GROUP_INFO &other) const { return index < other.index; }
    } SCREEN_GROUP_INFO, *PSCREEN_GROUP_INFO;

    typedef struct _SCREEN_OSD_INFO {
        _SCREEN_OSD_INFO()
        {
            font.setPointSize(255);
        }

        int index = -1;
        bool uploadFlag = false;
        QString content;
        bool visible = false;
        bool transparent = true;
        QColor foreground = Qt::white;
        QColor background = Qt::blue;
        QFont font;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int speed = 0;
        int mode = 0;
    } SCREEN_OSD_INFO, *PSCREEN_OSD_INFO;

    // A window on a wall; ordered by group first, then by window index.
    typedef struct _WINDOW_INFO {
        int windowIndex = -1;
        int screenGroup = -1;
        int zIndex = -1;
        int source = -1;
        int cropIndex = -1;
        int x = 0;
        int y = 0;
        int w = 1920;
        int h = 1080;
        bool prop2 = false;
        bool max = false;
        bool lock = false;
        bool bkg = false;
        bool prop4 = false;
        int rev = 1;

        bool operator<(const _WINDOW_INFO &other) const
        {
            if (screenGroup != other.screenGroup)
                return screenGroup < other.screenGroup;
            return windowIndex < other.windowIndex;
        }
    } WINDOW_INFO, *PWINDOW_INFO;

    typedef struct _SCENE_INFO {
        int index = -1;
        QString name;
        int screenGroup = -1;
        int pollingMark = -1;
        int fileParam1 = 0;
        int fileParam2 = 0;
        int fileParam3 = 0;
        int fileParam4 = 0;
        int fileParam5 = 0;
        int fileParam6 = 0;
        std::set<_WINDOW_INFO> windows;
        std::map<int, int> routing;

        bool operator<(const _SCENE_INFO &other) const { return index < other.index; }
    } SCENE_INFO, *PSCENE_INFO;

    typedef struct _RESOLUTION_INFO {
        int index;
        QString name;
        int timing;
        int HFront;
        int VFront;
        int HBack;
        int VBack;
        int HActive;
        int VActive;
        int HTotal;
        int VTotal;
        int HSync;
        int HPolarity;
        int VSync;
        int VPolarity;
        double ClockRate;
        int Fps;
        int DClock;
        int MClock;

        bool operator<(const _RESOLUTION_INFO &other) const { return index < other.index; }
    } RESOLUTION_INFO, *PRESOLUTION_INFO;

    typedef struct _USER_INFO {
        int index = -1;
        QString name;
        QString password;
        QString comment;
        // Flag 0: account enabled; flags 1 to 15: the operator's rights.
        bool flags[16] = {true, true, true, true, true, true, true, true,
                          true, true, true, true, true, true, true, true};

        bool operator<(const _USER_INFO &other) const { return index < other.index; }
    } USER_INFO, *PUSER_INFO;

    typedef struct _INPUT_GROUP_INFO {
        int index = -1;
        QString name;
        std::set<int> inputs;

        bool operator<(const _INPUT_GROUP_INFO &other) const { return index < other.index; }
    } INPUT_GROUP_INFO, *PINPUT_GROUP_INFO;

    // Window id on the wire: group * 4000 + window * 4 + 1.
    static constexpr int windowId(int screenGroup, int windowIndex)
    {
        return screenGroup * 4000 + windowIndex * 4 + 1;
    }
    static constexpr int windowGroupFromId(int id) { return (id - 1) / 4000; }
    static constexpr int windowIndexFromId(int id) { return ((id - 1) % 4000) / 4; }
    static constexpr int windowIndexFromId(int id, int screenGroup)
    {
        return (id - 1 - screenGroup * 4000) / 4;
    }

    // A slot holds a usable card for the types 1 to 253.
    static constexpr bool isCardPresent(int type) { return type >= 1 && type <= 253; }

    // Whether port position n (0 to 3) exists on a card of the given type.
    static constexpr bool isPortPresent(int type, int n, bool input)
    {
        if (type >= 17 && type <= 23)
            return n == 0 || n == 2;
        if (type >= 24 && type <= 32)
            return n == 0;
        if (input && type == IP_DECODER)
            return n == 0 || n == 2;
        return n >= 0 && n <= 3;
    }

    // Card name of a type code: the enum key with "__" prefix dropped, "_" as "-", "4K60" as
    // "4K@60"; "IP-Decoder" for 6; empty for codes without a key.
    static QString getDefaultCardName(_CARD_TYPE type)
    {
        const QMetaEnum meta = QMetaEnum::fromType<_CARD_TYPE>();
        QString text = QString::fromLatin1(meta.valueToKey(type));
        const int cut = text.indexOf(QLatin1String("__"));
        if (cut >= 0)
            text = text.mid(cut + 2);
        text.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (text.contains(QLatin1String("4K60")))
            text.replace(QLatin1String("4K60"), QLatin1String("4K@60"));
        if (text.contains(QLatin1String("GSV"))) {
            text.remove(QLatin1String("GSV-"));
            text += QLatin1String("-VS");
        }
        if (type == IP_DECODER)
            text = QStringLiteral("IP-Decoder");
        return text;
    }

    // Number of z layers a window occupies, by the card type of its input.
    static constexpr int layerUnits(int type)
    {
        if (type >= 24 && type <= 32)
            return 4;
        if (type >= 17 && type <= 23)
            return 2;
        return 1;
    }
};

Q_DECLARE_METATYPE(NET_SDK::WINDOW_INFO)
Q_DECLARE_METATYPE(NET_SDK::SCENE_INFO)
Q_DECLARE_METATYPE(NET_SDK::SCREEN_OSD_INFO)
Q_DECLARE_METATYPE(NET_SDK::NET_CFG)
