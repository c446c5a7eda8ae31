/*
 * Passes the picker to the current back-end's services with the owner's back-end window; false
 * when there is no back-end, colour unchanged.
 */
#include "wkit/ColourDialog.h"

#include "wkit/ApplicationBackend.h"
#include "wkit/Window.h"

namespace wkit {

bool ChooseColour(Window* owner, const plat::String& title, plat::Colour& colour) {
    ApplicationImp* backend = ApplicationImp::Current();
    return backend != nullptr && backend->Services().ChooseColour(
                                     owner != nullptr ? owner->OwnImp() : nullptr, title, colour);
}

} // namespace wkit
