/*
 * Records vibrations, clipboard text, shared files and requested addresses, and calls SDL only for
 * the clipboard and web addresses when not headless. Sharing and opening are recorded before their
 * outcome is known, so the lists hold what was asked for.
 */
#include "platform/Device.h"

#include <SDL.h>

#include "platform/Log.h"

namespace chess::platform {

void Device::Vibrate(const std::string& pattern) {
    if (!vibrationOn_) return;
    vibrations_.push_back(pattern);
    Log("Vibrate: " + pattern);
}

void Device::CopyToClipboard(const std::string& text) {
    // Stored before SDL is tried, so ClipboardText has a text to fall back on.
    clipboard_ = text;
    if (!headless && SDL_SetClipboardText(text.c_str()) != 0) {
        Log(std::string("Clipboard not reachable, kept in the app: ") + SDL_GetError());
    }
}

std::string Device::ClipboardText() const {
    if (!headless && SDL_HasClipboardText() == SDL_TRUE) {
        // SDL hands over memory that must be released with SDL_free, hence the copy first.
        char* text = SDL_GetClipboardText();
        std::string copy = text != nullptr ? text : "";
        SDL_free(text);
        return copy;
    }
    return clipboard_;
}

void Device::Share(const std::filesystem::path& file, const std::string& subject,
                   const std::string& text, std::function<void(const std::string&)> onResult) {
    shared_.push_back(file);
    Log("Share: " + file.string() + " subject \"" + subject + "\" text \"" + text + "\"");
    if (showNotice)
        showNotice("Shared " + file.filename().string() + " (" + file.parent_path().string() + ")");
    // Runs before Share returns.
    if (onResult) onResult("shared");
}

bool Device::OpenUrl(const std::string& address) {
    opened_.push_back(address);
    // The match is case-sensitive; other schemes, such as mailto:, are refused.
    const bool web = address.starts_with("http://") || address.starts_with("https://");
    if (headless || !web) {
        Log("Cannot open address here: " + address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log("Cannot open address " + address + ": " + SDL_GetError());
        return false;
    }
    Log("Opened " + address);
    return true;
}

}  // namespace chess::platform
