// strumora-synth: writes the app's note samples and metronome click from the synthesizer settings.
//   strumora-synth <settings.ini> <output folder>

#include <filesystem>
#include <iostream>

#include "NoteSynth.h"
#include "SampleNames.h"
#include "SynthSettings.h"
#include "WavFile.h"

// Returns 2 for a wrong number of arguments, 1 for a failure and 0 when every sample is written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: strumora-synth <settings.ini> <output folder>\n";
        return 2;
    }
    // Loaded before the folder is created, so faulty settings leave the disk untouched.
    const synth::SettingsResult loaded = synth::loadSynthSettings(argv[1]);
    if (!loaded.settings) {
        std::cerr << "strumora-synth: " << loaded.error << "\n";
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "strumora-synth: cannot create " << folder << ": " << error.message() << "\n";
        return 1;
    }

    // Writes one sample as name plus extension in the folder, prints any problem and returns true
    // on success.
    auto write = [&folder](const std::string& name, const std::vector<double>& samples) {
        const std::string path = (folder / (name + synth::SAMPLE_EXTENSION)).string();
        const std::string problem = synth::writeWav(path, samples, static_cast<int>(synth::SAMPLE_RATE));
        if (!problem.empty()) std::cerr << "strumora-synth: " << problem << "\n";
        return problem.empty();
    };
    // The first failed write ends the program; samples written before it stay in the folder.
    for (const synth::NoteSample& note : synth::noteSamples())
        if (!write(note.name, synth::renderNote(note.midiNote, *loaded.settings))) return 1;
    if (!write(synth::STICK_NAME, synth::renderStick(*loaded.settings))) return 1;
    if (!write(synth::ACCENT_STICK_NAME, synth::renderAccentStick(*loaded.settings))) return 1;
    return 0;
}
