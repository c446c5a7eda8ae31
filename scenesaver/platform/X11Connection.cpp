/*
 * Returns the XCB connection that Qt's X11 native interface exposes, after checking that the
 * running application is a GUI application.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
