#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

class QGraphicsItem;
class QGraphicsScene;
class UICanvasScreenItem;

// The layer units per output card of one scene, kept between counts. A count pairs every
// screen tile with the opened windows whose shape intersects it; the pairs are kept, and the
// scene's tiles and windows report what would change them (position, size, transform,
// flags, parent, window record, entering or leaving the scene). A count then re-pairs only
// what was reported: during a drag the dragged window against the tiles. Port records are
// not kept: every count reads each tile's output port and each source's input port again
// and re-adds the units where a card or a weight changed.
class UICanvasLayerTally : public QObject
{
public:
    // The tally of `scene`, made on first use as a child of the scene.
    static UICanvasLayerTally *of(QGraphicsScene *scene);

    // Reports of the canvas items (tiles and windows; other items are ignored): something
    // the pairing depends on changed; the item leaves `scene` (removed or destroyed).
    static void itemChanged(QGraphicsItem *item);
    static void itemLeaving(QGraphicsItem *item, QGraphicsScene *scene);

    // Layer units per present output card. The tiles with a present card are listed with
    // their card in `counted`, the others in `uncounted`, when given.
    QHash<int, int> count(QVector<QPair<UICanvasScreenItem *, int>> *counted = nullptr,
                          QVector<UICanvasScreenItem *> *uncounted = nullptr);

    ~UICanvasLayerTally() override;

private:
    explicit UICanvasLayerTally(QGraphicsScene *scene);

    struct Tile
    {
        QRectF rect; // scene bounding rectangle grown by 1 on every side
        bool present = false;
        int card = 0;
        QSet<QGraphicsItem *> windows; // the opened windows on the tile
    };
    struct Window
    {
        QRectF rect;         // as for tiles
        bool opened = false; // window index 0 or more: counted
        int source = 0;
        QVarLengthArray<QGraphicsItem *, 8> tiles;
    };
    struct Source
    {
        int weight = 0;
        int windows = 0; // opened windows showing the source
    };

    void markDirty(QGraphicsItem *item);
    void remove(QGraphicsItem *item);
    void sync();
    void pair(QGraphicsItem *tile, Tile &tileEntry, QGraphicsItem *window, Window &windowEntry);
    void unpairWindow(QGraphicsItem *window, Window &entry);
    void unpairTile(QGraphicsItem *tile, Tile &entry);
    void addUnits(const Tile &tile, int source, int sign);
    void readCard(QGraphicsItem *tile, Tile &entry);
    Source &source(int port);
    void recount();

    QGraphicsScene *m_scene;
    QHash<QGraphicsItem *, Tile> m_tiles;
    QHash<QGraphicsItem *, Window> m_windows;
    QHash<int, Source> m_sources;
    QHash<int, int> m_windowUnits; // per card, from the pairs
    // Items to pair again, and whether each is a tile (noted when reported, so that pairing
    // never asks an item for its type).
    QHash<QGraphicsItem *, bool> m_dirty;
    // Items with a parent item: their scene position follows the parent unreported, so they
    // are paired again at every count.
    QSet<QGraphicsItem *> m_children;
};
