/*
 * Measures what recording and rewinding many object transforms costs per engine frame, once
 * through the timeline components and once through a plain loop. Both worlds create the same
 * objects and play forward until their history is full, so timing starts in the steady state.
 * Recording drifts the objects before each frame; rewinding leaves them to the history and refills
 * it, with the timer paused, before it runs out.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/testing/HeadlessRuntime.h"
#include "timecontrol/TimeControlContent.h"
#include "timecontrol/clocks/GlobalClock.h"
#include "timecontrol/clocks/Timekeeper.h"
#include "timecontrol/recording/TransformTimeline.h"
#include "timecontrol/timeline/Timeline.h"

namespace {

// A 60 x 60 maze of blocks plus 400 players: 4,000 recorded objects.
constexpr int kMazeSide = 60;
constexpr int kPlayers = 400;
constexpr double kFrame = 0.02;
constexpr float kInterval = 0.5f;
// Frames of forward play that fill a 30 s history (and more): every snapshot then replaces
// the oldest, the steady state.
constexpr int kFillFrames = 1600;
// Rewinding frames available before a 30 s history runs out, with room to spare.
constexpr int kRewindFrames = 1200;

// The blocks come first and the players after them. TimelineWorld relies on this order when it
// picks a clock by index.
std::vector<engine::GameObject*> MakeObjects() {
    std::vector<engine::GameObject*> objects;
    for (int y = 0; y < kMazeSide; ++y) {
        for (int x = 0; x < kMazeSide; ++x) {
            engine::GameObject* block = engine::GameObject::Create("block");
            block->transform().SetPosition({58.0f * x, 58.0f * y, 0.0f});
            objects.push_back(block);
        }
    }
    for (int i = 0; i < kPlayers; ++i)
        objects.push_back(engine::GameObject::Create("player"));
    return objects;
}

// Moves every object a little each forward frame, so the snapshots differ.
void Drift(const std::vector<engine::GameObject*>& objects, float amount) {
    for (engine::GameObject* object : objects) {
        engine::Transform& transform = object->transform();
        transform.SetPosition(transform.position() + engine::Vector3(amount, 0.0f, 0.0f));
    }
}

// The engine runtime is the first member, so it exists before the constructor body creates objects
// and is destroyed after the other members.
class TimelineWorld {
  public:
    TimelineWorld() {
        timecontrol::RegisterTimeControlContent();
        timecontrol::Timekeeper* keeper = timecontrol::Timekeeper::Instance();
        world_ = keeper->GetClock(timecontrol::WorldClockKey);
        player_ = keeper->GetClock(timecontrol::PlayerClockKey);
        objects_ = MakeObjects();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            auto* timeline = objects_[i]->AddComponent<timecontrol::Timeline>();
            timeline->SetMode(timecontrol::TimelineMode::Global);
            // Indices 0 to 3599 are the maze blocks and follow the world clock; the remaining 400
            // are players on the player clock.
            timeline->SetGlobalClockKey(std::string(i < kMazeSide * kMazeSide
                                                        ? timecontrol::WorldClockKey
                                                        : timecontrol::PlayerClockKey));
        }
        // 1600 frames of 0.02 s are 32 s, a little more than the 30 s history.
        Forward(kFillFrames);
    }

    // Both clocks have to change together, or blocks and players would run in different
    // directions. The two frames stepped here also use up history when the scale is negative.
    void SetScale(float scale) {
        world_->LerpTimeScale(scale, 0.0f);
        player_->LerpTimeScale(scale, 0.0f);
        engine_.StepFrames(2);  // the scale reaches every timeline; the messages go out
    }
    void Forward(int frames) {
        for (int i = 0; i < frames; ++i) {
            Drift(objects_, 0.1f);
            engine_.StepFrames(1);
        }
    }
    // Pass false while rewinding, so that the position comes from the history and not from a drift
    // on top of it.
    void Step(bool drift) {
        if (drift) Drift(objects_, 0.1f);
        engine_.StepFrames(1);
    }

  private:
    engine::HeadlessRuntime engine_{kFrame};
    timecontrol::GlobalClock* world_ = nullptr;
    timecontrol::GlobalClock* player_ = nullptr;
    std::vector<engine::GameObject*> objects_;
};

// One engine frame with 4,000 timelines recording their transforms at scale 1.
void BM_TimelineFrameRecording(benchmark::State& state) {
    TimelineWorld world;
    for (auto _ : state)
        world.Step(true);
    // One item is one object in one frame, 4,000 per iteration, so the item rates of the four
    // benchmarks compare directly.
    state.SetItemsProcessed(state.iterations() * (kMazeSide * kMazeSide + kPlayers));
}
BENCHMARK(BM_TimelineFrameRecording)->Unit(benchmark::kMicrosecond);

// One engine frame with 4,000 timelines rewinding at scale -1.
void BM_TimelineFrameRewinding(benchmark::State& state) {
    TimelineWorld world;
    world.SetScale(-1.0f);
    int frames = 0;
    for (auto _ : state) {
        // 1200 frames rewind 24 s of the 30 s. The first refill comes before timed step 1200; as
        // the step after a refill is not counted, later refills are 1200 steps apart.
        if (++frames == kRewindFrames) {
            state.PauseTiming();
            // The scale must be forward again before the refill and negative again before timing
            // resumes, otherwise the next timed frames would record.
            world.SetScale(1.0f);
            world.Forward(kFillFrames);
            world.SetScale(-1.0f);
            frames = 0;
            state.ResumeTiming();
        }
        world.Step(false);
    }
    state.SetItemsProcessed(state.iterations() * (kMazeSide * kMazeSide + kPlayers));
}
BENCHMARK(BM_TimelineFrameRewinding)->Unit(benchmark::kMicrosecond);

// The bare loop: the same objects and the same snapshot arrays, recorded and rewound by one
// plain loop inside the same engine frame, with no timelines, clocks or component adapters.
struct BareRecord {
    engine::Transform* transform;
    // snapshots and times run in parallel, oldest first: entry i of one belongs to entry i of the
    // other, so both are pushed, popped and erased together.
    std::vector<timecontrol::TransformSnapshot> snapshots;
    std::vector<float> times;
    float timer = 0.0f;
};

class BareWorld {
  public:
    BareWorld() {
        objects_ = MakeObjects();
        records_.reserve(objects_.size());
        for (engine::GameObject* object : objects_) {
            BareRecord record{&object->transform(), {}, {}};
            // 60 entries at one per 0.5 s are the 30 s history. Reserving them up front avoids
            // reallocation while recording.
            record.snapshots.reserve(60);
            record.times.reserve(60);
            records_.push_back(std::move(record));
        }
        for (int i = 0; i < kFillFrames; ++i)
            Step(true, 1.0f);
    }

    void Step(bool drift, float scale) {
        if (drift) Drift(objects_, 0.1f);
        engine_.StepFrames(1);
        // Signed: a scale of -1 moves time_ back by 0.02 s per frame. The engine frame above is
        // stepped in the same way for either direction.
        const float delta = static_cast<float>(kFrame) * scale;
        time_ += delta;
        for (BareRecord& record : records_) {
            if (scale > 0.0f) {
                // The timer is tested before this frame's delta is added, so a new record takes
                // its first snapshot after about 25 frames, not at once.
                if (record.timer >= kInterval) {
                    if (record.snapshots.size() == 60) {
                        // Drops the oldest entry to stay at 60, moving the other 59 down.
                        record.snapshots.erase(record.snapshots.begin());
                        record.times.erase(record.times.begin());
                    }
                    record.snapshots.push_back(
                        {record.transform->position(), record.transform->rotation()});
                    record.times.push_back(time_);
                    record.timer = 0.0f;
                }
                record.timer += delta;
            } else if (record.snapshots.size() >= 2) {
                // Interpolation needs two snapshots; with fewer, the transform stays where it is.
                const std::size_t n = record.snapshots.size();
                // Time has reached the second newest snapshot, so the newest is used up. The
                // transform is not moved in this frame; the next one works with the new last pair.
                if (time_ <= record.times[n - 2]) {
                    record.snapshots.pop_back();
                    record.times.pop_back();
                    continue;
                }
                // Runs from 0 at the newest snapshot to 1 at the one before it. With times 10.0
                // and 10.5 and time_ at 10.4, t is 0.1 / 0.5 = 0.2.
                const float t =
                    (record.times[n - 1] - time_) / (record.times[n - 1] - record.times[n - 2]);
                record.transform->SetPositionAndRotation(
                    engine::Vector3::Lerp(record.snapshots[n - 1].position,
                                          record.snapshots[n - 2].position, t),
                    engine::Quaternion::Lerp(record.snapshots[n - 1].rotation,
                                             record.snapshots[n - 2].rotation, t));
            }
        }
    }
    // Plays forward from the rewound time for 32 s, enough to bring the history back to 60
    // entries.
    void Refill() {
        for (int i = 0; i < kFillFrames; ++i)
            Step(true, 1.0f);
    }

  private:
    engine::HeadlessRuntime engine_{kFrame};
    std::vector<engine::GameObject*> objects_;
    std::vector<BareRecord> records_;
    float time_ = 0.0f;
};

void BM_BareLoopRecording(benchmark::State& state) {
    BareWorld world;
    for (auto _ : state)
        world.Step(true, 1.0f);
    state.SetItemsProcessed(state.iterations() * (kMazeSide * kMazeSide + kPlayers));
}
BENCHMARK(BM_BareLoopRecording)->Unit(benchmark::kMicrosecond);

void BM_BareLoopRewinding(benchmark::State& state) {
    BareWorld world;
    int frames = 0;
    for (auto _ : state) {
        // The same refill rhythm as in the timeline benchmark, without a change of scale, because
        // Step takes the scale as an argument.
        if (++frames == kRewindFrames) {
            state.PauseTiming();
            world.Refill();
            frames = 0;
            state.ResumeTiming();
        }
        world.Step(false, -1.0f);
    }
    state.SetItemsProcessed(state.iterations() * (kMazeSide * kMazeSide + kPlayers));
}
BENCHMARK(BM_BareLoopRewinding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
