#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace chess::platform {

// The small device services: vibration, clipboard, the share sheet and opening addresses.
// On the desktop vibration is a log line, the share sheet is a toast naming the file, and an
// address opens in the browser when the desktop can open it (else it is logged).
class Device {
public:
    // How the app shows a short notice (set by the app to its toast).
    std::function<void(const std::string&)> showNotice;
    bool headless = false;

    void SetVibrationOn(bool on) { vibrationOn_ = on; }
    bool VibrationOn() const { return vibrationOn_; }
    // A named pattern such as "short peek" or "short pop".
    void Vibrate(const std::string& pattern);
    const std::vector<std::string>& Vibrations() const { return vibrations_; }

    void CopyToClipboard(const std::string& text);
    std::string ClipboardText() const;

    // Offers a file to other apps. The desktop stand-in tells where the file is; the result
    // ("shared") is reported through the callback.
    void Share(const std::filesystem::path& file, const std::string& subject,
               const std::string& text, std::function<void(const std::string&)> onResult = {});
    const std::vector<std::filesystem::path>& SharedFiles() const { return shared_; }

    // Web and store addresses; false (and a log line) when it could not be opened.
    bool OpenUrl(const std::string& address);
    const std::vector<std::string>& OpenedUrls() const { return opened_; }

private:
    bool vibrationOn_ = true;
    std::vector<std::string> vibrations_;
    std::string clipboard_;
    std::vector<std::filesystem::path> shared_;
    std::vector<std::string> opened_;
};

}  // namespace chess::platform
