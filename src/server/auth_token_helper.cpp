/*
 * Keeps the login in the device's settings store, which each method fetches anew: the access token
 * is enciphered on the way in and deciphered on the way out, while the gamer id is stored as
 * given. Without a store, writes do nothing and reads give an empty string.
 */
#include "server/auth_token_helper.h"

#include "core/data/sv_crypt.h"
#include "engine/device/device.h"
#include "server/server_settings.h"
#include "server/wire_format.h"

namespace cb {
namespace {

// Shared by sealing and opening, so that the two calls cannot drift apart.
constexpr int kIvSize = 16;

// The token is a bearer credential: at rest it is enciphered under a password bound to this
// device, so a copied settings file does not sign anyone in elsewhere.
std::string TokenPassword() { return ServerSettings::Current().encryptKey + WireFormat::DeviceId(); }

}  // namespace

void AuthTokenHelper::SaveAccessToken(const std::string& accessToken) {
    auto* store = engine::Device::CurrentSettings();
    if (!store || accessToken.empty()) return;
    std::string sealed = SVCrypt::AESEncrypt256(accessToken, TokenPassword(), kIvSize);
    // A failed sealing leaves the token stored earlier in place.
    if (sealed.empty()) return;
    store->SetString(kAccessTokenKey, sealed);
    store->Flush();
}

std::string AuthTokenHelper::GetAccessToken() {
    auto* store = engine::Device::CurrentSettings();
    if (!store) return {};
    std::string sealed = store->GetString(kAccessTokenKey);
    // With nothing stored, HasAccessToken gets its false from here and no deciphering is tried.
    if (sealed.empty()) return {};
    return SVCrypt::AESDecrypt256(sealed, TokenPassword(), kIvSize);
}

void AuthTokenHelper::SaveGamerID(const std::string& gamerId) {
    auto* store = engine::Device::CurrentSettings();
    if (!store || gamerId.empty()) return;
    store->SetString(kGamerIdKey, gamerId);
    store->Flush();
}

std::string AuthTokenHelper::GetGamerID() {
    auto* store = engine::Device::CurrentSettings();
    return store ? store->GetString(kGamerIdKey) : std::string();
}

void AuthTokenHelper::ClearAuthData() {
    auto* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->DeleteKey(kAccessTokenKey);
    store->DeleteKey(kGamerIdKey);
    store->Flush();
}

// Unlike ClearAuthData this keeps the gamer id, so GetGamerID still answers after
// HandleTokenExpired.
void AuthTokenHelper::InvalidateAccessToken() {
    auto* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->DeleteKey(kAccessTokenKey);
    store->Flush();
}

}  // namespace cb
