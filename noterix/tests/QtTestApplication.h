#pragma once

#include <QApplication>

// The test program's one QApplication, made by the first test that draws
// with the toolkit and kept until the process ends (Qt allows one per
// process, and tests run in any order).
inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (qApp == nullptr) {
        new QApplication(argc, argv);
    }
}
