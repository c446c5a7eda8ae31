#pragma once

#include "wkit/ApplicationBackend.h"

namespace wkit {

// The desktop's services through Qt: the pointer, the screen, links, the
// style's sizes, the colour picker.
class Qt_Services : public ServicesImp {
public:
    std::uint32_t ModifierFlags() const override;
    Point CursorPosition() const override;
    Rect WorkArea() const override;
    bool OpenUrl(const plat::String& url) override;
    std::uint32_t DoubleClickInterval() const override;
    std::int32_t GetMetric(Metric metric) const override;
    bool WindowsKnowTheirPlaces() const override;
    bool Notify(const plat::String& title, const plat::String& text) override;
    // In Qt_ColourDialog.cpp.
    bool ChooseColour(WindowImp* owner, const plat::String& title, plat::Colour& colour) override;
};

} // namespace wkit
