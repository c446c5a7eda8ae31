/*
 * Answers desktop questions by forwarding each one to the services of the current application
 * back-end. When no back-end runs, each gives a fixed reply instead: a 1024×768 work area at the
 * origin, the origin as cursor position, no modifiers, zero metrics, a fixed double-click
 * interval, and failure for opening links and notifying. WindowsKnowTheirPlaces is the one
 * fallback that answers true.
 */
#include "wkit/Desktop.h"

namespace wkit {

namespace {

// Where no back-end runs (a program ending, a test of portable code).
constexpr Rect fallbackWorkArea{0, 0, 1024, 768};
constexpr std::uint32_t fallbackDoubleClick = 400;

// The back-end is looked up on each call, never kept, so answers follow whichever back-end is
// current.
ServicesImp* Services() {
    ApplicationImp* backend = ApplicationImp::Current();
    return backend != nullptr ? &backend->Services() : nullptr;
}

} // namespace

Rect Desktop::WorkArea() {
    ServicesImp* services = Services();
    return services != nullptr ? services->WorkArea() : fallbackWorkArea;
}

Point Desktop::CursorPosition() {
    ServicesImp* services = Services();
    return services != nullptr ? services->CursorPosition() : Point{};
}

std::uint32_t Desktop::ModifierFlags() {
    ServicesImp* services = Services();
    return services != nullptr ? services->ModifierFlags() : 0;
}

std::uint32_t Desktop::DoubleClickInterval() {
    ServicesImp* services = Services();
    return services != nullptr ? services->DoubleClickInterval() : fallbackDoubleClick;
}

std::int32_t Desktop::GetMetric(Metric metric) {
    ServicesImp* services = Services();
    return services != nullptr ? services->GetMetric(metric) : 0;
}

bool Desktop::WindowsKnowTheirPlaces() {
    ServicesImp* services = Services();
    // With no back-end, windows are treated as able to place themselves.
    return services == nullptr || services->WindowsKnowTheirPlaces();
}

bool Desktop::OpenUrl(const plat::String& url) {
    ServicesImp* services = Services();
    return services != nullptr && services->OpenUrl(url);
}

bool Desktop::Notify(const plat::String& title, const plat::String& text) {
    ServicesImp* services = Services();
    return services != nullptr && services->Notify(title, text);
}

} // namespace wkit
