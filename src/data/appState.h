#pragma once

// The one owner of the app's app-wide state.
//
// Every module keeps its app-wide values in a part: a struct whose default member initializers are
// the start values. appPart<Part>() is the one instance of a part; it is made on first use and the
// app state owns it from then on. resetAppState() puts every part made so far back to its start
// values, so a test can build a fresh app without a list of what to reset: a value added to a part,
// or a new part, is reset with the rest.
//
// A part is destroyed and made again in its own storage, so references bound to its members (the
// names the screens use, such as layout::W or MY_UKE) stay valid across resets. A part's members
// are not const, so the new object can stand in for the old one.
//
// Mutable app-wide values belong in a part, never in a plain global or a function-local static.
// The engine layer (platform/) keeps its own state and is not owned here.
//
// Header-only, so that every library of the app can keep its parts here without linking upwards.

#include <cstddef>
#include <memory>
#include <vector>

class AppState {
public:
    static AppState& instance() {
        static AppState state;
        return state;
    }

    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Makes a part with its start values and takes it into the app state. Use appPart instead.
    template <class Part>
    Part& add() {
        // The entry's room is made before the part, so that neither can leak if the other throws.
        parts_.reserve(parts_.size() + 1);
        auto part = std::make_unique<Part>();
        parts_.push_back({part.get(), &resetPart<Part>, &deletePart<Part>});
        return *part.release();
    }

    // Puts every part back to its start values, the last made first. Each part is made again as
    // soon as it is destroyed, so a destructor that reads another part finds it alive. A part made
    // while this runs starts fresh anyway.
    void reset() {
        for (std::size_t i = parts_.size(); i-- > 0;) parts_[i].reset(parts_[i].object);
    }

    ~AppState() {
        for (std::size_t i = parts_.size(); i-- > 0;) parts_[i].destroy(parts_[i].object);
    }

private:
    AppState() = default;

    template <class Part>
    static void resetPart(void* object) {
        Part* part = static_cast<Part*>(object);
        std::destroy_at(part);
        std::construct_at(part);
    }
    template <class Part>
    static void deletePart(void* object) {
        delete static_cast<Part*>(object);
    }

    struct Entry {
        void* object;
        void (*reset)(void*);
        void (*destroy)(void*);
    };
    std::vector<Entry> parts_;
};

// The app's one instance of Part, made with its start values on first use.
template <class Part>
Part& appPart() {
    static Part& part = AppState::instance().add<Part>();
    return part;
}

// Every app-wide value back to its start value (a fresh app in tests).
inline void resetAppState() {
    AppState::instance().reset();
}

// One part back to its start values, for a test of that module alone.
template <class Part>
void resetAppPart() {
    Part& part = appPart<Part>();
    std::destroy_at(&part);
    std::construct_at(&part);
}
