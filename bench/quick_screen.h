#pragma once

// A QML screen of the benchmarks in a window of its own, with the wait for its next painted frame.

#include "bench_report.h"
#include "support/item_named.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace orvanta::bench {

// One window showing one QML object built from `qml`; frames are counted from its creation.
struct Screen {
    QQmlEngine& engine;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    QQuickItem* root = nullptr;

    // `beforeShow` sees the window before its render thread starts, which is where a connection
    // that thread emits on is made without racing its first frames.
    Screen(QQmlEngine& engine, const QByteArray& qml, const std::function<void(QQuickWindow&)>& beforeShow = {})
        : engine(engine) {
        window->resize(900, 1000);
        if (beforeShow) beforeShow(*window);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench/screen.qml")));
        // Inside the window before it completes, so its dialogs find the window's overlay.
        window->show();
        root = qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext()));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        root->setParentItem(window->contentItem());
        root->setSize(window->size());
        component.completeCreate();
    }
    ~Screen() { delete root; }

    // Runs the loop until a frame is painted while `ready` holds; the time since `since`.
    double untilFramePainted(const QElapsedTimer& since, const std::function<bool()>& ready) {
        bool painted = false;
        double at = 0;
        auto connection = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] {
            if (!painted && ready()) {
                painted = true;
                at = msSince(since);
            }
        });
        window->update();
        testing::runLoopUntil([&] { return painted || (ready() && (window->update(), false)); }, std::chrono::seconds(60));
        QObject::disconnect(connection);
        return painted ? at : -1;
    }

    // By object name through the item tree (list delegates have no QObject parent).
    QQuickItem* find(const QString& name) const { return root ? testing::itemNamed(root, name) : nullptr; }
};

}  // namespace orvanta::bench
