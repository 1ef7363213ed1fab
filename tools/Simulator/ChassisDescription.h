#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FakeChassis;

// A processor as a chassis file describes it (JSON; see tools/Simulator/chassis/*.json):
// mode, chassis size, control card, the cards in their slots, walls, windows on them and, in
// matrix mode, the routing. load() checks everything a processor could not hold and names
// the file, the line and what is wrong. Numbers are 1-based as an operator counts them.
class ChassisDescription
{
public:
    struct Card {
        int slot = 0;
        int type = 0;
        QStringList names; // of the card's ports that exist, in order
    };
    struct Wall {
        QString name;
        int rows = 1;
        int columns = 1;
        QList<int> outputs; // one per screen, row by row
        int screenWidth = 1920;
        int screenHeight = 1080;
    };
    struct Window {
        int wall = 0;
        int input = 0;
        int x = 0, y = 0, width = 1920, height = 1080;
    };
    struct Route {
        int output = 0;
        int input = 0;
    };

    // Reads a file, or a bundled example by its name ("splicing", "matrix").
    bool load(const QString &fileNameOrExample);
    bool parse(const QByteArray &text, const QString &fileName);
    QString errorString() const { return m_error; }
    QString fileName() const { return m_fileName; }

    // Puts the described state into a chassis; IP decoder cards report decoderAddress.
    void applyTo(FakeChassis *chassis, const QString &decoderAddress) const;

    static QStringList examples();

    QString description;
    bool matrix = false;
    int deviceType = 0; // "{Qdevprop}" "Type" without the control card bit
    bool advancedControlCard = false;
    QList<Card> inputCards;
    QList<Card> outputCards;
    QList<Wall> walls;
    QList<Window> windows;
    QList<Route> routes;

    bool hasDecoderCard() const;
    int portsPerSide() const;
    // The "{Qdevprop}" "Type": the size, bit 0 set for an advanced control card.
    int reportedType() const { return deviceType | (advancedControlCard ? 1 : 0); }

private:
    QString m_error;
    QString m_fileName;
};
