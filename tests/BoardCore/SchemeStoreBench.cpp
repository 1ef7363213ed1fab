// Time of a scheme save and of a scheme open for canvases of 100, 500 and 2000 items
// (rectangles, windows and captions in turn) against the real SQLite store in a temporary
// working directory. Prints the median and the slowest of the runs in milliseconds.
//
//   bench_SchemeStore [runs per case, default 5]

#include "CanvasSchemeManager.h"

#include "UICanvasItemManager.h"
#include "UICanvasView.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Stats {
    double median = 0;
    double worst = 0;
};

// Takes its own copy, so sorting leaves the caller's list in run order. The list must not be
// empty. With five values the median is index 2; with four it is also index 2, the upper of the
// two middle values.
Stats stats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

void fillCanvas(UICanvasItemManager *manager, int count)
{
    const UICanvasItemManager::CanvasItemType types[] = {UICanvasItemManager::RectNode, UICanvasItemManager::WindowNode,
                                                         UICanvasItemManager::TextNode};
    for (int i = 0; i < count; ++i) {
        auto item = manager->createCanvasItem(types[i % 3], QString(), true);
        // Multiplying and wrapping spreads the items over a 3840 x 2160 area: item 103 gets x
        // 3811, item 104 gets 3848 % 3840 = 8.
        item->getCurrentNode()->getAttribute(QStringLiteral("xPt"))->setValue((i * 37) % 3840, false);
        item->getCurrentNode()->getAttribute(QStringLiteral("yPt"))->setValue((i * 53) % 2160, false);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables are set before QApplication exists, because Qt picks its platform plugin
    // while constructing it.
    qputenv("TESSELLON_CANVAS_RASTER", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to one run; the default of 5 applies
    // only without an argument.
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5);

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "no temporary working directory\n");
        return 1;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    UICanvasView view;
    view.resize(960, 540);
    view.show();
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    CanvasSchemeManager *store = CanvasSchemeManager::getInstance();

    std::printf("%-8s %14s %14s %14s %14s\n", "items", "save median", "save worst", "open median", "open worst");
    for (int count : {100, 500, 2000}) {
        std::vector<double> saves;
        std::vector<double> opens;
        for (int run = 0; run < runs; ++run) {
            manager->cleanAll();
            fillCanvas(manager, count);
            int index = count;
            // The item count doubles as scheme index, so the sizes do not overwrite each other,
            // while later runs of one size save under an index already used.
            store->setCurrentSchemeIndex(index);
            QElapsedTimer timer;
            timer.start();
            const bool saved = store->saveScheme();
            saves.push_back(timer.nsecsElapsed() / 1e6);
            // Clearing lies between reading one time and restarting the timer, so neither figure
            // includes it. It also makes the count check below prove that the open brought the
            // items back.
            manager->cleanAll();
            timer.restart();
            const bool opened = store->openScheme();
            opens.push_back(timer.nsecsElapsed() / 1e6);
            if (!saved || !opened || manager->getAllNodeNames().size() != count) {
                std::fprintf(stderr, "round trip of %d items failed\n", count);
                return 1;
            }
        }
        const Stats save = stats(saves);
        const Stats open = stats(opens);
        std::printf("%-8d %11.1f ms %11.1f ms %11.1f ms %11.1f ms\n", count, save.median, save.worst, open.median, open.worst);
        std::fflush(stdout);
    }
    manager->cleanAll();
    return 0;
}
