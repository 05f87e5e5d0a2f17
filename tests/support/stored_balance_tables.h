// Balance tables as the balance service keeps them on the device after a download: one sealed file
// per table in a device folder of the test's own, removed again with the helper.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/balance_data_manager.h"
#include "core/data/payload_key.h"
#include "core/data/sv_crypt.h"
#include "engine/device/device.h"
#include "support/scratch_folder.h"

namespace cb::testing {

class StoredBalanceTables {
public:
    explicit StoredBalanceTables(std::string_view name) : folder_(name, ScratchFolder::Made::Later) {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        EXPECT_TRUE(device_) << error;
        if (!IsValidPayloadKey(PayloadKey())) SetPayloadKey("Kp7wQ2zX9mLr4TbV");
    }
    ~StoredBalanceTables() { device_.reset(); }
    StoredBalanceTables(const StoredBalanceTables&) = delete;
    StoredBalanceTables& operator=(const StoredBalanceTables&) = delete;

    bool IsOpen() const { return static_cast<bool>(device_); }
    void Store(std::string_view table, std::string_view json) {
        ASSERT_TRUE(device_);
        const std::string sealed =
            SVCrypt::AESEncrypt256(json, BalanceDataManager::EncryptKey(), BalanceDataManager::kIvSize);
        ASSERT_TRUE(device_->Folder().WriteFile(
            std::string(BalanceDataManager::kFolderName) + "/" + std::string(table), sealed));
    }

private:
    ScratchFolder folder_;
    std::unique_ptr<engine::Device> device_;
};

}  // namespace cb::testing
