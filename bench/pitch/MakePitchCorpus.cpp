// Writes the tuner's corpus for the peers' run: one mono 32-bit float WAV file per recording and
// corpus.json, which gives each one's true pitch and onset and the window and hop to read it with.
// Usage: pitch_corpus DIR

#include <filesystem>
#include <fstream>
#include <iostream>

#include "PitchCorpus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pitch_corpus DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "pitch_corpus: cannot make " << dir << ": " << error.message() << "\n";
        return 1;
    }
    const std::vector<pitch_corpus::Recording> corpus = pitch_corpus::makeCorpus();
    std::ofstream index(dir / "corpus.json");
    index.precision(10);
    index << "{\"rate\": " << pitch_corpus::RATE << ", \"window\": " << pitch_corpus::WINDOW
          << ", \"hop\": " << pitch_corpus::HOP << ", \"recordings\": [";
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const pitch_corpus::Recording& r = corpus[i];
        if (!pitch_corpus::writeWav((dir / (r.name + ".wav")).string(), r.samples, pitch_corpus::RATE)) {
            std::cerr << "pitch_corpus: cannot write " << r.name << ".wav\n";
            return 1;
        }
        index << (i ? ",\n  " : "\n  ") << "{\"name\": \"" << r.name
              << "\", \"pluck\": " << (r.pluck ? "true" : "false") << ", \"midi\": " << r.midi
              << ", \"cents\": " << r.cents << ", \"hz\": " << r.hz << ", \"onset\": " << r.onset << "}";
    }
    index << "\n]}\n";
    if (!index) {
        std::cerr << "pitch_corpus: cannot write corpus.json\n";
        return 1;
    }
    std::cout << corpus.size() << " recordings in " << dir.string() << "\n";
    return 0;
}
