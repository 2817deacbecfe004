#pragma once

#include "hasard.h"
#include "suivi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class GenreMessage { Avertissement, Information };

enum class Afficheur { PanelEntier1, PanelEntier2, PanelNote };

// What the exercise asks of its window. AfficherMessage returns only once the pupil has
// closed the box.
class OperationsFenetre {
public:
    virtual void FixerLegende(Afficheur afficheur, std::string_view texte) = 0;
    virtual void FixerSaisie(std::string_view texte) = 0;
    virtual std::string LireSaisie() const = 0;
    virtual void AfficherMessage(GenreMessage genre, std::string_view texte) = 0;
    virtual void DonnerFocusSaisie() = 0;
    virtual void Fermer() = 0;

protected:
    ~OperationsFenetre() = default;
};

inline constexpr std::uint32_t BorneMagnitude = 50;
inline constexpr std::uint32_t BorneSigne = 2;
inline constexpr std::uint8_t LongueurExercice = 10;

struct ChampsExercice {
    std::int32_t Entier1 = 0;
    std::int32_t Entier2 = 0;
    std::int32_t Somme = 0;
    std::int32_t Reponse = 0;
    std::uint8_t NombreCalculs = 0;
    std::uint8_t NombreJustes = 0;

    bool operator==(const ChampsExercice&) const = default;
};

// Ten additions of two signed integers in -49..49, judged one by one. Whoever follows it, if
// anyone, is told of each question and each counted answer.
class Exercice {
public:
    using Horloge = std::function<HeureDuJour()>;

    Exercice(OperationsFenetre& fenetre, Horloge horloge, Suivi* suivi = nullptr);

    void Demarrer();
    // Goes on with an exercise left where the text says (TexteReprise); with a text that is not
    // one, does nothing and says so.
    bool Reprendre(std::string_view texte);
    void NouveauCalcul();
    void Verifier();

    const ChampsExercice& Champs() const { return champs; }

private:
    std::int32_t TirerOperande();

    OperationsFenetre& fenetre;
    Horloge horloge;
    Suivi* suivi;
    Hasard hasard;
    ChampsExercice champs;
};
