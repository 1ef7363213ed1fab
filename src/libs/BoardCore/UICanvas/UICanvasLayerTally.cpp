/*
 * Keeps, for each scene, the overlapping pairs of screen tiles and opened windows, and sums them
 * into layer units per output card. Reports from the items only mark them in m_dirty; the next
 * count() lets sync() redo the pairs of the marked items, then reads the port records again and
 * adds up. The running sums in m_windowUnits are changed pair by pair with the card and weight
 * stored at that moment. A stored card, source or weight may therefore change only after the pairs
 * using it are undone, or must be followed by recount().
 */
#include "UICanvasLayerTally.h"

#include "UICanvasPortSource.h"
#include "UICanvasScreenItem.h"
#include "UICanvasWindowItem.h"

#include <QGraphicsScene>

namespace {

// Never destroyed: a scene that goes at exit after the statics still finds it.
QHash<QGraphicsScene *, UICanvasLayerTally *> &tallies()
{
    static auto *map = new QHash<QGraphicsScene *, UICanvasLayerTally *>;
    return *map;
}

bool isTile(const QGraphicsItem *item)
{
    return item->type() == UICanvasScreenItem::Type;
}

bool isWindow(const QGraphicsItem *item)
{
    return item->type() == UICanvasWindowItem::Type;
}

// The rectangle test only rules out pairs that lie apart; the shape test decides. The margin
// keeps edge contacts and empty rectangles for the shape test.
QRectF pairingRect(const QGraphicsItem *item)
{
    // A tile ending at x = 100 and a window starting there grow to 101 and 99, so they still reach
    // the shape test.
    return item->sceneBoundingRect().adjusted(-1, -1, 1, 1);
}

bool collides(QGraphicsItem *tile, QGraphicsItem *window)
{
    return tile->collidesWithItem(window, Qt::IntersectsItemShape);
}

// A port without a card weighs 0: its windows are still paired but add no units until a card
// appears.
int weightOf(int port)
{
    const NET_SDK::_CARD_PORT_INFO input = UICanvasPortSource::inputPort(port);
    return NET_SDK::isCardPresent(input.type) ? NET_SDK::layerUnits(input.type) : 0;
}

} // namespace

// The scene owns the tally as its QObject parent, and the destructor takes the map entry away, so
// a later scene at the same address gets a tally of its own. A null scene gives null.
UICanvasLayerTally *UICanvasLayerTally::of(QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    UICanvasLayerTally *tally = tallies().value(scene);
    if (!tally) {
        tally = new UICanvasLayerTally(scene);
        tallies().insert(scene, tally);
    }
    return tally;
}

UICanvasLayerTally::UICanvasLayerTally(QGraphicsScene *scene)
    : QObject(scene)
    , m_scene(scene)
{
    // Items that entered the scene before the tally existed were reported to nobody, so all of
    // them are marked here.
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items)
        markDirty(item);
}

UICanvasLayerTally::~UICanvasLayerTally()
{
    // When the scene deletes its children it is already partly destroyed, so m_scene serves only
    // as a map key here.
    tallies().remove(m_scene);
}

// Does nothing while the item's scene has no tally; the constructor picks such items up later.
void UICanvasLayerTally::itemChanged(QGraphicsItem *item)
{
    const QHash<QGraphicsScene *, UICanvasLayerTally *> &map = tallies();
    if (map.isEmpty() || !item->scene())
        return;
    if (UICanvasLayerTally *tally = map.value(item->scene()))
        tally->markDirty(item);
}

// The scene is an argument because an item under destruction should not be asked for it.
void UICanvasLayerTally::itemLeaving(QGraphicsItem *item, QGraphicsScene *scene)
{
    const QHash<QGraphicsScene *, UICanvasLayerTally *> &map = tallies();
    if (map.isEmpty() || !scene)
        return;
    if (UICanvasLayerTally *tally = map.value(scene))
        tally->remove(item);
}

void UICanvasLayerTally::markDirty(QGraphicsItem *item)
{
    if (isTile(item))
        m_dirty.insert(item, true);
    else if (isWindow(item))
        m_dirty.insert(item, false);
}

// Called from the item's destructor too: only the pointer is used.
void UICanvasLayerTally::remove(QGraphicsItem *item)
{
    m_dirty.remove(item);
    m_children.remove(item);
    const auto tile = m_tiles.find(item);
    if (tile != m_tiles.end()) {
        // Pairs are undone before the entry is erased, because their units are subtracted with the
        // card the entry still holds.
        unpairTile(item, *tile);
        m_tiles.erase(tile);
    }
    const auto window = m_windows.find(item);
    if (window != m_windows.end()) {
        unpairWindow(item, *window);
        // The source record may drop to zero windows here; the next count() erases it.
        if (window->opened)
            --m_sources[window->source].windows;
        m_windows.erase(window);
    }
}

// Adds (sign 1) or takes back (sign -1) the units of one pair. With a tile on card 3 and a source
// of weight 2, pairing adds 2 to card 3 and unpairing removes the same 2. An unknown source weighs
// 0.
void UICanvasLayerTally::addUnits(const Tile &tile, int source, int sign)
{
    if (tile.present)
        m_windowUnits[tile.card] += sign * m_sources.value(source).weight;
}

// Both sides record the pair, so either can undo it. The source record must exist by now, or the
// pair adds 0.
void UICanvasLayerTally::pair(QGraphicsItem *tile, Tile &tileEntry, QGraphicsItem *window, Window &windowEntry)
{
    tileEntry.windows.insert(window);
    windowEntry.tiles.append(tile);
    addUnits(tileEntry, windowEntry.source, 1);
}

void UICanvasLayerTally::unpairWindow(QGraphicsItem *window, Window &entry)
{
    for (QGraphicsItem *tile : qAsConst(entry.tiles)) {
        // The lookup finds an existing entry, since remove() undoes a tile's pairs before the tile
        // goes.
        Tile &tileEntry = m_tiles[tile];
        tileEntry.windows.remove(window);
        addUnits(tileEntry, entry.source, -1);
    }
    entry.tiles.clear();
}

// Must run before readCard() updates the entry: the units come off the card on which they were
// counted.
void UICanvasLayerTally::unpairTile(QGraphicsItem *tile, Tile &entry)
{
    for (QGraphicsItem *window : qAsConst(entry.windows)) {
        Window &windowEntry = m_windows[window];
        const int at = windowEntry.tiles.indexOf(tile);
        if (at >= 0)
            windowEntry.tiles.remove(at);
        addUnits(entry, windowEntry.source, -1);
    }
    entry.windows.clear();
}

void UICanvasLayerTally::readCard(QGraphicsItem *tile, Tile &entry)
{
    const NET_SDK::_CARD_PORT_INFO output =
        UICanvasPortSource::outputPort(static_cast<UICanvasScreenItem *>(tile)->getScreenMapInfo().outch);
    entry.present = NET_SDK::isCardPresent(output.type);
    // A missing card is stored as 0, so a differing card number in an empty port's record does not
    // look like a change to count().
    entry.card = entry.present ? output.card : 0;
}

UICanvasLayerTally::Source &UICanvasLayerTally::source(int port)
{
    auto it = m_sources.find(port);
    if (it == m_sources.end())
        it = m_sources.insert(port, Source{weightOf(port), 0});
    return *it;
}

// Rebuilds the sums from the stored pairs without testing any shape. Subtracting is not possible
// at this point, because the old cards and weights are already overwritten.
void UICanvasLayerTally::recount()
{
    m_windowUnits.clear();
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        for (QGraphicsItem *window : tile->windows)
            addUnits(*tile, m_windows.value(window).source, 1);
    }
}

void UICanvasLayerTally::sync()
{
    // A child has been through sync() before, so its presence in m_tiles tells whether it is a
    // tile or a window.
    for (QGraphicsItem *child : qAsConst(m_children))
        m_dirty.insert(child, m_tiles.contains(child));
    if (m_dirty.isEmpty())
        return;
    QVector<QGraphicsItem *> tiles;
    QSet<QGraphicsItem *> windows;
    for (auto item = m_dirty.cbegin(); item != m_dirty.cend(); ++item) {
        if (item.value())
            tiles.append(item.key());
        else
            windows.insert(item.key());
    }
    m_dirty.clear();
    auto noteParent = [this](QGraphicsItem *item) {
        if (item->parentItem())
            m_children.insert(item);
        else
            m_children.remove(item);
    };

    // Changed tiles lose their pairs and are paired again with every window that keeps its
    // pairs; the changed windows are paired with all tiles below.
    for (QGraphicsItem *tile : qAsConst(tiles)) {
        Tile &entry = m_tiles[tile];
        unpairTile(tile, entry);
        readCard(tile, entry);
        entry.rect = pairingRect(tile);
        noteParent(tile);
    }
    if (!tiles.isEmpty()) {
        for (auto window = m_windows.begin(); window != m_windows.end(); ++window) {
            // A changed window is skipped because its stored rectangle and source are still the
            // old ones.
            if (!window->opened || windows.contains(window.key()))
                continue;
            for (QGraphicsItem *tile : qAsConst(tiles)) {
                Tile &entry = m_tiles[tile];
                if (window->rect.intersects(entry.rect) && collides(tile, window.key()))
                    pair(tile, entry, window.key(), *window);
            }
        }
    }
    for (QGraphicsItem *window : qAsConst(windows)) {
        Window &entry = m_windows[window];
        // The old pairs and the old source's window count are taken back before the entry receives
        // the new source.
        unpairWindow(window, entry);
        const NET_SDK::_WINDOW_INFO info = static_cast<UICanvasWindowItem *>(window)->getWindowInfo();
        if (entry.opened)
            --m_sources[entry.source].windows;
        entry.opened = info.windowIndex >= 0;
        entry.source = info.source;
        entry.rect = pairingRect(window);
        noteParent(window);
        if (!entry.opened)
            continue;
        // Comes before the pairing, so that the source record and its weight exist when pair()
        // adds units.
        ++source(entry.source).windows;
        for (auto tile = m_tiles.begin(); tile != m_tiles.end(); ++tile) {
            if (entry.rect.intersects(tile->rect) && collides(tile.key(), window))
                pair(tile.key(), *tile, window, entry);
        }
    }
}

QHash<int, int> UICanvasLayerTally::count(QVector<QPair<UICanvasScreenItem *, int>> *counted,
                                          QVector<UICanvasScreenItem *> *uncounted)
{
    sync();
    // Port records are read again: a card that came or went, or a source on another card
    // type, re-adds the units of every pair.
    bool changed = false;
    for (auto tile = m_tiles.begin(); tile != m_tiles.end(); ++tile) {
        const bool present = tile->present;
        const int card = tile->card;
        readCard(tile.key(), *tile);
        changed = changed || tile->present != present || tile->card != card;
    }
    for (auto source = m_sources.begin(); source != m_sources.end();) {
        // No opened window shows this source, so no pair needs its weight.
        if (source->windows <= 0) {
            source = m_sources.erase(source);
            continue;
        }
        const int weight = weightOf(source.key());
        changed = changed || weight != source->weight;
        source->weight = weight;
        ++source;
    }
    if (changed)
        recount();

    QHash<int, int> units;
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        auto *item = static_cast<UICanvasScreenItem *>(tile.key());
        if (!tile->present) {
            if (uncounted)
                uncounted->append(item);
            continue;
        }
        if (counted)
            counted->append({item, tile->card});
        // The lookup creates the entry, so a present card is listed even with 0 units. A tile with
        // a picture adds 1, and a window adds its weight for each tile it touches: one pictured
        // tile plus a window of weight 2 on two tiles of the card gives 1 + 2 * 2 = 5.
        int &cardUnits = units[tile->card];
        if (!item->pixmap().isNull())
            ++cardUnits;
    }
    for (auto card = units.begin(); card != units.end(); ++card)
        card.value() += m_windowUnits.value(card.key());
    return units;
}
