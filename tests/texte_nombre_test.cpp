/*
 * Checks the conversions between text and 32-bit integers in both directions. The reading tests
 * run tables of texts through LireEntier and compare each result with an optional. The writing
 * tests compare the exact strings given by TexteDecimal and TexteOperande.
 */
#include "texte_nombre.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct Lecture {
    std::string_view texte;
    std::optional<std::int32_t> attendu;
};

// An empty optional, so a refusal stays distinct from a text that reads as 0.
constexpr std::optional<std::int32_t> Echec;

TEST(LireEntier, AcceptsOnlyTheTwoWrittenForms)
{
    // Leading spaces are skipped, trailing ones refused. A sign goes with decimal digits only, so
    // both "$-5" and "-$5" fail.
    const Lecture cas[] = {
        {"", Echec},    {"   ", Echec}, {"-", Echec},       {"+", Echec},        {"$", Echec},
        {"12", 12},     {"   12", 12},  {"  -42", -42},     {"12 ", Echec},      {"+7", 7},
        {"-0", 0},      {"+0", 0},      {"000", 0},         {"007", 7},          {"$1f", 31},
        {"$1F", 31},    {"$1G", Echec}, {"$ 5", Echec},     {"$-5", Echec},      {"-$5", Echec},
        {"+$5", Echec}, {"1.0", Echec}, {"1e3", Echec},     {"(5)", Echec},      {"(-5)", Echec},
        {"- 5", Echec}, {"--5", Echec}, {"+-5", Echec},     {"12a", Echec},      {"5\r", Echec},
        {"\t5", Echec}, {"\n5", Echec}, {"\u00a05", Echec}, {"\xD9\xA3", Echec},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(testing::Message() << '"' << texte << '"');
        EXPECT_EQ(LireEntier(texte), attendu);
    }
}

TEST(LireEntier, KeepsWithinThirtyTwoBits)
{
    // Decimal keeps to the signed range, while hexadecimal may fill all 32 bits as two's
    // complement: $80000000 is INT_MIN. Leading zeros don't count as width, so the nine digits of
    // $0FFFFFFFF still give -1.
    const Lecture cas[] = {
        {"2147483647", INT_MAX},
        {"+2147483647", INT_MAX},
        {"2147483648", Echec},
        {"-2147483648", INT_MIN},
        {"-2147483649", Echec},
        {"21474836470", Echec},
        {"4294967296", Echec},
        {"99999999999999999999999999", Echec},
        {"0000000000002147483647", INT_MAX},
        {"-00000000000000000000", 0},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", INT_MIN},
        {"$FFFFFFFF", -1},
        {"$ffffffff", -1},
        {"$0FFFFFFFF", -1},
        {"$000000001", 1},
        {"$100000000", Echec},
        {"$FFFFFFFFF", Echec},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(testing::Message() << '"' << texte << '"');
        EXPECT_EQ(LireEntier(texte), attendu);
    }
}

TEST(LireEntier, ReadsAVeryLongTextWithoutTrouble)
{
    // Padding has no length limit, but a long run of nines must be refused, not wrapped.
    EXPECT_EQ(LireEntier(std::string(100'000, ' ') + "5"), 5);
    EXPECT_EQ(LireEntier(std::string(100'000, '0') + "5"), 5);
    EXPECT_EQ(LireEntier(std::string(100'000, '9')), Echec);
}

TEST(TexteDecimal, IsTheShortestPlainForm)
{
    // INT_MIN has no positive 32-bit counterpart, so negating it before writing the digits would
    // overflow.
    const std::pair<std::int32_t, std::string_view> cas[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {98, "98"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& [valeur, texte] : cas)
        EXPECT_EQ(TexteDecimal(valeur), texte);
}

TEST(TexteOperande, PutsNegativesInParentheses)
{
    const std::pair<std::int32_t, std::string_view> cas[] = {
        {-17, "(-17)"}, {-1, "(-1)"}, {0, "0"}, {17, "17"}, {-49, "(-49)"}, {49, "49"},
    };
    for (const auto& [valeur, texte] : cas)
        EXPECT_EQ(TexteOperande(valeur), texte);
}

} // namespace
