// Writes strums of the listening corpus as WAV files: make_listen_corpus SETTINGS.ini FOLDER
// [NAME...]; without names, every strum. Each file ends half a second after its onset (the strum's
// analysis reads 200 ms of it). Prints each file's name, onset (ms) and expected voicing.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ListenCorpus.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_listen_corpus SETTINGS.ini FOLDER [NAME...]\n");
        return 2;
    }
    std::string error;
    const std::vector<listen_corpus::Strum> corpus = listen_corpus::makeCorpus(argv[1], error);
    if (!error.empty()) {
        std::fprintf(stderr, "make_listen_corpus: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> names(argv + 3, argv + argc);
    int written = 0;
    for (const listen_corpus::Strum& strum : corpus) {
        if (!names.empty() && std::find(names.begin(), names.end(), strum.name) == names.end()) continue;
        const std::string path = std::string(argv[2]) + "/" + strum.name + ".wav";
        const std::size_t end =
            std::min(strum.samples.size(), strum.onset + static_cast<std::size_t>(listen_corpus::RATE / 2));
        const std::vector<float> kept(strum.samples.begin(),
                                      strum.samples.begin() + static_cast<std::ptrdiff_t>(end));
        if (!listen_corpus::writeWav(path, kept, listen_corpus::RATE)) {
            std::fprintf(stderr, "make_listen_corpus: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s onset %.1f ms, frets %d,%d,%d,%d\n", strum.name.c_str(),
                    static_cast<double>(strum.onset) * 1000 / listen_corpus::RATE, strum.frets[0],
                    strum.frets[1], strum.frets[2], strum.frets[3]);
        ++written;
    }
    return written > 0 || names.empty() ? 0 : 1;
}
