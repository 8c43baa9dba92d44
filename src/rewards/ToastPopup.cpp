/*
 * Registers a factory for the toast popup, skipping the call when its ID is already known.
 */
#include "rewards/ToastPopup.h"

#include <memory>

namespace chess {

void ToastPopup::Register(platform::App& app) {
    if (app.popups().IsRegistered(ID)) return;
    app.popups().Register(
        ID, [] { return std::make_unique<ToastPopup>(); }, true);
}

}  // namespace chess
