#include "wkit/qt/Qt_DisplayChoice.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStringList>

namespace wkit {

namespace {

// How long the session manager may take to name its environment.
constexpr int sessionAnswerMilliseconds = 2000;

// The X display the user's session has, where this process was started
// without one (systemd's user manager keeps the session's environment).
QByteArray SessionDisplay() {
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"),
                    {QStringLiteral("--user"), QStringLiteral("show-environment")});
    if (!systemctl.waitForFinished(sessionAnswerMilliseconds) ||
        systemctl.exitStatus() != QProcess::NormalExit || systemctl.exitCode() != 0) {
        systemctl.kill();
        systemctl.waitForFinished(sessionAnswerMilliseconds);
        return {};
    }
    for (const QByteArray& line : systemctl.readAllStandardOutput().split('\n')) {
        if (line.startsWith("DISPLAY=") && line.size() > 8) {
            return line.mid(8);
        }
    }
    return {};
}

bool HasPlatformPlugin(const QString& prefix) {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({prefix + QStringLiteral("*")}, QDir::Files).isEmpty();
}

} // namespace

bool ChooseDisplay() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true; // the user's choice
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QByteArray display = SessionDisplay();
        if (!display.isEmpty()) {
            qputenv("DISPLAY", display);
        }
    }
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Under Wayland too: windows there cannot place themselves, and
        // notes keep their places.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (wayland && HasPlatformPlugin(QStringLiteral("libqwayland"))) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    return false;
}

} // namespace wkit
