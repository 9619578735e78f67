/*
 * Gives the service tests a common ground: a game-service platform that is answered by hand, and a
 * fixture that sets up and takes down the framework around each test. The platform queues load and
 * submit requests and does nothing more until Answer runs the oldest one's callback. The fixture
 * resets process-wide state on both sides of a test, because the services keep theirs in statics.
 * A test that needs the platform places it after SetUp and before it initializes the service.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/PlatformSettings.h"
#include "framework/core/SettingsAsset.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/GameCenterService.h"
#include "framework/services/GameServicesPlatform.h"
#include "framework/services/LocalNotifications.h"
#include "framework/storage/PersistentSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDirectory.h"

namespace orvo::testing {

// A game-service platform the test answers by hand: every request is kept with its records and
// callback until the test answers it.
class ScriptedPlatform : public GameServicesPlatform {
  public:
    // Holds the ids and not the records, so a test that plays the remote side looks the records up
    // in the service.
    struct Request {
        std::string kind;  // "load achievements", "submit achievements", "load boards", ...
        std::vector<std::string> ids;
        GameCenterCallback callback;
    };

    int PlatformLogLevel() override { return logLevel; }
    void SetPlatformLogLevel(int level) override { logLevel = level; }
    bool PlatformAvailable() override { return available; }
    void InitializePlatform() override {
        ++initializeCalls;
        // The call is counted before the throw, so failed starts show up in initializeCalls too.
        if (failInitialize) throw engine::InvalidOperationException("platform start failed");
    }
    std::string PlatformPlayerName() override { return "player"; }
    bool PlatformAuthenticated() override { return authenticated; }
    bool PlatformShowsCompletionBanner() override { return banner; }
    void SetPlatformShowsCompletionBanner(bool shows) override { banner = shows; }
    // The callback is stored and not called, so a view stays open until the test calls back from
    // views.
    void ShowAchievementsView(GameCenterCallback callback) override { views.push_back(callback); }
    void ShowLeaderboardsView(GameCenterCallback callback) override { views.push_back(callback); }
    // Only counts. Setting the records back to 0 is left to the caller.
    void ResetAchievements() override { ++resetCalls; }
    void OnStepReached(GameCenterAchievement& record) override { steps.push_back(record.Id()); }
    void RequestAchievements(std::vector<AchievementRecord> records,
                             GameCenterCallback callback) override {
        Keep("load achievements", records, std::move(callback));
    }
    void SubmitAchievements(std::vector<AchievementRecord> records,
                            GameCenterCallback callback) override {
        // Tests compare these kind strings literally, and AnswerNext in the sync tests chooses its
        // reply by them, so a change here has to be made there too.
        Keep("submit achievements", records, std::move(callback));
    }
    void RequestLeaderboards(std::vector<LeaderboardRecord> records,
                             GameCenterCallback callback) override {
        Keep("load boards", records, std::move(callback));
    }
    void SubmitScores(std::vector<LeaderboardRecord> records,
                      GameCenterCallback callback) override {
        Keep("submit boards", records, std::move(callback));
    }

    // Answer the oldest request with a status; on success, apply what the answer carries with
    // apply (the request's ids in, records changed as a remote answer would).
    void Answer(GameCenterStatus status) {
        // ASSERT leaves the function when the queue is empty, so front is never taken from an
        // empty vector.
        ASSERT_FALSE(requests.empty());
        // The request is moved out and removed before its callback runs, because the callback may
        // send the next request and so change the vector. Afterwards the queue holds just what is
        // still unanswered.
        Request request = std::move(requests.front());
        requests.erase(requests.begin());
        // Passes on the status alone. Values that a remote answer should carry must already have
        // been set on the records by the test.
        if (request.callback) request.callback(this, GameCenterResult(status));
    }
    // Forget the records' remote state as a new player would.
    static void NewPlayer() { ForgetSyncState(); }

    bool available = true;
    bool authenticated = true;
    bool banner = true;
    bool failInitialize = false;
    int logLevel = 1;
    int initializeCalls = 0;
    int resetCalls = 0;
    std::vector<std::string> steps;
    std::vector<Request> requests;
    std::vector<GameCenterCallback> views;

  private:
    // Serves both record types, which need only be pointer-like and have an Id.
    template <typename R>
    void Keep(std::string kind, const std::vector<R>& records, GameCenterCallback callback) {
        Request request{std::move(kind), {}, std::move(callback)};
        for (const auto& record : records)
            request.ids.push_back(record->Id());
        requests.push_back(std::move(request));
    }
};

// A fresh engine with an initialized framework root, a registered persistent settings store in
// a temporary data folder and a fresh game service.
class ServiceFixture : public engine::EngineTest {
  protected:
    // The order matters: the data path is set before the persistent settings load from it, old
    // process state is cleared before anything new uses it, and the settings asset is registered
    // before the root initializes.
    void SetUp() override {
        ASSERT_TRUE(engine::Application::SetPersistentDataPath(temp_.path().string()));
        PersistentSettings::ResetCurrent();
        PersistentSettings::GetSettings<PersistentSettings>().Load();
        GameCenterService::ResetProcessState();
        LocalNotifications::SetImplementation(nullptr);
        // A settings object cached by an earlier test would otherwise be used in place of the one
        // registered below.
        SettingsAsset::ClearCachedInstance();
        settings_ = std::make_shared<PlatformSettings>();
        // The action that notifications without one of their own are expected to show.
        settings_->notificationAction = "Play";
        // The factory hands out the same object on each call, so a test can change an option
        // through settings_ and the framework sees it.
        engine::Resources::Register(std::string(SettingsAsset::ResourcePath),
                                    [settings = settings_] { return settings; });
        FrameworkRoot::Instance()->Initialize();
    }
    // The service shuts down first, while the settings and the engine it runs on are still there;
    // the engine is reset last.
    void TearDown() override {
        GameCenterService::Shutdown();
        GameCenterService::ResetProcessState();
        LocalNotifications::SetImplementation(nullptr);
        PersistentSettings::ResetCurrent();
        engine::Resources::Unregister(std::string(SettingsAsset::ResourcePath));
        SettingsAsset::ClearCachedInstance();
        engine::Application::Reset();
    }

    // Place a scripted platform on the root, where the service finds it.
    ScriptedPlatform* PlaceScriptedPlatform() {
        // The service looks for its platform under this host name, so the child must carry it and
        // hang below the framework root. The pointer returned is not owned by the caller.
        engine::GameObject* child =
            engine::GameObject::Create(std::string(GameCenterService::kHostName));
        auto* platform = child->AddComponent<ScriptedPlatform>();
        child->transform().SetParent(FrameworkRoot::Instance()->Transform(), true);
        return platform;
    }

    static SettingsStore& Settings() { return PersistentSettings::Current(); }

    std::shared_ptr<PlatformSettings> settings_;
    // As a member it exists before SetUp asks for its path and lasts until after TearDown.
    engine::TempDirectory temp_{"blocktime-services"};
};

}  // namespace orvo::testing
