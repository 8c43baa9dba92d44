#pragma once

#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

// "toast_popup": a short notice with an OK button; its text is the first value it is shown with.
class ToastPopup : public platform::MessagePopup {
public:
    static constexpr const char* ID = "toast_popup";
    // Registers the popup for the whole run (idempotent).
    static void Register(platform::App& app);
};

}  // namespace chess
