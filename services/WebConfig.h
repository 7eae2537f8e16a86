#pragma once

#include <cstdint>
#include <string>

#include "engine/Context.h"

namespace TARN::CORE {

// Who this installation is, as the maker's web service and the profile store see it: the
// request parameters of the cross-promotion service and the build identifier that the
// stored key names are derived from.
class WebConfig {
public:
    static WebConfig& Instance();

    // Fills the build, application and device fields. Until it has run, the profile store
    // refuses to work (the key names depend on the build identifier).
    void InitPhoneInfos();
    bool HasPhoneInfos() const { return _phoneInfosReady; }
    // Forgets what InitPhoneInfos filled in, as at the start of a run (tests).
    void ResetPhoneInfos();

    const std::string& VersionName() const { return _versionName; }
    std::int32_t VersionGame() const { return _versionGame; }
    std::int32_t VersionCode() const { return _versionCode; }
    const std::string& WsAPI() const { return _wsAPI; }
    // Another scheme and host (ending in "/") than the build's, for this run.
    void SetWsAPI(const std::string& base) { _wsAPI = base + "dmob/"; }
    const std::string& Partner() const { return _partner; }
    std::int32_t Platform() const { return _platform; }
    const std::string& BuildID() const { return _buildID; }
    const std::string& AppVersion() const { return _appVersion; }
    const std::string& DevideID() const { return _devideID; }
    const std::string& DeviceModel() const { return _deviceModel; }
    const std::string& DeviceVersion() const { return _deviceVersion; }
    const std::string& DeviceInfo() const { return _deviceInfo; }
    const std::string& Lang() const { return _currentLANGKey; }

    // Name of the file in the data folder that keeps the installation's identifier.
    static constexpr const char* kDeviceIdFile = "device-id";

private:
    friend class eng::Context;
    WebConfig();

    std::string _versionName;
    std::int32_t _versionGame;
    std::int32_t _versionCode;
    std::string _wsAPI;
    std::string _partner;
    std::string _appName;
    std::int32_t _platform;
    std::string _buildID;
    std::string _appVersion;
    std::string _devideID;
    std::string _deviceModel;
    std::string _deviceVersion;
    std::string _deviceInfo;
    std::string _currentLANGKey;
    bool _phoneInfosReady = false;
};

}  // namespace TARN::CORE
