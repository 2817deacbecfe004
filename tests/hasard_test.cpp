/*
 * Pins down the generator: how a time of day becomes its state, how each draw advances that state,
 * and which numbers come out. SemeA seeds a fresh generator for each sequence, so expected values
 * can be exact. The last test compares HeureUTC with the system clock.
 */
#include "hasard.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

Hasard SemeA(HeureDuJour heure)
{
    Hasard hasard;
    hasard.Semer(heure);
    return hasard;
}

TEST(Hasard, SeedIsTheMillisecondOfTheDay)
{
    // The state is the time in milliseconds: 12:34:56.789 is 45'296 seconds and 789, hence
    // 45'296'789.
    const std::pair<HeureDuJour, std::uint32_t> cas[] = {
        {{0, 0, 0, 0}, 0},         {{0, 0, 1, 500}, 1500},          {{0, 1, 0, 0}, 60'000},
        {{1, 0, 0, 0}, 3'600'000}, {{12, 34, 56, 789}, 45'296'789}, {{23, 59, 59, 999}, 86'399'999},
    };
    for (const auto& [heure, etat] : cas)
        EXPECT_EQ(SemeA(heure).Etat(), etat);
}

TEST(Hasard, FirstDrawsFromStateZero)
{
    auto hasard = SemeA({});
    // The state advances before the number is taken: 0 becomes 1, and 1 * 50 >> 32 is 0.
    EXPECT_EQ(hasard.TirerNombre(50), 0u);
    EXPECT_EQ(hasard.Etat(), 1u);
    EXPECT_EQ(hasard.TirerNombre(2), 0u);
    EXPECT_EQ(hasard.Etat(), 134'775'814u);

    auto signe = SemeA({});
    EXPECT_EQ(signe.TirerNombre(2), 0u);
}

TEST(Hasard, DrawBelowOneIsAlwaysZero)
{
    auto hasard = SemeA({7, 8, 9, 10});
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(hasard.TirerNombre(1), 0u);
}

TEST(Hasard, SequenceForAKnownSeed)
{
    // Worked out separately, as (state * 134775813 + 1) mod 2^32 and then state * bound >> 32.
    const std::uint32_t bornes[] = {50, 2, 50, 2, 50, 2, 50, 2, 50, 2, 50, 2};
    // First draw: state 45'296'789 becomes 2'099'557'098, and that times 50, shifted right by 32,
    // is 24.
    const std::vector<std::uint32_t> attendus = {24, 0, 17, 0, 34, 0, 5, 1, 40, 0, 8, 1};

    auto hasard = SemeA({12, 34, 56, 789});
    std::vector<std::uint32_t> tires;
    for (const auto borne : bornes)
        tires.push_back(hasard.TirerNombre(borne));
    EXPECT_EQ(tires, attendus);
    EXPECT_EQ(hasard.Etat(), 4'151'670'713u);
}

TEST(Hasard, SameSeedGivesSameSequence)
{
    auto premier = SemeA({9, 15, 0, 42});
    auto second = SemeA({9, 15, 0, 42});
    auto autre = SemeA({9, 15, 0, 43});
    bool different = false;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t borne = i % 2 ? 2 : 50;
        const auto tire = premier.TirerNombre(borne);
        ASSERT_EQ(tire, second.TirerNombre(borne));
        // Once a difference is found, autre is no longer drawn from, as || stops early.
        different = different || tire != autre.TirerNombre(borne);
    }
    EXPECT_TRUE(different);
}

TEST(Hasard, DrawsStayBelowTheBound)
{
    auto hasard = SemeA({3, 2, 1, 0});
    std::vector<int> vus(50);
    for (int i = 0; i < 20'000; ++i) {
        const auto tire = hasard.TirerNombre(50);
        ASSERT_LT(tire, 50u);
        ++vus[tire];
    }
    // With about 400 draws expected per value, none should be missing; the fixed seed makes the
    // outcome the same on every run.
    for (const int n : vus)
        EXPECT_GT(n, 0);
}

} // namespace

namespace {

TEST(HeureUTC, IsTheTimeOfDayInUtc)
{
    // Read from the clock HeureUTC reads: time() may read a coarser one, which lags it by a
    // tick at the turn of a second.
    const auto seconde = [] {
        using namespace std::chrono;
        return static_cast<long>(
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count() % 86'400);
    };
    // Read before and after, so the time under test must fall between the two.
    const auto avant = seconde();
    const auto heure = HeureUTC();
    const auto apres = seconde();

    EXPECT_GE(heure.Millisecondes, 0);
    EXPECT_LT(heure.Millisecondes, 1000);
    const long secondes = static_cast<long>(MillisecondesDepuisMinuit(heure) / 1000);
    // Across midnight the second count restarts, with avant at 86'399 and apres at 0, so the range
    // no longer applies.
    EXPECT_TRUE((secondes >= avant && secondes <= apres) || apres < avant)
        << secondes << " not within " << avant << ".." << apres;
}

} // namespace
