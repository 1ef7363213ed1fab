#include "ChassisDescription.h"

#include "FakeChassis.h"
#include "JsonLines.h"
#include "define.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSet>

namespace {

// Card types a chassis file may name: every named code of a present card.
int cardTypeOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        const int type = int(number);
        return type == number && type >= 1 && type <= 253 ? type : -1;
    }
    const QByteArray key = value.toString().toLatin1();
    bool ok = false;
    const int type = QMetaEnum::fromType<NET_SDK::_CARD_TYPE>().keyToValue(key.constData(), &ok);
    return ok && type >= 1 && type <= 253 && key != "VALID_4K_END" ? type : -1;
}

// Chassis sizes: the device types whose name carries an input and an output count.
int deviceTypeOf(const QString &name)
{
    const QByteArray key = "_" + name.toLatin1();
    bool ok = false;
    const int type = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>().keyToValue(key.constData(), &ok);
    return ok && FakeChassis::portCount(type) > 0 ? type : -1;
}

QStringList sizeNames()
{
    QStringList names;
    const QMetaEnum meta = QMetaEnum::fromType<NET_SDK::_DEVICE_TYPE>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (FakeChassis::portCount(meta.value(i)) > 0)
            names << QString::fromLatin1(meta.key(i)).mid(1);
    }
    return names;
}

// Reads members of one JSON object and remembers the first thing that is wrong.
class Reader
{
public:
    Reader(const JsonLines &lines, const QString &fileName, QString *error)
        : m_lines(lines), m_fileName(fileName), m_error(error)
    {
    }

    bool fail(const QString &path, const QString &what)
    {
        if (m_error->isEmpty())
            *m_error = QStringLiteral("%1:%2: %3").arg(m_fileName).arg(m_lines.line(path)).arg(what);
        return false;
    }

    bool object(const QJsonValue &value, const QString &path, const QStringList &allowed, QJsonObject *out)
    {
        if (!value.isObject())
            return fail(path, QStringLiteral("%1 must be an object").arg(name(path)));
        *out = value.toObject();
        for (auto it = out->constBegin(); it != out->constEnd(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(path + '/' + it.key(), QStringLiteral("unknown key \"%1\" (known: %2)")
                                                       .arg(it.key(), allowed.join(QStringLiteral(", "))));
        }
        return true;
    }

    bool array(const QJsonObject &object, const QString &path, const QString &key, QJsonArray *out)
    {
        if (!object.contains(key)) {
            *out = QJsonArray();
            return true;
        }
        if (!object.value(key).isArray())
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be a list").arg(key));
        *out = object.value(key).toArray();
        return true;
    }

    bool integer(const QJsonObject &object, const QString &path, const QString &key, int min, int max, int *out,
                 bool required = true)
    {
        if (!object.contains(key)) {
            if (!required)
                return true;
            return fail(path, QStringLiteral("%1 has no \"%2\"").arg(name(path), key));
        }
        const QJsonValue value = object.value(key);
        const double number = value.toDouble();
        if (!value.isDouble() || number != double(qint64(number)) || number < min || number > max)
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                                              .arg(key).arg(min).arg(max));
        *out = int(number);
        return true;
    }

    bool text(const QJsonObject &object, const QString &path, const QString &key, QString *out)
    {
        if (!object.contains(key))
            return true;
        if (!object.value(key).isString())
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be a text").arg(key));
        *out = object.value(key).toString();
        return true;
    }

    bool flag(const QJsonObject &object, const QString &path, const QString &key, bool *out)
    {
        if (!object.contains(key))
            return true;
        if (!object.value(key).isBool())
            return fail(path + '/' + key, QStringLiteral("\"%1\" must be true or false").arg(key));
        *out = object.value(key).toBool();
        return true;
    }

private:
    static QString name(const QString &path)
    {
        return path.isEmpty() ? QStringLiteral("the chassis") : QStringLiteral("\"%1\"").arg(path.mid(1));
    }

    const JsonLines &m_lines;
    QString m_fileName;
    QString *m_error;
};

// Wire indexes: port p (1-based) sits on slot (p - 1) / 4 + 1 at position (p - 1) % 4.
const ChassisDescription::Card *cardOf(const QList<ChassisDescription::Card> &cards, int port)
{
    for (const ChassisDescription::Card &card : cards) {
        if (card.slot == (port - 1) / 4 + 1)
            return &card;
    }
    return nullptr;
}

bool portExists(const QList<ChassisDescription::Card> &cards, int port, bool input)
{
    const ChassisDescription::Card *card = cardOf(cards, port);
    return card && FakeChassis::portExists(card->type, (port - 1) % 4, input);
}

} // namespace

QStringList ChassisDescription::examples()
{
    return {QStringLiteral("splicing"), QStringLiteral("matrix")};
}

bool ChassisDescription::load(const QString &fileNameOrExample)
{
    const QString fileName = examples().contains(fileNameOrExample)
        ? QStringLiteral(":/chassis/%1.json").arg(fileNameOrExample)
        : fileNameOrExample;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_fileName = fileName;
        m_error = QStringLiteral("%1: cannot be read: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        return false;
    }
    return parse(file.readAll(), fileName);
}

bool ChassisDescription::parse(const QByteArray &text, const QString &fileName)
{
    *this = ChassisDescription();
    m_fileName = fileName;
    const QString shownName = QDir::toNativeSeparators(fileName);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QPair<int, int> at = JsonLines::position(text, parseError.offset);
        m_error = QStringLiteral("%1:%2:%3: not valid JSON: %4")
                      .arg(shownName).arg(at.first).arg(at.second).arg(parseError.errorString());
        return false;
    }
    const JsonLines lines(text);
    Reader read(lines, shownName, &m_error);

    QJsonObject top;
    if (!read.object(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), QString(),
                     {QStringLiteral("description"), QStringLiteral("mode"), QStringLiteral("chassis"),
                      QStringLiteral("advancedControlCard"), QStringLiteral("inputCards"),
                      QStringLiteral("outputCards"), QStringLiteral("walls"), QStringLiteral("windows"),
                      QStringLiteral("routes")},
                     &top))
        return false;
    QString mode;
    QString size;
    if (!read.text(top, QString(), QStringLiteral("description"), &description)
        || !read.text(top, QString(), QStringLiteral("mode"), &mode)
        || !read.text(top, QString(), QStringLiteral("chassis"), &size)
        || !read.flag(top, QString(), QStringLiteral("advancedControlCard"), &advancedControlCard))
        return false;
    if (mode != QLatin1String("splicing") && mode != QLatin1String("matrix"))
        return read.fail(top.contains(QStringLiteral("mode")) ? QStringLiteral("/mode") : QString(),
                         QStringLiteral("\"mode\" must be \"splicing\" or \"matrix\""));
    matrix = mode == QLatin1String("matrix");
    deviceType = deviceTypeOf(size);
    if (deviceType < 0)
        return read.fail(top.contains(QStringLiteral("chassis")) ? QStringLiteral("/chassis") : QString(),
                         QStringLiteral("\"chassis\" must be one of %1").arg(sizeNames().join(QStringLiteral(", "))));
    const int ports = portsPerSide();
    const int slotCount = ports / 4;

    for (const bool input : {true, false}) {
        const QString key = input ? QStringLiteral("inputCards") : QStringLiteral("outputCards");
        QList<Card> &cards = input ? inputCards : outputCards;
        QJsonArray list;
        if (!read.array(top, QString(), key, &list))
            return false;
        for (int i = 0; i < list.size(); ++i) {
            const QString path = QStringLiteral("/%1/%2").arg(key).arg(i);
            QJsonObject element;
            Card card;
            if (!read.object(list.at(i), path, {QStringLiteral("slot"), QStringLiteral("type"), QStringLiteral("names")},
                             &element)
                || !read.integer(element, path, QStringLiteral("slot"), 1, slotCount, &card.slot))
                return false;
            for (const Card &other : qAsConst(cards)) {
                if (other.slot == card.slot)
                    return read.fail(path + QStringLiteral("/slot"),
                                     QStringLiteral("slot %1 holds two cards").arg(card.slot));
            }
            if (!element.contains(QStringLiteral("type")))
                return read.fail(path, QStringLiteral("the card in slot %1 has no \"type\"").arg(card.slot));
            card.type = cardTypeOf(element.value(QStringLiteral("type")));
            if (card.type < 0)
                return read.fail(path + QStringLiteral("/type"),
                                 QStringLiteral("no such card type (HDMI, DVI, VGA, SDI, HDBT, IP_DECODER, HDMI_4K, "
                                                "HDMI_4K60 or a code from 1 to 253)"));
            if (!input && card.type == NET_SDK::IP_DECODER)
                return read.fail(path + QStringLiteral("/type"), QStringLiteral("an IP decoder card is an input card"));
            QJsonArray names;
            if (!read.array(element, path, QStringLiteral("names"), &names))
                return false;
            int existing = 0;
            for (int n = 0; n < 4; ++n)
                existing += FakeChassis::portExists(card.type, n, input) ? 1 : 0;
            if (names.size() > existing)
                return read.fail(path + QStringLiteral("/names"),
                                 QStringLiteral("%1 names for a card with %2 ports").arg(names.size()).arg(existing));
            for (int n = 0; n < names.size(); ++n) {
                if (!names.at(n).isString())
                    return read.fail(QStringLiteral("%1/names/%2").arg(path).arg(n),
                                     QStringLiteral("a port name must be a text"));
                card.names << names.at(n).toString();
            }
            cards << card;
        }
    }

    QJsonArray list;
    if (!read.array(top, QString(), QStringLiteral("walls"), &list))
        return false;
    if (matrix && !list.isEmpty())
        return read.fail(QStringLiteral("/walls"), QStringLiteral("a matrix processor has no walls"));
    QMap<int, int> wallOfOutputCard;
    for (int i = 0; i < list.size(); ++i) {
        const QString path = QStringLiteral("/walls/%1").arg(i);
        QJsonObject element;
        Wall wall;
        wall.name = QStringLiteral("Wall %1").arg(i + 1);
        if (!read.object(list.at(i), path,
                         {QStringLiteral("name"), QStringLiteral("rows"), QStringLiteral("columns"),
                          QStringLiteral("outputs"), QStringLiteral("screenWidth"), QStringLiteral("screenHeight")},
                         &element)
            || !read.text(element, path, QStringLiteral("name"), &wall.name)
            || !read.integer(element, path, QStringLiteral("rows"), 1, ports, &wall.rows)
            || !read.integer(element, path, QStringLiteral("columns"), 1, ports, &wall.columns)
            || !read.integer(element, path, QStringLiteral("screenWidth"), 64, 8192, &wall.screenWidth, false)
            || !read.integer(element, path, QStringLiteral("screenHeight"), 64, 8192, &wall.screenHeight, false))
            return false;
        QJsonArray outputs;
        if (!read.array(element, path, QStringLiteral("outputs"), &outputs))
            return false;
        if (outputs.size() != wall.rows * wall.columns)
            return read.fail(path + QStringLiteral("/outputs"),
                             QStringLiteral("%1 x %2 screens need %3 outputs, the list has %4")
                                 .arg(wall.rows).arg(wall.columns).arg(wall.rows * wall.columns).arg(outputs.size()));
        for (int k = 0; k < outputs.size(); ++k) {
            const QString at = QStringLiteral("%1/outputs/%2").arg(path).arg(k);
            const double number = outputs.at(k).toDouble();
            const int output = int(number);
            if (!outputs.at(k).isDouble() || number != output || output < 1 || output > ports)
                return read.fail(at, QStringLiteral("an output must be a number from 1 to %1").arg(ports));
            if (!portExists(outputCards, output, false))
                return read.fail(at, QStringLiteral("output %1 is not on a card of this chassis").arg(output));
            const int card = (output - 1) / 4;
            if (wallOfOutputCard.value(card, i) != i)
                return read.fail(at, QStringLiteral("output %1 is on the output card of wall %2; a card serves one wall")
                                         .arg(output).arg(wallOfOutputCard.value(card) + 1));
            if (wall.outputs.contains(output))
                return read.fail(at, QStringLiteral("output %1 is listed twice").arg(output));
            wallOfOutputCard.insert(card, i);
            wall.outputs << output;
        }
        walls << wall;
    }

    if (!read.array(top, QString(), QStringLiteral("windows"), &list))
        return false;
    if (matrix && !list.isEmpty())
        return read.fail(QStringLiteral("/windows"), QStringLiteral("a matrix processor has no windows"));
    for (int i = 0; i < list.size(); ++i) {
        const QString path = QStringLiteral("/windows/%1").arg(i);
        QJsonObject element;
        Window window;
        if (!read.object(list.at(i), path,
                         {QStringLiteral("wall"), QStringLiteral("input"), QStringLiteral("x"), QStringLiteral("y"),
                          QStringLiteral("width"), QStringLiteral("height")},
                         &element)
            || !read.integer(element, path, QStringLiteral("wall"), 1, qMax(1, walls.size()), &window.wall)
            || !read.integer(element, path, QStringLiteral("input"), 1, ports, &window.input)
            || !read.integer(element, path, QStringLiteral("x"), 0, 65535, &window.x, false)
            || !read.integer(element, path, QStringLiteral("y"), 0, 65535, &window.y, false)
            || !read.integer(element, path, QStringLiteral("width"), 1, 65535, &window.width, false)
            || !read.integer(element, path, QStringLiteral("height"), 1, 65535, &window.height, false))
            return false;
        if (walls.isEmpty())
            return read.fail(path + QStringLiteral("/wall"), QStringLiteral("there is no wall to put a window on"));
        if (!portExists(inputCards, window.input, true))
            return read.fail(path + QStringLiteral("/input"),
                             QStringLiteral("input %1 is not on a card of this chassis").arg(window.input));
        windows << window;
    }

    if (!read.array(top, QString(), QStringLiteral("routes"), &list))
        return false;
    if (!matrix && !list.isEmpty())
        return read.fail(QStringLiteral("/routes"), QStringLiteral("routes belong to a matrix processor"));
    for (int i = 0; i < list.size(); ++i) {
        const QString path = QStringLiteral("/routes/%1").arg(i);
        QJsonObject element;
        Route route;
        if (!read.object(list.at(i), path, {QStringLiteral("output"), QStringLiteral("input")}, &element)
            || !read.integer(element, path, QStringLiteral("output"), 1, ports, &route.output)
            || !read.integer(element, path, QStringLiteral("input"), 1, ports, &route.input))
            return false;
        if (!portExists(outputCards, route.output, false))
            return read.fail(path + QStringLiteral("/output"),
                             QStringLiteral("output %1 is not on a card of this chassis").arg(route.output));
        if (!portExists(inputCards, route.input, true))
            return read.fail(path + QStringLiteral("/input"),
                             QStringLiteral("input %1 is not on a card of this chassis").arg(route.input));
        routes << route;
    }
    return true;
}

bool ChassisDescription::hasDecoderCard() const
{
    for (const Card &card : inputCards) {
        if (card.type == NET_SDK::IP_DECODER)
            return true;
    }
    return false;
}

int ChassisDescription::portsPerSide() const
{
    return FakeChassis::portCount(deviceType);
}

void ChassisDescription::applyTo(FakeChassis *chassis, const QString &decoderAddress) const
{
    chassis->setDevice(matrix ? 1 : 2, reportedType());
    chassis->setAdvanced(advancedControlCard);
    for (const bool input : {true, false}) {
        for (const Card &card : input ? inputCards : outputCards) {
            const FakeChassis::Card versions{card.type, QStringLiteral("V1.0"), QStringLiteral("V1.0"),
                                             QStringLiteral("V1.0")};
            const int slot = card.slot - 1;
            if (input)
                chassis->setInputCard(slot, versions);
            else
                chassis->setOutputCard(slot, versions);
            if (input && card.type == NET_SDK::IP_DECODER)
                chassis->setDecoderCard(slot, decoderAddress, QStringLiteral("1.0.0"));
            int named = 0;
            for (int n = 0; n < 4 && named < card.names.size(); ++n) {
                if (FakeChassis::portExists(card.type, n, input))
                    chassis->setPortName(input, slot * 4 + n, card.names.at(named++));
            }
        }
    }
    for (int g = 0; g < walls.size(); ++g) {
        const Wall &wall = walls.at(g);
        FakeChassis::Group group;
        group.index = g;
        group.name = wall.name;
        group.row = wall.rows;
        group.col = wall.columns;
        for (int k = 0; k < wall.outputs.size(); ++k) {
            FakeChassis::Cell cell;
            cell.index = k;
            cell.outch = wall.outputs.at(k) - 1;
            cell.x = (k % wall.columns) * wall.screenWidth;
            cell.y = (k / wall.columns) * wall.screenHeight;
            cell.w = wall.screenWidth;
            cell.h = wall.screenHeight;
            group.cells << cell;
        }
        chassis->setGroup(group);
    }
    QMap<int, int> perWall;
    for (const Window &window : windows) {
        FakeChassis::Window w;
        w.group = window.wall - 1;
        w.index = perWall.value(w.group);
        w.z = w.index;
        perWall[w.group] = w.index + 1;
        w.source = window.input - 1;
        w.x = window.x;
        w.y = window.y;
        w.w = window.width;
        w.h = window.height;
        chassis->addWindow(w);
    }
    for (const Route &route : routes)
        chassis->setRoute(route.output - 1, route.input - 1);
}
