// The questions the core draws when seeded at a time of day, one per line: "Entier1 Entier2".
// The web page's tests compare its draws with these.
// Usage: tirages MILLISECONDS_SINCE_MIDNIGHT_UTC COUNT
#include "exercice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class FenetreMuette final : public OperationsFenetre {
public:
    void FixerLegende(Afficheur, std::string_view) override {}
    void FixerSaisie(std::string_view) override {}
    std::string LireSaisie() const override { return {}; }
    void AfficherMessage(GenreMessage, std::string_view) override {}
    void DonnerFocusSaisie() override {}
    void Fermer() override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tirages MILLISECONDS_SINCE_MIDNIGHT_UTC COUNT\n");
        return 2;
    }
    const long millisecondes = std::strtol(argv[1], nullptr, 10);
    const long nombre = std::strtol(argv[2], nullptr, 10);
    const HeureDuJour heure{static_cast<int>(millisecondes / 3'600'000),
                            static_cast<int>(millisecondes / 60'000 % 60),
                            static_cast<int>(millisecondes / 1000 % 60),
                            static_cast<int>(millisecondes % 1000)};
    FenetreMuette fenetre;
    Exercice exercice(fenetre, [heure] { return heure; });
    exercice.Demarrer();
    for (long i = 0; i < nombre; ++i) {
        std::printf("%d %d\n", exercice.Champs().Entier1, exercice.Champs().Entier2);
        exercice.NouveauCalcul();
    }
}
