// The preference store in the browser: the same image as the desktop save file (FilePrefsBackend's
// format and checksum), kept by the page in localStorage. The page hands the stored image in at
// boot; every save hands the new image to the page, which writes it at once, or says it could not
// (a full store), and the next save tries again.
#pragma once

#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace app {

class WebPrefsBackend final : public engine::PrefsBackend {
public:
    explicit WebPrefsBackend(std::string stored) : stored_(std::move(stored)) {}

    // A damaged image is logged, the page is told (it holds the stored text as it was, and keeps
    // it aside before it writes anything over it), and the game starts fresh, as the desktop does
    // with a damaged file.
    engine::PrefsValues Load() override;
    bool Store(const engine::PrefsValues& values) override;

    // The image of the last save (or the one handed in), for the page to write when it is hidden.
    const std::string& image() const { return stored_; }

private:
    std::string stored_;
};

}  // namespace app
