// The exercise core against the standard library doing the same work: reading an answer
// against std::from_chars, the decimal text against std::to_chars, and a whole exercise
// against a window that does nothing.
#include "exercice.h"
#include "texte_nombre.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> Decimaux = {"7",   "-4",         "98",          "-98",       "0",
                                           "+12", "2147483647", "-2147483648", "0000000042"};
const std::vector<std::string> Hostiles = {"abc", "12 ",          "(-5)",       "--1",        "1e3",
                                           "\t7", "\xEF\xBC\x91", "$FFFFFFFFF", "99999999999"};

void LireEntierDecimaux(benchmark::State& etat)
{
    for (auto _ : etat)
        for (const auto& texte : Decimaux)
            benchmark::DoNotOptimize(LireEntier(texte));
    etat.SetItemsProcessed(etat.iterations() * std::int64_t(Decimaux.size()));
}

void FromCharsDecimaux(benchmark::State& etat)
{
    for (auto _ : etat)
        for (const auto& texte : Decimaux) {
            // from_chars takes no leading plus sign: skipping it is part of the same work, and
            // so is making sure the number fills the whole text.
            const char* debut = texte.data() + (texte.front() == '+');
            const char* const fin = texte.data() + texte.size();
            std::int32_t valeur = 0;
            const auto [arret, erreur] = std::from_chars(debut, fin, valeur);
            benchmark::DoNotOptimize(erreur == std::errc() && arret == fin);
            benchmark::DoNotOptimize(valeur);
        }
    etat.SetItemsProcessed(etat.iterations() * std::int64_t(Decimaux.size()));
}

void LireEntierHostiles(benchmark::State& etat)
{
    for (auto _ : etat)
        for (const auto& texte : Hostiles)
            benchmark::DoNotOptimize(LireEntier(texte));
    etat.SetItemsProcessed(etat.iterations() * std::int64_t(Hostiles.size()));
}

// A text of n digits: refused once past the tenth significant digit, or n leading zeros
// before a small number, read to the end.
void LireEntierLong(benchmark::State& etat, char remplissage)
{
    std::string texte(static_cast<std::size_t>(etat.range(0)), remplissage);
    texte += "42";
    for (auto _ : etat)
        benchmark::DoNotOptimize(LireEntier(texte));
    etat.SetBytesProcessed(etat.iterations() * std::int64_t(texte.size()));
    etat.SetComplexityN(etat.range(0));
}

void TexteDecimalNombres(benchmark::State& etat)
{
    std::int32_t n = -98;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(TexteDecimal(n));
        n = n == 98 ? -98 : n + 1;
    }
}

void ToCharsNombres(benchmark::State& etat)
{
    std::int32_t n = -98;
    for (auto _ : etat) {
        char tampon[12];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, n).ptr;
        benchmark::DoNotOptimize(std::string(tampon, fin));
        n = n == 98 ? -98 : n + 1;
    }
}

class FenetreMuette final : public OperationsFenetre {
public:
    std::string saisie;
    void FixerLegende(Afficheur, std::string_view) override {}
    void FixerSaisie(std::string_view texte) override { saisie = texte; }
    std::string LireSaisie() const override { return saisie; }
    void AfficherMessage(GenreMessage, std::string_view) override {}
    void DonnerFocusSaisie() override {}
    void Fermer() override {}
};

void ExerciceComplet(benchmark::State& etat)
{
    for (auto _ : etat) {
        FenetreMuette fenetre;
        Exercice exercice(fenetre, [] { return HeureDuJour{8, 25, 0, 500}; });
        exercice.Demarrer();
        for (int i = 0; i < LongueurExercice; ++i) {
            const ChampsExercice& c = exercice.Champs();
            fenetre.saisie = TexteDecimal(c.Entier1 + c.Entier2 + (i % 2));
            exercice.Verifier();
        }
        benchmark::DoNotOptimize(exercice.Champs().NombreJustes);
    }
}

} // namespace

BENCHMARK(LireEntierDecimaux);
BENCHMARK(FromCharsDecimaux);
BENCHMARK(LireEntierHostiles);
BENCHMARK_CAPTURE(LireEntierLong, chiffres, '7')
    ->RangeMultiplier(16)
    ->Range(16, 1 << 20)
    ->Complexity();
BENCHMARK_CAPTURE(LireEntierLong, zeros, '0')
    ->RangeMultiplier(16)
    ->Range(16, 1 << 20)
    ->Complexity();
BENCHMARK(TexteDecimalNombres);
BENCHMARK(ToCharsNombres);
BENCHMARK(ExerciceComplet);
BENCHMARK_MAIN();
