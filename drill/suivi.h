#pragma once

#include "reprise.h"

#include <cstdint>
#include <optional>

// What an exercise tells whoever follows it, a school's platform: each question as it is asked
// and each answer as it is counted. The desktop program has no one following it.

struct Question {
    // 1 to 10.
    std::uint8_t Numero = 0;
    std::int32_t Entier1 = 0;
    std::int32_t Entier2 = 0;
    // Taken up from here, the exercise asks this question again.
    Reprise Depuis;
};

struct ReponseComptee {
    std::uint8_t Numero = 0;
    std::int32_t Entier1 = 0;
    std::int32_t Entier2 = 0;
    // The number read from the answer, not its text.
    std::int32_t Reponse = 0;
    std::int32_t Somme = 0;
    bool Juste = false;
    // Right answers so far, this one included, and as a percentage of the exercise's length.
    std::uint8_t NombreJustes = 0;
    std::uint8_t Pourcentage = 0;
    // Where the exercise goes on from; none once it is over.
    std::optional<Reprise> Suite;

    bool operator==(const ReponseComptee&) const = default;
};

class Suivi {
public:
    virtual void QuestionPosee(const Question& question) = 0;
    virtual void ReponseJugee(const ReponseComptee& reponse) = 0;

protected:
    ~Suivi() = default;
};
