/*
 * Tests the registry of lazily built entries. Provider and Family entries are built on first read
 * and shared afterwards. At teardown they go in reverse build order, with any dispose step run
 * before the value is destroyed, and RegistryOverrides can replace them. The globals traceLog,
 * builds and failNextBuild record what the build and dispose lambdas do, and the fixture resets
 * them before each test. Other cases cover failed builds, cycles across providers and within one
 * family, a cycle met inside a guarded coroutine, the app variant that must be overridden, and
 * reads from another thread.
 */
#include "app/registry/registry.h"
#include "app/state/app_variant.h"
#include "core/async/async_guard.h"
#include "core/errors/orvanta_error.h"
#include "core/logging/logger.h"
#include "support/temp_dir.h"

#include <QCoro/QCoroTimer>
#include <QtConcurrent>
#include <QStringList>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A value that writes its life into a shared log.
struct Traced {
    // Logs "build" when constructed and "destroy" when destroyed, so the shared log interleaves
    // lifetimes with the dispose steps.
    Traced(QString name, std::shared_ptr<QStringList> log) : name(std::move(name)), log(std::move(log)) {
        this->log->append("build " + this->name);
    }
    ~Traced() { log->append("destroy " + name); }
    QString name;
    std::shared_ptr<QStringList> log;
};

auto traceLog = std::make_shared<QStringList>();
int builds = 0;

// Counts its builds and has a dispose step. Middle and top read it, so one read of top builds
// leaf, then middle, then top.
const Provider<Traced> leafProvider{"leafProvider", [](Registry&) {
                                        ++builds;
                                        return std::make_shared<Traced>("leaf", traceLog);
                                    },
                                    [](Traced& t) { t.log->append("dispose " + t.name); }};
const Provider<Traced> middleProvider{"middleProvider", [](Registry& r) {
                                          r.get(leafProvider);
                                          return std::make_shared<Traced>("middle", traceLog);
                                      },
                                      [](Traced& t) { t.log->append("dispose " + t.name); }};
// Has no dispose step, so its teardown logs only "destroy top".
const Provider<Traced> topProvider{"topProvider", [](Registry& r) {
                                       r.get(middleProvider);
                                       r.get(leafProvider);
                                       return std::make_shared<Traced>("top", traceLog);
                                   }};

bool failNextBuild = true;
// Reads leaf first and then throws once. std::exchange returns the old flag and clears it, so the
// first build fails and the second returns 7.
const Provider<int> flakyProvider{"flakyProvider", [](Registry& r) {
                                      r.get(leafProvider);
                                      if (std::exchange(failNextBuild, false)) throw IoError("disk gone");
                                      return std::make_shared<int>(7);
                                  }};

extern const Provider<int> cycleBProvider;
// Each of the pair reads the other, so building either one meets itself again.
const Provider<int> cycleAProvider{"cycleAProvider", [](Registry& r) { return std::make_shared<int>(r.read(cycleBProvider)); }};
const Provider<int> cycleBProvider{"cycleBProvider", [](Registry& r) { return std::make_shared<int>(r.read(cycleAProvider)); }};

const Family<QString, int> labelFamily{"labelFamily", [](Registry&, const int& key) {
                                           return std::make_shared<QString>(QStringLiteral("label %1").arg(key));
                                       }};
extern const Family<int, int> countdownFamily;
// Key 4 reads key 3, and key 3 reads itself. Key 2 reads 1, which reads 0, giving 0 + 1 + 1 = 2.
const Family<int, int> countdownFamily{"countdownFamily", [](Registry& r, const int& key) {
                                           // Reads its own family at a smaller key: no cycle; at the same key: one.
                                           return std::make_shared<int>(key <= 0 ? 0 : r.read(countdownFamily, key == 3 ? 3 : key - 1) + 1);
                                       }};

class RegistryTest : public ::testing::Test {
protected:
    // The globals outlive each test, so they are reset here. Setting failNextBuild back to true
    // makes flakyProvider fail on its first build in every test.
    void SetUp() override {
        traceLog->clear();
        builds = 0;
        failNextBuild = true;
    }
};

TEST_F(RegistryTest, BuildsOnFirstReadAndSharesOneValue) {
    Registry registry;
    EXPECT_EQ(registry.ifBuilt(leafProvider), nullptr);
    EXPECT_TRUE(traceLog->isEmpty());
    const auto first = registry.get(leafProvider);
    EXPECT_EQ(registry.get(leafProvider), first);
    EXPECT_EQ(registry.ifBuilt(leafProvider), first);
    // Two gets and an ifBuilt still give exactly one build.
    EXPECT_EQ(builds, 1);
}

TEST_F(RegistryTest, TearsDownInReverseBuildOrderDisposingFirst) {
    {
        Registry registry;
        registry.get(topProvider);
        // The names are in build order. Leaf finishes first because middle reads it, and top's
        // second read of leaf does not rebuild it.
        EXPECT_EQ(registry.builtNames(), (QStringList{"leafProvider", "middleProvider", "topProvider"}));
        traceLog->clear();
    }
    // Teardown runs top, then middle, then leaf, and for each entry its dispose step runs before
    // the value is destroyed.
    EXPECT_EQ(*traceLog, (QStringList{"destroy top", "dispose middle", "destroy middle", "dispose leaf", "destroy leaf"}));
}

TEST_F(RegistryTest, FailedBuildLeavesNothingAndTheNextReadBuildsAgain) {
    Registry registry;
    EXPECT_THROW(registry.get(flakyProvider), IoError);
    EXPECT_EQ(registry.ifBuilt(flakyProvider), nullptr);
    // What it read before failing stays built.
    EXPECT_NE(registry.ifBuilt(leafProvider), nullptr);
    // The failed build was not kept and the flag is now cleared, so this read builds again and
    // gets 7.
    EXPECT_EQ(registry.read(flakyProvider), 7);
}

TEST_F(RegistryTest, CycleRaisesStateErrorNamingIt) {
    Registry registry;
    try {
        registry.get(cycleAProvider);
        FAIL() << "no error";
    } catch (const StateError& error) {
        EXPECT_EQ(error.text(), "Registry entry cycle: cycleAProvider -> cycleBProvider -> cycleAProvider");
    }
    // After a cycle, no entry in the chain is left built.
    EXPECT_TRUE(registry.builtNames().isEmpty());
    try {
        registry.get(countdownFamily, 4);
        FAIL() << "no error";
    } catch (const StateError& error) {
        // The reported chain starts at the repeated key 3, not at key 4, which was read first.
        EXPECT_EQ(error.text(), "Registry entry cycle: countdownFamily(3) -> countdownFamily(3)");
    }
    // Smaller keys still build normally after the cycle.
    EXPECT_EQ(registry.read(countdownFamily, 2), 2);
}

QCoro::Task<void> readCycle(Registry* registry) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // Throws the cycle StateError after the coroutine's first suspension, so it reaches the guard
    // and not the test.
    registry->get(cycleAProvider);
}

TEST_F(RegistryTest, CycleMetInABackgroundTaskIsSevereAndTheLoopGoesOn) {
    CapturingLogSink logs;
    Registry registry;
    spawnGuarded(readCycle(&registry));
    ASSERT_TRUE(testing::runLoopUntil([&] { return !logs.records().empty(); }));
    const LogRecord record = logs.records().front();
    EXPECT_EQ(record.level, LogLevel::Severe);
    EXPECT_EQ(record.message, "Unhandled async error.");
    EXPECT_EQ(record.error, "Registry entry cycle: cycleAProvider -> cycleBProvider -> cycleAProvider");
    // The registry still builds other entries after the failed task.
    EXPECT_EQ(registry.read(leafProvider).name, "leaf");
}

TEST_F(RegistryTest, FamilyBuildsOneEntryPerKey) {
    Registry registry;
    EXPECT_EQ(registry.read(labelFamily, 1), "label 1");
    EXPECT_EQ(registry.get(labelFamily, 1), registry.get(labelFamily, 1));
    EXPECT_NE(registry.get(labelFamily, 1), registry.get(labelFamily, 2));
    // Each key is a separate entry, named with its key in brackets.
    EXPECT_EQ(registry.builtNames(), (QStringList{"labelFamily(1)", "labelFamily(2)"}));
}

TEST_F(RegistryTest, OverridesReplaceBuildsAndKeepDisposeSteps) {
    auto mine = std::make_shared<Traced>("mine", traceLog);
    {
        // use supplies a ready value, set supplies a plain value, and build swaps in a new
        // builder. The original builders are never called, so builds stays 0.
        Registry registry(RegistryOverrides()
                              .use(leafProvider, mine)
                              .set(flakyProvider, 42)
                              .build(labelFamily, [](Registry&, const int& key) {
                                  return std::make_shared<QString>(QString::number(-key));
                              }));
        EXPECT_EQ(registry.get(leafProvider), mine);
        EXPECT_EQ(registry.read(flakyProvider), 42);
        EXPECT_EQ(registry.read(labelFamily, 5), "-5");
        EXPECT_EQ(builds, 0);
    }
    // An override value still goes through leaf's dispose step when the registry is destroyed.
    EXPECT_TRUE(traceLog->contains("dispose mine"));
}

TEST_F(RegistryTest, AppVariantMustBeOverridden) {
    Registry registry;
    try {
        // Without an override, building this entry throws UnimplementedError.
        registry.get(appVariantProvider);
        FAIL() << "no error";
    } catch (const UnimplementedError& error) {
        EXPECT_EQ(error.text(), "appVariantProvider must be overridden at root");
    }
    Registry desktop(RegistryOverrides().set(appVariantProvider, AppVariant::desktop));
    EXPECT_EQ(desktop.read(appVariantProvider), AppVariant::desktop);
    EXPECT_EQ(enumText(AppVariant::mobile), "AppVariant.mobile");
}

TEST_F(RegistryTest, ReadFromAnotherThreadRaisesStateError) {
    Registry registry;
    // The read runs on a pool thread. It must throw StateError there and build nothing, so leaf is
    // still unbuilt afterwards.
    auto future = QtConcurrent::run([&registry] {
        try {
            registry.get(leafProvider);
            return false;
        } catch (const StateError&) {
            return true;
        }
    });
    EXPECT_TRUE(future.result());
    EXPECT_EQ(registry.ifBuilt(leafProvider), nullptr);
}

}  // namespace
}  // namespace orvanta
