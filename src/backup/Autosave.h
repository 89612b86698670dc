#pragma once

namespace reelkeep {

class Settings;

// The "-autosave" job: asks Final Cut Pro to save every watched project it has open. It copies
// nothing itself; the saves reach the version store through the watcher job and the processing
// pass.
class Autosave {
public:
    explicit Autosave(const Settings& settingsFile) : m_settingsFile(settingsFile) {}

    void autosave();

private:
    const Settings& m_settingsFile;
};

} // namespace reelkeep
