#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/App.h"
#include "platform/Automation.h"
#include "support/HeadlessApp.h"
#include "support/TestFolder.h"

namespace chess::testing {

// A headless app on a private data folder of its own. The app keeps its database, settings store
// and the holders that read them, so each app starts over on that folder, as a new run would.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("menus");
        StartApp();
    }

    void TearDown() override {
        StopApp();
        folder_.reset();
    }

    void StartApp() {
        app = StartHeadlessApp(*folder_, 7);
        ASSERT_TRUE(app->Ok()) << app->Error();
        automation = std::make_unique<platform::Automation>(*app);
    }

    void StopApp() {
        automation.reset();
        app.reset();
    }

    // Taps a node by name or path and fails the test, with the tree around it, when it cannot.
    void Tap(const std::string& name) {
        std::string error;
        ASSERT_TRUE(automation->TapNode(name, &error)) << error << "\n"
                                                       << automation->DescribeAround(name);
    }

    std::string Read(const std::string& name) const {
        return automation->ReadText(name).value_or("<missing>");
    }

    const std::filesystem::path& Folder() const { return folder_->Path(); }

    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::Automation> automation;

private:
    std::optional<TestFolder> folder_;
};

}  // namespace chess::testing
