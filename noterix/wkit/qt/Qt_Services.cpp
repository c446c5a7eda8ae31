#include "wkit/qt/Qt_Services.h"

#include "wkit/Application.h"
#include "wkit/Templates.h"
#include "wkit/qt/QtText.h"
#include "wkit/qt/Qt_Input.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QUrl>

namespace wkit {

namespace {

// Without a screen (the program's end): a common screen's size.
constexpr Rect fallbackWorkArea{0, 0, 1024, 768};
// Sizing borders are as wide whatever the style.
constexpr std::int32_t sizeFrame = 4;
// Caption buttons are never smaller than this, whatever the style says.
constexpr std::int32_t smallestButton = 12;
// A caption strip of our own: the text's height and a margin, at least this.
constexpr std::int32_t smallestOwnCaption = 16;
constexpr std::int32_t ownCaptionMargin = 4;

constexpr const char* notificationsService = "org.freedesktop.Notifications";
constexpr const char* notificationsPath = "/org/freedesktop/Notifications";
// The server's own default for how long a notification stays.
constexpr std::int32_t serverDefaultTimeout = -1;
constexpr std::uint32_t replacesNothing = 0;

// The icon's name in the desktop's icon theme: the name of the program's
// larger drawings of it, as installed.
QString ProgramIconName() {
    const Application* application = Application::Get();
    const IconTemplate* icon =
        application != nullptr ? TemplateRegistry::Icon(application->largeIcon.id) : nullptr;
    return icon != nullptr && icon->drawings != nullptr ? QString::fromLatin1(icon->drawings)
                                                        : QString();
}

} // namespace

bool Qt_Services::Notify(const plat::String& title, const plat::String& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(notificationsService), QString::fromLatin1(notificationsPath),
        QString::fromLatin1(notificationsService), "Notify");
    // Servers that take markup in the body would read a note's "<" as a tag.
    call << QApplication::applicationName() << replacesNothing << ProgramIconName() << ToQt(title)
         << ToQt(text).toHtmlEscaped() << QStringList() << QVariantMap() << serverDefaultTimeout;
    // Sent without waiting: a server that is slow or absent never holds the
    // program up.
    return bus.send(call);
}

std::uint32_t Qt_Services::ModifierFlags() const {
    return ModifierFlagsOf(QGuiApplication::queryKeyboardModifiers());
}

Point Qt_Services::CursorPosition() const {
    const QPoint at = QCursor::pos();
    return Point{at.x(), at.y()};
}

Rect Qt_Services::WorkArea() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? FromQt(screen->availableGeometry()) : fallbackWorkArea;
}

bool Qt_Services::OpenUrl(const plat::String& url) {
    const QUrl link(ToQt(url), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) {
        return false;
    }
    return QDesktopServices::openUrl(link);
}

std::uint32_t Qt_Services::DoubleClickInterval() const {
    return static_cast<std::uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

std::int32_t Qt_Services::GetMetric(Metric metric) const {
    QStyle* style = QApplication::style();
    switch (metric) {
    case ScrollBarWidth:
    case ScrollBarHeight:
        return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SmallButtonWidth:
    case SmallButtonHeight:
        return std::max(smallestButton, style->pixelMetric(QStyle::PM_TitleBarButtonSize));
    case SizeFrameWidth:
    case SizeFrameHeight:
        return sizeFrame;
    case CaptionHeight:
        return style->pixelMetric(QStyle::PM_TitleBarHeight);
    case MenuCheckWidth:
        return style->pixelMetric(QStyle::PM_IndicatorWidth);
    case DragDistance:
        return QApplication::startDragDistance();
    case OwnCaptionHeight: {
        const QFontMetrics metrics(QApplication::font());
        return std::max(smallestOwnCaption, metrics.height() + ownCaptionMargin);
    }
    }
    return 0;
}

bool Qt_Services::WindowsKnowTheirPlaces() const {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace wkit
