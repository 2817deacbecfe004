// Replays inputs through a fuzz target without libFuzzer, so that every build runs the kept
// corpus: each file named, or each file of each folder named, in name order. A target that finds
// a fault aborts; an empty replay fails too, since it would prove nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> fichiers;
    for (int i = 1; i < argc; ++i) {
        if (!fs::is_directory(argv[i])) {
            fichiers.emplace_back(argv[i]);
            continue;
        }
        std::vector<fs::path> dossier;
        for (const auto& entree : fs::directory_iterator(argv[i])) {
            if (entree.is_regular_file())
                dossier.push_back(entree.path());
        }
        std::sort(dossier.begin(), dossier.end());
        fichiers.insert(fichiers.end(), dossier.begin(), dossier.end());
    }
    for (const fs::path& fichier : fichiers) {
        std::ifstream flux(fichier, std::ios::binary);
        if (!flux) {
            std::fprintf(stderr, "cannot read %s\n", fichier.string().c_str());
            return 1;
        }
        const std::vector<std::uint8_t> donnees{std::istreambuf_iterator<char>(flux), {}};
        LLVMFuzzerTestOneInput(donnees.data(), donnees.size());
    }
    std::printf("%zu inputs replayed\n", fichiers.size());
    return fichiers.empty() ? 1 : 0;
}
