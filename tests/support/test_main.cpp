#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test binary runs on a Qt core application, so tests can run the UI loop,
// post events and await tasks with QCoro::waitFor.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
