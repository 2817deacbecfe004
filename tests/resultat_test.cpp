/*
 * Checks the conversion between a count of right answers out of ten and its percentage, and that
 * reading back accepts only multiples of ten from 0 to 100, written plainly or with zero decimals.
 */
#include "resultat.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(Resultat, IsThePercentageOfTenThatReadsBackAsTheSameCount)
{
    for (std::uint8_t justes = 0; justes <= 10; ++justes) {
        EXPECT_EQ(Pourcentage(justes), justes * 10);
        EXPECT_EQ(LireResultat(std::to_string(Pourcentage(justes))), justes);
    }
}

TEST(Resultat, ReadsWhatPlatformsWriteBackAndNothingElse)
{
    const std::pair<const char*, std::optional<std::uint8_t>> cas[] = {
        {"70", 7},
        {"70.0", 7},
        {"100.00", 10},
        {"0", 0},
        {"0.0", 0},
        {"", std::nullopt},
        {"75", std::nullopt},
        {"70.5", std::nullopt},
        {"70.", std::nullopt},
        {".0", std::nullopt},
        {"070", std::nullopt},
        {"110", std::nullopt},
        {"1000", std::nullopt},
        {"-10", std::nullopt},
        {"+70", std::nullopt},
        {" 70", std::nullopt},
        {"70 ", std::nullopt},
        {"7e1", std::nullopt},
        {"70.0.0", std::nullopt},
        {"0x46", std::nullopt},
        {"70,0", std::nullopt},
        {"٧٠", std::nullopt},
    };
    for (const auto& [texte, justes] : cas)
        EXPECT_EQ(LireResultat(texte), justes) << '"' << texte << '"';
    // The explicit length keeps the trailing NUL; without it the text would be "70", which is
    // accepted.
    EXPECT_EQ(LireResultat(std::string("70\0", 3)), std::nullopt);
    // The number of zero decimals has no bearing on the value, even at a length no number type
    // could hold.
    EXPECT_EQ(LireResultat("70." + std::string(100'000, '0')), 7);
}

} // namespace
