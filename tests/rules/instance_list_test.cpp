// The walk rules of the instance list, which every type and every cross-type walk relies on.
#include "game/instance_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Edits a list from inside its own walk and checks which elements are still visited. Each
// element's id is noted and then its callback runs, so a scenario can remove or append at a chosen
// step and compare the string of ids with the expected one. The list owns the elements, while the
// fixture keeps raw pointers to every one ever added; those of removed elements hold only until
// ReleaseRemoved. The later tests look at removal, release and the reuse of memory blocks
// directly.
struct Item : Listed {
    int id = 0;
    std::function<void(Item&)> on_update;
};

struct Fixture {
    InstanceList<Item> list;
    std::vector<Item*> items;
    std::string visited;

    explicit Fixture(int n) {
        for (int i = 0; i < n; ++i) Add();
    }
    Item* Add() {
        auto item = std::make_unique<Item>();
        // Counts every item ever added, not those still listed, so items[k] has id k and no id
        // comes twice. Ids must stay below 10 for the visited string to read one digit per
        // element.
        item->id = (int)items.size();
        items.push_back(list.add(std::move(item)));
        return items.back();
    }
    std::string Walk() {
        visited.clear();
        list.walk([&](Item& it) {
            visited += std::to_string(it.id);
            // Runs after the id is noted, so an element that removes itself still shows in this
            // walk.
            if (it.on_update) it.on_update(it);
        });
        return visited;
    }
};

// first_walk is the walk in which the callbacks edit the list; second_walk shows what the list
// holds afterwards.
struct Scenario {
    const char* name;
    int size;
    std::function<void(Fixture&)> arrange;
    const char* first_walk;
    const char* second_walk;
};

class WalkRules : public testing::TestWithParam<Scenario> {};

TEST_P(WalkRules, VisitsExactlyTheStatedElements) {
    const Scenario& s = GetParam();
    Fixture f(s.size);
    s.arrange(f);
    EXPECT_EQ(f.Walk(), s.first_walk);
    // Goes through removed items too, so it must come before ReleaseRemoved frees them. Without it
    // the second walk would edit the list again.
    for (Item* it : f.items) it->on_update = nullptr;
    f.list.ReleaseRemoved();
    EXPECT_EQ(f.Walk(), s.second_walk);
}

// The last argument turns each name into part of a test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    InstanceList, WalkRules,
    testing::Values(
        Scenario{"plain", 3, [](Fixture&) {}, "012", "012"},
        Scenario{"remove_self", 3,
                 [](Fixture& f) { f.items[1]->on_update = [&f](Item& it) { f.list.remove(&it); }; },
                 "012", "02"},
        Scenario{"remove_fixed_successor", 4,
                 [](Fixture& f) { f.items[1]->on_update = [&f](Item&) { f.list.remove(f.items[2]); }; },
                 "013", "013"},
        Scenario{"remove_successor_and_its_follower", 5,
                 [](Fixture& f) {
                     // With 2 and 3 both gone, the walk must go on from 1 to 4, not stop or visit
                     // 3.
                     f.items[1]->on_update = [&f](Item&) {
                         f.list.remove(f.items[2]);
                         f.list.remove(f.items[3]);
                     };
                 },
                 "014", "014"},
        Scenario{"remove_earlier_element", 3,
                 [](Fixture& f) { f.items[2]->on_update = [&f](Item&) { f.list.remove(f.items[0]); }; },
                 "012", "12"},
        Scenario{"append_with_successor", 2,
                 [](Fixture& f) { f.items[0]->on_update = [&f](Item&) { f.Add(); }; },
                 "012", "012"},
        Scenario{"append_from_last_element_waits_a_walk", 2,
                 [](Fixture& f) { f.items[1]->on_update = [&f](Item&) { f.Add(); }; },
                 "01", "012"},
        Scenario{"replace_self_as_only_element", 1,
                 [](Fixture& f) {
                     // Element 0 has no successor when its callback runs, so the new element 1
                     // waits for the next walk.
                     f.items[0]->on_update = [&f](Item& it) {
                         f.list.remove(&it);
                         f.Add();
                     };
                 },
                 "0", "1"},
        Scenario{"remove_last_successor_then_append", 3,
                 [](Fixture& f) {
                     // Element 2 was the fixed successor and the last one. Its removal ends the
                     // walk at "01", and the appended 3 is first seen in the second walk.
                     f.items[1]->on_update = [&f](Item&) {
                         f.list.remove(f.items[2]);
                         f.Add();
                     };
                 },
                 "01", "013"},
        Scenario{"empty_during_walk", 4,
                 [](Fixture& f) { f.items[1]->on_update = [&f](Item&) { f.list.clear(); }; },
                 "01", ""},
        Scenario{"empty_then_append_during_walk", 3,
                 [](Fixture& f) {
                     // Clearing drops 1 and 2 before they are reached. The new element gets id 3
                     // because ids continue from items.size().
                     f.items[0]->on_update = [&f](Item&) {
                         f.list.clear();
                         f.Add();
                     };
                 },
                 "0", "3"}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(InstanceList, RemovedInstanceStaysReadableUntilReleased) {
    Fixture f(2);
    Item* gone = f.items[0];
    // Starts at -1 because 0 is the id expected, so a callback that never ran would fail the
    // check.
    int seen_after_removal = -1;
    f.items[0]->on_update = [&](Item& it) {
        f.list.remove(&it);
        seen_after_removal = it.id;   // still valid: the walk is not done with it
    };
    f.Walk();
    EXPECT_EQ(seen_after_removal, 0);
    EXPECT_EQ(gone->id, 0);           // valid until the frame releases it
    EXPECT_EQ(f.list.count(), 1);
    EXPECT_EQ(f.list.removed_pending(), 1u);
    f.list.ReleaseRemoved();
    EXPECT_EQ(f.list.removed_pending(), 0u);
}

TEST(InstanceList, RemoveIsByIdentityAndIgnoresStrangers) {
    Fixture f(2);
    InstanceList<Item> other;
    Item* foreign = other.add(std::make_unique<Item>());
    f.list.remove(foreign);
    f.list.remove(nullptr);
    f.list.remove(f.items[0]);
    f.list.remove(f.items[0]);   // already out
    EXPECT_EQ(f.list.count(), 1);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(f.Walk(), "1");
}

TEST(InstanceList, ReleaseWaitsForTheWalkInProgress) {
    Fixture f(3);
    f.items[0]->on_update = [&](Item&) {
        f.list.remove(f.items[1]);
        f.list.ReleaseRemoved();      // inside the walk: must not free the fixed successor
    };
    EXPECT_EQ(f.Walk(), "02");
    // The call made during the walk is not caught up when the walk ends: item 1 stays pending
    // until another ReleaseRemoved.
    EXPECT_EQ(f.list.removed_pending(), 1u);
}

// Released instances go back to the pool, and the next additions of the same type take exactly
// those blocks: a frame's burst of hits reuses the last frame's instead of the heap. (The item is
// of a size no other type here has, so its blocks are counted apart.)
TEST(InstanceList, ReleasedInstancesAreReusedFromThePool) {
    struct Sized : Listed {
        char payload[200];
    };
    InstanceList<Sized> list;
    const auto add_five = [&] {
        std::vector<Sized*> out;
        for (int i = 0; i < 5; ++i) out.push_back(list.add(std::make_unique<Sized>()));
        // Sorted so that the two batches compare as sets of addresses, whatever order the blocks
        // come in.
        std::sort(out.begin(), out.end());
        return out;
    };
    // Taken as a baseline, so the checks count only this test's five blocks.
    const size_t kept_before = instance_pool::Kept(sizeof(Sized));
    const std::vector<Sized*> first = add_five();
    list.clear();
    EXPECT_EQ(instance_pool::Kept(sizeof(Sized)), kept_before);   // removed, not yet released
    list.ReleaseRemoved();
    EXPECT_EQ(instance_pool::Kept(sizeof(Sized)), kept_before + 5);
    const std::vector<Sized*> second = add_five();
    EXPECT_EQ(instance_pool::Kept(sizeof(Sized)), kept_before);
    // Compares addresses only; the pointers in first must not be dereferenced once their instances
    // are released.
    EXPECT_EQ(first, second);
    EXPECT_EQ(list.count(), 5);
}

// Blocks carved side by side from the pool's chunks: each aligned, none overlapping another, across
// chunk ends and for two sizes at once (an odd size shows a step rounded the wrong way).
TEST(InstanceList, PoolBlocksAreAlignedAndApart) {
    struct Odd : Listed {
        char payload[41];
    };
    struct Small : Listed {
        char payload[3];
    };
    InstanceList<Odd> odd;
    InstanceList<Small> small;
    // Start of each payload with its fill byte, checked only after all 600 blocks are written, so
    // a later write into an earlier block shows.
    std::vector<std::pair<char*, char>> filled;
    for (int i = 0; i < 300; ++i) {
        Odd* o = odd.add(std::make_unique<Odd>());
        Small* s = small.add(std::make_unique<Small>());
        for (char* p : {(char*)o, (char*)s})
            ASSERT_EQ((uintptr_t)p % alignof(std::max_align_t), 0u);
        std::memset(o->payload, (char)i, sizeof o->payload);
        // The complement differs from i in every bit, so the two blocks of one round never share a
        // fill: round 5 writes 5 and -6.
        std::memset(s->payload, (char)~i, sizeof s->payload);
        filled.push_back({o->payload, (char)i});
        filled.push_back({s->payload, (char)~i});
    }
    for (size_t k = 0; k < filled.size(); ++k) {
        // Entries alternate as pushed: even k is an Odd payload of 41 bytes, odd k a Small one of
        // 3.
        const size_t n = k % 2 ? sizeof(Small::payload) : sizeof(Odd::payload);
        for (size_t j = 0; j < n; ++j) ASSERT_EQ(filled[k].first[j], filled[k].second) << "block " << k;
    }
}

}  // namespace
