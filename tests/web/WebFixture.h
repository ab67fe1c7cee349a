#pragma once
// The web requests against the platform service's real web side on loopback: a clean platform
// layer (user folder in a temp directory), a service on run-time ports whose news folder the test
// fills, the address setting pointed at it, an HTTP manager, and the packaged files the game would
// find (served from memory). Pumping waits on the transport's sockets with a generous deadline.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/impl/CurlHttp.h"
#include "platform/steam_api.h"
#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platformd/service/ServiceHarness.h"
#include "ui/views/manager/Localizer.h"
#include "web/HttpManager.h"
#include "web/HttpUrlUtil.h"

// The game's file binding for the length of a test: packaged files from memory.
class PackagedFiles final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        const auto found = files.find(gamePath);
        return found != files.end() ? MemoryFile(found->second)
                                    : boost::shared_ptr<mv::input_file>();
    }
    std::map<std::string, std::string> files;
    ShellDataHooks::Installation mInstallation{this};
};

// A loopback listener that accepts and never answers.
class SilentListener final {
public:
    SilentListener() {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(mSocket, 4);
        socklen_t length = sizeof(address);
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
    }
    ~SilentListener() { close(mSocket); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort); }

private:
    int mSocket = -1;
    uint16_t mPort = 0;
};

class WebFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        mWeb = std::make_unique<ScopedEnv>("VANTORELLE_WEB", ServiceRoot().c_str());
        mPlatformAddress =
            std::make_unique<ScopedEnv>("VANTORELLE_PLATFORM", mService.Address().c_str());
        HttpUrlUtil::ReloadSettings();
        HttpUrlUtil::ResetToDefaultEnvironment();
        Localizer::SetLocale("en");
        ASSERT_TRUE(SteamAPI_Init());
        ASSERT_NE(SteamHTTP(), nullptr);
    }
    void TearDown() override {
        mHttp.reset();
        SteamAPI_Shutdown();
        HttpUrlUtil::ResetToDefaultEnvironment();
        mWeb.reset();
        mPlatformAddress.reset();
        HttpUrlUtil::ReloadSettings();
        PlatformFixture::TearDown();
    }

    // The service's web side without "/v1", as the address setting holds it.
    std::string ServiceRoot() const {
        const std::string base = mService.HttpBase();
        return base.substr(0, base.size() - 3);
    }
    // Writes a file of the service's news folder.
    void WriteNews(const std::string& relative, const std::string& bytes) {
        mNews.write(relative, bytes);
    }

    // Runs the callback pump until `done` holds; false after a generous deadline.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 20000; ++round) {
            SteamAPI_RunCallbacks();
            if (done()) {
                return true;
            }
            if (ISteamHTTP* http = SteamHTTP()) {
                static_cast<CurlHttp*>(http)->Wait(5);
            }
        }
        return false;
    }

    ServiceHarness mService;
    // Writes go where the service reads its news.
    struct NewsFolder {
        const ServiceHarness* service;
        void write(const std::string& relative, const std::string& bytes) const {
            const std::string full = service->NewsDir() + "/" + relative;
            std::filesystem::create_directories(std::filesystem::path(full).parent_path());
            std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        }
    } mNews{&mService};
    PackagedFiles mFiles;
    std::unique_ptr<ScopedEnv> mWeb;
    std::unique_ptr<ScopedEnv> mPlatformAddress;
    std::unique_ptr<HttpManager> mHttp = std::make_unique<HttpManager>(30);
};
