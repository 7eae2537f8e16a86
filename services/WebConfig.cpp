/*
 * Gathers the values that identify this installation in web requests. The constructor sets the
 * fixed ones and the service address from the build settings; InitPhoneInfos then fills the build,
 * application and device fields and hands the build identifier to IOManager, so it must run before
 * a request link is made. The device identifier lives in a file and is made anew only when that
 * file holds no valid one.
 */
#include "services/WebConfig.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "data/IOManager.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#if !defined(LUDO_BUILD_ID) || !defined(LUDO_APP_VERSION) || !defined(LUDO_WEB_SERVICE_URL) || \
    !defined(LUDO_PARTNER)
#error "the build settings LUDO_BUILD_ID, LUDO_APP_VERSION, LUDO_WEB_SERVICE_URL, LUDO_PARTNER"
#endif

namespace TARN::CORE {

namespace {

// A missing or unreadable file gives an empty string. Trailing white space is cut, including a
// carriage return.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

bool isDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A random identifier made once per installation (data folder) and kept beside the
// profile: stable across runs, unrelated to anything about the machine, and distinct for
// two profiles on one machine.
std::string installationId() {
    const auto path = eng::SettingsStore::current().folder() / WebConfig::kDeviceIdFile;
    std::string kept = firstLine(path.string());
    if (isDeviceId(kept)) return kept;
    if (!kept.empty())
        eng::Log::warning("web config: " + path.string() + " holds no identifier; making one");
    std::random_device device;
    std::ostringstream id;
    // Four 32-bit numbers of eight digits each make the 32 characters isDeviceId asks for. The
    // zero padding matters: 42 gives 0000002a, and a shorter text would be refused on the next
    // run.
    for (int i = 0; i < 4; ++i) {
        std::array<char, 9> part{};
        std::snprintf(part.data(), part.size(), "%08x", static_cast<unsigned>(device()));
        id << part.data();
    }
    if (!eng::SettingsStore::writeFileDurably(path, id.str() + "\n"))
        eng::Log::warning("web config: the installation identifier will change next run");
    return id.str();
}

std::string deviceModel() {
    std::string model = firstLine("/sys/class/dmi/id/product_name");
    if (!model.empty()) return model;
    utsname names{};
    if (::uname(&names) == 0) return names.machine;
    return "unknown";
}

std::string deviceVersion() {
    std::string pretty;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        // The prefix is 12 characters long and must start the line. PRETTY_NAME="Example OS" loses
        // its quotes and comes back as Example OS with the kernel name and release in brackets;
        // without such a line the kernel text stands alone.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        pretty = line.substr(12);
        if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
            pretty = pretty.substr(1, pretty.size() - 2);
    }
    utsname names{};
    std::string kernel = ::uname(&names) == 0 ? std::string(names.sysname) + " " + names.release
                                              : std::string("unknown");
    return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

}  // namespace

// The build's service address has to end in a slash, as dmob/ is appended directly.
WebConfig::WebConfig()
    : _versionName("v1.0"),
      _versionGame(1),
      _versionCode(1),
      _wsAPI(std::string(LUDO_WEB_SERVICE_URL) + "dmob/"),
      _partner(LUDO_PARTNER),
      _platform(0),
      _currentLANGKey("vi") {}

WebConfig& WebConfig::Instance() {
    return eng::Context::current().get<WebConfig>();
}

void WebConfig::InitPhoneInfos() {
    _buildID = LUDO_BUILD_ID;
    _appVersion = LUDO_APP_VERSION;
    _devideID = installationId();
    _deviceModel = deviceModel();
    _deviceVersion = deviceVersion();
    // Built from fields set above, so it has to follow them.
    _deviceInfo = _buildID + "|" + _appVersion + "|" + _deviceVersion + "|" + _devideID;
    _phoneInfosReady = !_buildID.empty();
    if (!_phoneInfosReady) eng::Log::error("web config: the build identifier setting is empty");
    IOManager::SetBuildID(_buildID);
}

// The identifier file stays, so if it was written, the next InitPhoneInfos brings back the same
// device identifier.
void WebConfig::ResetPhoneInfos() {
    _buildID.clear();
    _appVersion.clear();
    _devideID.clear();
    _deviceModel.clear();
    _deviceVersion.clear();
    _deviceInfo.clear();
    _phoneInfosReady = false;
    IOManager::SetBuildID({});
}

}  // namespace TARN::CORE
