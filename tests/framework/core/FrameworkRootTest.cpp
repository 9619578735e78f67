/*
 * Covers the life of the framework's root object: how it is found or created, started, paused,
 * quit and given children. Instance takes a root already placed in a scene, or creates a
 * FoundationBridge, and keeps it under DontDestroyOnLoad. Most tests place a ProbeRoot before the
 * first look-up so that start-up can be counted or made to fail. The root is registered
 * statically, so the order of placing it and asking for it decides which one is used.
 */
#include "framework/core/FrameworkRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/Debug.h"
#include "framework/services/FoundationBridge.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

// A root whose start-up is counted and can be made to fail.
class ProbeRoot : public FrameworkRoot {
  public:
    int initializeCalls = 0;
    bool failInitialize = false;

  protected:
    void OnInitialize() override {
        ++initializeCalls;
        // Thrown after the counter goes up, so a failed attempt is counted as well.
        if (failInitialize) throw std::runtime_error("native start failed");
    }
};

// Derives from the base and not from FrameworkRoot, so it can be registered as the root but cannot
// be cast to the type that FrameworkRoot::Instance returns.
class OtherRoot : public FrameworkRootBase {};

class Service : public engine::MonoBehaviour {};

class FrameworkRootTest : public engine::EngineTest {
  protected:
    // A probe root placed in the active scene, found by FrameworkRoot::Instance.
    static ProbeRoot* PlaceProbeRoot() {
        return engine::GameObject::Create("placed root")->AddComponent<ProbeRoot>();
    }
};

TEST_F(FrameworkRootTest, InstanceCreatesOnePersistentFoundationBridge) {
    FrameworkRoot* root = FrameworkRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<FoundationBridge*>(root), nullptr);
    EXPECT_EQ(root->gameObject().name(), FrameworkRootBase::RootName);
    EXPECT_EQ(root->gameObject().scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(FrameworkRoot::Instance(), root);
    EXPECT_EQ(FrameworkRootBase::RootInstance(), root);
    EXPECT_EQ(engine::Object::FindObjectsOfType<FrameworkRootBase>().size(), 1u);
}

TEST_F(FrameworkRootTest, ARootFoundInASceneIsRegisteredAndMadePersistent) {
    engine::GameObject* holder = engine::GameObject::Create("holder");
    ProbeRoot* placed = PlaceProbeRoot();
    // The placed root starts as a child of another object, so the look-up has to cope with a root
    // that is not at the top of its scene when it makes it persistent.
    placed->transform().SetParent(&holder->transform());
    EXPECT_EQ(FrameworkRoot::Instance(), placed);
    EXPECT_EQ(placed->gameObject().scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine::Object::FindObjectsOfType<FrameworkRootBase>().size(), 1u);
}

TEST_F(FrameworkRootTest, ARegisteredRootOfAnotherClassIsAnInvalidCast) {
    // Registers the wrong class first. Instance then finds a root already there and must raise
    // instead of creating a second one beside it.
    FrameworkRootBase::GetOrCreateRoot<OtherRoot>();
    EXPECT_THROW(FrameworkRoot::Instance(), engine::InvalidCastException);
}

TEST_F(FrameworkRootTest, InitializeRunsTheStartUpOnceAndRaisesInitializedOnce) {
    ProbeRoot* root = PlaceProbeRoot();
    int raised = 0;
    root->Initialized.Add([&] { ++raised; });
    root->Initialize();
    root->Initialize();
    EXPECT_TRUE(root->IsInitialized());
    EXPECT_EQ(root->initializeCalls, 1);
    EXPECT_EQ(raised, 1);
    // A handler added afterwards is never called.
    int late = 0;
    // The root is already initialized, so Initialize returns without raising the event, and this
    // handler is not called on being added either.
    root->Initialized.Add([&] { ++late; });
    root->Initialize();
    EXPECT_EQ(late, 0);
    EXPECT_NO_THROW(FrameworkRoot::EnsureInitialized());
}

TEST_F(FrameworkRootTest, AThrowingStartUpIsLoggedAndLeavesTheRootUninitialized) {
    engine::LogCapture log;
    ProbeRoot* root = PlaceProbeRoot();
    root->failInitialize = true;
    int raised = 0;
    root->Initialized.Add([&] { ++raised; });
    EXPECT_NO_THROW(root->Initialize());
    EXPECT_FALSE(root->IsInitialized());
    // Initialized is raised even though start-up failed, so a handler must ask IsInitialized and
    // not take the event as a sign of success.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "native start failed"), 1);
    // A failed start-up does not throw from Initialize; callers that need a working root learn of
    // it here.
    EXPECT_THROW(FrameworkRoot::EnsureInitialized(), engine::InvalidOperationException);
    // A later attempt runs the start-up again; the first attempt's handlers are gone.
    root->failInitialize = false;
    root->Initialize();
    EXPECT_TRUE(root->IsInitialized());
    EXPECT_EQ(root->initializeCalls, 2);
    EXPECT_EQ(raised, 1);
}

TEST_F(FrameworkRootTest, PauseAndQuitRaiseAsThePauseStateAllows) {
    FrameworkRoot* root = FrameworkRoot::Instance();
    int paused = 0, resumed = 0, quitting = 0;
    root->Paused.Add([&] { ++paused; });
    root->Resumed.Add([&] { ++resumed; });
    root->Quitting.Add([&] { ++quitting; });
    // The pause raises Paused, but the return to the foreground raises no Resumed on this root.
    // The quit message then raises Paused a second time, which gives the count of 2.
    runtime().SendApplicationPause(true);
    runtime().SendApplicationPause(false);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 0);
    runtime().SendApplicationQuit();
    EXPECT_EQ(paused, 2);
    // Quitting ends at 1 after the quit message and both of these calls together, so repeated
    // calls do not raise it again.
    root->RaiseQuitting();
    root->RaiseQuitting();
    EXPECT_EQ(quitting, 1);
}

TEST_F(FrameworkRootTest, RootChildrenAreFoundOrCreatedUnderTheRoot) {
    // Nothing has asked for the root yet, and a child look-up does not create one: it raises
    // instead.
    EXPECT_THROW(FrameworkRootBase::GetOrCreateRootChild<Service>("services"),
                 engine::NullReferenceException);
    FrameworkRoot* root = FrameworkRoot::Instance();
    Service* service = FrameworkRootBase::GetOrCreateRootChild<Service>("services");
    EXPECT_EQ(service->gameObject().name(), "services");
    EXPECT_EQ(service->transform().parent(), &root->transform());
    EXPECT_EQ(service->gameObject().scene().name(), "DontDestroyOnLoad");
    // The look-up goes by component type. The name is used only when a child has to be created, so
    // a different name still gives the existing service.
    EXPECT_EQ(FrameworkRootBase::GetOrCreateRootChild<Service>("other name"), service);
    // An inactive child is not searched: a new one is made.
    service->gameObject().SetActive(false);
    Service* fresh = FrameworkRootBase::GetOrCreateRootChild<Service>("services");
    EXPECT_NE(fresh, service);
    // The inactive service stays under the root beside the new one, hence two children.
    EXPECT_EQ(root->transform().childCount(), 2);
}

TEST_F(FrameworkRootTest, DirectoriesAreThePersistentDataPath) {
    const std::string dir = ::testing::TempDir() + "framework-root-data";
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(dir));
    FrameworkRoot* root = FrameworkRoot::Instance();
    EXPECT_EQ(root->StorageDirectory(), dir);
    EXPECT_EQ(root->DataDirectory(), dir);
    // The data path is static state of Application, so it is put back before the next test.
    engine::Application::Reset();
}

}  // namespace
}  // namespace orvo
