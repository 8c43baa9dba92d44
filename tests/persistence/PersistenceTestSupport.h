#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/TestFolder.h"

namespace chess::testing {

// Each test gets a private data folder of its own; the run's database and settings store are
// closed around it so they open on the fresh folder.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.emplace("persistence"); }
    void TearDown() override { folder_.reset(); }

    const std::filesystem::path& Folder() const { return folder_->Path(); }

private:
    std::optional<TestFolder> folder_;
};

}  // namespace chess::testing
